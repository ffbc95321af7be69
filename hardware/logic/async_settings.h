#ifndef KALOVAN_ASYNC_SETTINGS_H
#define KALOVAN_ASYNC_SETTINGS_H

// The async board's own settings as lines of its line protocol: the requests
// the Hardware Config dialog sends to read and write them, and which answer
// line ends the wait of each request. Plain functions without widgets; the
// dialog moves the values between these and its form.

#include <array>

#include <QList>
#include <QString>

namespace kalovan {

constexpr int kAsyncChannels = 32;

// Channels exchanged with a board model: the model code less 10 (32 for the
// async board's 42), none below 11, never more than the form's 32.
int asyncChannelCount(int boardModel);
// Channels the All start-position box reaches: 32 for model 42, 24 for 34,
// else 16.
int asyncAllBoxChannels(int boardModel);

// One request of the dialog, "\r\n" included.
struct AsyncStep {
    QString request;
    int channel = 0; // the channel it reads or writes; 0 for a board setting
};

// The reading in order: start positions 1..channels, offsets 1..channels,
// then UART and RS485 baud rates, protocol and Modbus address.
QList<AsyncStep> asyncReadPlan(int channels);

// What Apply writes, as the form holds it.
struct AsyncSettings {
    std::array<int, kAsyncChannels> startPositions{};
    std::array<QString, kAsyncChannels> offsets; // the fields' texts
    int uartIndex = 5;
    int rs485Index = 5;
    int protocolIndex = 0;
    int address = 1;
};

// The writes of one Apply in order: start positions, offsets, protocol,
// UART and RS485 baud rates (item indexes), address, then "~SETWRITE".
// An offset goes as the number its text reads (empty or "-" as 0), so the
// board never gets a line without a value.
QList<AsyncStep> asyncWritePlan(const AsyncSettings &settings, int channels);

// An answer line of the async board as a key of its form, name and channel:
// `stored` for the "~SET+NAME..." acknowledgement of a write, `channel` -1
// for a form without one. "~STARTPOS5:1500" is ("STARTPOS", 5),
// "~SET+ADDR:3" stored ("ADDR", -1), "~SETWRITE:OK" ("SETWRITE", -1).
QString asyncAnswerKey(bool stored, const QString &name, int channel = -1);

// The key of the one answer that ends the wait of `request` (as written,
// with or without its line end): "~GET+STARTPOS=5" awaits "~STARTPOS5:...",
// "~SET+OFFSET3=-2" awaits "~SET+OFFSET3:...", "~GET+ADDR" "~ADDR:...",
// "~SET+ADDR=3" "~SET+ADDR:...", "~SETWRITE" "~SETWRITE:...". Empty for a
// text that is no request: nothing answers it.
QString awaitedAnswerKey(const QString &request);

} // namespace kalovan

#endif
