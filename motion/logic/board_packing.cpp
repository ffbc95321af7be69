#include "board_packing.h"

#include <algorithm>
#include <cstring>

#include <QStringList>

#include "reply_scan.h"

namespace kalovan {

namespace {

constexpr char kChannelMarker = '{';
constexpr char kPulseMarker = '|';
constexpr char kTimeMarker = '}';
constexpr char kDelayMarker = 'z';
constexpr char kGroupMarker = 'y';
constexpr char kCountMarker = 'x';
constexpr char kRecordSeparator = 'v';
constexpr char kEndMark = 'd';

// The markers of each form, as a string (the byte 0 is a value, never one).
constexpr char kActionMarkers[] = {kChannelMarker, kPulseMarker, kTimeMarker, kDelayMarker, '\0'};
constexpr char kListMarkers[] = {kGroupMarker, kCountMarker, kRecordSeparator, '\0'};

bool isMarkerOf(const char *markers, char c)
{
    // (strchr finds a string's own terminator: the byte 0 is a value.)
    return c != '\0' && std::strchr(markers, c) != nullptr;
}

// Where a form's data starts in an answer: its first marker, or the answer's
// end when it holds none. What stands before it (a wake-up byte, a glitch on
// the line) is no part of the data.
qsizetype firstMarker(const QByteArray &answer, const char *markers)
{
    const auto at = std::find_if(answer.cbegin(), answer.cend(), [markers](char c) { return isMarkerOf(markers, c); });
    return at - answer.cbegin();
}

// Cuts a digit run into pieces of `width` digits from the left (the last one
// may be shorter) and appends one character per piece, whose code is the
// piece's number; a piece that is not a number in plain digits gives 0.
void appendPieces(QString &out, const QString &run, int width)
{
    for (qsizetype from = 0; from < run.size(); from += width) {
        bool ok = false;
        const int value = run.mid(from, width).toInt(&ok);
        out += QChar(ok ? value : 0);
    }
}

// Packs every digit run with `pack`, copying all other characters.
template<typename Pack>
QString packRuns(const QString &text, Pack pack)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.at(i).isDigit()) {
            out += text.at(i++);
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && text.at(i).isDigit())
            ++i;
        pack(out, text.mid(start, i - start), start);
    }
    return out;
}

QString evenRun(const QString &run)
{
    return run.size() % 2 ? QLatin1Char('0') + run : run;
}

// The bytes of an answer as the unpacker reads them: 0 outside the data.
class Bytes
{
public:
    explicit Bytes(const QByteArray &data) : m_data(data) {}
    int operator[](qsizetype i) const
    {
        return i < 0 || i >= m_data.size() ? 0 : static_cast<unsigned char>(m_data.at(i));
    }
    qsizetype size() const { return m_data.size(); }

private:
    const QByteArray &m_data;
};

// A byte as the board's numbers are read: signed 8 bits.
int signedValue(int byte)
{
    return static_cast<signed char>(byte);
}

QString decimal(int byte)
{
    return QString::number(signedValue(byte));
}

// Nothing for 0, else the decimal text.
QString decimalUnlessZero(int byte)
{
    return byte == 0 ? QString() : decimal(byte);
}

// A pulse: the hundreds always, then the rest as two digits.
QString pulseText(int h, int l)
{
    const int low = signedValue(l);
    if (low == 0)
        return decimal(h) + QStringLiteral("00");
    if (low <= 9)
        return decimal(h) + QLatin1Char('0') + decimal(l);
    return decimal(h) + decimal(l);
}

// A move time or delay: the value without leading zeros.
QString timeText(int h, int l)
{
    const int high = signedValue(h);
    const int low = signedValue(l);
    if (100 * high + low == 0)
        return QStringLiteral("0");
    QString text = decimalUnlessZero(h);
    if (low == 0)
        return text + QStringLiteral("00");
    if (low > 9)
        return text + decimal(l);
    return text + (high > 0 ? QStringLiteral("0") : QString()) + decimal(l);
}

bool isTimeOrDelay(int byte)
{
    return byte == kTimeMarker || byte == kDelayMarker;
}

bool endsValue(int byte, bool delay)
{
    return byte == kEndMark || byte == kChannelMarker || (!delay && byte == kDelayMarker);
}

QString replaced(QString text, const char *from, const char *to)
{
    for (int i = 0; from[i]; ++i)
        text.replace(QLatin1Char(from[i]), QLatin1Char(to[i]));
    return text;
}

QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QString str2Hex(const QString &text)
{
    return packRuns(text, [&text](QString &out, const QString &run, qsizetype start) {
        const bool channel = start > 0 && text.at(start - 1) == QLatin1Char(kChannelMarker);
        appendPieces(out, run.size() <= 3 && !channel ? run.rightJustified(4, QLatin1Char('0')) : run, 2);
    });
}

QString str2Hex_Group(const QString &text)
{
    return packRuns(text, [](QString &out, const QString &run, qsizetype) { appendPieces(out, evenRun(run), 2); });
}

QString str2Hex2(const QString &text)
{
    return packRuns(text, [](QString &out, const QString &run, qsizetype) { appendPieces(out, evenRun(run), 4); });
}

QString Hex2str(QByteArray data)
{
    // Start at the first marker: the bytes before it never become text, and
    // a line's first channel must not be compared with one of them (two
    // stray bytes, the second equal to that channel, would open the text
    // with an empty line). The strays' count does not matter here; how many
    // an answer may hold is isActionGroupAnswer's to judge.
    data.remove(0, firstMarker(data, kActionMarkers));
    const Bytes at(data);
    QString out;
    int previousChannel = at[1];
    for (qsizetype i = 0; i < at.size(); ++i) {
        const int h = at[i + 1];
        const int l = at[i + 2];
        const int k = at[i + 3];
        switch (at[i]) {
        case kChannelMarker:
            // A channel starts a new line after a move time or delay, and
            // when it repeats the channel that started the one before.
            if (i > 0 && (isTimeOrDelay(at[i - 2]) || isTimeOrDelay(at[i - 3]) || h == previousChannel))
                out += QStringLiteral("\r\n");
            out += QLatin1Char(kChannelMarker) + decimal(h);
            previousChannel = h;
            break;
        case kPulseMarker:
            out += QLatin1Char(kPulseMarker) + pulseText(h, l);
            break;
        case kTimeMarker:
            out += QLatin1Char(kTimeMarker);
            if (l == kDelayMarker || l == kChannelMarker || l == kEndMark) {
                // A value of one byte.
                if (l == kEndMark && h == 255)
                    out += QLatin1Char('0');
                else
                    out += decimalUnlessZero(h)
                           + (endsValue(k, false) ? QString::number(l) : QString());
            } else if (endsValue(k, false)) {
                out += timeText(h, l);
            }
            break;
        case kDelayMarker:
            out += QLatin1Char(kDelayMarker);
            if (l == kEndMark)
                out += decimalUnlessZero(h) + (endsValue(k, true) ? QStringLiteral("100") : QString());
            else if (endsValue(k, true))
                out += timeText(h, l);
            else if (l == kChannelMarker)
                out += decimalUnlessZero(h);
            else
                out += decimal(l);
            break;
        default:
            break;
        }
    }
    return out;
}

QString Hex2str2(const QString &data)
{
    QString out;
    bool inRecord = false;
    bool afterValue = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QChar c = data.at(i);
        const bool value = c != QLatin1Char(kGroupMarker) && c != QLatin1Char(kCountMarker)
                           && c != QLatin1Char(kEndMark);
        if (c == QLatin1Char(kGroupMarker))
            inRecord = true;
        if (!value)
            out += c == QLatin1Char(kEndMark) ? QString() : QString(c);
        if (!value || !inRecord) {
            afterValue = false;
            continue;
        }
        const int number = c.unicode() < 256 ? c.unicode() : 0;
        out += afterValue ? QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) : QString::number(number);
        afterValue = true;
        const QChar next = i + 1 < data.size() ? data.at(i + 1) : QChar();
        if (next == QLatin1Char(kGroupMarker) || next == QLatin1Char(kEndMark)) {
            out += QStringLiteral("\r\n");
            inRecord = false;
        }
    }
    if (out.endsWith(QStringLiteral("\r\n")))
        out.chop(2);
    return out;
}

char *litoa(int value, char *buffer, int size)
{
    if (!buffer || size < 1 || size > 30)
        return nullptr;
    const QByteArray text = QByteArray::number(value);
    if (text.size() + 1 > size)
        return nullptr;
    std::memcpy(buffer, text.constData(), static_cast<size_t>(text.size()));
    buffer[text.size()] = '\0';
    return buffer;
}

QString packActionGroup(const QString &text)
{
    QString flat = text;
    flat.remove(QLatin1Char('\n'));
    flat.remove(QLatin1Char('\r'));
    return str2Hex(replaced(flat, "#PTD", "{|}z"));
}

