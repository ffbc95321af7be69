// Help > Check Update against a small local HTTP server.
#include <functional>

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include "testkit.h"
#include "ui_Widget.h"
#include "updatecheck.h"
#include "widget.h"

using testkit::IsolatedHome;

// Answers every GET with a fixed status line and body, or not at all.
class UpdateServer : public QObject
{
    Q_OBJECT

public:
    // Listens on any free local port, and base() builds the address from that port, so every test
    // gets its own server.
    UpdateServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &UpdateServer::accept);
        m_server.listen(QHostAddress::LocalHost);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // Tests set these before triggering a check. status and body shape the reply, silent
    // suppresses it, paths records each request's target, and onRequest runs as each request
    // completes.
    QByteArray status = "200 OK";
    QByteArray body;
    bool silent = false;
    QStringList paths;
    std::function<void()> onRequest;

private:
    void accept()
    {
        // Drains every pending connection. Each socket is parented to the server so it is deleted
        // with it.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    }

    void answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces, so bytes are collected per socket until the blank line
        // that ends the headers. For example, "GET /software/VERSION HTTP/1.1" split on spaces
        // gives /software/VERSION at index 1.
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        paths.append(QString::fromLatin1(request.split(' ').value(1)));
        // onRequest runs before any reply is written, so it sees the window as it is while the
        // check waits.
        if (onRequest)
            onRequest();
        // A silent server leaves the connection open and unanswered, so the client can only end
        // the check by timing out.
        if (silent)
            return;
        // Content-Length comes from the body's size. The connection is closed after the write, so
        // the client sees the end of the reply.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

// Stands in for the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultServerUsesHttps();

    void answers_data();
    void answers();
    void noServer();
    void slowServerTimesOut();
    void getUrlTextReturnsTheBody();
    void messagesInTheChosenLanguage_data();
    void messagesInTheChosenLanguage();

private:
    UrlCatcher *catcher = nullptr;
};

void TestUpdateCheck::init()
{
    testkit::failOnConnectWarnings();
    catcher = new UrlCatcher;
    // http and https URLs opened through QDesktopServices go to the catcher instead of a browser.
    // cleanup unsets both handlers before deleting the catcher.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), catcher, "open");
}

void TestUpdateCheck::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    delete catcher;
    catcher = nullptr;
    // An empty server and a zero timeout are written back after every test. defaultServerUsesHttps
    // shows that the empty server restores the https default.
    kalovan::setUpdateServer(QString());
    kalovan::setUpdateTimeoutMs(0);
}

void TestUpdateCheck::defaultServerUsesHttps()
{
    QVERIFY(kalovan::updateServer().startsWith(QLatin1String("https://")));
    kalovan::setUpdateServer(QStringLiteral("http://127.0.0.1:1"));
    QCOMPARE(kalovan::updateServer(), QStringLiteral("http://127.0.0.1:1"));
    kalovan::setUpdateServer(QString());
    QVERIFY(kalovan::updateServer().startsWith(QLatin1String("https://")));
}

// The rows treat 3.7.7 as the running version: only 3.7.8 is newer. A malformed or empty file
// reads as already the latest. A non-success status warns with the failure text even when its body
// holds a higher version.
void TestUpdateCheck::answers_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opensPage");
    const int warning = QMessageBox::Warning;
    const int information = QMessageBox::Information;
    QTest::newRow("newer") << QByteArray("200 OK") << QByteArray("\"3.7.8\"\n") << warning
                           << "Found a new version." << true;
    QTest::newRow("same") << QByteArray("200 OK") << QByteArray("\"3.7.7\"\n") << information
                          << "Already the latest version." << false;
    QTest::newRow("older") << QByteArray("200 OK") << QByteArray("\"3.6.9\"\n") << information
                           << "Already the latest version." << false;
    QTest::newRow("malformed") << QByteArray("200 OK") << QByteArray("<html>oops</html>") << information
                               << "Already the latest version." << false;
    QTest::newRow("empty file") << QByteArray("200 OK") << QByteArray() << information
                                << "Already the latest version." << false;
    // An error page is no version file, whatever it holds.
    QTest::newRow("not found") << QByteArray("404 Not Found") << QByteArray("\"9.9.9\"\n") << warning
                               << "The update check failed: " << false;
    QTest::newRow("server error") << QByteArray("500 Internal Server Error") << QByteArray() << warning
                                  << "The update check failed: " << false;
}

