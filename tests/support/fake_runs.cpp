/*
 * Answers line-based traffic for runs. One constructor answers through a FakeBoard and the other
 * through a TCP socket; each sets m_send and feeds received bytes to take. take splits the bytes
 * on CR LF and records each line. It then calls onLine, skips lines silent selects, and picks the
 * answer parts, from answerFor or answer. With a reader, the parts go through
 * testkit::sendInTurns; without one, they go on timers delayMs and gapMs apart.
 */
#include "fake_runs.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "fakeboard.h"
#include "testkit.h"

RunLineBoard::RunLineBoard(FakeBoard *board) : QObject(board)
{
    m_send = [board](const QByteArray &bytes) { board->send(bytes); };
    connect(board, &FakeBoard::bytesReceived, this, &RunLineBoard::take);
}

RunLineBoard::RunLineBoard(QTcpSocket *peer) : QObject(peer)
{
    // The guard keeps delayed parts from writing to a socket that is gone or disconnected.
    QPointer<QTcpSocket> guarded(peer);
    m_send = [guarded](const QByteArray &bytes) {
        if (guarded && guarded->state() == QAbstractSocket::ConnectedState) {
            guarded->write(bytes);
            guarded->flush();
        }
    };
    connect(peer, &QTcpSocket::readyRead, this, [this, peer] { take(peer->readAll()); });
}

void RunLineBoard::take(const QByteArray &bytes)
{
    m_partial += bytes;
    for (;;) {
        const int end = m_partial.indexOf("\r\n");
        if (end < 0)
            return;
        const QString line = QString::fromLatin1(m_partial.left(end));
        m_partial.remove(0, end + 2);
        const int index = int(m_lines.size());
        m_lines.append(line);
        if (onLine)
            onLine(index, line);
        // Silent lines are still recorded and still passed to onLine.
        if (silent && silent(index, line))
            continue;
        const QList<QByteArray> parts = answerFor ? answerFor(index, line) : answer;
        if (reader) {
            QPointer<QIODevice> device = reader;
            const int quiet = quietBetweenMs;
            // delayMs only delays the start; after that, testkit::sendInTurns paces the parts by
            // the program's reads.
            const auto inTurns = [this, device, parts, quiet] { testkit::sendInTurns(device, parts, m_send, quiet); };
            if (delayMs <= 0)
                inTurns();
            else
                QTimer::singleShot(delayMs, this, inTurns);
            continue;
        }
        for (int i = 0; i < parts.size(); ++i) {
            const QByteArray part = parts.at(i);
            // With delayMs 0 and gapMs 20, three parts go at 0 (at once), 20 and 40 ms.
            const int at = delayMs + i * gapMs;
            if (at <= 0)
                m_send(part);
            else
                QTimer::singleShot(at, this, [this, part] { m_send(part); });
        }
    }
}

bool RunLineBoard::waitForLines(int count, int timeoutMs)
{
    return testkit::waitUntil([this, count] { return m_lines.size() >= count; }, timeoutMs);
}
