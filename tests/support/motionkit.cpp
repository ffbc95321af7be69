/*
 * Drives a Widget's members directly, as a user's actions would, to set up motion tests. A window
 * is built from settings that switch off the unused channels. Groups are loaded through the
 * selector's activated signal. The editor cursor is placed with or without its handler. Tiles and
 * the Speed and Delay boxes are set, and tile values are read back.
 */
#include "motionkit.h"

#include <algorithm>
#include <iterator>

#include <QComboBox>
#include <QMap>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QVariant>

#include "boardport.h"
#include "codeeditor.h"
#include "servo.h"
#include "ui_Widget.h"
#include "widget.h"

namespace motionkit {

Widget *makeWindowWithTiles(testkit::BoardWindow &world, int tiles)
{
    QMap<QString, QVariant> flags;
    // Channels above `tiles` get a "false" flag written before the window is built. With tiles =
    // 4, keys Servo5 to Servo32 are written.
    for (int c = tiles + 1; c <= 32; ++c)
        flags.insert(QStringLiteral("Servo%1").arg(c), QStringLiteral("false"));
    world.home.writeSettings(flags);
    Widget *w = world.makeWindow(0);
    w->show();
    return w;
}

void chooseGroup(Widget *w, int group, const QString &text, const QString &alias)
{
    w->groupText[group] = text;
    w->groupAlias[group] = alias;
    w->ui->comboAG->setCurrentIndex(group);
    // setCurrentIndex does not emit activated, since Qt emits that signal only for user choices.
    // It is emitted here so the window's load-on-choose handler runs.
    emit w->ui->comboAG->activated(group);
    // Clearing every row afterwards means marks set while loading do not count as changes in the
    // test.
    for (auto &row : w->changed)
        std::fill(std::begin(row), std::end(row), 0);
}

void clickLine(Widget *w, int line)
{
    // The end of the line: the cursor handler leaves the cursor at the start
    // of the line it selects, so this is always a move and the handler runs.
    QTextCursor cursor(w->comSender->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    w->comSender->setTextCursor(cursor);
}

void placeCursorQuietly(Widget *w, int position)
{
    QTextCursor cursor = w->comSender->textCursor();
    cursor.setPosition(position);
    // With signals blocked, the editor emits no cursor signal, so the cursor handler does not run
    // for this move.
    w->comSender->blockSignals(true);
    w->comSender->setTextCursor(cursor);
    w->comSender->blockSignals(false);
}

void pose(Widget *w, const QList<int> &channelPulsePairs)
{
    // Channels are 1-based and index servo from 0. An odd trailing value has no pair and is
    // ignored.
    for (int i = 0; i + 1 < channelPulsePairs.size(); i += 2)
        w->servo[channelPulsePairs.at(i) - 1]->setValue(channelPulsePairs.at(i + 1));
}

void setBoxes(Widget *w, int moveTime, int delay)
{
    w->ui->combDelay->setEditText(QString::number(moveTime));
    w->ui->combWait->setEditText(QString::number(delay));
}

QList<int> tileValues(const Widget *w, int n)
{
    QList<int> values;
    for (int c = 1; c <= n; ++c)
        values.append(w->servo[c - 1]->getValue());
    return values;
}

} // namespace motionkit
