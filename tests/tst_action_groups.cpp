// The Action Groups window and its group lists, against the fake board on a
// pseudo-terminal and a local TCP server: the form, opening and closing (with
// what goes to the board), Delete, Clear and the length cap; runs (exact
// lines, Loop, Stop, closing, a silent board, a closed link, a closed window
// whose run meets a new window); Download and Read of the list, their round
// trip and their failures, answers that are no group list.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>

#include "boardport.h"
#include "codeeditor.h"
#include "fake_flash.h"
#include "fake_runs.h"
#include "fakeboard.h"
#include "highlighter.h"
#include "linkkit.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_ActionGroups.h"
#include "ui_Widget.h"
#include "widget.h"

using Answer = FakeFlash::Answer;
// QTest needs Answer registered as a metatype to use it as a data column in the failure tests.
Q_DECLARE_METATYPE(FakeFlash::Answer)

using testkit::bytes;

namespace {

// Every window here is built with three tiles; the idle, busy and tile checks loop over all of
// them.
constexpr int kTiles = 3;
// The editor's length cap in characters, exercised by lengthCap.
constexpr int kCap = 85000;

} // namespace

// Each test starts from init with the board open and a fresh window; helpers open and close the
// Action Groups window and track its form and editor, which go away with that window.
class TestActionGroups : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formLayout();
    void readAndDownloadNeedAnIdentifiedBoard_data();
    void readAndDownloadNeedAnIdentifiedBoard();
    void closeAndReopen();
    void closing_data();
    void closing();
    void highlightingAndTheme_data();
    void highlightingAndTheme();
    void deleteLine_data();
    void deleteLine();
    void clear();
    void lengthCap();

    void run_data();
    void run();
    void runLoopEndsOnStop();
    void runStopReachesTheTcpServer_data();
    void runStopReachesTheTcpServer();
    void runEndsWhenTheWindowCloses();
    void closedWindowsRunLeavesANewWindowAlone();
    void runWaitsForASilentBoardUntilStop();
    void runTakesTheOkAfterAStrayByte_data();
    void runTakesTheOkAfterAStrayByte();
    void runEndsWhenThePortCloses();
    void runNeedsALink();
    void runRefusesAnInvalidList();

    void downloadList_data();
    void downloadList();
    void downloadListRefused_data();
    void downloadListRefused();
    void downloadListFailures_data();
    void downloadListFailures();
    void readList_data();
    void readList();
    void listRoundTrip();
    void readListFailures_data();
    void readListFailures();
    void readListRefusesWhatIsNoList_data();
    void readListRefusesWhatIsNoList();
    void listTransferEndsOnStopOrClose_data();
    void listTransferEndsOnStopOrClose();

private:
    // Opens the board's port (as after a handshake that found the board)
    // with the run-line board and the flash memory behind it.
    void connectBoard();
    // The board connected, the Loop box set, the window opened with a list.
    void openWithList(const QString &text, bool loop = false);
    // Opens the window with the Action Groups button; its form.
    Ui_ActionGroups *open();
    void closeWindow();
    // A click; the buttons act on the press, which may close their window.
    void press(QPushButton *button);
    // The busy set is enabled again (or still): the window's buttons, the
    // editor and the tiles in use.
    void expectIdle();
    QStringList logLines() const { return linkkit::logLines(w); }
    QString port() const { return board->portName(); }

    // Point into the Action Groups window, which deletes itself on close; closeWindow and cleanup
    // reset them so no test reads a deleted form.
    Ui_ActionGroups *form = nullptr;
    CodeEditor *editor = nullptr;
    RunLineBoard *lines = nullptr;
    FakeFlash *flash = nullptr;
    // Alive for the whole test so every message box the code opens is closed and recorded instead
    // of blocking.
    testkit::MessageBoxDismisser *boxes = nullptr;
};

void TestActionGroups::init()
{
    startWorld();
    QVERIFY(board->isOpen());
    w = motionkit::makeWindowWithTiles(*world, kTiles);
    boxes = new testkit::MessageBoxDismisser;
}

void TestActionGroups::cleanup()
{
    // The dismisser is deleted before the world ends; the other pointers are only cleared since
    // their objects belong to the window or the board.
    delete boxes;
    boxes = nullptr;
    form = nullptr;
    editor = nullptr;
    lines = nullptr; // the board's
    flash = nullptr;
    endWorld();
}

void TestActionGroups::connectBoard()
{
    QVERIFY(world->openPort());
    // Read and Download show only with usbLine set, as readAndDownloadNeedAnIdentifiedBoard
    // checks.
    w->usbLine = true;
    lines = new RunLineBoard(board);
    flash = new FakeFlash(*board, board);
}

void TestActionGroups::openWithList(const QString &text, bool loop)
{
    connectBoard();
    w->ui->checkBox_runloop->setChecked(loop);
    open();
    editor->setPlainText(text);
}

