#include "app/pdf/image_decoder.h"

#include "app/platform/decode_budget.h"
#include "app/platform/image_layout.h"
#include "app/platform/image_loading.h"
#include "app/utils/app_exception.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace dovalek {

namespace {

// Reads the header of data held in memory, or of a file as it goes.
struct Reader {
    QBuffer buffer;
    QImageReader reader;

    explicit Reader(const ImageSource& source)
    {
        if (source.bytes) {
            buffer.setData(*source.bytes);
            buffer.open(QIODevice::ReadOnly);
            reader.setDevice(&buffer);
        } else {
            reader.setFileName(source.path);
        }
        reader.setAutoTransform(true);
    }
};

std::mutex& decodeHookMutex()
{
    static std::mutex mutex;
    return mutex;
}

ImageDecoder::DecodeHook& decodeHook()
{
    static ImageDecoder::DecodeHook hook;
    return hook;
}

void noteDecode(const ImageSource& source, const QSize& wanted)
{
    const std::lock_guard lock(decodeHookMutex());
    if (decodeHook())
        decodeHook()(source, wanted);
}

QString describe(const ImageSource& source)
{
    return source.bytes ? QString() : QFileInfo(source.path).fileName();
}

bool swapsAxes(QImageIOHandler::Transformations t)
{
    return t.testFlag(QImageIOHandler::TransformationRotate90);
}

// A packed page: the tag, its mode, the width and height, then the rows as
// runs: a word with the top bit set and a count, followed by the one pixel
// repeated; or a count alone, followed by that many pixels. Runs never cross
// a row. All words little endian. Pages with too few runs to shrink (scans)
// have their runs deflated as well.
constexpr char kPackedTag[7] = {'D', 'V', 'K', 'P', 'I', 'X', '1'};
constexpr char kRunsOnly = 'R';
constexpr char kDeflated = 'Z';
constexpr qsizetype kPackedHeader = sizeof(kPackedTag) + 1 + 2 * sizeof(quint32);
constexpr quint32 kRepeat = 0x80000000u;
constexpr int kShortestRun = 3;

struct PackedHeader {
    char mode = 0;
    QSize size;
};

std::optional<PackedHeader> packedHeader(const QByteArray& bytes)
{
    if (bytes.size() < kPackedHeader || std::memcmp(bytes.constData(), kPackedTag, sizeof(kPackedTag)) != 0)
        return std::nullopt;
    const char* fields = bytes.constData() + sizeof(kPackedTag);
    return PackedHeader{
        fields[0], QSize(int(qFromLittleEndian<quint32>(fields + 1)), int(qFromLittleEndian<quint32>(fields + 5)))};
}

// The reader's own words ("Unsupported image format") stay in the detail for
// the log; the user reads the cause in the window's language. `subject` is the
// file's name, or empty for an image held in memory.
// A reason in both languages, the program's own.
struct UnreadableReason {
    QString nl;
    QString en;
};

AppException unreadable(const QString& subject, const UnreadableReason& reason, const QString& readerText)
{
    const QString nl = subject.isEmpty() ? QStringLiteral("Afbeelding") : QStringLiteral("Afbeelding ") + subject;
    const QString en = subject.isEmpty() ? QStringLiteral("Image") : QStringLiteral("Image ") + subject;
    return AppException(nl + QStringLiteral(" kan niet worden gelezen: ") + reason.nl,
                        en + QStringLiteral(" cannot be read: ") + reason.en, readerText,
                        FailureCause::UnreadableImage);
}

AppException unreadable(const QString& subject, const QString& readerText)
{
    return unreadable(subject,
                      {QStringLiteral("het bestand is beschadigd of geen afbeelding die het programma leest; vervang "
                                      "het door een JPEG- of PNG-bestand"),
                       QStringLiteral("the file is damaged or not an image this program reads; replace it with a "
                                      "JPEG or PNG file")},
                      readerText);
}

AppException damagedPage()
{
    return unreadable(QString(), QStringLiteral("damaged packed page"));
}

void putWord(std::vector<quint32>& out, quint32 word)
{
    out.push_back(qToLittleEndian(word));
}

std::vector<quint32> toRuns(const QImage& rgb)
{
    std::vector<quint32> out;
    out.reserve(size_t(rgb.height()) * 16);
    const int w = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && row[x + run] == row[x])
                ++run;
            if (run >= kShortestRun) {
                putWord(out, kRepeat | quint32(run));
                putWord(out, row[x]);
                x += run;
                continue;
            }
            // Literal pixels up to where the next run starts.
            int end = x + run;
            while (end < w && !(end + kShortestRun <= w && row[end] == row[end + 1] && row[end] == row[end + 2]))
                ++end;
            putWord(out, quint32(end - x));
            for (; x < end; ++x)
                putWord(out, row[x]);
        }
    }
    return out;
}

QImage fromRuns(const quint32* words, size_t count, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw damagedPage();
    size_t i = 0;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        int x = 0;
        while (x < size.width()) {
            if (i >= count)
                throw damagedPage();
            const quint32 word = qFromLittleEndian(words[i++]);
            const quint32 n = word & ~kRepeat;
            if (n == 0 || n > quint32(size.width() - x))
                throw damagedPage();
            if (word & kRepeat) {
                if (i >= count)
                    throw damagedPage();
                std::fill_n(row + x, n, qFromLittleEndian(words[i++]));
            } else {
                if (n > count - i)
                    throw damagedPage();
                for (quint32 k = 0; k < n; ++k)
                    row[x + int(k)] = qFromLittleEndian(words[i + k]);
                i += n;
            }
            x += int(n);
        }
    }
    if (i != count)
        throw damagedPage();
    return image;
}

