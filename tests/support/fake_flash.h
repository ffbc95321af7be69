#ifndef KALOVAN_FAKE_FLASH_H
#define KALOVAN_FAKE_FLASH_H

// The action-group memory of a fake sync board:
// - "~PU", "r", the group byte, then the packed data in pieces of up to 256
//   bytes, each answered "f"; the piece that ends with the end mark "d"
//   closes the transfer and stores the group (without its end mark);
// - "~FX", "G<group>", "\r\n": the stored bytes of the group and "d";
// - "~GD" and the packed group list in pieces as above: stored as the board
//   keeps it, its records without the line separators "v";
// - "~GR": the stored list and "d";
// - "~ER": every group emptied, then "E".
// Knobs drop or garble any of the answers.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>

class FakeBoard;

class FakeFlash : public QObject
{
    Q_OBJECT

public:
    enum class Answer {
        Whole,  // as the board answers
        Drop,   // nothing at all
        Garble, // a piece: "x" instead of "f"; an erase: "e" instead of "E";
                // a read: the data without its end mark, then silence
    };

    // Plugs into the board's byte stream.
    explicit FakeFlash(FakeBoard &board, QObject *parent = nullptr);

    // The stored action data by group (only groups that were downloaded since
    // the last erase), and the stored group list.
    QMap<int, QByteArray> groups;
    QByteArray groupList;

    Answer pieceAnswer = Answer::Whole;
    int pieceAnswerFrom = 0; // the first piece (counted over all transfers) it applies to
    Answer readAnswer = Answer::Whole;
    int readAnswerFrom = 0; // the first "~FX" or "~GR" read (counted from 0) it applies to
    Answer eraseAnswer = Answer::Whole;
    int eraseDelayMs = 0;
    // Bytes sent right before each answer to "~FX", "~GR" and "~ER".
    QByteArray answerPrefix;

    // Every piece received, in order, end marks included.
    QList<QByteArray> pieces() const { return m_pieces; }
    // The groups announced by "~PU" and read by "~FX", in order.
    QList<int> announced() const { return m_announced; }
    QList<int> reads() const { return m_reads; }
    int erases() const { return m_erases; }

private:
    enum class State { Idle, Announce, Data, ReadRequest };

    void onBytes(const QByteArray &bytes);
    bool step();
    void takeData(char byte);
    void answer(const QByteArray &data, Answer how);
    void sendPaced(const QByteArray &data);

    FakeBoard &m_board;
    QByteArray m_stream;
    State m_state = State::Idle;
    int m_group = -1;         // group of the running transfer; -1 for the group list
    QByteArray m_data;        // data of the running transfer
    QByteArray m_piece;       // the piece being received
    QList<QByteArray> m_pieces;
    QList<int> m_announced;
    QList<int> m_reads;
    int m_readCount = 0;
    int m_erases = 0;
};

#endif