Ui_ActionGroups *TestActionGroups::open()
{
    press(w->ui->btnActionAG);
    form = w->actionGroupsUi;
    editor = w->actionGroupsEditor;
    // The log and the board's received bytes are emptied after opening, so each test's checks
    // start from what follows the window's appearance.
    w->ui->sysViewer->clear();
    board->clearReceived();
    return form;
}

void TestActionGroups::press(QPushButton *button)
{
    // The press may close the window and delete the button, so the release goes only to a button
    // that still exists.
    const QPointer<QPushButton> guarded(button);
    QTest::mousePress(button, Qt::LeftButton);
    if (guarded)
        QTest::mouseRelease(guarded, Qt::LeftButton);
}

void TestActionGroups::closeWindow()
{
    // The window is deleted later, on the event loop, so the check retries until the pointer reads
    // null; form and editor are cleared because they died with it.
    w->actionGroupsWindow->close();
    QTRY_VERIFY(!w->actionGroupsWindow);
    form = nullptr;
    editor = nullptr;
}

void TestActionGroups::expectIdle()
{
    // The object name in the failure message tells which control stayed disabled.
    for (QWidget *control : {static_cast<QWidget *>(form->Ag_Delete), static_cast<QWidget *>(form->Ag_Clear),
                             static_cast<QWidget *>(form->Ag_Run), static_cast<QWidget *>(form->Ag_Group_Download),
                             static_cast<QWidget *>(form->Ag_Group_Read), static_cast<QWidget *>(form->Ag_Stop),
                             static_cast<QWidget *>(editor)})
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    // isEnabledTo(w) ignores the main window's own state, which is disabled while the groups
    // window is open, and looks only at the tile itself.
    for (int c = 0; c < kTiles; ++c)
        QVERIFY(w->servo[c]->isEnabledTo(w));
}

void TestActionGroups::formLayout()
{
    open();
    QMainWindow *window = w->actionGroupsWindow;
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("ActionGroups"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Action Groups"));
    QCOMPARE(window->parentWidget(), static_cast<QWidget *>(w));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    // The buttons in one column, top to bottom; Add never shown.
    const QList<QPair<QPushButton *, QString>> column{{form->Ag_Add, "Add"},
                                                      {form->Ag_Delete, "Delete"},
                                                      {form->Ag_Clear, "Clear"},
                                                      {form->Ag_Group_Download, "Download"},
                                                      {form->Ag_Group_Read, "Read"},
                                                      {form->Ag_Stop, "Stop"},
                                                      {form->Ag_Run, "Run"}};
    // Each button sits in column 0 at the row of its place in the list, one cell wide and high,
    // with its label.
    for (int row = 0; row < column.size(); ++row) {
        QCOMPARE(testkit::gridCell(form->gridLayout_3, column.at(row).first), QList<int>({row, 0, 1, 1}));
        QCOMPARE(column.at(row).first->text(), column.at(row).second);
    }
    QVERIFY(form->Ag_Add->isHidden());
    QVERIFY(form->Ag_Groupbox->title().isEmpty());
    QCOMPARE(testkit::gridCell(form->gridLayout_2, form->Ag_Groupbox), QList<int>({0, 1, 1, 1}));
    QCOMPARE(testkit::gridCell(form->gridLayout, form->progressBarAG), QList<int>({1, 0, 1, 1}));
    QCOMPARE(form->progressBarAG->maximumHeight(), 15);
    QCOMPARE(form->progressBarAG->maximum(), 100);
    QCOMPARE(form->progressBarAG->value(), 0);
    // The editor sits on the left, without the Edit, Insert and Replace commands.
    QCOMPARE(form->gridLayout_textedit_run->indexOf(editor), 0);
    QCOMPARE(editor->window(), static_cast<QWidget *>(window));
    QVERIFY(!editor->withMenu);
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->toPlainText().isEmpty());
    // Only this window takes input while it is open.
    QVERIFY(!w->isEnabled());
    QVERIFY(window->isEnabled());
    QVERIFY(!w->actionGroupsClosed);
}

void TestActionGroups::readAndDownloadNeedAnIdentifiedBoard_data()
{
    QTest::addColumn<bool>("usbLine");
    QTest::newRow("board identified") << true;
    QTest::newRow("no handshake") << false;
}

void TestActionGroups::readAndDownloadNeedAnIdentifiedBoard()
{
    QFETCH(bool, usbLine);
    w->usbLine = usbLine;
    open();
    // Without a handshake Read and Download are hidden, while the other four buttons always show.
    QCOMPARE(form->Ag_Group_Read->isHidden(), !usbLine);
    QCOMPARE(form->Ag_Group_Download->isHidden(), !usbLine);
    for (QPushButton *shown : {form->Ag_Delete, form->Ag_Clear, form->Ag_Stop, form->Ag_Run})
        QVERIFY(!shown->isHidden());
}

