#ifndef KALOVAN_MANY_GROUPS_H
#define KALOVAN_MANY_GROUPS_H

// Action-group files of many small groups, for the import's tests and its
// benchmark. Header-only, so that the tests of the widget-free logic, which
// link no window library, use the same one.

#include <QByteArray>

namespace testkit {

// The i-th small group of such a file: id i % 255 (so ids 0 to 254 over and
// over), no alias, one servo's move.
inline QByteArray smallGroup(int i)
{
    return "<Group id=\"" + QByteArray::number(i % 255) + "\" alias=\"\"><value>#1P"
           + QByteArray::number(500 + i % 2000) + "T5</value></Group>";
}

// A file of the first `count` small groups, then `after` (more groups).
inline QByteArray manyGroups(int count, const QByteArray &after = QByteArray())
{
    QByteArray xml = "<Zembrix>";
    for (int i = 0; i < count; ++i)
        xml += smallGroup(i);
    return xml + after + "</Zembrix>";
}

} // namespace testkit

#endif
