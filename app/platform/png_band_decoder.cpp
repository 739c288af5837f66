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
    int pass = 0; // the pass being read (always 0 without interlacing)
    std::vector<png_byte> row; // the row being read
    std::vector<quint64> sums; // per output column and sample
    // Per pass and output column: how many source columns of that pass fall
    // into the column (interlaced and scaled only).
    std::vector<qint32> passColumns;
    QImage image;
    qint64 rowsRead = 0;
    int currentOut = -1; // the output row being summed
    qint64 rowsSummed = 0; // source rows of this pass summed into it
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
    // Without libpng's interlace handling each pass comes as rows of its own
    // pixels, which is what lets an interlaced image be read without holding it.
    s.interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
    s.passes = s.interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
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

// Where a pass's rows and columns lie in the image (Adam7), or every row and
// column without interlacing.
struct PngBandLattice {
    qint64 x0 = 0;
    qint64 dx = 1;
    qint64 y0 = 0;
    qint64 dy = 1;
};

PngBandLattice pngBandLattice(const PngBandState& s, int pass)
{
    if (!s.interlaced)
        return {};
    return {PNG_PASS_START_COL(pass), qint64(1) << PNG_PASS_COL_SHIFT(pass), PNG_PASS_START_ROW(pass),
            qint64(1) << PNG_PASS_ROW_SHIFT(pass)};
}

// How many of the points start, start + step, ... lie in [from, to).
qint64 pngBandCount(qint64 from, qint64 to, qint64 start, qint64 step)
{
    const auto below = [&](qint64 t) { return t <= start ? 0 : (t - start + step - 1) / step; };
    return below(to) - below(from);
}

// The output row's sums into the image. Each pass adds pixels that no
// earlier pass had, so a cell's new value is the average of what the image
// held for the earlier passes' pixels and of this pass's.
void pngBandFlush(PngBandState& s)
{
    const int oy = s.currentOut;
    if (oy < 0 || s.rowsSummed == 0)
        return;
    const qint64 rowFrom = pngBandStart(oy, s.stored.height(), s.out.height());
    const qint64 rowTo = pngBandStart(oy + 1, s.stored.height(), s.out.height());
    qint64 earlierRows[PNG_INTERLACE_ADAM7_PASSES] = {};
    for (int p = 0; p < s.pass; ++p) {
        const PngBandLattice l = pngBandLattice(s, p);
        earlierRows[p] = pngBandCount(rowFrom, rowTo, l.y0, l.dy);
    }
    auto* line = reinterpret_cast<QRgb*>(s.image.scanLine(oy));
    const int c = s.channels;
    const bool alpha = pngBandHasAlpha(s);
    const size_t width = size_t(s.out.width());
    for (int ox = 0; ox < s.out.width(); ++ox) {
        quint64 before = 0;
        quint64 cols = 0;
        if (s.interlaced) {
            for (int p = 0; p < s.pass; ++p)
                before += quint64(earlierRows[p]) * quint64(s.passColumns[size_t(p) * width + size_t(ox)]);
            cols = quint64(s.passColumns[size_t(s.pass) * width + size_t(ox)]);
        } else {
            cols = quint64(pngBandStart(ox + 1, s.stored.width(), s.out.width())
                           - pngBandStart(ox, s.stored.width(), s.out.width()));
        }
        const quint64 taken = cols * quint64(s.rowsSummed);
        if (taken == 0)
            continue;
        const quint64 n = before + taken;
        const quint64* sum = s.sums.data() + size_t(ox) * size_t(c);
        const QRgb held = line[ox];
        const auto avg = [&](int i, int heldValue, quint64 scale) {
            return int((sum[i] + quint64(heldValue) * before * scale + n * scale / 2) / (n * scale));
        };
        if (!alpha) {
            line[ox] = c == 1 ? qRgb(avg(0, qRed(held), 1), avg(0, qRed(held), 1), avg(0, qRed(held), 1))
                              : qRgb(avg(0, qRed(held), 1), avg(1, qGreen(held), 1), avg(2, qBlue(held), 1));
        } else if (c == 2) {
            const int a = avg(1, qAlpha(held), 1);
            const int g = std::min(a, avg(0, qRed(held), 255));
            line[ox] = qRgba(g, g, g, a);
        } else {
            const int a = avg(3, qAlpha(held), 1);
            line[ox] = qRgba(std::min(a, avg(0, qRed(held), 255)), std::min(a, avg(1, qGreen(held), 255)),
                             std::min(a, avg(2, qBlue(held), 255)), a);
        }
    }
    std::fill(s.sums.begin(), s.sums.end(), 0);
    s.rowsSummed = 0;
}