void TestActionGroups::closeAndReopen()
{
    open();
    editor->setPlainText(QStringLiteral("G1\nG2"));
    closeWindow();
    QVERIFY(w->isEnabled());
    // Closing marks the window closed and sets groupStop, and the main window forgets the form and
    // editor.
    QVERIFY(w->actionGroupsClosed);
    QVERIFY(w->groupStop);
    QVERIFY(!w->actionGroupsUi);
    QVERIFY(!w->actionGroupsEditor);
    open();
    // A reopened window starts with an empty editor: the list typed before closing is not kept.
    QVERIFY(editor->toPlainText().isEmpty());
    QVERIFY(!w->actionGroupsClosed);
}

void TestActionGroups::closing_data()
{
    QTest::addColumn<bool>("usbLine");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("log");
    // Closing with an identified board on an open port sends Stop and "~OL" together; no handshake
    // sends nothing; a port closed meanwhile sends nothing and logs the port as not opened.
    QTest::newRow("identified board, port open") << true << true << QByteArray("~ST~OL") << QStringList();
    QTest::newRow("no handshake") << false << true << QByteArray() << QStringList();
    QTest::newRow("port closed since") << true << false << QByteArray() << QStringList{"%1: NOT opened yet"};
}

void TestActionGroups::closing()
{
    QFETCH(bool, usbLine);
    QFETCH(bool, portOpen);
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, log);
    QVERIFY(world->openPort());
    w->usbLine = usbLine;
    open();
    if (!portOpen)
        QVERIFY(linkkit::closePort(w, *board));
    board->clearReceived();
    closeWindow();
    EXPECT_RECEIVED(sent, 50);
    // The port name is known only at run time, so the placeholder is filled in here.
    log.replaceInStrings("%1", port());
    QCOMPARE(logLines(), log);
}

void TestActionGroups::highlightingAndTheme_data()
{
    QTest::addColumn<QVariant>("highlight"); // invalid: key missing
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<QString>("styleSheet");
    // A missing HighlightInstruction key acts like "true"; the theme picks the background, and
    // theme "1" without highlighting leaves no style sheet at all.
    QTest::newRow("key missing, light") << QVariant() << "Light" << true
                                        << "background-color: #ffffff;font-size : 17px;";
    QTest::newRow("true, dark") << QVariant("true") << "Dark" << true
                                << "background-color: #242424;font-size : 17px;";
    QTest::newRow("false, theme 1") << QVariant("false") << "1" << false << "";
}

void TestActionGroups::highlightingAndTheme()
{
    QFETCH(QVariant, highlight);
    QFETCH(QString, theme);
    QFETCH(bool, coloured);
    QFETCH(QString, styleSheet);
    QMap<QString, QVariant> settings{{"Theme", theme}};
    if (highlight.isValid())
        settings.insert("HighlightInstruction", highlight);
    home->writeSettings(settings);
    // Rebuilt after the settings are written, so the new window and its groups window see them.
    w = motionkit::makeWindowWithTiles(*world, kTiles);
    open();
    QCOMPARE(bool(editor->document()->findChild<Highlighter *>()), coloured);
    QCOMPARE(editor->styleSheet(), styleSheet);
}

void TestActionGroups::deleteLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("selected");
    // "G1\nG2\nG3" at 5 is inside G2: that line goes and G3, now under the cursor, is selected.
    // Deleting the first line leaves an empty line in its place; at 0 nothing ends up selected, at
    // 2 the next line G2 is. At 7, inside the last line G2F3, the line and the break before it go
    // and G1 is selected.
    QTest::newRow("middle line") << "G1\nG2\nG3" << 5 << "G1\nG3" << "G3";
    QTest::newRow("first line keeps an empty line") << "G1\nG2" << 0 << "\nG2" << "";
    QTest::newRow("first line, cursor inside") << "G12\nG2" << 2 << "\nG2" << "G2";
    QTest::newRow("last line") << "G1\nG2F3" << 7 << "G1" << "G1";
}

void TestActionGroups::deleteLine()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, after);
    QFETCH(QString, selected);
    open();
    editor->setPlainText(text);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    press(form->Ag_Delete);
    QCOMPARE(editor->toPlainText(), after);
    QCOMPARE(editor->textCursor().selectedText(), selected);
}

void TestActionGroups::clear()
{
    open();
    editor->setPlainText(QStringLiteral("G1\nG2"));
    press(form->Ag_Clear);
    QVERIFY(editor->toPlainText().isEmpty());
}

