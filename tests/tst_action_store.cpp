// The action-group store and the instruction editor: Add, Replace, Delete
// and Clear on a table of editor states, the Edit and Insert hand-over,
// choosing groups, aliases, and reading a line back onto the tiles.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <iterator>

#include "boardport.h"
#include "codeeditor.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using motionkit::chooseGroup;
using motionkit::clickLine;
using motionkit::pose;
using motionkit::setBoxes;

namespace {

// Three tiles, so channels 1 to 3 are in use; an untouched tile reads 1500, as the empty-editor
// row's "#1P1500#2P1500#3P1500" shows.
constexpr int kTiles = 3;

// Counts the entries equal to 1 in a group's change marks; the tests use it to check that Add and
// Replace drop the marks of the channels they write.
int marks(const Widget *w, int group)
{
    return int(std::count(std::begin(w->changed[group]), std::end(w->changed[group]), 1));
}

} // namespace

// Each test gets a fresh world, a window with kTiles tiles and a message-box recorder from init;
// cleanup tears them down in reverse order.
class TestActionStore : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void add_data();
    void add();
    void addNeedsSpeedOrDelay();
    void replace_data();
    void replace();
    void del_data();
    void del();
    void clearKeepsAliasAndMarks();
    void editAndInsertHandOver_data();
    void editAndInsertHandOver();
    void choosingAGroup();
    void choosingAnEmptyGroup();
    void aliasFollowsTheGroup();
    void parseCommand_data();
    void parseCommand();

private:
    // Owned by the test: created in init, deleted in cleanup, null in between; tests read its
    // seen() list to check which boxes appeared.
    testkit::MessageBoxDismisser *boxes = nullptr;
};

void TestActionStore::init()
{
    startWorld();
    w = motionkit::makeWindowWithTiles(*world, kTiles);
    boxes = new testkit::MessageBoxDismisser;
}

void TestActionStore::cleanup()
{
    delete boxes;
    boxes = nullptr;
    endWorld();
}

// `moves` holds channel and value pairs. Example: {3, 800, 1, 900} with speed 1000 and delay 0
// gives "#1P900#3P800T1000", sorted by channel and with no D. It lands on block 1, right after the
// single line.
void TestActionStore::add_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<bool>("flagLeftSet");

    const QString one = "#1P1000#2P1000#3P1000T500";
    // Five distinct lines, so the place where Add inserts shows in the expected text.
    const QString five = "#1P1001T5\n#1P1002T5\n#1P1003T5\n#1P1004T5\n#1P1005T5";
    QTest::newRow("empty editor: every in-use channel, no line feed")
        << false << "" << 0 << QList<int>{} << 1000 << 0 << "#1P1500#2P1500#3P1500T1000" << 0 << true;
    QTest::newRow("moved channels in channel order, T only when not 0")
        << false << one << 0 << QList<int>{3, 800, 1, 900} << 1000 << 0 << one + "\n#1P900#3P800T1000" << 1 << false;
    QTest::newRow("D only when not 0")
        << false << one << 0 << QList<int>{2, 700} << 0 << 300 << one + "\n#2P700D300" << 1 << false;
    QTest::newRow("full instruction: every in-use channel")
        << true << one << 0 << QList<int>{2, 700} << 20 << 30 << one + "\n#1P1000#2P700#3P1000T20D30" << 1 << false;
    QTest::newRow("nothing moved: nothing added")
        << false << "#1P1000T5\n#1P1100T5" << 1 << QList<int>{} << 1000 << 0 << "#1P1000T5\n#1P1100T5" << 1 << false;
    QTest::newRow("nothing moved, full instruction: nothing added")
        << true << "#1P1000T5\n#1P1100T5" << 1 << QList<int>{} << 1000 << 0 << "#1P1000T5\n#1P1100T5" << 1 << false;
    QTest::newRow("after the line under the cursor")
        << false << five << 1 << QList<int>{2, 600} << 200 << 0
        << "#1P1001T5\n#1P1002T5\n#2P600T200\n#1P1003T5\n#1P1004T5\n#1P1005T5" << 2 << false;
}

