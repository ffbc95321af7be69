#ifndef KALOVAN_GROUP_FILE_H
#define KALOVAN_GROUP_FILE_H

// The action-group file: XML in UTF-8 with the root element "Zembrix" and one
// element "Group" per group, carrying the attributes "id" and "alias" and a
// child "value" with the group's instruction text.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

class QIODevice;

namespace kalovan {

// Number of action groups a file holds (ids 0 to 254).
constexpr int kGroupCount = 255;

// ---- Export --------------------------------------------------------------------

// Writes groups 0 to count - 1 (texts[g], aliases[g]), indented by the XML
// writer. False when the device reported a write error.
bool writeGroupFile(QIODevice *device, const QString *texts, const QString *aliases, int count = kGroupCount);

// A character the file cannot carry: XML 1.0 has no place for the control
// characters other than tab, line feed and carriage return (U+0001, a form
// feed), for U+FFFE and U+FFFF, or for half of a surrogate pair.
struct UncarriableCharacter {
    int group = 0;
    int line = 0;      // 1-based line of the group's text; 0 when in its alias
    char32_t code = 0; // the character (half a surrogate pair as its own code)
    bool operator==(const UncarriableCharacter &other) const
    {
        return group == other.group && line == other.line && code == other.code;
    }
};

// The first such character in the order the file would hold it (group by
// group, the alias before the text); none when every group can be written.
std::optional<UncarriableCharacter> findUncarriableCharacter(const QString *texts, const QString *aliases,
                                                             int count = kGroupCount);

// ---- Import --------------------------------------------------------------------

// The longest group text a file may hold: a group the board keeps packs into
// at most 65534 bytes, and its text takes fewer than two characters for each.
constexpr qsizetype kMaxGroupTextLength = 2 * 65534;
// The longest alias: what the alias boxes take.
constexpr qsizetype kMaxGroupAliasLength = 32767;
// The largest file: 255 such groups as Export writes them, each alias
// character taking up to three bytes, with room for the markup.
constexpr qint64 kMaxGroupFileBytes =
    qint64(kGroupCount) * (kMaxGroupTextLength + 3 * kMaxGroupAliasLength + 256) + 256;

// One group text found in a file, with the alias that goes with it.
struct ImportedGroup {
    int group = 0;
    QString text;
    QString alias;
    bool operator==(const ImportedGroup &other) const
    {
        return group == other.group && text == other.text && alias == other.alias;
    }
};

enum class GroupFileStatus {
    Valid,
    NotValid,      // not well-formed XML, or a root other than "Zembrix"
    GroupTooLarge, // a group text or its alias longer than a group can need
};

struct GroupFileCheck {
    GroupFileStatus status = GroupFileStatus::NotValid;
    int group = 0; // GroupTooLarge: the group
};

// The whole content of a device, read a mebibyte at a time with `pause`
// called between two reads; none, and nothing more read, once it holds more
// than `limit` bytes (a device that tells its size is not read at all then).
std::optional<QByteArray> readAtMost(QIODevice *device, qint64 limit, const std::function<void()> &pause = {});

// Reads a file the forgiving way files have always been read: an "id" or
// "alias" attribute on any element sets the group or alias that the
// following text goes to, and every text that is not blank (trimmed) is a
// group text, handed to `take` as it is met, in file order. A file is
// refused whole when it is not well-formed XML or its root is not "Zembrix",
// or when a group text (trimmed) or the alias that goes with it is longer
// than the limits above; text under an id that is not a group number (0 to
// 254) is passed over, up to the next valid id. As `take` may have been
// called before a fault further on is found, a caller that applies the
// groups reads the file once without `take` first. `pause` is called after
// every 1024 items of the file or 256 Ki characters, whichever comes first.
GroupFileCheck readGroupFile(const QByteArray &bytes, const std::function<void(const ImportedGroup &)> &take = {},
                             const std::function<void()> &pause = {});

} // namespace kalovan

#endif