QImage unpack(const QByteArray& bytes, const PackedHeader& header)
{
    if (header.size.isEmpty() || qint64(header.size.width()) * header.size.height() > (qint64(1) << 28))
        throw damagedPage();
    const char* body = bytes.constData() + kPackedHeader;
    const qsizetype length = bytes.size() - kPackedHeader;
    if (header.mode == kRunsOnly) {
        if (length % 4 != 0)
            throw damagedPage();
        return fromRuns(reinterpret_cast<const quint32*>(body), size_t(length / 4), header.size);
    }
    if (header.mode != kDeflated)
        throw damagedPage();
    const QByteArray runs = qUncompress(reinterpret_cast<const uchar*>(body), length);
    if (runs.isEmpty() || runs.size() % 4 != 0)
        throw damagedPage();
    return fromRuns(reinterpret_cast<const quint32*>(runs.constData()), size_t(runs.size() / 4), header.size);
}

QImage decodePacked(const QByteArray& bytes, const PackedHeader& header, const QSize& wanted)
{
    // The page whole, its runs once inflated (their length leads the
    // deflated data), and the scaled copy.
    const qint64 pixels = qint64(header.size.width()) * header.size.height();
    const qint64 runs = header.mode == kDeflated && bytes.size() >= kPackedHeader + 4
                            ? qint64(qFromBigEndian<quint32>(bytes.constData() + kPackedHeader))
                            : 0;
    const DecodeBudget::Lease lease = DecodeBudget::shared().acquire(pixels * 4 + runs
                                                                     + qint64(wanted.width()) * wanted.height() * 4);
    QImage image = unpack(bytes, header);
    if (wanted.isValid() && !wanted.isEmpty() && (image.width() > wanted.width() || image.height() > wanted.height())) {
        const QSize scaled = image.size().scaled(wanted, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace

ImageSource ImageDecoder::fromBytes(const QByteArray& bytes)
{
    return ImageSource{std::make_shared<const QByteArray>(bytes), QString()};
}

ImageSource ImageDecoder::fromFile(const QString& path)
{
    return ImageSource{nullptr, path};
}

QByteArray ImageDecoder::pack(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const std::vector<quint32> runs = toRuns(rgb);
    const qsizetype runBytes = qsizetype(runs.size() * sizeof(quint32));
    // Runs that save less than three quarters of the pixels are deflated too.
    const bool deflate = runBytes > qsizetype(rgb.width()) * rgb.height();
    QByteArray out(kPackedHeader, Qt::Uninitialized);
    std::memcpy(out.data(), kPackedTag, sizeof(kPackedTag));
    char* fields = out.data() + sizeof(kPackedTag);
    fields[0] = deflate ? kDeflated : kRunsOnly;
    qToLittleEndian<quint32>(quint32(rgb.width()), fields + 1);
    qToLittleEndian<quint32>(quint32(rgb.height()), fields + 5);
    const auto* body = reinterpret_cast<const char*>(runs.data());
    if (deflate)
        out.append(qCompress(reinterpret_cast<const uchar*>(body), runBytes, 1));
    else
        out.append(body, runBytes);
    return out;
}

bool ImageDecoder::isPacked(const QByteArray& bytes)
{
    return packedHeader(bytes).has_value();
}

bool ImageDecoder::decodesWhole(const ImageSource& source)
{
    if (source.bytes)
        return !source.bytes->startsWith("\xFF\xD8\xFF");
    const QString suffix = QFileInfo(source.path).suffix().toLower();
    return suffix != u"jpg" && suffix != u"jpeg";
}

QSize ImageDecoder::probe(const ImageSource& source)
{
    if (source.bytes) {
        if (const auto packed = packedHeader(*source.bytes)) {
            if (packed->size.isEmpty())
                throw damagedPage();
            return packed->size;
        }
    }
    Reader r(source);
    QSize size = r.reader.size();
    if (!size.isValid() || size.isEmpty()) {
        // Qt's PNG reader tells no size beyond a million pixels a side; the header does.
        if (QIODevice* device = r.reader.device();
            device && (device->isOpen() || device->open(QIODevice::ReadOnly)) && device->seek(0)) {
            const ImageLayout layout = ImageLayout::of(device);
            if (layout.format == ImageLayout::Format::Png && layout.stored.isValid())
                return layout.stored;
        }
        // Some formats tell their size only after decoding.
        const QImage image = r.reader.read();
        if (image.isNull())
            throw unreadable(describe(source), r.reader.errorString());
        return image.size();
    }
    if (swapsAxes(r.reader.transformation()))
        size.transpose();
    return size;
}

void ImageDecoder::setDecodeHook(DecodeHook hook)
{
    const std::lock_guard lock(decodeHookMutex());
    decodeHook() = std::move(hook);
}

QImage ImageDecoder::decode(const ImageSource& source, const QSize& wanted)
{
    noteDecode(source, wanted);
    if (source.bytes) {
        if (const auto packed = packedHeader(*source.bytes))
            return decodePacked(*source.bytes, *packed, wanted);
    }
    // The one decoding rule (a size under the allocation limit, turned
    // upright); a file as one consistent read saw it, or not at all.
    ImageLoading::Failure failure;
    QImage image = source.bytes ? ImageLoading::readBytes(*source.bytes, wanted, Qt::KeepAspectRatio, &failure)
                                : ImageLoading::readFile(source.path, wanted, Qt::KeepAspectRatio, &failure);
    if (image.isNull())
        throw unreadable(describe(source), {failure.text, failure.inEnglish}, failure.detail);
    return image;
}

} // namespace dovalek
