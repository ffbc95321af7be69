// Placeholder body of the instruction editor: the line numbers, the
// current-line tint and the Edit/Insert/Replace commands come with the
// instruction-editing work.
#include "codeeditor.h"

CodeEditor::CodeEditor(QWidget *parent, bool withMenuArg)
    : QPlainTextEdit(parent), withMenu(withMenuArg)
{
    lineNumberArea = new LineNumberArea(this);
}

CodeEditor::~CodeEditor() = default;

void CodeEditor::setMode(editorMode mode)
{
    setReadOnly(mode == ReadOnlyMode);
}

int CodeEditor::lineNumberAreaWidth()
{
    return 0;
}

void CodeEditor::lineNumberAreaPaintEvent(QPaintEvent *) {}
void CodeEditor::updateLineNumberAreaWidth(int) {}
void CodeEditor::highlightCurrentLine() {}
void CodeEditor::updateLineNumberArea(const QRect &, int) {}
void CodeEditor::slot_edit() {}
void CodeEditor::slot_Push_OK() {}
void CodeEditor::slot_insert() {}
void CodeEditor::slot_Push_OK_Insert() {}
void CodeEditor::slot_Replace_key() {}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
}

void CodeEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QPlainTextEdit::contextMenuEvent(event);
}

LineNumberArea::LineNumberArea(CodeEditor *e) : QWidget(e), editor(e) {}
LineNumberArea::~LineNumberArea() = default;

QSize LineNumberArea::sizeHint() const
{
    return QSize(editor->lineNumberAreaWidth(), 0);
}

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    editor->lineNumberAreaPaintEvent(event);
}
