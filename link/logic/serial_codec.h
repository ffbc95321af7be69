#ifndef KALOVAN_SERIAL_CODEC_H
#define KALOVAN_SERIAL_CODEC_H

#include <QByteArray>
#include <QList>

namespace kalovan {

// The first `length` bytes of `data` (never more than it holds) cut into
// pieces of at most `pieceSize` bytes, in order. A length below 1 gives none.
QList<QByteArray> splitPieces(const QByteArray &data, int length, int pieceSize);

} // namespace kalovan

#endif