// One decoded row of the current pass (image row `y`) into the output:
// straight when the size is kept, else added to the sums of the output row
// it falls in (colour weighted by its alpha, so that transparent pixels lend
// no colour).
void pngBandTake(PngBandState& s, qint64 y, const png_byte* row)
{
    const int c = s.channels;
    const PngBandLattice l = pngBandLattice(s, s.pass);
    const qint64 count = pngBandCount(0, s.stored.width(), l.x0, l.dx);
    if (s.out == s.stored) {
        auto* line = reinterpret_cast<QRgb*>(s.image.scanLine(int(y)));
        for (qint64 i = 0; i < count; ++i)
            line[l.x0 + i * l.dx] = pngBandPixel(row + size_t(i) * size_t(c), c);
        return;
    }
    const int oy = int(y * s.out.height() / s.stored.height());
    if (oy != s.currentOut) {
        pngBandFlush(s);
        s.currentOut = oy;
    }
    ++s.rowsSummed;
    const bool alpha = pngBandHasAlpha(s);
    int ox = 0;
    qint64 next = pngBandStart(1, s.stored.width(), s.out.width());
    quint64* sum = s.sums.data();
    for (qint64 i = 0; i < count; ++i) {
        const qint64 x = l.x0 + i * l.dx;
        while (x >= next) {
            ++ox;
            sum += c;
            next = pngBandStart(ox + 1, s.stored.width(), s.out.width());
        }
        const png_byte* p = row + size_t(i) * size_t(c);
        if (!alpha) {
            for (int k = 0; k < c; ++k)
                sum[k] += p[k];
        } else {
            const quint64 a = p[c - 1];
            for (int k = 0; k < c - 1; ++k)
                sum[k] += quint64(p[k]) * a;
            sum[c - 1] += a;
        }
    }
}

// Row by row, and an interlaced image pass by pass, each pass's rows as the
// file stores them: no pass is held whole, since every pixel arrives once.
void pngBandRows(PngBandState& s)
{
    for (s.pass = 0; s.pass < s.passes; ++s.pass) {
        const PngBandLattice l = pngBandLattice(s, s.pass);
        const qint64 rows = pngBandCount(0, s.stored.height(), l.y0, l.dy);
        // libpng passes over a pass without pixels.
        if (rows == 0 || pngBandCount(0, s.stored.width(), l.x0, l.dx) == 0)
            continue;
        for (qint64 r = 0; r < rows; ++r) {
            png_read_row(s.png, s.row.data(), nullptr);
            pngBandTake(s, l.y0 + r * l.dy, s.row.data());
            ++s.rowsRead;
        }
        pngBandFlush(s);
        s.currentOut = -1;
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
    qint64 bytes = 2 * fileRow + qint64(out.width()) * out.height() * 4 + row;
    if (out != layout.stored) {
        bytes += qint64(out.width()) * channels * qint64(sizeof(quint64));
        if (layout.interlaced)
            bytes += qint64(out.width()) * PNG_INTERLACE_ADAM7_PASSES * qint64(sizeof(qint32));
    }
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
        s.row.assign(s.rowBytes, png_byte(0xFF));
        if (s.out != s.stored)
            s.sums.assign(size_t(s.out.width()) * size_t(s.channels), 0);
        if (s.out != s.stored && s.interlaced) {
            s.passColumns.resize(size_t(s.out.width()) * PNG_INTERLACE_ADAM7_PASSES);
            for (int p = 0; p < PNG_INTERLACE_ADAM7_PASSES; ++p) {
                const PngBandLattice l = pngBandLattice(s, p);
                for (int ox = 0; ox < s.out.width(); ++ox)
                    s.passColumns[size_t(p) * size_t(s.out.width()) + size_t(ox)] = qint32(
                        pngBandCount(pngBandStart(ox, s.stored.width(), s.out.width()),
                                     pngBandStart(ox + 1, s.stored.width(), s.out.width()), l.x0, l.dx));
            }
        }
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
    // A file cut short still shows what it holds: the rest white, or for an
    // interlaced one, what its earlier passes held of it.
    if (!complete && !s.interlaced && s.out != s.stored) {
        std::fill(s.row.begin(), s.row.end(), png_byte(0xFF));
        for (qint64 y = s.rowsRead; y < s.stored.height(); ++y)
            pngBandTake(s, y, s.row.data());
    }
    if (!complete && s.out != s.stored)
        pngBandFlush(s);
    if (error)
        *error = complete ? QString() : QString::fromLatin1(s.message);
    return s.image;
}

} // namespace dovalek
