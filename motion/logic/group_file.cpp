/*
 * Writes action groups to an XML file and reads them back, and finds text that file could not
 * carry. writeGroupFile puts each group's number, alias and text under one root element;
 * findUncarriableCharacter finds the characters it cannot write. readAtMost loads a file up to a
 * size limit and readGroupFile parses those bytes, handing each group's text to a callback. Both
 * readers call an optional pause callback at intervals during long imports.
 */
#include "group_file.h"

#include <QBuffer>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kalovan {

namespace {

const QString kRoot = QStringLiteral("Zembrix");

// What a file reads at a time; how many of its items, or characters, pass
// between two pauses of an import.
constexpr qint64 kReadPiece = 1024 * 1024;
constexpr int kItemsBetweenPauses = 1024;
constexpr qint64 kCharactersBetweenPauses = 256 * 1024;

// Below 0x20 only tab, line feed and carriage return pass; 0xFFFE and 0xFFFF never do.
bool carriable(char32_t code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    return code != 0xFFFE && code != 0xFFFF;
}

// The first character of `text` the file cannot carry, with its 1-based
// line; none when there is none.
std::optional<std::pair<int, char32_t>> uncarriable(const QString &text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is a valid pair and is skipped whole; a surrogate
        // alone fails the check below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !carriable(c.unicode()))
            return std::make_pair(line, char32_t(c.unicode()));
        // Only line feeds count lines, so CR LF advances the line once.
        if (c == QLatin1Char('\n'))
            ++line;
    }
    return std::nullopt;
}

} // namespace

bool writeGroupFile(QIODevice *device, const QString *texts, const QString *aliases, int count)
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    for (int g = 0; g < count; ++g) {
        xml.writeStartElement(QStringLiteral("Group"));
        // The id is the array index, which readGroupFile reads back as the group number.
        xml.writeAttribute(QStringLiteral("id"), QString::number(g));
        xml.writeAttribute(QStringLiteral("alias"), aliases[g]);
        xml.writeTextElement(QStringLiteral("value"), texts[g]);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return !xml.hasError();
}

std::optional<UncarriableCharacter> findUncarriableCharacter(const QString *texts, const QString *aliases, int count)
{
    for (int g = 0; g < count; ++g) {
        if (const auto bad = uncarriable(aliases[g]))
            return UncarriableCharacter{g, 0, bad->second};
        if (const auto bad = uncarriable(texts[g]))
            return UncarriableCharacter{g, bad->first, bad->second};
    }
    return std::nullopt;
}

std::optional<QByteArray> readAtMost(QIODevice *device, qint64 limit, const std::function<void()> &pause)
{
    // A device that knows its size is refused before reading; a sequential one is judged as it is
    // read.
    if (!device->isSequential() && device->size() > limit)
        return std::nullopt;
    QByteArray bytes;
    for (;;) {
        // Asking for at most one byte past the limit shows an overlong input without reading it
        // all: with limit 10 and 10 bytes held, one more is requested, and getting it gives 11,
        // which fails.
        const QByteArray piece = device->read(qMin<qint64>(kReadPiece, limit - bytes.size() + 1));
        if (piece.isEmpty())
            return bytes;
        bytes += piece;
        if (bytes.size() > limit)
            return std::nullopt;
        if (pause)
            pause();
    }
}

GroupFileCheck readGroupFile(const QByteArray &bytes, const std::function<void(const ImportedGroup &)> &take,
                             const std::function<void()> &pause)
{
    GroupFileCheck check;
    // Through a device the reader decodes the bytes as it goes, not all of
    // them before its first item.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&device);
    int group = 0;
    bool groupValid = true;
    QString alias;
    bool rootSeen = false;
    int items = 0;
    qint64 pausedAt = 0;
    while (!xml.atEnd()) {
        const bool turn =
            ++items == kItemsBetweenPauses || xml.characterOffset() - pausedAt >= kCharactersBetweenPauses;
        if (pause && turn) {
            pause();
            items = 0;
            pausedAt = xml.characterOffset();
        }
        xml.readNext();
        if (xml.isStartElement()) {
            // Only the first start element is checked against the root name; on a mismatch the
            // check returns with its status unchanged.
            if (!rootSeen) {
                rootSeen = true;
                if (xml.name() != kRoot)
                    return check;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            // Group number and alias stay set until a later element replaces them, so the value
            // element inherits them from its Group element.
            if (attributes.hasAttribute(QStringLiteral("id"))) {
                bool ok = false;
                group = attributes.value(QStringLiteral("id")).toInt(&ok, 10);
                // An id outside 0 to kGroupCount - 1, or not a number, makes the text of that
                // group be skipped.
                groupValid = ok && group >= 0 && group < kGroupCount;
            }
            if (attributes.hasAttribute(QStringLiteral("alias")))
                alias = attributes.value(QStringLiteral("alias")).toString();
        } else if (xml.isCharacters() && !xml.isWhitespace() && groupValid) {
            const QStringView text = xml.text().trimmed();
            if (text.isEmpty())
                continue;
            if (text.size() > kMaxGroupTextLength || alias.size() > kMaxGroupAliasLength) {
                check.status = GroupFileStatus::GroupTooLarge;
                check.group = group;
                return check;
            }
            if (take)
                take({group, text.toString(), alias});
        }
    }
    // Valid is set only after the whole input parses without an XML error.
    if (!xml.hasError())
        check.status = GroupFileStatus::Valid;
    return check;
}

} // namespace kalovan
