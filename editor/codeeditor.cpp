// The instruction editor: line-number gutter, current-line tint, read-only
// and edit modes, and the Edit, Insert and Replace commands of the main
// window's editor.
#include "codeeditor.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBlockUserData>

namespace {

// Marks the block an open pop-up belongs to. The block deletes its user data
// with itself, which expires every pop-up's weak reference to the mark.
class PopupLineMark : public QTextBlockUserData
{
public:
    std::shared_ptr<char> token = std::make_shared<char>(0);
};

} // namespace

CodeEditor::CodeEditor(QWidget *parent, bool withMenuArg) : QPlainTextEdit(parent)
{
    lineNumberArea = new LineNumberArea(this);

    connect(this, SIGNAL(blockCountChanged(int)), this, SLOT(updateLineNumberAreaWidth(int)));
    connect(this, SIGNAL(updateRequest(QRect, int)), this, SLOT(updateLineNumberArea(QRect, int)));
    connect(this, SIGNAL(cursorPositionChanged()), this, SLOT(highlightCurrentLine()));

    updateLineNumberAreaWidth(0);

    withMenu = withMenuArg;
    inserted = false;

    if (withMenu) {
        // Each command is an action for the context menu plus a window-wide
        // shortcut, because the actions themselves sit in no widget.
        struct Entry {
            const char *text;
            QKeySequence keys;
            const char *slot;
            QAction **action;
        };
        const Entry entries[] = {
            {QT_TR_NOOP("Edit   (ctrl + e)"), QKeySequence(Qt::CTRL | Qt::Key_E), SLOT(slot_edit()), &editAction},
            {QT_TR_NOOP("Insert   (ctrl + i)"), QKeySequence(Qt::CTRL | Qt::Key_I), SLOT(slot_insert()),
             &insertAction},
            {QT_TR_NOOP("Replace   (ctrl + r)"), QKeySequence(Qt::CTRL | Qt::Key_R), SLOT(slot_Replace_key()),
             &replaceAction},
        };
        for (const Entry &entry : entries) {
            auto *action = new QAction(tr(entry.text), this);
            action->setShortcut(entry.keys);
            connect(action, SIGNAL(triggered(bool)), this, entry.slot);
            *entry.action = action;
            auto *shortcut = new QShortcut(entry.keys, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, SIGNAL(activated()), this, entry.slot);
        }
    }

    // A selection looks the same whether or not the editor has the focus:
    // the main window marks its current line as a selection.
    QPalette p = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setBrush(QPalette::Inactive, role, QBrush(p.color(QPalette::Active, role)));
    setPalette(p);
}

CodeEditor::~CodeEditor()
{
    // Pop-ups have no parent; they must not outlive the editor they act on.
    const QList<QDialog *> open = popups.keys();
    popups.clear();
    for (QDialog *dialog : open)
        delete dialog;
}

void CodeEditor::setMode(editorMode mode)
{
    switch (mode) {
    case ReadOnlyMode:
        setReadOnly(true);
        setStyleSheet(QStringLiteral("font-size:14px; background:#ffffff;  border-radius:3px;border-width:1px;"
                                     "border-color:#32435E;border-style:solid;"));
        break;
    case EditMode:
        setReadOnly(false);
        setWordWrapMode(QTextOption::NoWrap);
        setStyleSheet(QStringLiteral("font-size:14px; background:#ffffff; "));
        break;
    default:
        return;
    }
    highlightCurrentLine();
}

int CodeEditor::lineNumberAreaWidth()
{
    int digits = 1;
    for (int max = qMax(1, blockCount()); max >= 10; max /= 10)
        ++digits;
    return 3 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CodeEditor::updateLineNumberAreaWidth(int)
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void CodeEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    if (dy)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());

    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
}

void CodeEditor::highlightCurrentLine()
{
    QList<QTextEdit::ExtraSelection> extraSelections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(QColor(68, 149, 255).lighter(160));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = textCursor();
        selection.cursor.clearSelection();
        extraSelections.append(selection);
    }
    setExtraSelections(extraSelections);
}

void CodeEditor::lineNumberAreaPaintEvent(QPaintEvent *event)
{
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    painter.setPen(Qt::black);
    const int width = lineNumberArea->width();
    const int lineHeight = fontMetrics().height();

    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    int top = static_cast<int>(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + static_cast<int>(blockBoundingRect(block).height());

    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(-2, top, width, lineHeight, Qt::AlignRight, QString::number(number));
        block = block.next();
        top = bottom;
        bottom = top + static_cast<int>(blockBoundingRect(block).height());
        ++number;
    }
}

void CodeEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    menu->addAction(separator);
    if (withMenu) {
        menu->addAction(editAction);
        menu->addAction(insertAction);
        menu->addAction(replaceAction);
    }
    menu->exec(event->globalPos());
    delete menu;
    delete separator;
}

