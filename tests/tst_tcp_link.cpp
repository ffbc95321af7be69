// The TCP client link against a local server: connecting, refusing a bad
// address, closing, losing the server, the exact lines it carries, and the
// bytes a server sends while no exchange waits for them.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "exchange.h"
#include "linkkit.h"
#include "testkit.h"
#include "ui_Widget.h"
#include "widget.h"

using testkit::IsolatedHome;

namespace {

const QString kRed = QStringLiteral("QPushButton{color:red;font-weight:bold}");
const QString kGray = QStringLiteral("QPushButton{color:gray;font-weight:bold}");

} // namespace

class TestTcpLink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusesAMissingOrBadAddress_data();
    void refusesAMissingOrBadAddress();
    void connects();
    void carriesLinesExactly();
    void lineExchangeReadsTheSocket_data();
    void lineExchangeReadsTheSocket();
    void aSilentServerLeavesTheRunLineUnanswered();
    void aReplyOtherThanOkIsNoAnswer_data();
    void aReplyOtherThanOkIsNoAnswer();
    void disconnects();
    void serverGone();
    void nobodyListening();
    void pressDuringTheAttemptCancelsIt();
    void reconnectUsesAFreshSocket();
    void floodingServerLeavesMemoryFlat();
    void repliesNobodyWaitsForAreDropped();
    void bytesBeforeTheLineAreNotItsReply();

private:
    // Fills the fields with the local server's address and presses the button.
    void pressConnect();
    QTcpSocket *acceptClient();
    // Connects through the button and waits until the link carries the
    // commands: the server's end of the connection, or null when it never
    // came up.
    QTcpSocket *connectedPeer();
    // The address fields and mode radios, locked while a link is up.
    QList<QWidget *> tcpFields() const;
    void expectNotConnected();

    IsolatedHome *home = nullptr;
    QTcpServer *server = nullptr;
    Widget *w = nullptr;
    testkit::MessageBoxDismisser *boxes = nullptr;
};

void TestTcpLink::init()
{
    testkit::failOnConnectWarnings();
    home = new IsolatedHome;
    server = new QTcpServer;
    QVERIFY(server->listen(QHostAddress::LocalHost));
    w = new Widget(0);
    w->portScanTimer->stop();
    w->show();
    QTest::mouseClick(w->ui->portMode_02, Qt::LeftButton);
    w->ui->sysViewer->clear();
    boxes = new testkit::MessageBoxDismisser(QMessageBox::Ok);
}

void TestTcpLink::cleanup()
{
    delete boxes;
    delete w;
    delete server;
    delete home;
    boxes = nullptr;
    w = nullptr;
    server = nullptr;
    home = nullptr;
}

void TestTcpLink::pressConnect()
{
    w->ui->ServerIPEdit->setText(QStringLiteral("127.0.0.1"));
    w->ui->ServerPortEdit->setText(QString::number(server->serverPort()));
    QTest::mouseClick(w->ui->btnServerConnect, Qt::LeftButton);
}

QTcpSocket *TestTcpLink::acceptClient()
{
    if (!server->hasPendingConnections() && !server->waitForNewConnection(3000))
        return nullptr;
    return server->nextPendingConnection();
}

QTcpSocket *TestTcpLink::connectedPeer()
{
    pressConnect();
    QTcpSocket *peer = acceptClient();
    if (!peer || !QTest::qWaitFor([this] { return bool(w->tcpActive); }))
        return nullptr;
    return peer;
}

QList<QWidget *> TestTcpLink::tcpFields() const
{
    return {w->ui->ServerIPEdit, w->ui->ServerPortEdit, w->ui->portMode_01, w->ui->portMode_02};
}

void TestTcpLink::expectNotConnected()
{
    QCOMPARE(w->tcpState, 0);
    QVERIFY(!w->tcpActive);
    QCOMPARE(w->ui->btnServerConnect->text(), QStringLiteral("Net Connect"));
    QCOMPARE(w->ui->btnServerConnect->styleSheet(), kRed);
    for (QWidget *c : tcpFields())
        QVERIFY(c->isEnabled());
}

void TestTcpLink::refusesAMissingOrBadAddress_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::newRow("no port") << "127.0.0.1" << "";
    QTest::newRow("no address") << "" << "1000";
    QTest::newRow("port beyond 16 bits") << "127.0.0.1" << "70000";
    QTest::newRow("port 0") << "127.0.0.1" << "0";
    QTest::newRow("negative port") << "127.0.0.1" << "-5";
    QTest::newRow("port not a number") << "127.0.0.1" << "http";
}

