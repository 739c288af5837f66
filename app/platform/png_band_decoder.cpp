#include "app/platform/png_band_decoder.h"

#include <QIODevice>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace dovalek {

namespace {

// Everything a decode holds lives here, outside the frames that libpng's
// error jump leaves, so that no destructor is ever skipped.
struct PngBandState {
    QIODevice* device = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    QSize stored;
    QSize out;
    int channels = 0;
    size_t rowBytes = 0;
    bool interlaced = false;
    int passes = 1;
    std::vector<png_byte> rows; // one row, or the whole image when interlaced
    std::vector<quint64> sums; // per output column and sample
    QImage image;
    qint64 rowsRead = 0; // source rows complete (not interlaced), or any row read (interlaced)
    int currentOut = 0; // the output row being summed
    char message[160] = {};
};

void pngBandReadData(png_structp png, png_bytep data, size_t length)
{
    auto* s = static_cast<PngBandState*>(png_get_io_ptr(png));
    if (s->device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends before its image data");
}

void pngBandError(png_structp png, png_const_charp text)
{
    auto* s = static_cast<PngBandState*>(png_get_error_ptr(png));
    qstrncpy(s->message, text, sizeof(s->message));
    png_longjmp(png, 1);
}

void pngBandWarning(png_structp, png_const_charp)
{
}

bool pngBandGuarded(PngBandState& s, void (*step)(PngBandState&))
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    step(s);
    return true;
}

void pngBandHeader(PngBandState& s)
{
    // Width and height are bounded by the add-time check, not by libpng's
    // default of a million pixels a side: a 1 × 50,000,000 strip is valid.
    png_set_user_limits(s.png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(s.png, s.info);
    png_set_expand(s.png); // palette to RGB, grey below 8 bits to 8, transparency to alpha
    png_set_scale_16(s.png);
    s.interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
    s.passes = s.interlaced ? png_set_interlace_handling(s.png) : 1;
    png_read_update_info(s.png, s.info);
    s.stored = QSize(int(png_get_image_width(s.png, s.info)), int(png_get_image_height(s.png, s.info)));
    s.channels = png_get_channels(s.png, s.info);
    s.rowBytes = png_get_rowbytes(s.png, s.info);
}

bool pngBandHasAlpha(const PngBandState& s)
{
    return s.channels == 2 || s.channels == 4;
}

QRgb pngBandPixel(const png_byte* p, int channels)
{
    switch (channels) {
    case 1: return qRgb(p[0], p[0], p[0]);
    case 2: return qPremultiply(qRgba(p[0], p[0], p[0], p[1]));
    case 3: return qRgb(p[0], p[1], p[2]);
    default: return qPremultiply(qRgba(p[0], p[1], p[2], p[3]));
    }
}

// The first source column or row that falls into output column or row `o`.
qint64 pngBandStart(qint64 o, qint64 source, qint64 target)
{
    return (o * source + target - 1) / target;
}

void pngBandFlush(PngBandState& s)
{
    const int oy = s.currentOut;
    const qint64 rowsIn = pngBandStart(oy + 1, s.stored.height(), s.out.height())
                          - pngBandStart(oy, s.stored.height(), s.out.height());
    auto* line = reinterpret_cast<QRgb*>(s.image.scanLine(oy));
    const int c = s.channels;
    const bool alpha = pngBandHasAlpha(s);
    for (int ox = 0; ox < s.out.width(); ++ox) {
        const qint64 cols = pngBandStart(ox + 1, s.stored.width(), s.out.width())
                            - pngBandStart(ox, s.stored.width(), s.out.width());
        const quint64 n = quint64(std::max<qint64>(1, cols * rowsIn));
        const quint64* sum = s.sums.data() + size_t(ox) * size_t(c);
        const auto avg = [&](int i, quint64 scale) { return int((sum[i] + n * scale / 2) / (n * scale)); };
        if (!alpha) {
            line[ox] = c == 1 ? qRgb(avg(0, 1), avg(0, 1), avg(0, 1)) : qRgb(avg(0, 1), avg(1, 1), avg(2, 1));
        } else if (c == 2) {
            const int a = avg(1, 1);
            const int g = std::min(a, avg(0, 255));
            line[ox] = qRgba(g, g, g, a);
        } else {
            const int a = avg(3, 1);
            line[ox] = qRgba(std::min(a, avg(0, 255)), std::min(a, avg(1, 255)), std::min(a, avg(2, 255)), a);
        }
    }
    std::fill(s.sums.begin(), s.sums.end(), 0);
}

// One decoded source row into the output: straight when the size is kept,
// else added to the sums of the output row it falls in (colour weighted by
// its alpha, so that transparent pixels lend no colour).
void pngBandTake(PngBandState& s, qint64 y, const png_byte* row)
{
    const int c = s.channels;
    if (s.out == s.stored) {
        auto* line = reinterpret_cast<QRgb*>(s.image.scanLine(int(y)));
        for (int x = 0; x < s.stored.width(); ++x)
            line[x] = pngBandPixel(row + size_t(x) * size_t(c), c);
        return;
    }
    const int oy = int(y * s.out.height() / s.stored.height());
    if (oy != s.currentOut) {
        pngBandFlush(s);
        s.currentOut = oy;
    }
    const bool alpha = pngBandHasAlpha(s);
    int ox = 0;
    qint64 next = pngBandStart(1, s.stored.width(), s.out.width());
    quint64* sum = s.sums.data();
    for (qint64 x = 0; x < s.stored.width(); ++x) {
        while (x >= next) {
            ++ox;
            sum += c;
            next = pngBandStart(ox + 1, s.stored.width(), s.out.width());
        }
        const png_byte* p = row + size_t(x) * size_t(c);
        if (!alpha) {
            for (int i = 0; i < c; ++i)
                sum[i] += p[i];
        } else {
            const quint64 a = p[c - 1];
            for (int i = 0; i < c - 1; ++i)
                sum[i] += quint64(p[i]) * a;
            sum[c - 1] += a;
        }
    }
}

void pngBandRows(PngBandState& s)
{
    if (!s.interlaced) {
        for (qint64 y = 0; y < s.stored.height(); ++y) {
            png_read_row(s.png, s.rows.data(), nullptr);
            pngBandTake(s, y, s.rows.data());
            s.rowsRead = y + 1;
        }
        return;
    }
    for (int pass = 0; pass < s.passes; ++pass) {
        for (qint64 y = 0; y < s.stored.height(); ++y) {
            png_read_row(s.png, s.rows.data() + size_t(y) * s.rowBytes, nullptr);
            s.rowsRead = 1;
        }
    }
}

} // namespace

qint64 PngBandDecoder::workingBytes(const ImageLayout& layout, QSize out)
{
    if (!layout.stored.isValid() || !out.isValid())
        return 0;
    const qint64 channels = layout.pngChannels();
    const qint64 row = qint64(layout.stored.width()) * channels;
    // libpng keeps the row being read and the one before it, at the widest
    // sample size it passes through (16 bits before they are scaled).
    const qint64 fileRow = qint64(layout.stored.width()) * channels * std::max(1, layout.bitDepth / 8) + 64;
    qint64 bytes = 2 * fileRow + qint64(out.width()) * out.height() * 4;
    bytes += layout.interlaced ? row * layout.stored.height() : row;
    if (out != layout.stored)
        bytes += qint64(out.width()) * channels * qint64(sizeof(quint64));
    return bytes;
}

QImage PngBandDecoder::read(QIODevice* device, QSize out, QString* error)
{
    PngBandState s;
    s.device = device;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, pngBandError, pngBandWarning);
    if (s.png)
        s.info = png_create_info_struct(s.png);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
        return QImage();
    };
    if (!s.png || !s.info)
        return fail(QStringLiteral("PNG reader could not be made"));
    png_set_read_fn(s.png, &s, pngBandReadData);
    if (!pngBandGuarded(s, pngBandHeader))
        return fail(QString::fromLatin1(s.message));
    if (s.stored.isEmpty() || s.channels < 1 || s.channels > 4)
        return fail(QStringLiteral("PNG has no pixels"));
    s.out = out.isValid() && !out.isEmpty() ? out.boundedTo(s.stored) : s.stored;
    try {
        s.rows.assign(s.interlaced ? s.rowBytes * size_t(s.stored.height()) : s.rowBytes, png_byte(0xFF));
        if (s.out != s.stored)
            s.sums.assign(size_t(s.out.width()) * size_t(s.channels), 0);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("not enough memory for the image"));
    }
    s.image = QImage(s.out, pngBandHasAlpha(s) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (s.image.isNull())
        return fail(QStringLiteral("not enough memory for the image"));
    s.image.fill(Qt::white);
    const bool complete = pngBandGuarded(s, pngBandRows);
    if (s.rowsRead == 0)
        return fail(QString::fromLatin1(s.message));
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    // A file cut short still shows what it holds.
    if (s.interlaced) {
        for (qint64 y = 0; y < s.stored.height(); ++y)
            pngBandTake(s, y, s.rows.data() + size_t(y) * s.rowBytes);
    } else if (!complete && s.out != s.stored) {
        std::fill(s.rows.begin(), s.rows.end(), png_byte(0xFF));
        for (qint64 y = s.rowsRead; y < s.stored.height(); ++y)
            pngBandTake(s, y, s.rows.data());
    }
    if (s.out != s.stored)
        pngBandFlush(s);
    if (error)
        *error = complete ? QString() : QString::fromLatin1(s.message);
    return s.image;
}

} // namespace dovalek