void CodeEditor::openPopup(const QString &title, const char *okSlot, const QString &text)
{
    auto *dialog = new QDialog;
    dialog->setWindowFlags(Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(title);
    dialog->resize(500, 50);
    // A pop-up is used once; closed, it goes, and an open one never keeps the
    // program running after the main window has closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_QuitOnClose, false);

    auto *layout = new QHBoxLayout;
    auto *ok = new QPushButton(tr("OK"));
    connect(ok, SIGNAL(pressed()), this, okSlot);
    auto *field = new QLineEdit;
    field->setText(text);
    layout->addWidget(field);
    layout->addWidget(ok);
    dialog->setLayout(layout);

    // Remember the line this pop-up is for: the cursor as it is now, the
    // line's start and end, and a mark on the line's block.
    Popup popup;
    popup.field = field;
    popup.target = textCursor();
    QTextBlock block = popup.target.block();
    auto *mark = dynamic_cast<PopupLineMark *>(block.userData());
    if (!mark && !block.userData()) {
        mark = new PopupLineMark;
        block.setUserData(mark);
    }
    if (mark)
        popup.lineMark = mark->token;
    popup.lineStart = QTextCursor(block);
    popup.lineStart.setKeepPositionOnInsert(true);
    popup.lineEnd = QTextCursor(block);
    popup.lineEnd.movePosition(QTextCursor::EndOfBlock);
    popup.wholeLine = popup.target.hasSelection() && popup.target.selectionStart() == block.position()
                      && popup.target.selectionEnd() == block.position() + block.length() - 1;
    popups.insert(dialog, popup);
    connect(dialog, &QObject::destroyed, this, [this, dialog] { forgetPopup(dialog); });

    popupDialog = dialog;
    popupLineEdit = field;
    dialog->show();
}

void CodeEditor::forgetPopup(QDialog *dialog)
{
    popups.remove(dialog);
    if (popupDialog == dialog) {
        popupDialog = nullptr;
        popupLineEdit = nullptr;
    }
}

QDialog *CodeEditor::okPopup() const
{
    if (auto *button = qobject_cast<QWidget *>(sender()))
        return qobject_cast<QDialog *>(button->window());
    return popupDialog;
}

QTextBlock CodeEditor::popupLine(const Popup &popup) const
{
    const std::shared_ptr<char> token = popup.lineMark.lock();
    const QTextBlock block = popup.lineStart.block();
    const auto *mark = dynamic_cast<const PopupLineMark *>(block.userData());
    // The line's block is gone: the whole text was replaced or the line deleted.
    if (!token || !mark || mark->token != token)
        return {};
    // The line's text went together with a line break, and its block now
    // holds the neighbouring line's text.
    if (popup.lineEnd.position() == popup.lineStart.position() && block.length() > 1)
        return {};
    return block;
}

bool CodeEditor::takePopup(Popup *popup)
{
    QDialog *dialog = okPopup();
    if (!dialog || !popups.contains(dialog))
        return false;
    *popup = popups.value(dialog);
    dialog->close();
    return popup->field && popupLine(*popup).isValid();
}

void CodeEditor::slot_edit()
{
    // In the main editor the main window keeps the current line selected,
    // so the field starts with that line.
    openPopup(QStringLiteral("Edit"), SLOT(slot_Push_OK()), textCursor().selectedText());
}

void CodeEditor::slot_insert()
{
    openPopup(QStringLiteral("Insert"), SLOT(slot_Push_OK_Insert()), QString());
}

void CodeEditor::slot_Push_OK()
{
    Popup popup;
    if (!takePopup(&popup))
        return;
    QTextCursor cursor = popup.target;
    if (popup.wholeLine) {
        // The line as it reads now, whatever happened around it meanwhile.
        const QTextBlock block = popupLine(popup);
        cursor = QTextCursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else if (cursor.block() != popupLine(popup)) {
        return;
    }
    cursor.insertText(popup.field->text());
    emit Replace_over();
}

void CodeEditor::slot_Push_OK_Insert()
{
    Popup popup;
    if (!takePopup(&popup))
        return;
    blockSignals(true);
    QTextCursor cursor(popupLine(popup));
    QString text = popup.field->text();
    if (!document()->toPlainText().isEmpty())
        text.prepend(QLatin1Char('\n'));
    cursor.movePosition(QTextCursor::EndOfBlock);
    setTextCursor(cursor);
    insertPlainText(text);
    cursor = textCursor();
    cursor.movePosition(QTextCursor::StartOfBlock);
    blockSignals(false);
    // The block count changed while the signals were blocked.
    updateLineNumberAreaWidth(0);
    // The listeners learn of the move to the new line once, also when the
    // inserted line is empty and the cursor already stands at its start.
    const bool moves = textCursor().position() != cursor.position() || textCursor().hasSelection();
    setTextCursor(cursor);
    if (!moves)
        emit cursorPositionChanged();
    inserted = true;
    emit Replace_over();
}

void CodeEditor::slot_Replace_key()
{
    emit Replace_Key();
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
