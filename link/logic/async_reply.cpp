// The async board's reply lines: cut out of what arrives, and read as one of
// the four reply forms.
#include "async_reply.h"

#include <QRegularExpression>

#include "settings_int.h"

namespace kalovan {

namespace {

constexpr qsizetype kMaxPendingLine = 4096;

} // namespace

AsyncReply parseAsyncReply(const QString &line)
{
    static const QRegularExpression channelValue(QStringLiteral("~([A-Z]+)(\\d+):(-?\\d+)"));
    static const QRegularExpression setChannel(QStringLiteral("~SET\\+([A-Z]+)(\\d+):(-?\\d+)"));
    static const QRegularExpression setValue(QStringLiteral("~SET\\+([A-Z0-9]+):(-?\\d+)"));
    static const QRegularExpression nameText(QStringLiteral("~([A-Z0-9]+):(.+)"));

    AsyncReply reply;
    QRegularExpressionMatch m = channelValue.match(line);
    if (m.hasMatch()) {
        reply.kind = AsyncReply::ChannelValue;
    } else if ((m = setChannel.match(line)).hasMatch()) {
        reply.kind = AsyncReply::SetChannel;
    } else if ((m = setValue.match(line)).hasMatch()) {
        reply.kind = AsyncReply::SetValue;
        reply.name = m.captured(1);
        reply.value = settingsInt(m.captured(2));
        return reply;
    } else if ((m = nameText.match(line)).hasMatch()) {
        reply.kind = AsyncReply::NameText;
        reply.name = m.captured(1);
        reply.text = m.captured(2);
        reply.value = settingsInt(reply.text);
        return reply;
    } else {
        return reply;
    }
    reply.name = m.captured(1);
    reply.channel = settingsInt(m.captured(2));
    reply.value = settingsInt(m.captured(3));
    return reply;
}

QStringList takeReplyLines(QByteArray *pending, const QByteArray &chunk)
{
    // `pending` never holds a line end, so only the new bytes are searched:
    // each received byte is looked at once, however long the wait for the
    // end of its line.
    qsizetype end = chunk.size() - 1;
    while (end >= 0 && chunk.at(end) != '\r' && chunk.at(end) != '\n')
        --end;
    if (end < 0) {
        if (pending->size() + chunk.size() > kMaxPendingLine)
            pending->clear();
        else
            pending->append(chunk);
        return QStringList();
    }
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]+"));
    const QStringList lines =
        QString::fromUtf8(*pending + chunk.left(end)).split(lineEnds, Qt::SkipEmptyParts);
    *pending = chunk.mid(end + 1);
    if (pending->size() > kMaxPendingLine)
        pending->clear();
    return lines;
}

} // namespace kalovan
