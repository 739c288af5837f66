#include "app/platform/image_loading.h"

#include "app/platform/decode_budget.h"
#include "app/platform/file_failure.h"
#include "app/platform/jpeg_stream_decoder.h"
#include "app/platform/png_band_decoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace dovalek {

namespace {

// Headroom under the limit for the decoder's own rounding of a scaled size.
constexpr double kImageLoadingHeadroom = 0.95;
// libpng refuses sides beyond this unless told otherwise, and Qt's reader does not tell it.
constexpr int kImageLoadingQtPngSide = 1'000'000;

qint64 imageLoadingArea(QSize s)
{
    return s.isValid() ? qint64(s.width()) * s.height() : 0;
}

qint64 imageLoadingQtLimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    return megabytes <= 0 ? std::numeric_limits<qint64>::max() : qint64(megabytes) * 1024 * 1024;
}

// A side scaled by num/den, rounded up as the JPEG decoder rounds it.
QSize imageLoadingScaled(QSize size, qint64 num, qint64 den)
{
    return QSize(int(std::max<qint64>(1, (qint64(size.width()) * num + den - 1) / den)),
                 int(std::max<qint64>(1, (qint64(size.height()) * num + den - 1) / den)));
}

// The eighths of its stored size that a JPEG decoder reads at for `out`.
int imageLoadingJpegEighths(QSize stored, QSize out)
{
    const double asked = std::max(double(out.width()) / stored.width(), double(out.height()) / stored.height());
    return std::clamp(int(std::ceil(asked * 8 - 1e-9)), 1, 8);
}

struct ImageLoadingCost {
    qint64 bytes = 0;
    bool qtAllocates = true; // within what Qt's reader allocates at once
    bool banded = false;
};

// What decoding `stored` (as stored) to `out` (as stored) holds, by path.
ImageLoadingCost imageLoadingCost(const ImageLayout& layout, QSize stored, QSize out, bool transformed, qint64 held)
{
    ImageLoadingCost cost;
    const qint64 limit = imageLoadingQtLimitBytes();
    const qint64 result = imageLoadingArea(out) * 4;
    cost.bytes = held + (transformed ? result : 0);
    switch (layout.format) {
    case ImageLayout::Format::Jpeg: {
        // The decoder's image at its eighth, then scaled to the size asked for.
        const QSize eighth = imageLoadingScaled(stored, imageLoadingJpegEighths(stored, out), 8);
        const qint64 decoded = imageLoadingArea(eighth) * 4;
        cost.bytes += decoded + (eighth != out ? result : 0) + layout.coefficientBytes
                      + qint64(stored.width()) * std::max(3, layout.components) * 16 * 2;
        cost.qtAllocates = decoded <= limit;
        return cost;
    }
    case ImageLayout::Format::Png: {
        const int bytesPerPixel = layout.bitDepth == 16 ? 8 : 4;
        const bool qtReads = stored.width() <= kImageLoadingQtPngSide && stored.height() <= kImageLoadingQtPngSide;
        if (qtReads && out == stored && imageLoadingArea(stored) * bytesPerPixel <= limit) {
            cost.bytes += imageLoadingArea(stored) * bytesPerPixel + qint64(stored.width()) * bytesPerPixel * 2;
            return cost;
        }
        if (qtReads && layout.qtScalesPng() && out != stored) {
            cost.bytes += qint64(stored.width()) * 4 * 3 + qint64(out.width()) * 4 * 4 + result;
            return cost;
        }
        cost.banded = true;
        cost.bytes += PngBandDecoder::workingBytes(layout, out);
        return cost;
    }
    case ImageLayout::Format::Other: break;
    }
    // Other formats hold every stored pixel, then scale.
    cost.bytes += imageLoadingArea(stored) * 4 + (out != stored ? result : 0);
    cost.qtAllocates = imageLoadingArea(stored) * 4 <= limit;
    return cost;
}

// A PNG with a side Qt's reader refuses to read.
bool imageLoadingBeyondQt(const ImageLayout& layout)
{
    return layout.format == ImageLayout::Format::Png && layout.stored.isValid()
           && (layout.stored.width() > kImageLoadingQtPngSide || layout.stored.height() > kImageLoadingQtPngSide);
}

