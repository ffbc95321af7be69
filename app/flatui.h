#ifndef FLATUI_H
#define FLATUI_H

#include <QObject>
#include <QString>

class QRadioButton;

// Style-sheet utility: gives single widgets a flat look of their own,
// whatever the application's theme.
class FlatUI : public QObject
{
    Q_OBJECT

public:
    static FlatUI *Instance();
    explicit FlatUI(QObject *parent = nullptr);
    ~FlatUI() override;

    void setRadioButtonQss(QRadioButton *button, QString uncheckedColor, QString checkedColor);

    static FlatUI *self;
};

// The radio-button indicator rules as one style sheet (used by setRadioButtonQss).
QString flatRadioButtonQss(const QString &uncheckedColor, const QString &checkedColor);

#endif // FLATUI_H