QString unpackActionGroup(const QByteArray &answer)
{
    return withLineFeeds(replaced(Hex2str(answer), "{|}z", "#PTD"));
}

QString packGroupList(const QString &text)
{
    return str2Hex_Group(replaced(text, "\nGF", "vyx"));
}

namespace {

// A group text as it comes back from the board after a download: packed,
// closed by the end mark as every answer is, and unpacked.
QString readBack(const QString &text)
{
    return unpackActionGroup(packActionGroup(text).toLatin1() + kEndMark);
}

} // namespace

QString unpackGroupList(const QByteArray &answer)
{
    return withLineFeeds(replaced(Hex2str2(QString::fromLatin1(answer)), "yx", "GF"));
}

namespace {

// Every byte before the final end mark is a packed value (two decimal
// digits, so never above 99; from 128 up too where `signedValues`) or one of
// `markers`; the end mark itself is none of them, so it closes the answer
// and stands nowhere else. Bytes before the first marker are passed over
// when unpacking, so a few stray bytes there (a line that woke up) are not
// judged. An answer without any marker unpacks to nothing: one byte before
// the end mark is an empty answer whatever it is, a longer one is judged
// whole, so noise is never taken for an empty group.
bool holdsOnly(const QByteArray &answer, const char *markers, bool signedValues)
{
    if (answer.isEmpty() || answer.back() != kEndMark)
        return false;
    if (answer.size() == 2)
        return answer.front() != kEndMark;
    const auto isMarker = [markers](char c) { return isMarkerOf(markers, c); };
    const auto body = answer.cend() - 1;
    // (The end mark is no marker: the first one stands inside the body.)
    auto from = answer.cbegin() + firstMarker(answer, markers);
    if (from == answer.cend() || from - answer.cbegin() > kReplyStrayBytes)
        from = answer.cbegin();
    return std::all_of(from, body, [isMarker, signedValues](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 99 || (signedValues && byte >= 128) || isMarker(c);
    });
}

} // namespace

bool isActionGroupAnswer(const QByteArray &answer)
{
    // The board's action data may hold bytes from 128 up: they read as
    // negative numbers (a move time of 255 before the end mark is "T0").
    return holdsOnly(answer, kActionMarkers, true);
}

bool isGroupListAnswer(const QByteArray &answer)
{
    return holdsOnly(answer, kListMarkers, false);
}

std::optional<UnstorableLine> findUnstorableLine(const QString &text)
{
    // The lines the board gets, without their line breaks: what a read-back
    // must give again.
    QStringList kept;
    QList<int> keptNumbers;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        line.remove(QLatin1Char('\r'));
        qsizetype i = 0;
        while (i < line.size()) {
            const QChar c = line.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                const qsizetype start = i;
                while (i < line.size() && line.at(i) >= QLatin1Char('0') && line.at(i) <= QLatin1Char('9'))
                    ++i;
                const QString run = line.mid(start, i - start);
                const bool channel = start > 0 && line.at(start - 1) == QLatin1Char('#');
                if (channel && run.size() > 2)
                    return UnstorableLine{n + 1, UnstorableLine::Channel, run};
                if (run.size() >= 5)
                    return UnstorableLine{n + 1, UnstorableLine::LongValue, run};
                continue;
            }
            if (!QStringLiteral("#PTD").contains(c))
                return UnstorableLine{n + 1, UnstorableLine::Character, QString(c)};
            ++i;
        }
        if (!line.isEmpty()) {
            kept << line;
            keptNumbers << n + 1;
        }
    }
    if (kept.isEmpty())
        return std::nullopt;

    // Each line on its own first: what it lacks or carries too much shows
    // there, and the line named is the one to mend.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QString back = readBack(kept.at(i));
        if (back != kept.at(i))
            return UnstorableLine{keptNumbers.at(i), UnstorableLine::ReadsBack, back};
    }
    // Then the lines together: a line can change with its neighbours.
    const QStringList back = readBack(kept.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < qMax(back.size(), kept.size()); ++i) {
        const QString returned = i < back.size() ? back.at(i) : QString();
        if (i >= kept.size() || returned != kept.at(i)) {
            const qsizetype named = qMin(i, kept.size() - 1);
            return UnstorableLine{keptNumbers.at(named), UnstorableLine::ReadsBack, returned};
        }
    }
    return std::nullopt;
}

} // namespace kalovan