void TestActionStore::add()
{
    QFETCH(bool, full);
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QList<int>, moves);
    QFETCH(int, speed);
    QFETCH(int, delay);
    QFETCH(QString, expected);
    QFETCH(int, cursorLine);
    QFETCH(bool, flagLeftSet);

    // The setting is kept as the text "true" or "false", not as a bool.
    w->fullInstruction = full ? "true" : "false";
    chooseGroup(w, 4, text);
    if (!text.isEmpty()) {
        // The flag is cleared before the click, so its final value comes from Add alone; only the
        // empty-editor row expects it set.
        w->cursorMovedByProgram = false;
        clickLine(w, line);
    }
    setBoxes(w, speed, delay);
    pose(w, moves);
    QTest::mouseClick(w->ui->btnAddAct, Qt::LeftButton);

    // The editor and the stored group must agree, the cursor must sit at the start of the new
    // line, group 4 must have no marks left, and no box may appear.
    QCOMPARE(w->comSender->toPlainText(), expected);
    QCOMPARE(w->groupText[4], expected);
    QCOMPARE(w->comSender->textCursor().blockNumber(), cursorLine);
    QCOMPARE(w->comSender->textCursor().positionInBlock(), 0);
    QCOMPARE(marks(w, 4), 0);
    QCOMPARE(w->cursorMovedByProgram, flagLeftSet);
    QVERIFY(boxes->seen().isEmpty());
}

// With both boxes at 0, Add is refused with a warning. The text stays as it was, and posing
// channel 1 leaves its mark at changed[0][0].
void TestActionStore::addNeedsSpeedOrDelay()
{
    chooseGroup(w, 0, "#1P1000T5");
    pose(w, {1, 900});
    setBoxes(w, 0, 0);
    QTest::mouseClick(w->ui->btnAddAct, Qt::LeftButton);
    QVERIFY(boxes->waitForBoxes(1));
    const auto seen = boxes->seen().first();
    QCOMPARE(seen.title, QStringLiteral("warning"));
    QCOMPARE(seen.text, QStringLiteral("One of \"Speed\" or \"Delay\" must be greater than 0."));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QStringList({"Cancel"}));
    QCOMPARE(w->comSender->toPlainText(), QStringLiteral("#1P1000T5"));
    QCOMPARE(w->changed[0][0], 1);
}

void TestActionStore::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selected");
    const QString two = "#1P1000T5\n#1P1100T5";
    QTest::newRow("nothing moved: nothing replaced") << two << QList<int>{} << 1000 << 500 << two << "#1P1100T5";
    QTest::newRow("moved: every in-use channel, T and D")
        << two << QList<int>{2, 700} << 1000 << 500 << "#1P1000T5\n#1P1100#2P700#3P1500T1000D500"
        << "#1P1100#2P700#3P1500T1000D500";
    QTest::newRow("boxes at 0: T0D0")
        << two << QList<int>{3, 900} << 0 << 0 << "#1P1000T5\n#1P1100#2P1500#3P900T0D0" << "#1P1100#2P1500#3P900T0D0";
}

// `selected` is the text selected after Replace, which is the rewritten line; with nothing moved,
// the original line stays selected.
void TestActionStore::replace()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, moves);
    QFETCH(int, speed);
    QFETCH(int, delay);
    QFETCH(QString, expected);
    QFETCH(QString, selected);

    chooseGroup(w, 2, text);
    w->cursorMovedByProgram = false;
    clickLine(w, 1);
    setBoxes(w, speed, delay);
    pose(w, moves);
    if (!moves.isEmpty())
        w->changed[2][20] = 1; // a channel not in use keeps its mark
    // Replace is started through the editor's Replace_Key signal rather than a button.
    emit w->comSender->Replace_Key();

    QCOMPARE(w->comSender->toPlainText(), expected);
    QCOMPARE(w->groupText[2], expected);
    QCOMPARE(w->comSender->textCursor().selectedText(), selected);
    // Index 20 is channel 21, which has no tile here, so its mark survives Replace while the moved
    // channel's mark is cleared.
    QCOMPARE(marks(w, 2), moves.isEmpty() ? 0 : 1);
}

void TestActionStore::del_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selected");
    const QString three = "#1P1000\n#1P1100\n#1P1200";
    const QString equal = "#1P1000\n#1P1100\n#1P1000";
    QTest::newRow("single line at position 0: emptied") << "#1P1000" << 0 << false << "" << "";
    QTest::newRow("single line elsewhere: refused") << "#1P1000" << 3 << true << "#1P1000" << "";
    QTest::newRow("between equal lines: refused") << equal << 9 << true << equal << "";
    QTest::newRow("middle of three") << three << 9 << false << "#1P1000\n#1P1200" << "#1P1200";
    QTest::newRow("first line: an empty first line stays") << "#1P1000\n#1P1100" << 0 << false << "\n#1P1100" << "";
    QTest::newRow("empty first line: nothing changes") << "\n#1P1100" << 0 << false << "\n#1P1100" << "";
    QTest::newRow("last line") << "#1P1000\n#1P1100" << 8 << false << "#1P1000" << "#1P1000";
}

