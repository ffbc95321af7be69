/*
 * Looks for "UP" anywhere in the received bytes first and keeps everything from it on; otherwise
 * it needs "ZM" plus two more bytes, reading the model unsigned and the firmware signed.
 */
#include "handshake.h"

namespace kalovan {

HandshakeAnswer readHandshakeAnswer(const QByteArray &received)
{
    HandshakeAnswer answer;
    const qsizetype up = received.indexOf("UP");
    if (up >= 0) {
        answer.kind = HandshakeAnswer::Bootloader;
        answer.fromMarker = received.mid(up);
        return answer;
    }
    const qsizetype zm = received.indexOf("ZM");
    if (zm >= 0 && received.size() - zm >= 4) {
        answer.kind = HandshakeAnswer::Identified;
        answer.model = static_cast<unsigned char>(received.at(zm + 2));
        answer.firmware = static_cast<signed char>(received.at(zm + 3));
    }
    return answer;
}

} // namespace kalovan
