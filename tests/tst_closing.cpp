// Closing the main window: the goodbye to the board, stopping what runs, and
// the windows that live outside the main window.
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
#include "fakeboard.h"
#include "servo.h"
#include "testkit.h"
#include "ui_Servo.h"
#include "ui_Widget.h"
#include "ui_servoconfig.h"
#include "widget.h"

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

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
