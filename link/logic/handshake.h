#ifndef KALOVAN_HANDSHAKE_H
#define KALOVAN_HANDSHAKE_H

// What a board answers to the connect keyword "~ZMBX": "ZM", its model code
// and firmware version, or "UP" when it waits in its bootloader.

#include <QByteArray>

namespace kalovan {

struct HandshakeAnswer {
    enum Kind {
        Nothing,    // no complete answer (yet)
        Identified, // "ZM", model, firmware
        Bootloader, // "UP" and what follows it
    };
    Kind kind = Nothing;
    int model = 0;        // unsigned byte after "ZM"
    int firmware = 0;     // signed byte after the model
    QByteArray fromMarker; // Bootloader: the bytes from "UP" on

    // Whether waiting longer can change nothing: a bootloader answer is
    // complete once its board id and version have arrived.
    bool settled() const { return kind == Identified || (kind == Bootloader && fromMarker.size() >= 4); }
};

// Reads the answer from everything received since the keyword. "UP" wins
// over "ZM"; a "ZM" whose two bytes have not all arrived is no answer yet.
// Bytes before a marker are ignored, and nothing past the data is read.
HandshakeAnswer readHandshakeAnswer(const QByteArray &received);

} // namespace kalovan

#endif
