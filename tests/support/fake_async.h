#ifndef KALOVAN_FAKE_ASYNC_H
#define KALOVAN_FAKE_ASYNC_H

// The async board's side of the Hardware Config dialog, on a FakeBoard: it
// keeps each channel's start position and offset, the UART and RS485 baud
// rate indexes, the protocol and the Modbus address, and answers each request
// line (ended by CR, LF or both) with one answer line:
//   "~GET+STARTPOS=5"   -> "~STARTPOS5:<value>"    "~GET+ADDR" -> "~ADDR:<value>"
//   "~SET+OFFSET5=-3"   -> "~SET+OFFSET5:-3"       "~SET+ADDR=4" -> "~SET+ADDR:4"
//   "~SETWRITE"         -> "~SETWRITE:OK" (counted in `commits`)
// A request it cannot take (an unknown name, a channel outside 1 to 32, a
// value that is no number) is answered "~ERROR:<request>".

#include <array>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>

class FakeBoard;

class FakeAsync : public QObject
{
    Q_OBJECT

public:
    // Plugs into the board's byte stream with factory settings: start
    // positions 1500, offsets 0, 115200 baud on both lines (index 5), the
    // native protocol (0), address 1.
    explicit FakeAsync(FakeBoard &board);

    std::array<int, 32> startPositions{};
    std::array<int, 32> offsets{};
    int uartIndex = 5;
    int rs485Index = 5;
    int protocol = 0;
    int address = 1;
    int commits = 0;

    // Request lines left unanswered.
    QSet<QByteArray> silent;
    // When set, replaces each answer line (its CR LF included); an empty
    // result leaves the request unanswered.
    std::function<QByteArray(const QByteArray &request, const QByteArray &answer)> garble;

    // The request lines taken so far, without their line ends.
    QList<QByteArray> requests() const { return m_requests; }

private:
    void feed(const QByteArray &bytes);
    QByteArray answer(const QByteArray &request);
    // The stored value a setting name stands for; null for an unknown name.
    int *setting(const QByteArray &name);
    int *channelValue(const QByteArray &name, int channel);

    FakeBoard &m_board;
    QByteArray m_buffer;
    QList<QByteArray> m_requests;
};

#endif