void TestUpdateCheck::answers()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(int, icon);
    QFETCH(QString, text);
    QFETCH(bool, opensPage);
    IsolatedHome home;
    Widget w(0);
    w.show();
    UpdateServer server;
    server.status = status;
    server.body = body;
    bool enabledDuringRequest = true;
    // Records whether the window was disabled at the moment the server saw the request.
    server.onRequest = [&] { enabledDuringRequest = w.isEnabled(); };
    kalovan::setUpdateServer(server.base());
    testkit::MessageBoxDismisser boxes;

    // The assertions follow the trigger with no waiting, so the check runs through to its message
    // box within this call.
    w.ui->actionCheck_Update->trigger();

    QCOMPARE(server.paths, QStringList{QStringLiteral("/software/VERSION")});
    QVERIFY(!enabledDuringRequest);
    QVERIFY(w.isEnabled());
    QCOMPARE(boxes.seen().size(), 1);
    const auto &box = boxes.seen().at(0);
    QCOMPARE(box.title, QStringLiteral("Message"));
    QVERIFY2(box.text.startsWith(text), qPrintable(box.text));
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("Cancel")});
    // Only a newer version opens a page, namely the server's /software path, through the catcher.
    if (opensPage)
        QCOMPARE(catcher->opened, QList<QUrl>{QUrl(server.base() + QStringLiteral("/software"))});
    else
        QVERIFY(catcher->opened.isEmpty());
}

void TestUpdateCheck::noServer()
{
    IsolatedHome home;
    Widget w(0);
    w.show();
    quint16 port = 0;
    {
        // The probe is closed when the block ends, leaving a port with nobody listening, so the
        // check meets a refused connection.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    kalovan::setUpdateServer(QStringLiteral("http://127.0.0.1:%1").arg(port));
    testkit::MessageBoxDismisser boxes;
    w.ui->actionCheck_Update->trigger();
    QVERIFY(w.isEnabled());
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("Message"));
    QVERIFY2(boxes.seen().at(0).text.startsWith(QStringLiteral("The update check failed: ")),
             qPrintable(boxes.seen().at(0).text));
    QCOMPARE(boxes.seen().at(0).icon, QMessageBox::Warning);
    QVERIFY(catcher->opened.isEmpty());
}

void TestUpdateCheck::slowServerTimesOut()
{
    IsolatedHome home;
    Widget w(0);
    w.show();
    UpdateServer server;
    server.silent = true;
    kalovan::setUpdateServer(server.base());
    // With a 400 ms bound and a silent server, the check must take at least 400 ms, and less than
    // 10 s, and the request must still have reached the server once.
    kalovan::setUpdateTimeoutMs(400);
    testkit::MessageBoxDismisser boxes;
    QElapsedTimer clock;
    clock.start();
    w.ui->actionCheck_Update->trigger();
    QVERIFY(clock.elapsed() >= 400);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(server.paths.size(), 1);
    QVERIFY(w.isEnabled());
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).text,
             QStringLiteral("The update check failed: the update server did not answer in time."));
    QVERIFY(catcher->opened.isEmpty());
}

void TestUpdateCheck::getUrlTextReturnsTheBody()
{
    UpdateServer server;
    server.body = "\"3.7.8\"\n";
    // getUrlText returns the body of whatever answer arrives, even a 404. fetchUrlText reports
    // that answer as not ok and not timed out, and still carries the body.
    QCOMPARE(getUrlText(server.base() + QStringLiteral("/software/VERSION")), QStringLiteral("\"3.7.8\"\n"));
    server.status = "404 Not Found";
    server.body = "missing";
    // The body of whatever answer arrived; the check itself looks at the status.
    QCOMPARE(getUrlText(server.base() + QStringLiteral("/x")), QStringLiteral("missing"));
    const kalovan::UrlText answer = kalovan::fetchUrlText(server.base() + QStringLiteral("/x"), 5000);
    QVERIFY(!answer.ok);
    QVERIFY(!answer.timedOut);
    QCOMPARE(answer.body, QStringLiteral("missing"));
}

void TestUpdateCheck::messagesInTheChosenLanguage_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("latest");
    QTest::newRow("Simplified Chinese") << "transSimpleChinese" << "信息" << "发现新版本！" << "已是最新版本！";
    QTest::newRow("Traditional Chinese") << "transTraditionalChinese" << "資訊" << "發現新版本！" << "已是最新版本！";
    QTest::newRow("French") << "transTraditionalFrench" << "message" << "Une nouvelle version a été trouvée."
                            << "Déjà la dernière version.";
}

void TestUpdateCheck::messagesInTheChosenLanguage()
{
    QFETCH(QString, catalog);
    QFETCH(QString, title);
    QFETCH(QString, found);
    QFETCH(QString, latest);
    IsolatedHome home;
    home.writeSettings({{"Translate", catalog}});
    Widget w(0);
    UpdateServer server;
    kalovan::setUpdateServer(server.base());
    testkit::MessageBoxDismisser boxes;
    // 3.7.9 gives the "found" box and 3.7.7 the "latest" box, both shown under the translator
    // loaded from the Translate setting.
    server.body = "\"3.7.9\"\n";
    w.ui->actionCheck_Update->trigger();
    server.body = "\"3.7.7\"\n";
    w.ui->actionCheck_Update->trigger();
    // The translator is removed before the comparisons, once both boxes have been shown.
    QApplication::removeTranslator(w.translator);
    QCOMPARE(boxes.seen().size(), 2);
    QCOMPARE(boxes.seen().at(0).title, title);
    QCOMPARE(boxes.seen().at(0).text, found);
    QCOMPARE(boxes.seen().at(1).title, title);
    QCOMPARE(boxes.seen().at(1).text, latest);
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
