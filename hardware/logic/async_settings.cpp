/*
 * Builds the async board's request lines and maps each request to the key of the answer that ends
 * its wait. The read plan and the write plan are lists of AsyncStep, each carrying its CR LF line
 * end. awaitedAnswerKey parses a request and asyncAnswerKey formats the key, so an answer is
 * matched when it is formatted the same way.
 */
#include "async_settings.h"

#include <QRegularExpression>

#include "hardware_record.h"

namespace kalovan {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const char *const kChannelSettings[] = {"STARTPOS", "OFFSET"};
// The board settings in the order the dialog reads them.
const char *const kBoardSettings[] = {"UARTBAUDRATE", "RS485BAUDRATE", "PROTOCOL", "ADDR"};

// Appends the line end. Board settings keep the default channel 0.
AsyncStep step(const QString &request, int channel = 0)
{
    return {request + kLineEnd, channel};
}

} // namespace

int asyncChannelCount(int boardModel)
{
    return qBound(0, boardModel - 10, kAsyncChannels);
}

int asyncAllBoxChannels(int boardModel)
{
    if (boardModel == 42)
        return 32;
    return boardModel == 34 ? 24 : 16;
}

// With channels set to 2, the order is "~GET+STARTPOS=1", "=2", "~GET+OFFSET=1", "=2", then the
// four board settings. Unlike the write plan, this function does not clamp `channels`.
QList<AsyncStep> asyncReadPlan(int channels)
{
    QList<AsyncStep> plan;
    for (const char *name : kChannelSettings)
        for (int c = 1; c <= channels; ++c)
            plan.append(step(QStringLiteral("~GET+%1=%2").arg(QLatin1String(name)).arg(c), c));
    for (const char *name : kBoardSettings)
        plan.append(step(QStringLiteral("~GET+") + QLatin1String(name)));
    return plan;
}

QList<AsyncStep> asyncWritePlan(const AsyncSettings &settings, int channels)
{
    // Clamped because the settings arrays hold only kAsyncChannels entries, which are indexed with
    // c - 1 below.
    channels = qBound(0, channels, kAsyncChannels);
    QList<AsyncStep> plan;
    for (int c = 1; c <= channels; ++c)
        plan.append(step(QStringLiteral("~SET+STARTPOS%1=%2").arg(c).arg(settings.startPositions[c - 1]), c));
    for (int c = 1; c <= channels; ++c)
        plan.append(step(QStringLiteral("~SET+OFFSET%1=%2").arg(c).arg(wholeNumber(settings.offsets[c - 1])), c));
    const std::pair<const char *, int> boardSettings[] = {
        {"PROTOCOL", settings.protocolIndex},
        {"UARTBAUDRATE", settings.uartIndex},
        {"RS485BAUDRATE", settings.rs485Index},
        {"ADDR", settings.address},
    };
    for (const auto &[name, value] : boardSettings)
        plan.append(step(QStringLiteral("~SET+%1=%2").arg(QLatin1String(name)).arg(value)));
    plan.append(step(QStringLiteral("~SETWRITE")));
    return plan;
}

// The name and the channel are joined by a colon, so a stored "OFFSET" on channel 3 gives
// "SET+OFFSET:3".
QString asyncAnswerKey(bool stored, const QString &name, int channel)
{
    QString key = stored ? QStringLiteral("SET+") + name : name;
    if (channel >= 0)
        key += QLatin1Char(':') + QString::number(channel);
    return key;
}

QString awaitedAnswerKey(const QString &request)
{
    // Tried in order; the channel forms first, as the board's own answers.
    static const QRegularExpression readChannel(QStringLiteral("^~GET\\+([A-Z]+)=(\\d+)\\s*$"));
    static const QRegularExpression readSetting(QStringLiteral("^~GET\\+([A-Z0-9]+)\\s*$"));
    static const QRegularExpression writeChannel(QStringLiteral("^~SET\\+([A-Z]+)(\\d+)=.*$"));
    static const QRegularExpression writeSetting(QStringLiteral("^~SET\\+([A-Z0-9]+)=.*$"));
    static const QRegularExpression command(QStringLiteral("^~([A-Z0-9]+)\\s*$"));
    // Trimming removes the line end, so the `$` anchors match.
    const QString line = request.trimmed();
    QRegularExpressionMatch m;
    if ((m = readChannel.match(line)).hasMatch())
        return asyncAnswerKey(false, m.captured(1), m.captured(2).toInt());
    if ((m = readSetting.match(line)).hasMatch())
        return asyncAnswerKey(false, m.captured(1));
    // The name must be letters only, directly followed by digits and "=". "~SET+RS485BAUDRATE=5"
    // fails here, because "B" follows "485" instead of "=", and falls through to writeSetting.
    if ((m = writeChannel.match(line)).hasMatch())
        return asyncAnswerKey(true, m.captured(1), m.captured(2).toInt());
    if ((m = writeSetting.match(line)).hasMatch())
        return asyncAnswerKey(true, m.captured(1));
    if ((m = command.match(line)).hasMatch())
        return asyncAnswerKey(false, m.captured(1));
    return QString();
}

} // namespace kalovan