void TestActionGroups::lengthCap()
{
    // Short lines: a single line this long would take the editor long to lay out.
    const auto list = [](int length) {
        // Exactly length characters: length/4 copies of "G12\n" and the rest as 'G'; kCap-10 =
        // 84990 gives 21247 copies plus "GG".
        return QString(QStringLiteral("G12\n")).repeated(length / 4) + QString(length % 4, QLatin1Char('G'));
    };
    open();
    // A paste at the end keeps what still fits.
    const QString full = list(kCap - 10);
    editor->setPlainText(full);
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QStringLiteral("12345678901234567890"));
    // Room was 10, so of the 20 pasted characters "1234567890" stays and the cursor lands at
    // 85000.
    QCOMPARE(editor->toPlainText(), full + "1234567890");
    QCOMPARE(editor->textCursor().position(), kCap);
    // In the middle, the excess goes from the pasted text before the cursor.
    const QString almost = list(kCap - 5);
    editor->setPlainText(almost);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(10);
    editor->setTextCursor(cursor);
    editor->insertPlainText(QStringLiteral("0123456789"));
    // Room was 5: pasting ten characters at position 10 keeps "01234", leaving the cursor at 15.
    QCOMPARE(editor->toPlainText(), almost.left(10) + "01234" + almost.mid(10));
    QCOMPARE(editor->textCursor().position(), 15);
    // A text set whole with the cursor at its start is cut at its end.
    const QString over = list(kCap + 100);
    editor->setPlainText(over);
    editor->moveCursor(QTextCursor::Start);
    editor->moveCursor(QTextCursor::NextCharacter);
    QCOMPARE(editor->toPlainText(), over.left(kCap));
}

void TestActionGroups::run_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sent");
    // Lines are sent with "~ZS" ahead; a trailing break adds no line; the first empty line ends
    // the pass unless it is the list's very first line, which is passed over; two empty lines at
    // the start send nothing.
    QTest::newRow("two lines") << "G1\nG2F3" << QStringList{"~ZSG1", "~ZSG2F3"};
    QTest::newRow("trailing line break") << "G1\nG2F3\n" << QStringList{"~ZSG1", "~ZSG2F3"};
    QTest::newRow("an empty line ends the pass") << "G1\n\nG2" << QStringList{"~ZSG1"};
    QTest::newRow("empty first line passed over") << "\nG5\nG6" << QStringList{"~ZSG5", "~ZSG6"};
    QTest::newRow("two empty lines first: nothing") << "\n\nG5" << QStringList{};
    QTest::newRow("empty list: nothing") << "" << QStringList{};
}

void TestActionGroups::run()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sent);
    openWithList(text);
    QList<bool> busy;
    // Called as each line reaches the board; records whether the busy state holds at that moment:
    // Run, Read, the editor and tile 0 off, Stop on.
    lines->onLine = [&](int, const QString &) {
        busy << (!form->Ag_Run->isEnabled() && !form->Ag_Group_Read->isEnabled() && !editor->isEnabled()
                 && !w->servo[0]->isEnabledTo(w) && form->Ag_Stop->isEnabled());
    };
    press(form->Ag_Run);
    testkit::spin(30);
    QCOMPARE(lines->lines(), sent);
    // One true per line sent, and none at all for a list that sends nothing.
    QCOMPARE(busy, QList<bool>(sent.size(), true));
    QCOMPARE(logLines(), QStringList());
    expectIdle();
}

void TestActionGroups::runLoopEndsOnStop()
{
    openWithList(QStringLiteral("G1\nG2"), true);
    lines->onLine = [this](int index, const QString &) {
        // Index 4 is the fifth line, the first line of the third pass; Stop is pressed as it
        // arrives.
        if (index == 4)
            press(form->Ag_Stop);
    };
    press(form->Ag_Run);
    QVERIFY(board->waitForData("~ST"));
    testkit::spin(30);
    // Pass after pass until Stop: then no further line and no new pass.
    QCOMPARE(lines->lines(), QStringList({"~ZSG1", "~ZSG2", "~ZSG1", "~ZSG2", "~ZSG1"}));
    // Stop reaches the board straight after the last line, and the run sends nothing more.
    QVERIFY(board->received().endsWith("~ZSG1\r\n~ST"));
    QVERIFY(w->groupStop);
    QVERIFY(w->ui->checkBox_runloop->isChecked()); // Stop leaves Loop alone
    expectIdle();
}

void TestActionGroups::runStopReachesTheTcpServer_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("Stop") << false;
    QTest::newRow("window closed") << true;
}

