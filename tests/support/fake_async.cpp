/*
 * Plays the async board's side of a line protocol on a FakeBoard. feed collects the bytes the
 * board receives, cuts them into lines and records each, then sends answer's reply back unless the
 * line is silenced; garble may rewrite the reply first. answer matches a line against four
 * patterns (channel read, setting read, channel write, setting write) and "~SETWRITE". setting and
 * channelValue map names onto the public fields, so a test can preset values and read back what
 * writes stored.
 */
#include "fake_async.h"

#include <QRegularExpression>

#include "fakeboard.h"

namespace {

// Every answer goes out ending in CR LF.
const QByteArray kLineEnd("\r\n");

// A whole decimal number, or nothing.
bool readNumber(const QByteArray &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

FakeAsync::FakeAsync(FakeBoard &board) : QObject(&board), m_board(board)
{
    // Offsets need no fill: their {} initializer leaves them 0.
    startPositions.fill(1500);
    // Parented to the board, so it is deleted with it.
    connect(&board, &FakeBoard::bytesReceived, this, &FakeAsync::feed);
}

void FakeAsync::feed(const QByteArray &bytes)
{
    m_buffer += bytes;
    for (;;) {
        qsizetype end = 0;
        while (end < m_buffer.size() && m_buffer.at(end) != '\r' && m_buffer.at(end) != '\n')
            ++end;
        // A line without its end waits in the buffer for more bytes.
        if (end == m_buffer.size())
            return;
        const QByteArray line = m_buffer.left(end);
        // Only the first end byte is removed, so "\r\n" leaves "\n" at the front. The next pass
        // finds it at position 0 and skips the empty line.
        m_buffer.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        // Recorded before the silent check, so requests() lists silenced lines too.
        m_requests.append(line);
        if (silent.contains(line))
            continue;
        QByteArray reply = answer(line) + kLineEnd;
        if (garble)
            reply = garble(line, reply);
        m_board.send(reply);
    }
}

int *FakeAsync::setting(const QByteArray &name)
{
    if (name == "UARTBAUDRATE")
        return &uartIndex;
    if (name == "RS485BAUDRATE")
        return &rs485Index;
    if (name == "PROTOCOL")
        return &protocol;
    if (name == "ADDR")
        return &address;
    return nullptr;
}

int *FakeAsync::channelValue(const QByteArray &name, int channel)
{
    // Channels 1 to 32 map to indexes 0 to 31.
    if (channel < 1 || channel > 32)
        return nullptr;
    if (name == "STARTPOS")
        return &startPositions[channel - 1];
    if (name == "OFFSET")
        return &offsets[channel - 1];
    return nullptr;
}

QByteArray FakeAsync::answer(const QByteArray &request)
{
    static const QRegularExpression readChannel(QStringLiteral("^~GET\\+([A-Z]+)=(\\d+)$"));
    static const QRegularExpression readSetting(QStringLiteral("^~GET\\+([A-Z0-9]+)$"));
    static const QRegularExpression writeChannel(QStringLiteral("^~SET\\+([A-Z]+)(\\d+)=(.*)$"));
    static const QRegularExpression writeSetting(QStringLiteral("^~SET\\+([A-Z0-9]+)=(.*)$"));
    const QString line = QString::fromLatin1(request);
    const QByteArray error = "~ERROR:" + request;
    int value = 0;
    QRegularExpressionMatch m;
    if ((m = readChannel.match(line)).hasMatch()) {
        const QByteArray name = m.captured(1).toLatin1();
        const int channel = m.captured(2).toInt();
        const int *stored = channelValue(name, channel);
        // The reply carries the channel as a parsed number, so "=05" is answered as "~STARTPOS5:".
        return stored ? "~" + name + QByteArray::number(channel) + ":" + QByteArray::number(*stored) : error;
    }
    if ((m = readSetting.match(line)).hasMatch()) {
        const QByteArray name = m.captured(1).toLatin1();
        const int *stored = setting(name);
        return stored ? "~" + name + ":" + QByteArray::number(*stored) : error;
    }
    // Tried before writeSetting, whose name pattern also takes digits; otherwise "~SET+OFFSET5=-3"
    // would read as setting "OFFSET5" and fail. "RS485BAUDRATE" has no '=' right after its digits,
    // so it falls through to writeSetting.
    if ((m = writeChannel.match(line)).hasMatch()) {
        const QByteArray name = m.captured(1).toLatin1();
        const int channel = m.captured(2).toInt();
        int *stored = channelValue(name, channel);
        if (!stored || !readNumber(m.captured(3).toLatin1(), &value))
            return error;
        *stored = value;
        return "~SET+" + name + QByteArray::number(channel) + ":" + QByteArray::number(value);
    }
    if ((m = writeSetting.match(line)).hasMatch()) {
        const QByteArray name = m.captured(1).toLatin1();
        int *stored = setting(name);
        if (!stored || !readNumber(m.captured(2).toLatin1(), &value))
            return error;
        *stored = value;
        return "~SET+" + name + ":" + QByteArray::number(value);
    }
    if (request == "~SETWRITE") {
        // Counted only; no stored value changes.
        ++commits;
        return "~SETWRITE:OK";
    }
    return error;
}