void TestTcpLink::refusesAMissingOrBadAddress()
{
    QFETCH(QString, ip);
    QFETCH(QString, port);
    w->ui->ServerIPEdit->setText(ip);
    w->ui->ServerPortEdit->setText(port);
    QTest::mouseClick(w->ui->btnServerConnect, Qt::LeftButton);
    QVERIFY(boxes->waitForBoxes(1));
    const auto seen = boxes->seen().first();
    QCOMPARE(seen.title, QString::fromUtf8("Warning\xEF\xBC\x9A"));
    QCOMPARE(seen.text, QStringLiteral("no IP or no port!"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QStringList({"OK"}));
    expectNotConnected();
    QVERIFY(!w->tcpSocket);
    QVERIFY(!server->waitForNewConnection(100));
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestTcpLink::connects()
{
    // A board identified over the serial line before: its controls go.
    w->usbLine = true;
    w->firmwareVersion = 40;
    w->Version32();
    pressConnect();
    // The attempt is under way; the link carries nothing yet.
    QCOMPARE(w->ui->btnServerConnect->text(), QStringLiteral("Closed TCP"));
    QCOMPARE(w->ui->btnServerConnect->styleSheet(), kGray);
    for (QWidget *c : tcpFields())
        QVERIFY(!c->isEnabled());
    QVERIFY(!w->tcpActive);
    QCOMPARE(w->tcpState, 0);
    QCOMPARE(linkkit::logLines(w), QStringList());

    QTcpSocket *peer = acceptClient();
    QVERIFY(peer);
    QTRY_VERIFY(w->tcpActive);
    QCOMPARE(w->tcpState, 1);
    QVERIFY(!w->usbLine);
    QCOMPARE(linkkit::offeredBoardControls(w), QStringList());
    QCOMPARE(linkkit::logLines(w), QStringList({"Connected Server"}));
    QCOMPARE(w->serverIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(w->serverPort, QString::number(server->serverPort()));
    QCOMPARE(w->getCurrentIPNo(), QStringLiteral("127.0.0.1"));
    QVERIFY(boxes->seen().isEmpty());
}

void TestTcpLink::carriesLinesExactly()
{
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    w->sendCommand(QStringLiteral("#1P1500T100D200"));
    w->sendCommand(QString());
    w->sendCommand(QStringLiteral("~STOP=ALL"));
    const QByteArray expected("#1P1500T100D200\r\n~STOP=ALL\r\n");
    QByteArray got;
    QTRY_VERIFY((got += peer->readAll()).size() >= expected.size());
    QCOMPARE(got, expected);
    // Nothing went to the (closed) serial port.
    QCOMPARE(linkkit::logLines(w), QStringList({"Connected Server"}));
}

namespace {

const char *const kLineExchanges[] = {"run line", "cursor line", "group line"};

// Sends `line` as exchange 0 (a run line), 1 (the cursor's line) or 2 (a
// group line) and waits for its answer as the window does.
kalovan::LineResult lineExchange(Widget *w, int exchange, const QString &line)
{
    switch (exchange) {
    case 0:
        return kalovan::runLine(*w, line, 300);
    case 1:
        return kalovan::cursorLine(*w, line);
    default:
        w->groupStop = false;
        return kalovan::groupLine(*w, line);
    }
}

} // namespace

void TestTcpLink::lineExchangeReadsTheSocket_data()
{
    // The server's answer: the pieces it writes, each `quietMs` after the
    // window has read the one before.
    QTest::addColumn<int>("exchange");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<int>("quietMs");
    const struct {
        const char *name;
        QList<QByteArray> pieces;
        int quietMs;
    } answers[] = {
        {"O, then K", {"O", "K"}, 0},
        {"OK with its line end", {"OK\r\n"}, 0},
        {"line ends before OK", {"\r\nOK"}, 0},
        {"OK twice, 10 ms apart", {"OK", "OK"}, 10},
    };
    for (int e = 0; e < 3; ++e) {
        for (const auto &a : answers)
            QTest::addRow("%s, %s", kLineExchanges[e], a.name) << e << a.pieces << a.quietMs;
    }
}

void TestTcpLink::lineExchangeReadsTheSocket()
{
    QFETCH(int, exchange);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, quietMs);
    testkit::ScopedWaitScale fast(0.2);
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    QObject scope; // the server's handler ends with the test
    QByteArray heard;
    connect(peer, &QTcpSocket::readyRead, &scope, [&] {
        heard += peer->readAll();
        if (heard.endsWith("\r\n"))
            testkit::sendInTurns(
                w->tcpSocket, pieces,
                [peer](const QByteArray &bytes) {
                    peer->write(bytes);
                    peer->flush();
                },
                quietMs);
    });
    w->ui->sysViewer->clear();
    QCOMPARE(lineExchange(w, exchange, QStringLiteral("#2P1000T500")), kalovan::LineResult::Ok);
    QCOMPARE(heard, QByteArray("#2P1000T500\r\n"));
    QCOMPARE(linkkit::logLines(w), QStringList());
}

void TestTcpLink::aSilentServerLeavesTheRunLineUnanswered()
{
    testkit::ScopedWaitScale fast(0.2);
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    w->ui->sysViewer->clear();
    QCOMPARE(kalovan::runLine(*w, QStringLiteral("#2P1200T10"), 10), kalovan::LineResult::NoReply);
    QCOMPARE(linkkit::logLines(w), QStringList({"127.0.0.1: Terminal device not response"}));
    QCOMPARE(peer->readAll(), QByteArray("#2P1200T10\r\n"));
}

void TestTcpLink::aReplyOtherThanOkIsNoAnswer_data()
{
    QTest::addColumn<int>("exchange"); // 0 run line, 1 cursor line, 2 group line
    QTest::addColumn<QByteArray>("reply");
    const struct {
        const char *name;
        QByteArray reply;
    } replies[] = {
        {"#OK", "#OK"},
        {"00 00 OK", QByteArray("\x00\x00OK\r\n", 6)},
        {"OK between stray bytes", "x\r\nOK\r\nx"},
        {"O, line end, K", "O\r\nK"},
        // Bytes after the "OK" in the same reply spoil it as well.
        {"OKx", "OKx"},
        {"OKAY", "OKAY"},
        {"OK, then ERROR", "OK\r\nERROR\r\n"},
    };
    for (int e = 0; e < 3; ++e) {
        for (const auto &r : replies)
            QTest::addRow("%s, %s", kLineExchanges[e], r.name) << e << r.reply;
    }
}

void TestTcpLink::aReplyOtherThanOkIsNoAnswer()
{
    // A server's reply comes whole: one that is not exactly "OK" (line ends
    // aside) answers nothing, however long the line then stays quiet. A run
    // line and the cursor's line end unanswered at their bound; a group
    // line, which has none, waits on for an exact "OK", sent here once the
    // window has read the first reply and then seen the line quiet for a
    // while.
    QFETCH(int, exchange);
    QFETCH(QByteArray, reply);
    testkit::ScopedWaitScale fast(exchange == 1 ? 0.002 : 0.2);
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    QObject scope; // the server's handler ends with the test
    bool okSent = false;
    connect(peer, &QTcpSocket::readyRead, &scope, [&] {
        if (!peer->readAll().endsWith("\r\n"))
            return;
        QList<QByteArray> replies{reply};
        if (exchange == 2)
            replies << "OK";
        testkit::sendInTurns(
            w->tcpSocket, replies,
            [&](const QByteArray &bytes) {
                okSent = bytes == "OK";
                peer->write(bytes);
                peer->flush();
            },
            200);
    });
    w->ui->sysViewer->clear();
    w->groupStop = false;
    const QString line = QStringLiteral("#2P1000T100");
    switch (exchange) {
    case 0:
        QCOMPARE(kalovan::runLine(*w, line, 300), kalovan::LineResult::NoReply);
        QCOMPARE(linkkit::logLines(w), QStringList({"127.0.0.1: Terminal device not response"}));
        break;
    case 1:
        QCOMPARE(kalovan::cursorLine(*w, line), kalovan::LineResult::NoReply);
        QCOMPARE(linkkit::logLines(w), QStringList());
        break;
    case 2:
        QCOMPARE(kalovan::groupLine(*w, line), kalovan::LineResult::Ok);
        QVERIFY2(okSent, "the group line took the reply before its OK");
        QCOMPARE(linkkit::logLines(w), QStringList());
        break;
    }
}

void TestTcpLink::disconnects()
{
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    w->ui->sysViewer->clear();
    QTest::mouseClick(w->ui->btnServerConnect, Qt::LeftButton);
    expectNotConnected();
    QCOMPARE(linkkit::logLines(w), QStringList({"Closed TCP"}));
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    // Closing on purpose is not reported as a lost server later.
    testkit::spin(100);
    QCOMPARE(linkkit::logLines(w), QStringList({"Closed TCP"}));
    // Lines no longer go to the socket.
    w->sendCommand(QStringLiteral("#1P1500"));
    QVERIFY(linkkit::logLines(w).last().endsWith(": NOT opened yet"));
}

void TestTcpLink::serverGone()
{
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    w->ui->sysViewer->clear();
    peer->close();
    QTRY_COMPARE(linkkit::logLines(w), QStringList({"Server not found"}));
    expectNotConnected();
}

void TestTcpLink::nobodyListening()
{
    const quint16 port = server->serverPort();
    server->close();
    w->ui->ServerIPEdit->setText(QStringLiteral("127.0.0.1"));
    w->ui->ServerPortEdit->setText(QString::number(port));
    QTest::mouseClick(w->ui->btnServerConnect, Qt::LeftButton);
    QTRY_COMPARE(linkkit::logLines(w), QStringList({"Server not found"}));
    expectNotConnected();
    // Never reported as connected.
    testkit::spin(100);
    QCOMPARE(linkkit::logLines(w), QStringList({"Server not found"}));
}

void TestTcpLink::pressDuringTheAttemptCancelsIt()
{
    w->ui->ServerIPEdit->setText(QStringLiteral("127.0.0.1"));
    w->ui->ServerPortEdit->setText(QString::number(server->serverPort()));
    // Both presses before the connection could complete.
    w->slotconnectServerBtnPressed();
    QVERIFY(w->tcpSocket);
    w->slotconnectServerBtnPressed();
    expectNotConnected();
    testkit::spin(200);
    expectNotConnected();
    QCOMPARE(linkkit::logLines(w), QStringList({"Closed TCP"}));
}

void TestTcpLink::reconnectUsesAFreshSocket()
{
    QTcpSocket *first = connectedPeer();
    QVERIFY(first);
    QTest::mouseClick(w->ui->btnServerConnect, Qt::LeftButton);
    QPointer<QTcpSocket> old = w->tcpSocket;
    QTcpSocket *second = connectedPeer();
    QVERIFY(second);
    QVERIFY(w->tcpSocket != old.data());
    w->sendCommand(QStringLiteral("G3"));
    QByteArray got;
    QTRY_VERIFY((got += second->readAll()).size() >= 4);
    QCOMPARE(got, QByteArray("G3\r\n"));
}

void TestTcpLink::floodingServerLeavesMemoryFlat()
{
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    QObject scope; // the server's handlers end with the test
    // The server sends as fast as the connection takes it, keeping only a
    // little in its own buffer, until 48 MB have gone out.
    constexpr qint64 kFlood = 48 * 1024 * 1024;
    const QByteArray chunk(64 * 1024, 'x');
    qint64 sent = 0;
    auto refill = [&] {
        while (sent < kFlood && peer->bytesToWrite() < 4 * chunk.size()) {
            peer->write(chunk);
            sent += chunk.size();
        }
    };
    connect(peer, &QTcpSocket::bytesWritten, &scope, refill);
    const qint64 before = testkit::residentBytes();
    QVERIFY(before > 0);
    refill();
    QElapsedTimer clock;
    clock.start();
    qint64 mostHeld = 0;
    while ((sent < kFlood || peer->bytesToWrite() > 0) && clock.elapsed() < 20000) {
        QTest::qWait(5);
        mostHeld = qMax(mostHeld, w->tcpSocket->bytesAvailable());
    }
    QVERIFY2(sent >= kFlood && peer->bytesToWrite() == 0, qPrintable(QString::number(sent)));
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer keeps freed blocks aside to catch late uses, so there
    // the process grows with every buffer freed; the bound on what the
    // socket holds, below, still tells.
    const qint64 grown = testkit::residentBytes() - before;
    QVERIFY2(grown < 16 * 1024 * 1024, qPrintable(QStringLiteral("grew by %1 bytes").arg(grown)));
#endif
    QVERIFY(w->tcpSocket->readBufferSize() > 0);
    QVERIFY2(mostHeld <= w->tcpSocket->readBufferSize(), qPrintable(QString::number(mostHeld)));
    // The link is still up and nothing was reported.
    QVERIFY(w->tcpActive);
    QCOMPARE(linkkit::logLines(w), QStringList({"Connected Server"}));

    // Amid the flood an "OK" could not be told from the noise: a run line
    // is not answered, ends within its time (1001 passes of 5 ms, scaled)
    // and keeps nothing of the flood.
    testkit::ScopedWaitScale fast(0.2);
    sent = 0;
    connect(peer, &QTcpSocket::readyRead, &scope, [&] {
        if (peer->readAll().endsWith("\r\n"))
            peer->write("OK\r\n");
    });
    [[maybe_unused]] const qint64 beforeLine = testkit::residentBytes();
    // What the socket holds is looked at all through the line's wait.
    qint64 mostHeldInLine = 0;
    QTimer look;
    connect(&look, &QTimer::timeout, &scope,
            [&] { mostHeldInLine = qMax(mostHeldInLine, w->tcpSocket->bytesAvailable()); });
    look.start(5);
    refill();
    QElapsedTimer lineClock;
    lineClock.start();
    QCOMPARE(kalovan::runLine(*w, QStringLiteral("#1P1500T100"), 1000), kalovan::LineResult::NoReply);
    QVERIFY2(lineClock.elapsed() < 1001 * 6 / 5 + 250, qPrintable(QString::number(lineClock.elapsed())));
    look.stop();
    QVERIFY2(mostHeldInLine <= w->tcpSocket->readBufferSize(), qPrintable(QString::number(mostHeldInLine)));
#ifndef __SANITIZE_ADDRESS__
    // As above: under AddressSanitizer the freed reads of the flood are kept
    // aside and the process grows; the bound on the socket is the guard.
    QVERIFY(testkit::residentBytes() - beforeLine < 16 * 1024 * 1024);
#endif
    QCOMPARE(linkkit::logLines(w).last(), QStringLiteral("127.0.0.1: Terminal device not response"));
}

void TestTcpLink::repliesNobodyWaitsForAreDropped()
{
    testkit::ScopedWaitScale fast(0.2);
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    QObject scope; // the server's handler ends with the test
    // The server answers every line with "OK".
    int answered = 0;
    QByteArray heard;
    connect(peer, &QTcpSocket::readyRead, &scope, [&] {
        heard += peer->readAll();
        for (int at = heard.indexOf("\r\n"); at >= 0; at = heard.indexOf("\r\n")) {
            heard.remove(0, at + 2);
            peer->write("OK\r\n");
            ++answered;
        }
    });
    // Tile moves: nothing waits for their answers, which are dropped as they
    // come back.
    for (int i = 0; i < 100; ++i)
        w->sendCommand(QStringLiteral("#1P%1T10").arg(1000 + i));
    QTRY_COMPARE(answered, 100);
    QTest::qWait(200);
    QCOMPARE(w->tcpSocket->bytesAvailable(), qint64(0));

    // A line exchange still gets its own answer, and one only.
    QCOMPARE(kalovan::runLine(*w, QStringLiteral("#1P1500T100"), 200), kalovan::LineResult::Ok);
    QCOMPARE(kalovan::cursorLine(*w, QStringLiteral("#1P1600T100")), kalovan::LineResult::Ok);
    QCOMPARE(kalovan::groupLine(*w, QStringLiteral("#1P1700T100")), kalovan::LineResult::Ok);
    QCOMPARE(linkkit::logLines(w), QStringList({"Connected Server"}));
}

void TestTcpLink::bytesBeforeTheLineAreNotItsReply()
{
    testkit::ScopedWaitScale fast(0.2);
    QTcpSocket *peer = connectedPeer();
    QVERIFY(peer);
    // An "OK" that came in while another exchange was waiting, and stayed.
    ++w->tcpReplyWaits;
    peer->write("OK\r\n");
    QTRY_COMPARE(w->tcpSocket->bytesAvailable(), qint64(4));
    --w->tcpReplyWaits;
    // The server does not answer this line: the stale "OK" must not count.
    w->ui->sysViewer->clear();
    QCOMPARE(kalovan::runLine(*w, QStringLiteral("#1P1500T100"), 10), kalovan::LineResult::NoReply);
    QCOMPARE(linkkit::logLines(w), QStringList({"127.0.0.1: Terminal device not response"}));
}

QTEST_MAIN(TestTcpLink)
#include "tst_tcp_link.moc"