// A mark is set before Delete so the test can show that Delete leaves marks alone. A refused
// Delete shows one Critical box and leaves the cursor where it was placed.
void TestActionStore::del()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, refused);
    QFETCH(QString, expected);
    QFETCH(QString, selected);

    chooseGroup(w, 1, text);
    motionkit::placeCursorQuietly(w, position);
    w->changed[1][0] = 1;
    QTest::mouseClick(w->ui->btnDelAct, Qt::LeftButton);

    QCOMPARE(w->comSender->toPlainText(), expected);
    QCOMPARE(w->groupText[1], expected);
    QCOMPARE(w->changed[1][0], 1);
    if (refused) {
        QVERIFY(boxes->waitForBoxes(1));
        const auto seen = boxes->seen().first();
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.text, QStringLiteral("Error operation, please try to modify the instructions!"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList({"Cancel"}));
        QCOMPARE(w->comSender->textCursor().position(), position);
    } else {
        QVERIFY(boxes->seen().isEmpty());
        QCOMPARE(w->comSender->textCursor().selectedText(), selected);
    }
}

// Remove empties the text but keeps the alias and the marks, and it resets the index to "0" and
// the total to "of 0". The follow-up Add writes channel 1 as 1100 because the tiles still hold the
// group's last line.
void TestActionStore::clearKeepsAliasAndMarks()
{
    chooseGroup(w, 3, "#1P1000T5\n#1P1100T5", "walk");
    w->changed[3][1] = 1;
    QTest::mouseClick(w->ui->btnRemove, Qt::LeftButton);
    QCOMPARE(w->comSender->toPlainText(), QString());
    QCOMPARE(w->groupText[3], QString());
    QCOMPARE(w->groupAlias[3], QStringLiteral("walk"));
    QCOMPARE(w->changed[3][1], 1);
    QCOMPARE(w->ui->txtIndex->text(), QStringLiteral("0"));
    QCOMPARE(w->ui->labelTotal->text(), QStringLiteral("of 0"));
    QVERIFY(!w->cursorMovedByProgram);

    // The next Add on the empty editor writes every in-use channel.
    setBoxes(w, 100, 0);
    QTest::mouseClick(w->ui->btnAddAct, Qt::LeftButton);
    QCOMPARE(w->groupText[3], QStringLiteral("#1P1100#2P1500#3P1500T100"));
}

void TestActionStore::editAndInsertHandOver_data()
{
    QTest::addColumn<bool>("inserted");
    QTest::newRow("edit: the program's cursor move") << false;
    QTest::newRow("insert: the user's new line") << true;
}

// Replace_over stores the editor's text in groupText[6] and clears `inserted`. The flag ends as
// the opposite of what it was set to: an edit leaves it set, and an insert leaves it clear.
void TestActionStore::editAndInsertHandOver()
{
    QFETCH(bool, inserted);
    chooseGroup(w, 6, "#1P1000T5");
    w->comSender->setPlainText("#1P1000T5\n#2P900T5");
    w->comSender->inserted = inserted;
    w->cursorMovedByProgram = inserted;
    emit w->comSender->Replace_over();
    QCOMPARE(w->groupText[6], QStringLiteral("#1P1000T5\n#2P900T5"));
    QVERIFY(!w->comSender->inserted);
    QCOMPARE(w->cursorMovedByProgram, !inserted);
}

void TestActionStore::choosingAGroup()
{
    // The port is opened so the tiles' moves reach the fake board; choosing group 2 sends channel
    // 1's move, which is cleared before the switch.
    QVERIFY(world->openPort());
    chooseGroup(w, 2, "#1P1000T5", "two");
    QVERIFY(board->waitForData("#1P1000\r\n"));
    board->clearReceived();
    w->groupText[5] = "#1P1200#2P1300T100\n#1P1100T40D7";
    w->groupAlias[5] = "five";
    w->ui->comboAG->setFocus();
    // Three Down presses move the selector from group 2 to group 5.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w->ui->comboAG, Qt::Key_Down);
    QCOMPARE(w->getGroupAG(), 5);

    QCOMPARE(w->comSender->toPlainText(), w->groupText[5]);
    QCOMPARE(w->ui->AGAlias_lineEdit->text(), QStringLiteral("five"));
    // The cursor ends on the last line, block 1. The tiles show that line over the first one:
    // channel 1 is 1100 from the last line, channel 2 keeps 1300 from the first, and channel 3
    // stays 1500. T40 and D7 fill the speed and wait boxes.
    QCOMPARE(w->comSender->textCursor().blockNumber(), 1);
    QCOMPARE(motionkit::tileValues(w, 3), QList<int>({1100, 1300, 1500}));
    QCOMPARE(w->ui->combDelay->currentText(), QStringLiteral("40"));
    QCOMPARE(w->ui->combWait->currentText(), QStringLiteral("7"));
    QCOMPARE(w->groupText[2], QStringLiteral("#1P1000T5"));
    QCOMPARE(marks(w, 5), 0);
    QVERIFY(!w->loadingGroup);
    // No line goes to the board: only the tiles' own moves, first line then last.
    const QByteArray moves("#1P1200\r\n#2P1300\r\n#1P1100\r\n");
    // After the expected bytes arrive, a short spin lets any extra byte arrive too, so the exact
    // compare would catch it.
    QVERIFY(board->waitForBytes(moves.size()));
    testkit::spin(30);
    QCOMPARE(board->received(), moves);
}