void TestActionGroups::runStopReachesTheTcpServer()
{
    QFETCH(bool, close);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // The main window is linked to the server; the returned socket is the server's end, where the
    // run's lines are read.
    QTcpSocket *peer = linkkit::connectToServer(w, &server);
    QVERIFY(peer);
    auto *tcpLines = new RunLineBoard(peer);
    w->ui->checkBox_runloop->setChecked(true);
    open();
    editor->setPlainText(QStringLiteral("G1\nG2F3"));
    // Index 1 is G2F3, the last line of the first pass; with Loop on, only the Stop or the closing
    // keeps a second pass from starting.
    tcpLines->onLine = [this, close](int index, const QString &) {
        if (index == 1 && close)
            w->actionGroupsWindow->close();
        else if (index == 1)
            press(form->Ag_Stop);
    };
    press(form->Ag_Run);
    QVERIFY(tcpLines->waitForLines(3));
    testkit::spin(50);
    // No "~ZS" over TCP; the Stop reaches the server as a line of its own.
    QCOMPARE(tcpLines->lines(), QStringList({"G1", "G2F3", "~ST"}));
    // With the link over TCP, the serial board gets nothing.
    QCOMPARE(board->received(), QByteArray());
    if (close) {
        QVERIFY(!w->actionGroupsWindow);
        QVERIFY(w->isEnabled());
        // The form died with the window, so the idle check cannot run; the main window being
        // enabled again is checked instead.
        return;
    }
    expectIdle();
}

void TestActionGroups::runEndsWhenTheWindowCloses()
{
    openWithList(QStringLiteral("G1\nG2"), true);
    lines->onLine = [this](int index, const QString &) {
        // Index 2 is the first line of the second pass.
        if (index == 2)
            w->actionGroupsWindow->close();
    };
    press(w->actionGroupsUi->Ag_Run);
    QTRY_VERIFY(!w->actionGroupsWindow);
    QVERIFY(board->waitForData("~ST~OL"));
    testkit::spin(50);
    QCOMPARE(lines->lines().size(), 3);
    // Closing during a run sends Stop and "~OL" together, the same bytes as closing an idle
    // window.
    QVERIFY(board->received().endsWith("~ZSG1\r\n~ST~OL"));
    QVERIFY(w->isEnabled());
    for (int c = 0; c < kTiles; ++c)
        QVERIFY(w->servo[c]->isEnabledTo(w));
}

void TestActionGroups::closedWindowsRunLeavesANewWindowAlone()
{
    openWithList(QStringLiteral("G1\nG2"), true);
    QPointer<CodeEditor> newEditor;
    QPointer<QPushButton> newDelete;
    lines->onLine = [&](int index, const QString &) {
        if (index != 1)
            return;
        // The window closes, a new one opens while the run still waits, and
        // a new run there would clear groupStop.
        w->actionGroupsWindow->close();
        // Forces the deferred deletion now, so the old window is gone and a new one can open while
        // the old run still waits for its answer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w->actionGroupsWindow);
        w->slotActionAG();
        newEditor = w->actionGroupsEditor;
        newDelete = w->actionGroupsUi->Ag_Delete;
        newEditor->setPlainText(QStringLiteral("G9\nG8"));
        // Delete disabled and groupStop cleared, so anything the old run re-enables or keeps
        // sending would show.
        newDelete->setEnabled(false);
        w->groupStop = false;
    };
    press(form->Ag_Run);
    testkit::spin(50);
    // Even with groupStop cleared and Loop on, the old run sends no third line, so its end does
    // not rest on groupStop alone.
    QCOMPARE(lines->lines(), QStringList({"~ZSG1", "~ZSG2"}));
    QVERIFY(newEditor);
    // The old run touched nothing of the new window.
    QCOMPARE(newEditor->toPlainText(), QStringLiteral("G9\nG8"));
    QVERIFY(!newEditor->textCursor().hasSelection());
    // Delete is still off: the old run's ending did not re-enable controls of the new window.
    QVERIFY(!newDelete->isEnabled());
    QVERIFY(!w->actionGroupsClosed);
}

void TestActionGroups::runWaitsForASilentBoardUntilStop()
{
    // A group may run for hours: a line's wait has no time limit, even with
    // every pause shortened to nothing. Stop ends it, without a word.
    testkit::ScopedWaitScale fast(0.0001);
    openWithList(QStringLiteral("G1\nG2"));
    // The board never answers any line.
    lines->silent = [](int, const QString &) { return true; };
    bool stillWaiting = false;
    lines->onLine = [this, &stillWaiting](int, const QString &) {
        // Long after any bound a shortened pause could give, the run still
        // waits with its buttons off; then Stop.
        QTimer::singleShot(300, w, [this, &stillWaiting] {
            stillWaiting = !form->Ag_Run->isEnabled() && lines->lines().size() == 1;
            press(form->Ag_Stop);
        });
    };
    press(form->Ag_Run);
    QVERIFY(board->waitForData("~ST"));
    QVERIFY(stillWaiting);
    QCOMPARE(lines->lines(), QStringList({"~ZSG1"}));
    QCOMPARE(logLines(), QStringList());
    expectIdle();
}

