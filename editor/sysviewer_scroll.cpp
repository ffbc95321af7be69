// The System Info log keeps its end in view.
#include "widget.h"
#include "ui_Widget.h"

#include <QTextBrowser>
#include <QTextCursor>

void Widget::sysViewer_autoScroll()
{
    // Runs on every move of the log's cursor (new text, a click into the log)
    // and puts the cursor back at the end, which scrolls the end into view.
    // Setting the cursor where it already is emits nothing more.
    QTextCursor cursor = ui->sysViewer->textCursor();
    cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
    ui->sysViewer->setTextCursor(cursor);
}
