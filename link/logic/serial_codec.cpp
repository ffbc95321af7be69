/*
 * Cuts the leading part of a byte array into ordered pieces of bounded size.
 */
#include "serial_codec.h"

namespace kalovan {

QList<QByteArray> splitPieces(const QByteArray &data, int length, int pieceSize)
{
    QList<QByteArray> pieces;
    const int total = qMin(length, static_cast<int>(data.size()));
    if (pieceSize < 1)
        return pieces;
    // E.g. total 150, pieceSize 64: pieces of 64, 64 and 22 bytes.
    for (int offset = 0; offset < total; offset += pieceSize)
        pieces.append(data.mid(offset, qMin(pieceSize, total - offset)));
    return pieces;
}

} // namespace kalovan
