#ifndef KALOVAN_BOARD_PACKING_H
#define KALOVAN_BOARD_PACKING_H

// How a sync board keeps action groups and the group list in its flash:
// every run of decimal digits becomes characters of value 0 to 99, two digits
// to a character, and the command letters become markers of value 100 and
// above. The end mark "d" (100) closes every payload and every answer, so a
// value never stands for it.
//
// Action form: "#" -> "{", "P" -> "|", "T" -> "}", "D" -> "z"; line breaks
// are dropped (every line starts with "#"). Group-list form: "G" -> "y",
// "F" -> "x", a line feed -> "v".

#include <optional>

#include <QByteArray>
#include <QString>

namespace kalovan {

// ---- the packers and unpackers ----------------------------------------------

// Packs action text whose letters are already markers: a digit run of one to
// three characters is padded to four with leading zeros unless it directly
// follows "{" (a channel); each two digits then become one character (an odd
// last digit one on its own). 1500 -> 15 0; a channel 12 -> 12.
QString str2Hex(const QString &text);

// Packs group-list text: a digit run of odd length gets one leading "0",
// then every two digits become one character. 254 -> 2 54.
QString str2Hex_Group(const QString &text);

// Packs digit runs into characters of up to four digits each (an odd run
// gets one leading "0"); a group number 0 to 254 becomes one character
// whose code is the number.
QString str2Hex2(const QString &text);

// Unpacks the bytes of one action group as the board sends them (end mark
// included) into marker text, lines joined by "\r\n". It starts at the first
// marker: bytes ahead of it (strays before the answer) are passed over.
QString Hex2str(QByteArray data);

// Unpacks a group list as the board sends it (one character per byte) into
// marker text ("y", group, optionally "x", count), lines joined by "\r\n".
// Bytes ahead of the first marker (strays before the answer) are passed over.
QString Hex2str2(const QString &data);

// Writes the decimal text of value and a terminating zero into buffer.
// Null when buffer is null, size is not 1 to 30, or the text and its zero
// do not fit into size bytes.
char *litoa(int value, char *buffer, int size);

// ---- whole payloads ------------------------------------------------------------

// The packed action data of a group's text, as it goes after "~PU", "r" and
// the group byte (without the end mark).
QString packActionGroup(const QString &text);

// The group text of what the board answered to "~FX" (end mark included),
// lines separated by line feeds as in the group store.
QString unpackActionGroup(const QByteArray &answer);

// The packed group list, as it goes after "~GD" (without the end mark).
QString packGroupList(const QString &text);

// The group list of what the board answered to "~GR" (end mark included),
// lines separated by line feeds as in the editor.
QString unpackGroupList(const QByteArray &answer);

// ---- what the board can have sent ---------------------------------------------

// Whether an answer to "~FX" (end mark included, as endMarkRead returns it)
// holds only what the board's action data can hold: values 0 to 99, bytes
// from 128 up (which unpack as negative numbers: "}" 255 "d" is "T0") and
// the markers "{", "|", "}", "z", closed by the one end mark "d". An answer
// of the end mark alone (or one byte before it) is an empty group. Other
// bytes (100 to 127 but the markers: letters, "~") are noise or not action
// data at all: unpacked, they would become text the group never held. Bytes
// before the first marker, which unpacking passes over, are not judged
// (up to 16 stray bytes ahead of the answer); an answer without a marker is, unless
// it is one byte and the end mark, which is empty whatever that byte is.
bool isActionGroupAnswer(const QByteArray &answer);

// Whether an answer to "~GR" holds only what packGroupList writes: values 0
// to 99 and the markers "y", "x", "v", closed by the one end mark "d"; bytes
// before the first marker are passed over as for action data.
bool isGroupListAnswer(const QByteArray &answer);

// ---- what the board can keep -------------------------------------------------

// Why a line of a group cannot be kept by the board as written.
struct UnstorableLine {
    enum Kind {
        Character, // a character the packing has no place for
        LongValue, // a number of five or more digits
        Channel,   // a channel above 99
        ReadsBack, // packed, it reads back as other text
    };
    int line = 0;  // 1-based line of the group text
    Kind kind = Character;
    QString what;  // the character or the number as written; for ReadsBack
                   // the line as the board would give it back
};

// The first line of an action group that the board cannot keep as written:
// a character other than "#", "P", "T", "D" and the digits 0 to 9 (a
// lower-case "d" would end the transfer, a blank or another letter would be
// read back as a value), a number of five or more digits, or a channel
// (the digits after "#") of three or more digits. Line breaks (LF, CR) are
// the packing's own: empty lines are not kept, and a line ends with CR or
// without it alike.
//
// Then the group is packed and unpacked, first each line on its own (so the
// line at fault is named: "#1P" reads back as "#1P10000", "15#1P1500" as
// "#1P1500"), then as a whole (a line without move time or delay joins the
// next one on another channel). The first line that does not come back as
// written is named, with what comes back in its place (empty when nothing
// does). None when every line can be kept.
std::optional<UnstorableLine> findUnstorableLine(const QString &text);

} // namespace kalovan

#endif
