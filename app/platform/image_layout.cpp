/*
 * Reads the size and storage details of a PNG or JPEG from its header bytes. ImageLayout::of picks
 * the parser by the signature: the PNG one works on the 32 bytes peeked, the JPEG one seeks from
 * segment to segment on the device. Both fill the same ImageLayout, and headers that stop short
 * leave the remaining fields at their defaults, so stored must be checked before use.
 */
#include "app/platform/image_layout.h"

#include <QIODevice>

#include <algorithm>

namespace dovalek {

namespace {

// The quint8 casts keep a byte of 0x80 or more from being sign-extended; the caller ensures that
// at + 1 is in range.
quint32 imageLayoutBe16(const QByteArray& b, qsizetype at)
{
    return (quint32(quint8(b[at])) << 8) | quint32(quint8(b[at + 1]));
}

quint32 imageLayoutBe32(const QByteArray& b, qsizetype at)
{
    return (imageLayoutBe16(b, at) << 16) | imageLayoutBe16(b, at + 2);
}

void imageLayoutPng(const QByteArray& head, ImageLayout& layout)
{
    layout.format = ImageLayout::Format::Png;
    // The last byte used is number 28, the interlace method, hence 29.
    if (head.size() < 29 || head.mid(12, 4) != "IHDR")
        return;
    const quint32 width = imageLayoutBe32(head, 16);
    const quint32 height = imageLayoutBe32(head, 20);
    // A larger side would not fit QSize's int.
    if (width > 0 && height > 0 && width <= 0x7FFFFFFFu && height <= 0x7FFFFFFFu)
        layout.stored = QSize(int(width), int(height));
    layout.bitDepth = quint8(head[24]);
    layout.colorType = quint8(head[25]);
    layout.interlaced = quint8(head[28]) != 0;
}

// Walks the segments up to the frame header; an EXIF block or an ICC
// profile before it can be tens of kilobytes, a camera's maker notes and
// previews megabytes. Bounded by segments too, which may be four bytes each.
void imageLayoutJpeg(QIODevice* device, qint64 start, ImageLayout& layout)
{
    layout.format = ImageLayout::Format::Jpeg;
    constexpr qint64 kFarthest = 64LL * 1024 * 1024;
    constexpr int kMostSegments = 16 * 1024;
    qint64 at = start + 2;
    for (int segments = 0; segments < kMostSegments && at - start < kFarthest && device->seek(at); ++segments) {
        const QByteArray marker = device->read(4);
        if (marker.size() < 4 || quint8(marker[0]) != 0xFF)
            return;
        const quint8 code = quint8(marker[1]);
        // Extra 0xFF bytes may pad a marker, so this moves one byte on and looks again.
        if (code == 0xFF) {
            ++at;
            continue;
        }
        // These markers have no length field to skip by.
        if (code == 0xD8 || (code >= 0xD0 && code <= 0xD7) || code == 0x01) {
            at += 2;
            continue;
        }
        if (code == 0xD9 || code == 0xDA)
            return;
        const qint64 length = imageLayoutBe16(marker, 2);
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        // The length counts its own two bytes but not the marker's: at 2 with length 16, the next
        // marker is at 20.
        if (!frame) {
            at += 2 + length;
            continue;
        }
        // The length field is already consumed, so height starts at byte 1, width at 3, and
        // component c has its sampling factors at 7 + 3 * c.
        const QByteArray sof = device->read(length - 2);
        if (sof.size() < 6 || length < 8)
            return;
        const int height = int(imageLayoutBe16(sof, 1));
        const int width = int(imageLayoutBe16(sof, 3));
        const int count = quint8(sof[5]);
        if (width > 0 && height > 0)
            layout.stored = QSize(width, height);
        layout.components = count;
        layout.progressive = code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
        if (!layout.progressive || sof.size() < 6 + 3 * count || width <= 0 || height <= 0)
            return;
        int hMax = 1;
        int vMax = 1;
        for (int c = 0; c < count; ++c) {
            hMax = std::max(hMax, int(quint8(sof[7 + 3 * c])) >> 4);
            vMax = std::max(vMax, int(quint8(sof[7 + 3 * c])) & 15);
        }
        // As the decoder sizes its whole-image arrays: blocks of 64
        // two-byte coefficients, rounded up to whole sampling units.
        for (int c = 0; c < count; ++c) {
            // A factor of 0 in a damaged header would otherwise divide by zero below.
            const int h = std::max(1, int(quint8(sof[7 + 3 * c])) >> 4);
            const int v = std::max(1, int(quint8(sof[7 + 3 * c])) & 15);
            // For 100x100 with factors 2x2, 1x1 and 1x1, the first component takes 14x14 blocks
            // (13 rounded up to 2s), the others 7x7 each: 25088 + 2 * 6272 = 37632 bytes.
            const qint64 samplesWide = (qint64(width) * h + hMax - 1) / hMax;
            const qint64 samplesHigh = (qint64(height) * v + vMax - 1) / vMax;
            const qint64 blocksWide = ((samplesWide + 7) / 8 + h - 1) / h * h;
            const qint64 blocksHigh = ((samplesHigh + 7) / 8 + v - 1) / v * v;
            layout.coefficientBytes += blocksWide * blocksHigh * 64 * 2;
        }
        return;
    }
}

} // namespace

ImageLayout ImageLayout::of(QIODevice* device)
{
    ImageLayout layout;
    if (!device || device->isSequential())
        return layout;
    const qint64 start = device->pos();
    const QByteArray head = device->peek(32);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        imageLayoutPng(head, layout);
    else if (head.startsWith("\xFF\xD8"))
        imageLayoutJpeg(device, start, layout);
    // Needed after the JPEG walk; peek alone does not move the device.
    device->seek(start);
    return layout;
}

int ImageLayout::pngChannels() const
{
    switch (colorType) {
    case 0: return 1;
    case 4: return 2;
    case 2: return 3;
    default: return 4; // RGBA, and a palette that may have transparent entries
    }
}

bool ImageLayout::qtScalesPng() const
{
    return format == Format::Png && bitDepth == 8 && (colorType == 2 || colorType == 6) && !interlaced;
}

} // namespace dovalek