void TestActionGroups::runTakesTheOkAfterAStrayByte_data()
{
    QTest::addColumn<QByteArray>("stray");
    QTest::newRow("00") << bytes({0x00});
    QTest::newRow("FF") << bytes({0xff});
}

void TestActionGroups::runTakesTheOkAfterAStrayByte()
{
    // While it runs group 1 the board sends a stray byte, and its "OK" only
    // once the program has taken that byte: the run waits on for the "OK"
    // and then sends the next line.
    QFETCH(QByteArray, stray);
    openWithList(QStringLiteral("G1F1\nG2"));
    lines->reader = w->serialPort;
    lines->answerFor = [stray](int index, const QString &) {
        // For the first line the board sends the stray byte and then "OK"; later lines get "OK"
        // alone.
        return index == 0 ? QList<QByteArray>{stray, "OK"} : QList<QByteArray>{"OK"};
    };
    press(form->Ag_Run);
    // Exact bytes: each line ends in CR LF, and the second line follows only after the first one's
    // "OK".
    const QByteArray sent("~ZSG1F1\r\n~ZSG2\r\n");
    QVERIFY(board->waitForBytes(int(sent.size())));
    QCOMPARE(board->received(), sent);
    QCOMPARE(lines->lines(), QStringList({"~ZSG1F1", "~ZSG2"}));
    QCOMPARE(logLines(), QStringList());
    expectIdle();
}

void TestActionGroups::runEndsWhenThePortCloses()
{
    openWithList(QStringLiteral("G1\nG2"), true);
    lines->onLine = [this](int index, const QString &) {
        // The port closes on the next event turn, while the run waits for an answer to the third
        // line, which the board never gives.
        if (index == 2)
            QTimer::singleShot(0, w, [this] { testkit::closeBoardPort(w); });
    };
    lines->silent = [](int index, const QString &) { return index == 2; };
    press(form->Ag_Run);
    testkit::spin(30);
    // Three lines: both of the first pass and the first of the second; then the run stops.
    QCOMPARE(lines->lines().size(), 3);
    // The closed port is reported once; no new pass starts.
    QCOMPARE(logLines(), QStringList({port() + ": NOT opened yet"}));
    expectIdle();
}

void TestActionGroups::runNeedsALink()
{
    // connectBoard is not called, so the window has no link: Run sends nothing, logs nothing and
    // shows no box.
    open();
    editor->setPlainText(QStringLiteral("G1"));
    press(form->Ag_Run);
    testkit::spin(30);
    QCOMPARE(board->received(), QByteArray());
    QCOMPARE(logLines(), QStringList());
    QCOMPARE(boxes->seen().size(), 0);
    expectIdle();
}

void TestActionGroups::runRefusesAnInvalidList()
{
    // The lower-case "g2" makes the whole list invalid; nothing is sent, not even G1.
    openWithList(QStringLiteral("G1\ng2"));
    press(form->Ag_Run);
    QCOMPARE(boxes->texts(), QStringList{"Data is not valid !"});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("warning"));
    QCOMPARE(boxes->seen().first().buttons, QStringList{"Cancel"});
    testkit::spin(30);
    QCOMPARE(lines->lines(), QStringList());
    expectIdle();
}

void TestActionGroups::downloadList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QList<int>>("pieceSizes");
    // In these rows each "G<n>" becomes 0x79 and n, "F<n>" becomes 0x78 and n, and 0x76 separates
    // lines; the pieces are the payload plus the final "d" cut into 256-byte pieces: 7+1 = 8, and
    // 300+1 = 256+45.
    QTest::newRow("G1, G2F3") << "G1\nG2F3" << bytes({0x79, 0x01, 0x76, 0x79, 0x02, 0x78, 0x03})
                              << QList<int>{8};
    QTest::newRow("300 packed") << QString(QStringLiteral("G1\n")).repeated(100)
                                << bytes({0x79, 0x01, 0x76}).repeated(100) << QList<int>{256, 45};
    // 84 lines of three bytes plus four for G1F1 make exactly 256, so the second piece holds only
    // the end byte.
    QTest::newRow("exactly 256: the end mark alone")
        << QString(QStringLiteral("G1\n")).repeated(84) + "G1F1"
        << bytes({0x79, 0x01, 0x76}).repeated(84) + bytes({0x79, 0x01, 0x78, 0x01}) << QList<int>{256, 1};
}

void TestActionGroups::downloadList()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, payload);
    QFETCH(QList<int>, pieceSizes);
    openWithList(text);
    press(form->Ag_Group_Download);
    QCOMPARE(board->received(), "~GD" + payload + "d");
    QList<int> sizes;
    for (const QByteArray &piece : flash->pieces())
        sizes << int(piece.size());
    QCOMPARE(sizes, pieceSizes);
    // The board's store holds the payload without the line separators ('v' being 0x76).
    QCOMPARE(flash->groupList, QByteArray(payload).replace('v', QByteArray()));
    // One dot for every piece acknowledged.
    QCOMPARE(logLines(), QStringList({"Downloading ..." + QString(pieceSizes.size(), '.'),
                                      port() + ": Download Success"}));
    QCOMPARE(form->progressBarAG->value(), 100);
    expectIdle();
}

