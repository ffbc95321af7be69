#ifndef CHOOSE_H
#define CHOOSE_H

#include <QWidget>

class Ui_choose;

// The board-kind chooser: one picture button per board family. Each opens the
// main window for its board mode and hides the chooser.
class choose : public QWidget
{
    Q_OBJECT

public:
    explicit choose(QWidget *parent = nullptr);
    ~choose() override;

    Ui_choose *ui = nullptr;

public slots:
    void openAsyncGUI();
    void openSyncGUI();

private:
    void openMainWindow(int boardMode);
};

#endif // CHOOSE_H
