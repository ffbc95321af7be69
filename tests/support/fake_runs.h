#ifndef KALOVAN_FAKE_RUNS_H
#define KALOVAN_FAKE_RUNS_H

// The board's side of runs and of the line sent on a cursor move: every line
// that ends in CR LF is taken and answered "OK" (at once, later, in parts, or
// not at all), on the fake board's pseudo-terminal or on a TCP connection.

#include <functional>

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class FakeBoard;
class QTcpSocket;

class RunLineBoard : public QObject
{
    Q_OBJECT

public:
    // Takes the lines the fake board receives and answers through it.
    explicit RunLineBoard(FakeBoard *board);
    // Takes the lines a TCP peer receives and answers on it.
    explicit RunLineBoard(QTcpSocket *peer);

    // The answer to a line: its parts, the first delayMs after the line,
    // each further one gapMs after the one before.
    QList<QByteArray> answer = {"OK"};
    // When set, the answer to each line instead of `answer` (index counts
    // from 0 over every line taken).
    std::function<QList<QByteArray>(int index, const QString &line)> answerFor;
    int delayMs = 0;
    int gapMs = 20;
    // The program's end of the link, when a test gives it: the parts after
    // the first then go in turns as the program reads them
    // (testkit::sendInTurns) instead of gapMs apart.
    QPointer<QIODevice> reader;
    // With a reader: each further part goes this long after the program has
    // read the one before (a quiet spell between the parts).
    int quietBetweenMs = 0;
    // Lines to leave unanswered (index counts from 0 over every line taken).
    std::function<bool(int index, const QString &line)> silent;
    // Called for each line as it is taken, before it is answered.
    std::function<void(int index, const QString &line)> onLine;

    // The lines taken so far, without their CR LF. Bytes sent without a line
    // end ("~ST") stay in front of the next line.
    QStringList lines() const { return m_lines; }
    // Processes events until `count` lines have been taken.
    bool waitForLines(int count, int timeoutMs = 10000);

private:
    void take(const QByteArray &bytes);

    std::function<void(const QByteArray &)> m_send;
    QByteArray m_partial;
    QStringList m_lines;
};

#endif
