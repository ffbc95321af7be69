/*
 * Reads a bootloader answer, picks the image a board id needs from a fixed four-entry table, and
 * cuts an image for the wire. g_imageRoot is shared state: every firmwareImagePath call uses
 * whatever setFirmwareImageRoot last stored.
 */
#include "firmware.h"

namespace kalovan {

namespace {
const QString kBuiltInImages = QStringLiteral(":/resource");
QString g_imageRoot = kBuiltInImages;
constexpr int kBlockSize = 256;
}

BootloaderAnswer parseBootloaderAnswer(const QByteArray &fromMarker)
{
    BootloaderAnswer answer;
    if (!fromMarker.startsWith("UP"))
        return answer;
    if (fromMarker.size() > 2) {
        answer.hasId = true;
        answer.id = static_cast<unsigned char>(fromMarker.at(2));
    }
    // The bootloader reports its version in one signed byte; the thresholds
    // of the image table are made for that single byte.
    if (fromMarker.size() > 3) {
        answer.hasVersion = true;
        answer.version = static_cast<signed char>(fromMarker.at(3));
    }
    return answer;
}

const FirmwareTarget *firmwareTarget(int id)
{
    static const FirmwareTarget targets[] = {
        {22, "sync16.bin", 32, 0},
        {36, "sync24.bin", 31, 0},
        {50, "sync32.bin", 31, 0},
        {60, "async32.bin", 1, 1},
    };
    for (const FirmwareTarget &t : targets)
        if (t.id == id)
            return &t;
    return nullptr;
}

void setFirmwareImageRoot(const QString &root)
{
    g_imageRoot = root.isEmpty() ? kBuiltInImages : root;
}

QString firmwareImagePath(const FirmwareTarget &target)
{
    return g_imageRoot + QLatin1Char('/') + QString::fromLatin1(target.image);
}

int firmwareProgress(int blockIndex)
{
    // Three acknowledged blocks move the bar one step, so block 30 shows 10; from block 288 on the
    // bar stays at 96.
    return qMin(blockIndex / 3, 96);
}

FirmwareWirePlan planFirmwareTransfer(const QByteArray &image)
{
    FirmwareWirePlan plan;
    // Integer division: a 600-byte image gives two full blocks and an 88-byte remainder, while a
    // 512-byte image gives an empty remainder of length 0.
    const int full = static_cast<int>(image.size()) / kBlockSize;
    for (int k = 0; k < full; ++k)
        plan.blocks.append(image.mid(k * kBlockSize, kBlockSize));
    plan.remainder = image.mid(full * kBlockSize);
    plan.remainderLength = static_cast<char>(plan.remainder.size());
    return plan;
}

} // namespace kalovan
