// Closing the main window: the goodbye to the board, stopping what runs, and
// the windows that live outside the main window.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>

#include <QAction>

#include "boardport.h"
#include "codeeditor.h"
#include "exchange.h"
#include "fakeboard.h"
#include "linkkit.h"
#include "motionkit.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Servo.h"
#include "ui_Widget.h"
#include "ui_servoconfig.h"
#include "widget.h"

namespace {

// What waits for the board when the main window closes.
enum class Waiting {
    ReadAll,       // the main window's Read, for group 0
    Download,      // the main window's Download, a group's piece
    Erase,         // the flash erase
    Run,           // a run's line
    GroupRead,     // the Action Groups window's Read
    GroupDownload, // the Action Groups window's Download
    GroupRun,      // the Action Groups window's Run
};

} // namespace

Q_DECLARE_METATYPE(Waiting)

class TestClosing : public testkit::BoardWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goodbyeReachesTheBoardBeforeThePortCloses_data();
    void goodbyeReachesTheBoardBeforeThePortCloses();
    void closedPortSendsNothing();
    void closingStopsRunsAndLaterWritesGoNowhere();
    void closingClosesTheTcpLinkWithoutSendingToIt();
    void closingClosesTheOutsideWindows();
    void closingWithNothingOpenOnlyCloses();
    void closingEndsASettingsDialogsWaitSilently_data();
    void closingEndsASettingsDialogsWaitSilently();
    void closingEndsAWaitingOperationSilently_data();
    void closingEndsAWaitingOperationSilently();
};

void TestClosing::init()
{
    startWorld(0);
    QVERIFY(board->isOpen());
}

void TestClosing::cleanup()
{
    endWorld();
}

void TestClosing::goodbyeReachesTheBoardBeforeThePortCloses_data()
{
    QTest::addColumn<int>("boardMode");
    QTest::newRow("sync boards") << 0;
    QTest::newRow("async board") << 1;
}

void TestClosing::goodbyeReachesTheBoardBeforeThePortCloses()
{
    QFETCH(int, boardMode);
    w = world->makeWindow(boardMode);
    QVERIFY(world->openPort());
    w->show();
    QVERIFY(w->close());
    // The port is closed when close() returns: what the board gets now was
    // written out before that.
    QVERIFY(!w->serialPort->isOpen());
    QCOMPARE(w->comStatus, int(ConnectClosed));
    QVERIFY(board->waitForBytes(5));
    testkit::spin(50);
    QCOMPARE(board->received(), QByteArray("~BY\r\n"));
    QVERIFY(!w->isVisible());
}

void TestClosing::closedPortSendsNothing()
{
    w->show();
    QVERIFY(w->close());
    testkit::spin(100);
    QCOMPARE(board->received(), QByteArray());
    QVERIFY(!w->isVisible());
}

void TestClosing::closingStopsRunsAndLaterWritesGoNowhere()
{
    QVERIFY(world->openPort());
    w->runStop = false;
    w->groupStop = false;
    w->show();
    w->portScanTimer->start(1000);
    QVERIFY(w->close());
    QVERIFY(w->runStop);
    QVERIFY(w->groupStop);
    QVERIFY(!w->portScanTimer->isActive());
    QVERIFY(board->waitForBytes(5));
    // A run that goes on after the close (it was waiting in a nested loop)
    // reaches a closed port: it is told so and nothing more leaves.
    w->ui->sysViewer->clear();
    QCOMPARE(w->writeMyCom(QStringLiteral("#1P1500T100\r\n")), -1);
    QVERIFY(w->ui->sysViewer->toPlainText().endsWith(QStringLiteral("NOT opened yet")));
    testkit::spin(100);
    QCOMPARE(board->received(), QByteArray("~BY\r\n"));
}

void TestClosing::closingClosesTheTcpLinkWithoutSendingToIt()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    w->tcpSocket = new QTcpSocket(w);
    w->tcpSocket->connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(w->tcpSocket->waitForConnected(3000));
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *peer = server.nextPendingConnection();
    w->tcpActive = true;
    w->tcpState = 1;
    w->show();
    QVERIFY(w->close());
    QVERIFY(!w->tcpActive);
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(peer->readAll(), QByteArray());
    QCOMPARE(w->tcpSocket->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(board->received(), QByteArray());
}