void TestActionGroups::downloadListRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Lower-case f makes the list invalid; an empty list or one of line breaks only gets its own
    // message, and nothing is sent either way.
    QTest::newRow("invalid") << "G1\nG2f3" << "Data is not valid !";
    QTest::newRow("empty") << "" << "The group list is empty: there is nothing to download.";
    QTest::newRow("line breaks only") << "\n\n" << "The group list is empty: there is nothing to download.";
}

void TestActionGroups::downloadListRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    openWithList(text);
    press(form->Ag_Group_Download);
    QCOMPARE(boxes->texts(), QStringList{message});
    testkit::spin(30);
    QCOMPARE(board->received(), QByteArray());
    QCOMPARE(logLines(), QStringList());
    expectIdle();
}

void TestActionGroups::downloadListFailures_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("log");
    // Without an acknowledgement the log ends with the board not responding; with the port closed,
    // the port is logged as not opened twice.
    const QStringList noAck{"Downloading ...", "%1: Downloading ...", "%1: Terminal device not response"};
    QTest::newRow("no f") << Answer::Drop << false << noAck;
    QTest::newRow("x instead of f") << Answer::Garble << false << noAck;
    QTest::newRow("closed port") << Answer::Whole << true
                                 << QStringList{"Downloading ...", "%1: NOT opened yet", "%1: NOT opened yet"};
}

void TestActionGroups::downloadListFailures()
{
    QFETCH(Answer, answer);
    QFETCH(bool, closed);
    QFETCH(QStringList, log);
    testkit::ScopedWaitScale fast(0.001);
    openWithList(QStringLiteral("G1\nG2F3"));
    flash->pieceAnswer = answer;
    if (closed)
        testkit::closeBoardPort(w);
    press(form->Ag_Group_Download);
    log.replaceInStrings("%1", port());
    QCOMPARE(logLines(), log);
    // A failed download never brings the progress bar to 100.
    QVERIFY(form->progressBarAG->value() < 100);
    expectIdle();
}

void TestActionGroups::readList_data()
{
    QTest::addColumn<QByteArray>("prefix"); // bytes the board sends ahead of its answer
    QTest::newRow("the answer alone") << QByteArray();
    // Passed over as the list is unpacked: a line that woke up.
    QTest::newRow("a stray byte before it") << bytes({0xFF});
    QTest::newRow("a stray letter before it") << QByteArray("k");
}

void TestActionGroups::readList()
{
    QFETCH(QByteArray, prefix);
    openWithList(QStringLiteral("G7"));
    // Unpacked, these six bytes read as G1 and G2F3 on two lines, replacing the editor's G7.
    flash->groupList = bytes({0x79, 0x01, 0x79, 0x02, 0x78, 0x03});
    flash->answerPrefix = prefix;
    press(form->Ag_Group_Read);
    QCOMPARE(editor->toPlainText(), QStringLiteral("G1\nG2F3"));
    // A read sends only "~GR".
    QCOMPARE(board->received(), QByteArray("~GR"));
    // A dot for the first byte.
    QCOMPARE(logLines(), QStringList({"Reading ....", port() + ": Read Success", "Processing ...",
                                      "Process Success"}));
    QCOMPARE(form->progressBarAG->value(), 100);
    expectIdle();
}

void TestActionGroups::listRoundTrip()
{
    // Group numbers up to 254 and F values up to 99 must survive the download and the read
    // unchanged.
    const QString list = QStringLiteral("G12\nG205F10\nG3\nG254F99");
    openWithList(list);
    press(form->Ag_Group_Download);
    QCOMPARE(logLines().last(), port() + ": Download Success");
    closeWindow();
    // Reopening empties the editor, so the text seen after Read comes only from the board.
    open();
    press(form->Ag_Group_Read);
    QCOMPARE(editor->toPlainText(), list);
}

void TestActionGroups::readListFailures_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("silent board") << Answer::Drop << false;
    QTest::newRow("no end mark") << Answer::Garble << false;
    QTest::newRow("closed port") << Answer::Whole << true;
}