// Choosing empty group 9 clears the editor and the alias field, but the index and "of 2" labels
// keep the previous group's values.
void TestActionStore::choosingAnEmptyGroup()
{
    chooseGroup(w, 2, "#1P1000T5\n#1P1100T5");
    QCOMPARE(w->ui->labelTotal->text(), QStringLiteral("of 2"));
    const QString index = w->ui->txtIndex->text();
    chooseGroup(w, 9, QString());
    QCOMPARE(w->comSender->toPlainText(), QString());
    QCOMPARE(w->ui->txtIndex->text(), index);
    QCOMPARE(w->ui->labelTotal->text(), QStringLiteral("of 2"));
    QCOMPARE(w->ui->AGAlias_lineEdit->text(), QString());
}

// Typing in the alias field changes only the current group's alias. Switching groups loads the new
// group's alias into the field, and group 7 keeps "wave".
void TestActionStore::aliasFollowsTheGroup()
{
    chooseGroup(w, 7, "#1P1000T5", "old");
    w->ui->AGAlias_lineEdit->clear();
    QTest::keyClicks(w->ui->AGAlias_lineEdit, "wave");
    QCOMPARE(w->groupAlias[7], QStringLiteral("wave"));
    chooseGroup(w, 8, "#1P1000T5", "bow");
    QCOMPARE(w->ui->AGAlias_lineEdit->text(), QStringLiteral("bow"));
    QTest::keyClicks(w->ui->AGAlias_lineEdit, "!");
    QCOMPARE(w->groupAlias[8], QStringLiteral("bow!"));
    QCOMPARE(w->groupAlias[7], QStringLiteral("wave"));
}

// The speed and delay columns give what each box shows afterwards; 11 and 22 mean the box was left
// as setBoxes set it.
void TestActionStore::parseCommand_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("tiles"); // channels 1 to 5
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("delay");
    QTest::newRow("lower case") << "#5p900t300d200" << QList<int>{1500, 1500, 1500, 1500, 900} << "300" << "200";
    QTest::newRow("no channel: nothing") << "P900" << QList<int>{1500, 1500, 1500, 1500, 1500} << "11" << "22";
    // "#2P" with no digits sets tile 2 to 0 rather than leaving it.
    QTest::newRow("empty pulse passes 0") << "#1P1200#2P" << QList<int>{1200, 0, 1500, 1500, 1500} << "11" << "22";
    QTest::newRow("no tile for the channel") << "#40P900#0P800#33P700"
                                             << QList<int>{1500, 1500, 1500, 1500, 1500} << "11" << "22";
    // With D before T, the speed box keeps 11 and the delay box shows 0.
    QTest::newRow("D before T") << "#1P1200D300T1000" << QList<int>{1200, 1500, 1500, 1500, 1500} << "11" << "0";
}

void TestActionStore::parseCommand()
{
    QFETCH(QString, line);
    QFETCH(QList<int>, tiles);
    QFETCH(QString, speed);
    QFETCH(QString, delay);
    // Known values go into the boxes first, so a row can tell an untouched box from one
    // parseCommand wrote.
    setBoxes(w, 11, 22);
    w->parseCommand(line);
    QCOMPARE(motionkit::tileValues(w, 5), tiles);
    QCOMPARE(w->ui->combDelay->currentText(), speed);
    QCOMPARE(w->ui->combWait->currentText(), delay);
}

// Runs every private slot, with init before each test and cleanup after it.
QTEST_MAIN(TestActionStore)
#include "tst_action_store.moc"
