#ifndef KALOVAN_ASYNC_REPLY_H
#define KALOVAN_ASYNC_REPLY_H

// The reply lines of the async 32-channel board: short ASCII lines that begin
// with "~", ended by CR, LF or any run of them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kalovan {

struct AsyncReply {
    enum Kind {
        None,         // matches no reply form
        ChannelValue, // "~NAME<channel>:<value>"      (position, start position, offset)
        SetChannel,   // "~SET+NAME<channel>:<value>"  (a channel setting was stored)
        SetValue,     // "~SET+NAME:<value>"           (a board setting was stored)
        NameText,     // "~NAME:<text>"                (a board setting, or "~SETWRITE:OK")
    };
    Kind kind = None;
    QString name;
    int channel = 0;
    int value = 0; // the value, or the text read as a number (0 when it is none)
    QString text;  // NameText: the rest of the line
};

// The first of the four forms, tried in the order above, that occurs
// anywhere in the line. Numbers that are not 32-bit integers read as 0.
AsyncReply parseAsyncReply(const QString &line);

// Adds a received chunk to `pending` and takes out every complete line
// (decoded as UTF-8, empty ones dropped). The start of a line whose line end
// has not arrived stays in `pending` for the next chunk, so a value cut in two
// is never read as a shorter one. A run of more than 4096 bytes without any
// line end is not a reply and is dropped. Only the chunk's own bytes are
// searched for a line end, so the work per received byte stays the same
// however long a line has been waiting.
QStringList takeReplyLines(QByteArray *pending, const QByteArray &chunk);

} // namespace kalovan

#endif
