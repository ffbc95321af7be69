#ifndef KALOVAN_FIRMWARE_H
#define KALOVAN_FIRMWARE_H

// Firmware update through a board's bootloader: which image a bootloader
// answer asks for, and how an image is cut for the wire.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kalovan {

// A board that answers the connect keyword from its bootloader: "UP", the
// board id, the bootloader version.
struct BootloaderAnswer
{
    bool hasId = false;
    int id = 0;
    bool hasVersion = false;
    int version = 0;
};

// Reads the answer from the bytes that start at "UP"; fields the bytes do not
// reach are left unset.
BootloaderAnswer parseBootloaderAnswer(const QByteArray &fromMarker);

// One board the program carries an image for.
struct FirmwareTarget
{
    int id;
    const char *image;  // file name of the image
    int upToDateAbove;  // a bootloader version above this needs no update
    int boardMode;      // the window (0 sync, 1 async) that may update it
};

// The target of a board id, or null for an id the program does not know.
const FirmwareTarget *firmwareTarget(int id);

// Where the images are looked up: ":/resource" in the program; tests point it
// at a folder of their own images (an empty root restores the built-in one).
void setFirmwareImageRoot(const QString &root);
QString firmwareImagePath(const FirmwareTarget &target);

// What the progress bar shows after the acknowledged block with this index.
int firmwareProgress(int blockIndex);

// The image as it goes out between "~Down" and "~OVER": each full block of
// 256 bytes, then the remainder (when not empty), then one byte holding the
// remainder's length.
struct FirmwareWirePlan
{
    QList<QByteArray> blocks;
    QByteArray remainder;
    char remainderLength = 0;
};
FirmwareWirePlan planFirmwareTransfer(const QByteArray &image);

} // namespace kalovan

#endif
