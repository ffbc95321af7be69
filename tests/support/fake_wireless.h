#ifndef KALOVAN_FAKE_WIRELESS_H
#define KALOVAN_FAKE_WIRELESS_H

// The gamepad settings record on a fake board: "~WR" answers the stored
// 65-byte record and "OK"; "~WW", a mode character, 65 record bytes and the
// end mark "d" store the record and answer "OK". Knobs drop, split or
// garble either answer.

#include <QByteArray>
#include <QList>
#include <QObject>

class FakeBoard;

class FakeWireless : public QObject
{
    Q_OBJECT

public:
    enum class Answer {
        Whole,  // the answer at once
        Drop,   // no answer
        Split,  // the answer in pieces (the "O" and "K" apart), in turns as
                // the program reads them when the board has a reader, else
                // splitGapMs apart
        Garble, // read: a cut record then "OK"; write: "NO" instead of "OK"
    };

    // Plugs into the board's byte stream; the record starts as never set.
    explicit FakeWireless(FakeBoard &board, QObject *parent = nullptr);

    QByteArray record;
    Answer readAnswer = Answer::Whole;
    Answer writeAnswer = Answer::Whole;
    int splitGapMs = 40;
    // Bytes sent right before the "~WR" answer (noise on the line).
    QByteArray readPrefix;

    // Mode characters of the "~WW" writes received, in order.
    QList<char> writeModes() const { return m_modes; }
    int reads() const { return m_reads; }

private:
    void onBytes(const QByteArray &bytes);
    void answerRead();
    void answerWrite(char mode, const QByteArray &record, char endMark);
    void sendInPieces(const QList<QByteArray> &pieces);

    FakeBoard &m_board;
    QByteArray m_stream;      // bytes received and not yet understood
    bool m_inWrite = false;   // "~WW" seen, its payload still coming
    QList<char> m_modes;
    int m_reads = 0;
};

#endif
