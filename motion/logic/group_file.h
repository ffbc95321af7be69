#ifndef KALOVAN_GROUP_FILE_H
#define KALOVAN_GROUP_FILE_H

// The action-group file: XML in UTF-8 with the root element "Zembrix" and one
// element "Group" per group, carrying the attributes "id" and "alias" and a
// child "value" with the group's instruction text.

#include <QList>
#include <QString>

class QIODevice;

namespace kalovan {

// Number of action groups a file holds (ids 0 to 254).
constexpr int kGroupCount = 255;

// Writes groups 0 to count - 1 (texts[g], aliases[g]), indented by the XML
// writer. False when the device reported a write error.
bool writeGroupFile(QIODevice *device, const QString *texts, const QString *aliases, int count = kGroupCount);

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

struct GroupFileContent {
    bool valid = false;          // the whole file was read as an action-group file
    QList<ImportedGroup> groups; // in file order; empty unless valid
};

// Reads a file the forgiving way files have always been read: an "id" or
// "alias" attribute on any element sets the group or alias that the
// following text goes to, and every text that is not blank (trimmed) is a
// group text. A file is refused whole (nothing to apply) when it is not
// well-formed XML or its root is not "Zembrix"; text under an id that is not
// a group number (0 to 254) is passed over, up to the next valid id.
GroupFileContent readGroupFile(QIODevice *device);

} // namespace kalovan

#endif