void TestClosing::closingClosesTheOutsideWindows()
{
    QVERIFY(world->openPort());
    // Stand-ins for the 3D window and the Instruction window, opened as
    // their own code leaves them.
    auto *view3d = new QWidget;
    view3d->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> view3dAlive = view3d;
    w->view3dContainer = view3d;
    w->view3dOpen = true;
    view3d->show();
    auto *instruction = new QMainWindow;
    w->instructionWindow = instruction;
    w->instructionOpen = true;
    instruction->show();

    // Two tiles' real settings pop-ups, one with an edited alias. (An open
    // pop-up disables the default panel's window, so the second is opened
    // the way its button does, not by a click.)
    w->show();
    for (int channel : {3, 17})
        QVERIFY(QMetaObject::invokeMethod(w->servo[channel - 1], "config_show"));
    QPointer<QDialog> popup3 = w->servo[2]->configPopup;
    QPointer<QDialog> popup17 = w->servo[16]->configPopup;
    QVERIFY(popup3 && popup17);
    w->servo[2]->configPopupUi->lineEdit_SN->setText(QStringLiteral("Elbow"));

    QVERIFY(w->close());
    // Each pop-up has stored its values by the time the window is closed:
    // after the last window closes nothing may be left to a later event.
    QVERIFY(popup3.isNull());
    QVERIFY(popup17.isNull());
    QVERIFY(!w->servo[2]->configPopupOpen);
    QCOMPARE(home->readSetting("S3Alias"), QStringLiteral("Elbow"));
    QCOMPARE(home->readSetting("S17MaxValue"), QStringLiteral("2500"));
    QVERIFY(!w->servo[4]->configPopupOpen);

    QTRY_VERIFY(view3dAlive.isNull());
    QVERIFY(!instruction->isVisible());
    QVERIFY(board->waitForBytes(5));
    QCOMPARE(board->received(), QByteArray("~BY\r\n"));
    delete instruction;
}

void TestClosing::closingWithNothingOpenOnlyCloses()
{
    w->show();
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    QCOMPARE(w->comStatus, int(ConnectClosed));
    QVERIFY(w->ui->sysViewer->toPlainText().indexOf(QStringLiteral("NOT opened yet")) < 0);
}

void TestClosing::closingEndsASettingsDialogsWaitSilently_data()
{
    // The dialog's menu entry, its request that the board leaves unanswered,
    // and what the board hears from the dialog's closing before the goodbye.
    QTest::addColumn<int>("boardMode");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("leave");
    QTest::newRow("Hardware") << 0 << "actionHardware" << QByteArray("~RS") << QByteArray("~OL");
    QTest::newRow("Wireless controller") << 0 << "actionWireless_controller" << QByteArray("~WR")
                                         << QByteArray("~OL");
    QTest::newRow("MPU6500") << 0 << "actionMPU6500" << QByteArray("~MS") << QByteArray("~MT~OL");
    QTest::newRow("Hardware Config") << 1 << "actionHardware_ASync" << QByteArray("~GET+STARTPOS=1\r\n")
                                     << QByteArray();
}

void TestClosing::closingEndsASettingsDialogsWaitSilently()
{
    // The main window closes while a settings dialog waits for the board:
    // the dialog closes first and its wait ends without a word. No message
    // box comes after the window has gone.
    QFETCH(int, boardMode);
    QFETCH(QString, entry);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, leave);
    testkit::MessageBoxDismisser boxes;
    w = world->makeWindow(boardMode);
    QVERIFY(world->openPort());
    w->usbLine = true;
    w->boardModel = boardMode == 1 ? 42 : 24;
    w->firmwareVersion = 30;
    w->show();
    bool closed = false;
    board->whenReceived(request, [this, &closed] { closed = w->close(); });
    QAction *action = w->findChild<QAction *>(entry);
    QVERIFY(action);
    action->trigger();
    QVERIFY(closed);
    QVERIFY(!w->isVisible());
    QTRY_VERIFY(w->findChildren<QDialog *>().isEmpty());
    QVERIFY(board->waitForData("~BY\r\n"));
    testkit::spin(100);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(board->received(), request + leave + "~BY\r\n");
}