void TestActionGroups::readListFailures()
{
    QFETCH(Answer, answer);
    QFETCH(bool, closed);
    testkit::ScopedWaitScale fast(0.001);
    openWithList(QStringLiteral("G7"));
    flash->groupList = bytes({0x79, 0x01});
    flash->readAnswer = answer;
    if (closed)
        testkit::closeBoardPort(w);
    press(form->Ag_Group_Read);
    // All three failures end in the same error box; the editor keeps G7 and no success line is
    // logged.
    QCOMPARE(boxes->texts(), QStringList{"Can't read the data!"});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("Error"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("G7"));
    QVERIFY(!logLines().contains(port() + ": Read Success"));
    expectIdle();
}

void TestActionGroups::readListRefusesWhatIsNoList_data()
{
    // Each answer ends with the board's end mark yet does not unpack to a list; one stray letter
    // ahead of an answer is passed over, as readList shows, while a run of 17 is not.
    QTest::addColumn<QByteArray>("stored"); // the answer before the board's end mark
    QTest::newRow("noise holding one end mark") << bytes({0xC3, 0x1F, 0x88, 0x79, 0xEE});
    QTest::newRow("an action marker") << bytes({0x79, 0x01, 0x7B, 0x02});
    QTest::newRow("a value above 99") << bytes({0x79, 0x01, 0x79, 0xC8});
    QTest::newRow("letters without a marker") << bytes({0x7E, 0x6B, 0x6B});
    QTest::newRow("a stream of stray bytes before the list") << QByteArray(17, 'k') + bytes({0x79, 0x01});
}

void TestActionGroups::readListRefusesWhatIsNoList()
{
    QFETCH(QByteArray, stored);
    openWithList(QStringLiteral("G7"));
    flash->groupList = stored;
    press(form->Ag_Group_Read);
    QCOMPARE(boxes->texts(), QStringList{"The board's answer is not a group list."});
    QCOMPARE(boxes->seen().first().title, QStringLiteral("Error"));
    // A critical box; the editor keeps G7 and only the request's log line remains.
    QCOMPARE(boxes->seen().first().icon, QMessageBox::Critical);
    QCOMPARE(editor->toPlainText(), QStringLiteral("G7"));
    QCOMPARE(board->received(), QByteArray("~GR"));
    // No success lines: the request's line, with its dot for the first byte.
    QCOMPARE(logLines(), QStringList{"Reading ...."});
    QVERIFY(form->progressBarAG->value() < 100);
    expectIdle();
}

void TestActionGroups::listTransferEndsOnStopOrClose_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("close");
    QTest::addColumn<QStringList>("log");
    // A download cut short says so: the board holds part of the list at most.
    const QStringList downloadLog{"Downloading ...", "%1: Download FAIL"};
    // A read stopped before any byte arrived logs only its start, with no dot; a download cut
    // short logs a failure. No box either way.
    QTest::newRow("read, Stop") << false << false << QStringList{"Reading ..."};
    QTest::newRow("read, window closed") << false << true << QStringList{"Reading ..."};
    QTest::newRow("download, Stop") << true << false << downloadLog;
    QTest::newRow("download, window closed") << true << true << downloadLog;
}

void TestActionGroups::listTransferEndsOnStopOrClose()
{
    QFETCH(bool, download);
    QFETCH(bool, close);
    QFETCH(QStringList, log);
    // A silent board would end the read after 10 s of silence with "Can't
    // read the data!" and the download after 3 s with "Terminal device not
    // response": the Stop or the closing comes first, as soon as the request
    // has reached the board and the program waits for its answer.
    testkit::ScopedWaitScale fast(download ? 0.05 : 1.0);
    openWithList(QStringLiteral("G1\nG2F3"));
    // Both answers dropped, so the board stays silent after the request.
    flash->readAnswer = Answer::Drop;
    flash->pieceAnswer = Answer::Drop;
    const QByteArray request = download ? "~GD" + bytes({0x79, 0x01, 0x76, 0x79, 0x02, 0x78, 0x03}) + "d"
                                        : QByteArray("~GR");
    // Runs once the whole request has reached the board, so the Stop or the closing comes while
    // the program waits for the answer.
    board->whenReceived(request, [this, close] {
        if (close)
            w->actionGroupsWindow->close();
        else
            press(w->actionGroupsUi->Ag_Stop);
    });
    press(download ? form->Ag_Group_Download : form->Ag_Group_Read);
    QVERIFY(board->received().startsWith(request));
    QCOMPARE(boxes->seen().size(), 0);
    log.replaceInStrings("%1", port());
    QCOMPARE(logLines(), log);
    if (close) {
        QVERIFY(!w->actionGroupsWindow);
        QVERIFY(w->isEnabled());
    } else {
        QCOMPARE(editor->toPlainText(), QStringLiteral("G1\nG2F3"));
        expectIdle();
    }
    // The tiles are enabled again in both cases, even when the form is gone.
    for (int c = 0; c < kTiles; ++c)
        QVERIFY(w->servo[c]->isEnabledTo(w));
}

QTEST_MAIN(TestActionGroups)
#include "tst_action_groups.moc"
