#ifndef CODEEDITOR_H
#define CODEEDITOR_H

// Plain-text editor of instruction and group-list lines, with a line-number
// gutter and, when built with its menu, the Edit, Insert and Replace commands.

#include <QPlainTextEdit>

class QAction;
class QDialog;
class QLineEdit;
class QPaintEvent;
class QResizeEvent;
class QContextMenuEvent;
class LineNumberArea;

enum editorMode {
    ReadOnlyMode = 0,
    EditMode = 1,
};

class CodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    CodeEditor(QWidget *parent, bool withMenu);
    ~CodeEditor() override;

    void setMode(editorMode mode);
    int lineNumberAreaWidth();
    void lineNumberAreaPaintEvent(QPaintEvent *event);

    QAction *editAction = nullptr;
    QAction *insertAction = nullptr;
    QAction *replaceAction = nullptr;
    QDialog *popupDialog = nullptr;
    QLineEdit *popupLineEdit = nullptr;
    bool inserted = false;
    LineNumberArea *lineNumberArea = nullptr;
    bool withMenu = false;

signals:
    void Replace_over();
    void Replace_Key();

private slots:
    void updateLineNumberAreaWidth(int newBlockCount);
    void highlightCurrentLine();
    void updateLineNumberArea(const QRect &rect, int dy);
    void slot_edit();
    void slot_Push_OK();
    void slot_insert();
    void slot_Push_OK_Insert();
    void slot_Replace_key();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

class LineNumberArea : public QWidget
{
    Q_OBJECT

public:
    explicit LineNumberArea(CodeEditor *editor);
    ~LineNumberArea() override;

    QSize sizeHint() const override;

    CodeEditor *editor = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // CODEEDITOR_H
