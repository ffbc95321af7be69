#ifndef KALOVAN_LOGICTESTKIT_H
#define KALOVAN_LOGICTESTKIT_H

// The part of the test kit that needs no window, so that the tests of the
// widget-free logic (tests/logic/) can use it too; testkit.h includes it.

#include <QByteArray>

namespace testkit {

// Fails the current test on any "QObject::connect" or "QObject::disconnect"
// warning. Call it in init(): connections made by text signature fail only
// with such a warning.
void failOnConnectWarnings();

// A firmware image of `size` bytes whose 256-byte blocks all differ, so a
// block sent twice or out of order shows.
QByteArray imageBytes(int size);

} // namespace testkit

#endif