QImage imageLoadingTransformed(QImage image, QImageIOHandler::Transformations t)
{
    if (t == QImageIOHandler::TransformationNone)
        return image;
    // As Qt's readers turn a photo: mirrored and flipped first, then turned a quarter.
    image = image.mirrored(t.testFlag(QImageIOHandler::TransformationMirror),
                           t.testFlag(QImageIOHandler::TransformationFlip));
    if (t.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// What a reader's headers tell before decoding.
struct ImageLoadingProbe {
    ImageLayout layout;
    QSize stored; // as stored; invalid when the format tells it only once decoded
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
    qint64 start = 0; // where the image starts on the reader's device
};

ImageLoadingProbe imageLoadingProbe(QImageReader& reader)
{
    ImageLoadingProbe probe;
    reader.setAutoTransform(true);
    QIODevice* device = reader.device();
    if (device && !device->isOpen())
        device->open(QIODevice::ReadOnly);
    probe.start = device && device->isOpen() ? device->pos() : 0;
    probe.layout = device && device->isOpen() ? ImageLayout::of(device) : ImageLayout();
    // Qt's reader would only fail, with a warning, on a PNG it cannot read.
    const bool beyondQt = imageLoadingBeyondQt(probe.layout);
    probe.stored = beyondQt ? probe.layout.stored : reader.size();
    if ((!probe.stored.isValid() || probe.stored.isEmpty()) && probe.layout.format == ImageLayout::Format::Png)
        probe.stored = probe.layout.stored;
    probe.transformation = beyondQt ? QImageIOHandler::TransformationNone : reader.transformation();
    return probe;
}

// What readFile holds of the file itself while it decodes: a JPEG streams
// through its decoder, other files up to the bound are held whole.
qint64 imageLoadingFileBytes(const ImageLayout& layout, qint64 fileSize)
{
    if (JpegStreamDecoder::takes(layout))
        return JpegStreamDecoder::kChunkBytes;
    return fileSize <= ImageLoading::kWholeFileBytes ? fileSize : 0;
}

// A format that tells its size only once decoded, read whole and then scaled;
// the caller holds the lease.
QImage imageLoadingReadUnsized(QImageReader& reader, QSize box, Qt::AspectRatioMode mode, QString* error)
{
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return image;
    }
    if (box.isValid() && !box.isEmpty()) {
        const QSize wanted = ImageLoading::decodeSize(image.size(), box, mode);
        if (wanted != image.size())
            image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

// Decodes by a plan that fits; the caller holds its lease.
QImage imageLoadingReadPlanned(QImageReader& reader, const ImageLoadingProbe& probe, const ImageLoading::Plan& p,
                               QString* error)
{
    const bool turned = probe.transformation.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize asStored = turned ? p.output.transposed() : p.output;
    if (p.banded) {
        QIODevice* device = reader.device();
        device->seek(probe.start);
        QString bandError;
        QImage image = PngBandDecoder::read(device, asStored, &bandError);
        // A file cut short gives what it holds, with the reason.
        if (error)
            *error = bandError;
        if (image.isNull())
            return image;
        return imageLoadingTransformed(std::move(image), probe.transformation);
    }
    if (asStored != probe.stored)
        reader.setScaledSize(asStored);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

// Why a file gave no image, in both languages.
struct ImageLoadingWords {
    const char* nl;
    const char* en;
};
constexpr ImageLoadingWords kImageLoadingTooLarge{"de afbeelding vraagt te veel geheugen om te tonen",
                                                  "the image needs too much memory to show"};
constexpr ImageLoadingWords kImageLoadingChanged{"het bestand is gewijzigd tijdens het lezen",
                                                 "the file changed while it was being read"};
constexpr ImageLoadingWords kImageLoadingCutShort{"het bestand houdt op voordat de afbeelding af is",
                                                  "the file ends before the image does"};
constexpr ImageLoadingWords kImageLoadingDamagedJpeg{"de JPEG-gegevens zijn onleesbaar",
                                                     "the JPEG data cannot be read"};
constexpr ImageLoadingWords kImageLoadingUnreadable{
    "het bestand is beschadigd of geen afbeelding die het programma leest; vervang het door een JPEG- of PNG-bestand",
    "the file is damaged or not an image this program reads; replace it with a JPEG or PNG file"};
constexpr ImageLoadingWords kImageLoadingNoMemory{"er is niet genoeg geheugen voor de afbeelding",
                                                  "there is not enough memory for the image"};

ImageLoading::Failure imageLoadingFailure(ImageLoadingWords words, const QString& detail = QString())
{
    return ImageLoading::Failure{QString::fromUtf8(words.nl), QString::fromUtf8(words.en), detail};
}

ImageLoading::Failure imageLoadingFileFailure(const QFile& file, int code)
{
    const FileFailure cause = FileFailure::of(file, code);
    return ImageLoading::Failure{cause.causeText(false), cause.causeText(true), cause.systemText()};
}

// What tells at once that a file open for reading was left alone: a write
// moves its size or its change time. Times move for a touch or a chmod too,
// so a moved stamp only sends readFile to compare what it read again.
struct ImageLoadingStamp {
    qint64 size = -1;
    qint64 modified = 0;
    qint64 changed = 0;
    bool operator==(const ImageLoadingStamp&) const = default;
};

ImageLoadingStamp imageLoadingStamp(QFile& file)
{
    ImageLoadingStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::fstat(file.handle(), &st) == 0) {
        stamp.size = qint64(st.st_size);
        stamp.modified = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        stamp.changed = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    }
#else
    const QFileInfo info(file.fileName());
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch();
#endif
    return stamp;
}

// What a decoder reads, passed through from the file or the bytes held as
// it asks: tells whether it asked for more than there was (libpng asks for
// just the bytes it needs).
class ImageLoadingSource : public QIODevice {
public:
    explicit ImageLoadingSource(QIODevice* source)
        : source_(source)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QIODevice::seek(source->pos());
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return source_->size(); }
    bool seek(qint64 pos) override { return source_->seek(pos) && QIODevice::seek(pos); }
    bool ranOut() const { return ranOut_; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 got = source_->read(data, max);
        if (got < max)
            ranOut_ = true;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* source_;
    bool ranOut_ = false;
};

// What a decode gave: the image, or why there is none.
struct ImageLoadingDecoded {
    QImage image;
    std::optional<ImageLoading::Failure> failure;
};

// What tells two decodes of a file apart, so that the first image need
// not be held while the second is made: the pixels' hash, or the reason.
struct ImageLoadingOutcome {
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    size_t pixels = 0;
    QString failure;
    bool operator==(const ImageLoadingOutcome&) const = default;
};

ImageLoadingOutcome imageLoadingOutcome(const ImageLoadingDecoded& decoded)
{
    ImageLoadingOutcome outcome;
    if (decoded.failure) {
        outcome.failure = decoded.failure->text;
        return outcome;
    }
    const QImage& image = decoded.image;
    outcome.size = image.size();
    outcome.format = image.format();
    // Row by row: the padding at a row's end is never written.
    const qsizetype rowBytes = (qsizetype(image.width()) * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        outcome.pixels = qHashBits(image.constScanLine(y), size_t(rowBytes), outcome.pixels);
    return outcome;
}

// Whether `file` holds now, from its start, just `bytes`.
bool imageLoadingHolds(QFile& file, const QByteArray& bytes)
{
    if (file.size() != bytes.size() || !file.seek(0))
        return false;
    std::vector<char> piece(size_t(JpegStreamDecoder::kChunkBytes));
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 got = file.read(piece.data(), std::min<qint64>(qint64(piece.size()), bytes.size() - at));
        if (got <= 0 || std::memcmp(piece.data(), bytes.constData() + at, size_t(got)) != 0)
            return false;
        at += got;
    }
    return true;
}

// Decodes the image at the device's position by its plan, the one way for a
// file streamed, held whole or read as it goes and for bytes in memory; the
// caller holds the lease. Whether the image is whole is the decoder's word:
// libjpeg's for a JPEG, and for a PNG whether libpng asked for bytes the
// data did not hold. Bytes searched for an end marker lie when a trailer
// holds them, or a whole JPEG lacks its last two.
ImageLoadingDecoded imageLoadingDecode(QIODevice* device, const ImageLoadingProbe& probe, bool sized,
                                       const ImageLoading::Plan& p, QSize box, Qt::AspectRatioMode mode)
{
    ImageLoadingDecoded decoded;
    if (sized && JpegStreamDecoder::takes(probe.layout)) {
        const bool turned = probe.transformation.testFlag(QImageIOHandler::TransformationRotate90);
        JpegStreamDecoder::Problem problem = JpegStreamDecoder::Problem::None;
        QString detail;
        QImage image = JpegStreamDecoder::read(device, probe.stored, turned ? p.output.transposed() : p.output,
                                               &problem, &detail);
        switch (problem) {
        case JpegStreamDecoder::Problem::None:
            decoded.image = imageLoadingTransformed(std::move(image), probe.transformation);
            break;
        case JpegStreamDecoder::Problem::Different: decoded.failure = imageLoadingFailure(kImageLoadingChanged); break;
        case JpegStreamDecoder::Problem::CutShort:
            decoded.failure = imageLoadingFailure(kImageLoadingCutShort, detail);
            break;
        case JpegStreamDecoder::Problem::NoMemory:
            decoded.failure = imageLoadingFailure(kImageLoadingNoMemory, detail);
            break;
        case JpegStreamDecoder::Problem::Damaged:
            decoded.failure = imageLoadingFailure(kImageLoadingDamagedJpeg, detail);
            break;
        }
        return decoded;
    }
    ImageLoadingSource source(device);
    const QByteArray format = probe.layout.format == ImageLayout::Format::Png ? QByteArray("png") : QByteArray();
    QImageReader reader(&source, format);
    QString error;
    QImage image = sized ? imageLoadingReadPlanned(reader, imageLoadingProbe(reader), p, &error)
                         : imageLoadingReadUnsized(reader, box, mode, &error);
    // libpng stops where the data do: Qt's reader then shows what it had,
    // a PNG read in bands the rest white. (Other formats' readers ask for
    // whole chunks, and the last comes short.)
    if (probe.layout.format == ImageLayout::Format::Png && source.ranOut())
        decoded.failure = imageLoadingFailure(kImageLoadingCutShort, error);
    else if (image.isNull() || !error.isEmpty())
        decoded.failure = imageLoadingFailure(kImageLoadingUnreadable, error);
    else
        decoded.image = std::move(image);
    return decoded;
}

std::mutex& imageLoadingReadHookMutex()
{
    static std::mutex mutex;
    return mutex;
}

ImageLoading::ReadHook& imageLoadingReadHookSlot()
{
    static ImageLoading::ReadHook hook;
    return hook;
}

void imageLoadingReadHook(const QString& path)
{
    const std::lock_guard lock(imageLoadingReadHookMutex());
    if (imageLoadingReadHookSlot())
        imageLoadingReadHookSlot()(path);
}

} // namespace

qint64 ImageLoading::pixelBudget()
{
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0)
        return std::numeric_limits<int>::max();
    return qint64(double(megabytes) * 1024 * 1024 / 4 * kImageLoadingHeadroom);
}

bool ImageLoading::scalesWhileDecoding(const QByteArray& format)
{
    const QByteArray f = format.toLower();
    return f == "jpeg" || f == "jpg" || f == "png";
}

qint64 ImageLoading::maxStoredPixels(const QByteArray& format, qint64 admitted)
{
    return scalesWhileDecoding(format) ? admitted : std::min(admitted, pixelBudget());
}

ImageLoading::Plan ImageLoading::plan(const ImageLayout& layout, QSize stored,
                                      QImageIOHandler::Transformations transformation, QSize box,
                                      Qt::AspectRatioMode mode, qint64 heldBytes)
{
    Plan p;
    if (!stored.isValid() || stored.isEmpty())
        return p;
    const bool turned = transformation.testFlag(QImageIOHandler::TransformationRotate90);
    // Turning or mirroring the decoded image makes a copy of it.
    const bool transformed = transformation != QImageIOHandler::TransformationNone;
    const QSize upright = turned ? stored.transposed() : stored;
    QSize wanted = upright;
    if (box.isValid() && !box.isEmpty()) {
        // As QSize::scaled fits, in 64 bits: a strip covering a square box
        // would overflow a side.
        const qint64 w = upright.width();
        const qint64 h = upright.height();
        const qint64 byHeight = qint64(box.height()) * w / h;
        const bool useHeight = mode == Qt::KeepAspectRatioByExpanding ? byHeight >= box.width()
                                                                      : byHeight <= box.width();
        const qint64 fw = useHeight ? byHeight : box.width();
        const qint64 fh = useHeight ? box.height() : qint64(box.width()) * h / w;
        if (fw < w)
            wanted = QSize(int(std::max<qint64>(1, fw)), int(std::max<qint64>(1, fh)));
    }
    // From the size asked for down the eighths of the stored size (where a
    // JPEG decoder reads), then halves of the last, to the first that fits.
    std::vector<QSize> candidates{wanted};
    const double asked = std::max(double(wanted.width()) / upright.width(), double(wanted.height()) / upright.height());
    for (int eighths = std::clamp(int(std::ceil(asked * 8 - 1e-9)), 1, 8) - 1; eighths >= 1; --eighths)
        candidates.push_back(imageLoadingScaled(upright, eighths, 8));
    for (qint64 den = 16; den <= (qint64(1) << 31); den *= 2) {
        candidates.push_back(imageLoadingScaled(upright, 1, den));
        if (candidates.back() == QSize(1, 1))
            break;
    }
    for (const QSize& candidate : candidates) {
        if (candidate.width() > wanted.width() || candidate.height() > wanted.height())
            continue;
        const QSize asStored = turned ? candidate.transposed() : candidate;
        const ImageLoadingCost cost = imageLoadingCost(layout, stored, asStored, transformed, heldBytes);
        p.output = candidate;
        p.workingBytes = cost.bytes;
        p.banded = cost.banded;
        // The result stays within what Qt holds as one image, however it was read:
        // pages turn it into a pixmap and the report copies it.
        p.fits = cost.bytes <= kMaxWorkingBytes && cost.qtAllocates && imageLoadingArea(candidate) <= pixelBudget();
        if (p.fits)
            return p;
    }
    return p;
}

ImageLoading::Plan ImageLoading::smallestPlan(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Plan{QSize(), 0, false, false};
    const ImageLayout layout = ImageLayout::of(&file);
    const qint64 held = imageLoadingFileBytes(layout, file.size());
    if (imageLoadingBeyondQt(layout))
        return plan(layout, layout.stored, QImageIOHandler::TransformationNone, QSize(256, 256), Qt::KeepAspectRatio,
                    held);
    QImageReader reader(&file);
    QSize stored = reader.size();
    if ((!stored.isValid() || stored.isEmpty()) && layout.format == ImageLayout::Format::Png)
        stored = layout.stored;
    return plan(layout, stored, reader.transformation(), QSize(256, 256), Qt::KeepAspectRatio, held);
}

QSize ImageLoading::decodeSize(QSize upright, QSize box, Qt::AspectRatioMode mode)
{
    if (!upright.isValid() || upright.isEmpty())
        return upright;
    // A JPEG decoder's eighths, with nothing held but the result.
    ImageLayout layout;
    layout.format = ImageLayout::Format::Jpeg;
    const Plan p = plan(layout, upright, QImageIOHandler::TransformationNone, box, mode);
    return p.output.expandedTo(QSize(1, 1));
}

QImage ImageLoading::read(QImageReader& reader, QSize box, Qt::AspectRatioMode mode, QString* error)
{
    const ImageLoadingProbe probe = imageLoadingProbe(reader);
    if (!probe.stored.isValid() || probe.stored.isEmpty()) {
        // A format that tells its size only once decoded holds the whole allowance meanwhile.
        const DecodeBudget::Lease lease = DecodeBudget::shared().acquire(DecodeBudget::kSharedBytes);
        return imageLoadingReadUnsized(reader, box, mode, error);
    }
    const Plan p = plan(probe.layout, probe.stored, probe.transformation, box, mode);
    if (!p.fits) {
        if (error)
            *error = QString::fromUtf8(kImageLoadingTooLarge.nl);
        return QImage();
    }
    const DecodeBudget::Lease lease = DecodeBudget::shared().acquire(p.workingBytes);
    return imageLoadingReadPlanned(reader, probe, p, error);
}

QImage ImageLoading::read(const QString& path, QSize box, Qt::AspectRatioMode mode, QString* error)
{
    // As the report reads it: whole or not at all.
    Failure failure;
    QImage image = readFile(path, box, mode, &failure);
    if (image.isNull() && error)
        *error = failure.detail.isEmpty() ? failure.inEnglish
                                          : failure.inEnglish + QStringLiteral(": ") + failure.detail;
    return image;
}

QImage ImageLoading::readFile(const QString& path, QSize box, Qt::AspectRatioMode mode, Failure* failure)
{
    const auto refuse = [failure](Failure why) {
        if (failure)
            *failure = std::move(why);
        return QImage();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(imageLoadingFileFailure(file, errno));
    // The plan from the headers, so that what the file costs is counted in
    // the lease taken before it is read: the files in flight stay bounded too.
    ImageLoadingProbe probe;
    {
        QImageReader header(&file);
        probe = imageLoadingProbe(header);
    }
    const bool sized = probe.stored.isValid() && !probe.stored.isEmpty();
    const bool streamed = sized && JpegStreamDecoder::takes(probe.layout);
    const bool whole = !streamed && file.size() <= kWholeFileBytes;
    Plan p;
    if (sized) {
        p = plan(probe.layout, probe.stored, probe.transformation, box, mode,
                 imageLoadingFileBytes(probe.layout, file.size()));
        if (!p.fits)
            return refuse(imageLoadingFailure(kImageLoadingTooLarge));
    }
    const DecodeBudget::Lease lease = DecodeBudget::shared().acquire(sized ? p.workingBytes
                                                                           : DecodeBudget::kSharedBytes);
    // From here on the file must stay as it is until its last byte is read.
    const ImageLoadingStamp before = imageLoadingStamp(file);
    // Its headers again, now that its turn came: it may have been written
    // over while it waited, and then prints as it is now or not at all.
    ImageLoadingProbe held;
    if (file.seek(0)) {
        QImageReader header(&file);
        held = imageLoadingProbe(header);
    }
    if (held.stored != probe.stored || held.transformation != probe.transformation
        || held.layout.format != probe.layout.format || JpegStreamDecoder::takes(held.layout) != streamed)
        return refuse(imageLoadingFailure(kImageLoadingChanged));
    if (!file.seek(0))
        return refuse(imageLoadingFileFailure(file, errno));
    // Whether the file stayed as it was since `since`: one consistent read.
    const auto unchanged = [&](const ImageLoadingStamp& since) {
        imageLoadingReadHook(path);
        return imageLoadingStamp(file) == since;
    };

    ImageLoadingDecoded decoded;
    if (whole) {
        // Held whole, so that Qt's decoder takes the file in one piece, not
        // 4 kB at a time. readAll, though it reserves up to the next power of
        // two (only what it fills is resident): a buffer of just the file's
        // size made glibc keep the next files in each decoding thread's own pool.
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return refuse(imageLoadingFileFailure(file, errno));
        // A stamp that moved (a touch, a chmod, a write) sends the bytes held
        // to be compared with the file: a rewrite changes its size or bytes.
        if (!unchanged(before) && !imageLoadingHolds(file, bytes))
            return refuse(imageLoadingFailure(kImageLoadingChanged));
        file.close();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        decoded = imageLoadingDecode(&buffer, probe, sized, p, box, mode);
    } else {
        // Streamed, or too large to hold: read as it goes.
        decoded = imageLoadingDecode(&file, probe, sized, p, box, mode);
        if (!unchanged(before)) {
            // Read again: the same image from a file that stayed as it was
            // meanwhile, or it was written over (a touch or a chmod moved
            // only its times). Only the first's hash is held meanwhile.
            const ImageLoadingOutcome first = imageLoadingOutcome(decoded);
            decoded = ImageLoadingDecoded();
            const ImageLoadingStamp again = imageLoadingStamp(file);
            if (!file.seek(0))
                return refuse(imageLoadingFileFailure(file, errno));
            decoded = imageLoadingDecode(&file, probe, sized, p, box, mode);
            if (imageLoadingStamp(file) != again || imageLoadingOutcome(decoded) != first)
                return refuse(imageLoadingFailure(kImageLoadingChanged));
        }
    }
    if (decoded.failure)
        return refuse(std::move(*decoded.failure));
    return decoded.image;
}

QImage ImageLoading::readBytes(const QByteArray& bytes, QSize box, Qt::AspectRatioMode mode, Failure* failure)
{
    const auto refuse = [failure](Failure why) {
        if (failure)
            *failure = std::move(why);
        return QImage();
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ImageLoadingProbe probe;
    {
        QImageReader header(&buffer);
        probe = imageLoadingProbe(header);
    }
    const bool sized = probe.stored.isValid() && !probe.stored.isEmpty();
    Plan p;
    if (sized) {
        p = plan(probe.layout, probe.stored, probe.transformation, box, mode);
        if (!p.fits)
            return refuse(imageLoadingFailure(kImageLoadingTooLarge));
    }
    const DecodeBudget::Lease lease = DecodeBudget::shared().acquire(sized ? p.workingBytes
                                                                           : DecodeBudget::kSharedBytes);
    if (!buffer.seek(0))
        return refuse(imageLoadingFailure(kImageLoadingUnreadable));
    ImageLoadingDecoded decoded = imageLoadingDecode(&buffer, probe, sized, p, box, mode);
    if (decoded.failure)
        return refuse(std::move(*decoded.failure));
    return decoded.image;
}

void ImageLoading::setReadHook(ReadHook hook)
{
    const std::lock_guard lock(imageLoadingReadHookMutex());
    imageLoadingReadHookSlot() = std::move(hook);
}

} // namespace dovalek
