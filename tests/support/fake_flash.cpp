/*
 * Simulates a board's action-group flash memory by listening to the FakeBoard's received bytes.
 * Incoming bytes gather in m_stream, and onBytes keeps calling step until the state machine needs
 * more bytes. From Idle, a "~PU" passes through Announce (the group byte) into Data, "~FX" goes to
 * ReadRequest, and "~GD" goes straight to Data for the group list. "~GR" and "~ER" are answered
 * from Idle without a state change. takeData cuts each transfer into acknowledged pieces and
 * stores the result at the end mark, and answer and sendPaced send stored bytes back in 1024-byte
 * chunks a millisecond apart.
 */
#include "fake_flash.h"

#include "fakeboard.h"

namespace {

constexpr int kPieceSize = 256;
constexpr char kEndMark = 'd';
// Any match that is not one of the first four is handled by the final else branch of step as
// "~ER".
const QByteArray kCommands[] = {"~PU", "~FX", "~GD", "~GR", "~ER"};

} // namespace

FakeFlash::FakeFlash(FakeBoard &board, QObject *parent) : QObject(parent), m_board(board)
{
    connect(&board, &FakeBoard::bytesReceived, this, &FakeFlash::onBytes);
}

void FakeFlash::onBytes(const QByteArray &bytes)
{
    m_stream += bytes;
    while (step()) {
    }
}

// Takes what the stream holds in the current state; false when it needs more.
bool FakeFlash::step()
{
    switch (m_state) {
    case State::Idle: {
        // The earliest command in the stream wins, whatever its place in this list: in "xx~GR~PU"
        // it is "~GR" at index 2.
        qsizetype at = -1;
        QByteArray command;
        for (const QByteArray &c : kCommands) {
            const qsizetype i = m_stream.indexOf(c);
            if (i >= 0 && (at < 0 || i < at)) {
                at = i;
                command = c;
            }
        }
        if (at < 0) {
            // Keep what could still be the start of a command.
            m_stream = m_stream.right(2);
            // Two bytes are kept because every command is three bytes long.
            return false;
        }
        // Removes any noise before the command as well as the command itself.
        m_stream.remove(0, at + command.size());
        m_data.clear();
        m_piece.clear();
        if (command == "~PU") {
            m_state = State::Announce;
        } else if (command == "~FX") {
            m_state = State::ReadRequest;
        } else if (command == "~GD") {
            // A group of -1 tells takeData to store the transfer as the group list.
            m_group = -1;
            m_state = State::Data;
        } else if (command == "~GR") {
            answer(groupList, readAnswer);
        } else {
            ++m_erases;
            groups.clear();
            groupList.clear();
            // The groups are emptied even when the answer is dropped.
            const QByteArray reply = eraseAnswer == Answer::Garble ? "e" : "E";
            if (eraseAnswer != Answer::Drop)
                m_board.sendLater(answerPrefix + reply, eraseDelayMs);
        }
        return true;
    }
    case State::Announce:
        if (m_stream.size() < 2)
            return false;
        // "r" and the group byte.
        m_group = static_cast<unsigned char>(m_stream.at(1));
        m_announced.append(m_group);
        m_stream.remove(0, 2);
        m_state = State::Data;
        return true;
    case State::Data:
        if (m_stream.isEmpty())
            return false;
        takeData(m_stream.at(0));
        m_stream.remove(0, 1);
        return true;
    case State::ReadRequest: {
        const qsizetype end = m_stream.indexOf("\r\n");
        if (end < 0)
            return false;
        // For "G12\r\n", mid(1, 2) gives "12" and so group 12; text that is not a number gives 0.
        const int group = m_stream.mid(1, end - 1).toInt(); // "G<group>"
        m_stream.remove(0, end + 2);
        m_reads.append(group);
        m_state = State::Idle;
        // A group that was never stored reads as empty, so the answer is just the prefix and "d".
        answer(groups.value(group), readAnswer);
        return true;
    }
    }
    return false;
}

void FakeFlash::takeData(char byte)
{
    m_piece += byte;
    // The end mark is kept in the piece but left out of the stored data.
    const bool last = byte == kEndMark;
    if (!last)
        m_data += byte;
    // A piece closes at 256 bytes or at the end mark. For example, 300 data bytes plus "d" give
    // pieces of 256 and 45 bytes.
    if (m_piece.size() < kPieceSize && !last)
        return;
    const int index = int(m_pieces.size());
    m_pieces.append(m_piece);
    m_piece.clear();
    // m_pieces is never cleared, so pieceAnswerFrom counts pieces over every transfer.
    const Answer how = index >= pieceAnswerFrom ? pieceAnswer : Answer::Whole;
    if (how != Answer::Drop)
        m_board.send(how == Answer::Garble ? "x" : "f");
    if (!last)
        return;
    m_state = State::Idle;
    if (m_group >= 0) {
        groups.insert(m_group, m_data);
    } else {
        groupList = m_data;
        groupList.replace('v', QByteArray());
    }
}

void FakeFlash::answer(const QByteArray &data, Answer how)
{
    // Both "~FX" and "~GR" advance the count. The first readAnswerFrom reads are always answered
    // whole.
    if (m_readCount++ < readAnswerFrom)
        how = Answer::Whole;
    switch (how) {
    case Answer::Whole:
        sendPaced(answerPrefix + data + kEndMark);
        break;
    case Answer::Drop:
        break;
    case Answer::Garble:
        sendPaced(answerPrefix + data);
        break;
    }
}

void FakeFlash::sendPaced(const QByteArray &data)
{
    // A pseudo-terminal holds a few kilobytes: longer answers go in pieces
    // the program reads in between, as a board's line paces them.
    constexpr int kPiece = 1024;
    m_board.send(data.left(kPiece));
    // Chunk k goes k milliseconds later: 2500 bytes are sent as 1024 at once, 1024 after 1 ms and
    // 452 after 2 ms.
    for (qsizetype from = kPiece; from < data.size(); from += kPiece)
        m_board.sendLater(data.mid(from, kPiece), int(from / kPiece));
}
