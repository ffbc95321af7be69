#ifndef KALOVAN_FAKE_MPU_H
#define KALOVAN_FAKE_MPU_H

// The attitude sensor of a 24-channel board, on a FakeBoard:
//   "~MS"  -> the state byte (1 on, 0 off) and "OK"
//   "~MB"  -> the stored trigger (six bytes) and CR LF
//   "~ME"  -> starts the attitude stream while the sensor is on: one chunk of
//             `samples` (in turn) every streamIntervalMs (or after each of
//             `streamGapsMs` in turn); "~MT" stops it
//   "~MW", the mode character, 1 or 2, "d"  -> switches the sensor, "OK"
//   "~MD#A" g "#B" r "#C" d "#D" p "#E" r "#F" y "d" -> stores the trigger, "OK"
// A write with a wrong mode character (the FakeBoard's firmware decides it)
// or wrong marks is dropped unanswered. Switching the sensor off ends the
// stream; the stream otherwise runs on while the board answers.

#include <functional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

class FakeBoard;

class FakeMpu : public QObject
{
    Q_OBJECT

public:
    explicit FakeMpu(FakeBoard &board);

    bool sensorOn = true;
    // Group, run count, deviation, pitch, roll, yaw, as the board keeps them.
    QByteArray trigger;
    // The stream's chunks, sent in turn.
    QList<QByteArray> samples;
    int streamIntervalMs = 20;
    // When not empty, a stream of uneven pace: chunk n (counted over every
    // stream, from 0) comes streamGapsMs[n % size] after the one before it,
    // or after "~ME", instead of streamIntervalMs.
    QList<int> streamGapsMs;
    // A board whose main loop acts on "~MT" only at its next turn: one more
    // sample goes out, up to one interval later, then the stream stops.
    bool lateStop = false;
    // With lateStop, when not negative: that last sample goes this long after
    // "~MT" instead of at the stream's next turn (a board slower still).
    int lateStopMs = -1;

    // Commands taken but not answered.
    QSet<QByteArray> silent;
    // Sends "O" and "K" of the write answers apart: in turns as the program
    // reads them when the board has a reader, else splitGapMs apart.
    bool splitOk = false;
    int splitGapMs = 40;
    // When set, replaces the answer to a command ("~MS", "~MB", ...).
    std::function<QByteArray(const QByteArray &command, const QByteArray &answer)> garble;

    bool streaming() const { return m_stream.isActive(); }
    int chunksSent() const { return m_chunks; }
    // The commands taken so far ("~MS", "~MW", "~OL", ...), answered or not.
    QList<QByteArray> commands() const { return m_commands; }
    // The commands and, as "sample", each chunk of the stream, in the order
    // they were taken and sent.
    QList<QByteArray> events() const { return m_events; }

private:
    void feed(const QByteArray &bytes);
    // Handles the command at the start of the buffer; false when more bytes
    // must arrive first.
    bool takeCommand();
    void reply(const QByteArray &command, const QByteArray &answer);
    void writeAnswer(const QByteArray &command);
    void sendChunk();
    // The gap before the next chunk.
    int nextGapMs() const;

    FakeBoard &m_board;
    QByteArray m_buffer;
    QList<QByteArray> m_commands;
    QList<QByteArray> m_events;
    QTimer m_stream;
    int m_chunks = 0;
    bool m_stopping = false;
};

#endif
