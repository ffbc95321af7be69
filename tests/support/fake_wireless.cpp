/*
 * Simulates the gamepad settings record on the FakeBoard's byte stream. onBytes looks for the
 * earlier of "~WR" and "~WW" and strips it. A read is answered at once by answerRead. A write sets
 * m_inWrite, and the next 67 bytes go to answerWrite, which stores the record when the end mark is
 * right. Each answer can be sent whole, dropped, split into pieces or garbled.
 */
#include "fake_wireless.h"

#include "fakeboard.h"

namespace {

constexpr int kRecordLength = 65;
// "~WW" is followed by the mode character, the record and the end mark.
constexpr int kWritePayload = 1 + kRecordLength + 1;
const QByteArray kRead("~WR");
const QByteArray kWrite("~WW");
const QByteArray kOk("OK");

} // namespace

FakeWireless::FakeWireless(FakeBoard &board, QObject *parent)
    : QObject(parent), record(kRecordLength, '\xff'), m_board(board)
{
    connect(&board, &FakeBoard::bytesReceived, this, &FakeWireless::onBytes);
}

void FakeWireless::onBytes(const QByteArray &bytes)
{
    m_stream += bytes;
    for (;;) {
        if (m_inWrite) {
            // Waits for all 67 bytes: the mode character, the 65 record bytes and the end mark.
            if (m_stream.size() < kWritePayload)
                return;
            const QByteArray payload = m_stream.left(kWritePayload);
            m_stream.remove(0, kWritePayload);
            m_inWrite = false;
            answerWrite(payload.at(0), payload.mid(1, kRecordLength), payload.at(kWritePayload - 1));
            continue;
        }
        const qsizetype read = m_stream.indexOf(kRead);
        const qsizetype write = m_stream.indexOf(kWrite);
        if (read < 0 && write < 0) {
            // Keep what could still be the start of a command.
            m_stream = m_stream.right(kRead.size() - 1);
            return;
        }
        // When both commands are present, the earlier one is handled first.
        const bool isRead = write < 0 || (read >= 0 && read < write);
        // Both commands are three bytes, so kRead's size serves for either.
        m_stream.remove(0, (isRead ? read : write) + kRead.size());
        if (isRead)
            answerRead();
        else
            m_inWrite = true;
    }
}

void FakeWireless::answerRead()
{
    ++m_reads;
    switch (readAnswer) {
    case Answer::Whole:
        m_board.send(readPrefix + record + kOk);
        break;
    case Answer::Drop:
        break;
    case Answer::Split:
        // The cuts fall after 30 record bytes and between "O" and "K".
        sendInPieces({readPrefix + record.left(30), record.mid(30) + "O", "K"});
        break;
    case Answer::Garble:
        // Only the first 40 record bytes are sent before "OK".
        m_board.send(readPrefix + record.left(40) + kOk);
        break;
    }
}

void FakeWireless::answerWrite(char mode, const QByteArray &written, char endMark)
{
    // The mode is recorded even for a rejected write and is never checked.
    m_modes.append(mode);
    // Without its end mark the board takes nothing and stays silent.
    if (endMark != 'd')
        return;
    record = written;
    switch (writeAnswer) {
    case Answer::Whole:
        m_board.send(kOk);
        break;
    case Answer::Drop:
        break;
    case Answer::Split:
        sendInPieces({"O", "K"});
        break;
    case Answer::Garble:
        m_board.send("NO");
        break;
    }
}

void FakeWireless::sendInPieces(const QList<QByteArray> &pieces)
{
    m_board.sendInTurns(pieces, splitGapMs);
}
