// Help > Check Update: asks the update server for the newest release number.
#include "updatecheck.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "widget.h"

namespace kalovan {

namespace {

constexpr int kDefaultUpdateTimeoutMs = 15000;

// Empty means the built-in KALOVAN_UPDATE_SERVER address is used.
QString &serverOverride()
{
    static QString address;
    return address;
}

int &timeoutOverride()
{
    static int ms = 0;
    return ms;
}

} // namespace

QString updateServer()
{
    return serverOverride().isEmpty() ? QStringLiteral(KALOVAN_UPDATE_SERVER) : serverOverride();
}

void setUpdateServer(const QString &baseAddress)
{
    serverOverride() = baseAddress;
}

int updateTimeoutMs()
{
    // A stored value of 0 or less gives the 15000 ms default, so setting 0 restores it.
    return timeoutOverride() > 0 ? timeoutOverride() : kDefaultUpdateTimeoutMs;
}

void setUpdateTimeoutMs(int ms)
{
    timeoutOverride() = ms;
}

UrlText fetchUrlText(const QString &url, int timeoutMs)
{
    QNetworkAccessManager manager;
    // Tolerant parsing accepts addresses with minor mistakes, such as unencoded spaces.
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the time-out is a promise to
    // wait that long.
    deadline.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    // Every reply of this local manager ends the loop, including one that the deadline aborted.
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&timedOut, reply] {
        timedOut = true;
        reply->abort(); // finishes the reply, which ends the loop
    });
    // A reply that has already finished sends no later finished signal, so the loop is skipped
    // instead of waiting out the deadline.
    if (!reply->isFinished()) {
        deadline.start(timeoutMs);
        loop.exec();
    }

    UrlText result;
    // The body is read only while the reply is still open; otherwise it stays empty.
    if (reply->isOpen())
        result.body = QString::fromUtf8(reply->readAll());
    result.timedOut = timedOut;
    // A timeout counts as failure, whatever error the abort left on the reply.
    result.ok = !timedOut && reply->error() == QNetworkReply::NoError;
    if (!result.ok)
        result.error = reply->errorString();
    // The reply is freed here, before the manager on the stack goes away.
    delete reply;
    return result;
}

} // namespace kalovan

QString getUrlText(const QString &url)
{
    // Only the body is returned, so a failed or timed-out fetch gives whatever text arrived,
    // possibly none.
    return kalovan::fetchUrlText(url, kalovan::updateTimeoutMs()).body;
}

void Widget::slotActionCheck_Update()
{
    // The window takes no input while the blocking fetch handles events.
    setEnabled(false);
    const QString server = kalovan::updateServer();
    const kalovan::UrlText answer =
        kalovan::fetchUrlText(server + QStringLiteral("/software/VERSION"), kalovan::updateTimeoutMs());

    if (!answer.ok) {
        // A server that could not be reached or answered with an error says
        // nothing about the newest release.
        const QString reason = answer.timedOut ? tr("the update server did not answer in time.") : answer.error;
        QMessageBox::warning(nullptr, tr("Message"), tr("The update check failed: %1").arg(reason),
                             QMessageBox::Cancel);
    } else if (!answer.body.isEmpty() && kalovan::versionFileValue(answer.body) > kalovan::ownVersionValue()) {
        QMessageBox::warning(nullptr, tr("Message"), tr("Found a new version."), QMessageBox::Cancel);
        QDesktopServices::openUrl(QUrl(server + QStringLiteral("/software")));
    } else {
        QMessageBox::information(nullptr, tr("Message"), tr("Already the latest version."), QMessageBox::Cancel);
    }
    setEnabled(true);
}
