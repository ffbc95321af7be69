#ifndef KALOVAN_TEST_BYTES_H
#define KALOVAN_TEST_BYTES_H

// Bytes given as numbers, for the exact bytes of board records and exchanges.
// Header-only, so that the tests of the widget-free logic, which link no
// window library, use the same one.

#include <initializer_list>

#include <QByteArray>

namespace testkit {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace testkit

#endif
