#ifndef CODEEDITOR_H
#define CODEEDITOR_H

// Plain-text editor of instruction and group-list lines, with a line-number
// gutter and, when built with its menu, the Edit, Insert and Replace commands.

#include <memory>

#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

class QAction;
class QDialog;
class QLineEdit;
class QPaintEvent;
class QResizeEvent;
class QTextBlock;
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

private:
    // Every Edit or Insert pop-up remembers its own field and the line it was
    // opened for, so that its OK acts there even when a later pop-up has
    // taken over popupDialog/popupLineEdit or the cursor has moved on.
    struct Popup {
        QPointer<QLineEdit> field;
        QTextCursor target;    // the editor's cursor (and selection) at opening
        QTextCursor lineStart; // start of the line; stays put when text is inserted there
        QTextCursor lineEnd;   // end of the line's text; moves with text inserted there
        bool wholeLine = false; // the selection at opening was exactly that line
        std::weak_ptr<char> lineMark; // the mark on the line's block (gone with the block)
    };

    void openPopup(const QString &title, const char *okSlot, const QString &text);
    // The pop-up whose OK sent the signal; the latest pop-up when called directly.
    QDialog *okPopup() const;
    // Closes the pop-up whose OK was pressed and hands out what it remembers;
    // false when its line no longer exists, so that OK must change nothing.
    bool takePopup(Popup *popup);
    // The line the pop-up was opened for, or an invalid block when that line
    // has been removed or replaced meanwhile.
    QTextBlock popupLine(const Popup &popup) const;
    void forgetPopup(QDialog *dialog);

    QHash<QDialog *, Popup> popups;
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
