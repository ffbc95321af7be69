#ifndef KALOVAN_FIRMWARE_IMAGE_H
#define KALOVAN_FIRMWARE_IMAGE_H

// A firmware image for the update's tests. Header-only, so that the tests of
// the widget-free logic can use it too.

#include <QByteArray>

namespace testkit {

// `size` bytes in a pattern whose 256-byte blocks all differ, so a block sent
// twice or out of order shows.
inline QByteArray imageBytes(int size)
{
    QByteArray image;
    for (int i = 0; i < size; ++i)
        image.append(char((i * 7 + 3) & 0xFF));
    return image;
}

} // namespace testkit

#endif