void TestClosing::closingEndsAWaitingOperationSilently_data()
{
    // The operation, the request the board leaves unanswered, and what the
    // board hears between it and the goodbye.
    QTest::addColumn<Waiting>("waiting");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("leave");
    QTest::newRow("Read") << Waiting::ReadAll << QByteArray("~FXG0\r\n") << QByteArray();
    QTest::newRow("Download") << Waiting::Download << QByteArray("~PUr\x03{\x01|\x0f\x00" "d", 11) << QByteArray();
    QTest::newRow("Erase") << Waiting::Erase << QByteArray("~ER") << QByteArray();
    QTest::newRow("run") << Waiting::Run << QByteArray("#1P1500T60000\r\n") << QByteArray();
    // The Action Groups window closes first and takes leave of the board.
    QTest::newRow("Action Groups, Read") << Waiting::GroupRead << QByteArray("~GR") << QByteArray("~ST~OL");
    QTest::newRow("Action Groups, Download") << Waiting::GroupDownload << QByteArray("~GDy\x01" "d")
                                             << QByteArray("~ST~OL");
    QTest::newRow("Action Groups, Run") << Waiting::GroupRun << QByteArray("~ZSG1\r\n") << QByteArray("~ST~OL");
}

void TestClosing::closingEndsAWaitingOperationSilently()
{
    // The board stays silent; the main window closes as soon as the request
    // has reached it, while the operation waits for the answer inside its
    // slot. The wait ends at once and without a word: no message box and no
    // line of failure come after the window has gone, and nothing of the
    // program is left on screen or running modal.
    QFETCH(Waiting, waiting);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, leave);
    testkit::MessageBoxDismisser boxes;
    w = motionkit::makeWindowWithTiles(*world, 4);
    QVERIFY(world->openPort());
    w->usbLine = true;
    w->boardModel = 32;
    w->firmwareVersion = 40;
    w->Version32();
    const bool groupWindow =
        waiting == Waiting::GroupRead || waiting == Waiting::GroupDownload || waiting == Waiting::GroupRun;
    if (waiting == Waiting::Run)
        motionkit::chooseGroup(w, 0, QStringLiteral("#1P1500T60000"));
    if (groupWindow) {
        w->slotActionAG();
        QVERIFY(w->actionGroupsWindow);
        w->actionGroupsEditor->setPlainText(QStringLiteral("G1"));
    }
    w->ui->sysViewer->clear();
    board->clearReceived();

    bool closed = false;
    QStringList logAtClose;
    board->whenReceived(request, [this, &closed, &logAtClose] {
        logAtClose = linkkit::logLines(w);
        closed = w->close();
    });
    switch (waiting) {
    case Waiting::ReadAll:
        QCOMPARE(w->slotAg_Read_ALL(), -1);
        break;
    case Waiting::Download:
        w->groupText[3] = QStringLiteral("#1P1500");
        QCOMPARE(w->slotAGDownload(), -1);
        break;
    case Waiting::Erase:
        w->slotFlashErase();
        break;
    case Waiting::Run:
        w->slotRun();
        break;
    case Waiting::GroupRead:
        QVERIFY(!w->slotAg_Read_Group());
        break;
    case Waiting::GroupDownload:
        QVERIFY(!w->slotAG_Group_Download());
        break;
    case Waiting::GroupRun:
        w->slotAGRun();
        break;
    }

    QVERIFY(closed);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->actionGroupsWindow);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(linkkit::logLines(w), logAtClose);
    QVERIFY(!kalovan::boardBusy(*w));
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(board->waitForData("~BY\r\n"));
    testkit::spin(100);
    QCOMPARE(board->received(), request + leave + "~BY\r\n");
}

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
