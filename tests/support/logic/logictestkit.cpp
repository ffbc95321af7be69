/*
 * Implements the window-free test helpers: a guard that fails tests on connection warnings, and a
 * patterned byte image.
 */
#include "logictestkit.h"

#include <QRegularExpression>
#include <QTest>

namespace testkit {

void failOnConnectWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::(dis)?connect")));
}

QByteArray imageBytes(int size)
{
    QByteArray image;
    // Byte i is (7i + 3) mod 256: 3, 10, 17 and so on. Because 7 and 256 share no factor, any 256
    // consecutive bytes hold every value once.
    for (int i = 0; i < size; ++i)
        image.append(char((i * 7 + 3) & 0xFF));
    return image;
}

} // namespace testkit
