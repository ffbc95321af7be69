#ifndef KALOVAN_CONNECTGUARD_H
#define KALOVAN_CONNECTGUARD_H

// The guard every test calls in init(). Header-only, so that the tests of the
// widget-free logic, which link no window library, use the same one.

#include <QRegularExpression>
#include <QTest>

namespace testkit {

// Fails the current test on any "QObject::connect" or "QObject::disconnect"
// warning. Call it in init(): connections made by text signature fail only
// with such a warning.
inline void failOnConnectWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::(dis)?connect")));
}

} // namespace testkit

#endif
