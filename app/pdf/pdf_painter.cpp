#include "app/pdf/pdf_painter.h"

#include "app/pdf/image_decoder.h"
#include "app/pdf/info_free_device.h"
#include "app/pdf/text_measurer.h"
#include "app/platform/freed_memory.h"
#include "app/utils/app_exception.h"
#include "app/utils/log.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QFuture>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <variant>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace dovalek {

namespace {

constexpr double k = TextMeasurer::kPointsToDevice;

QRectF dev(const QRectF& r)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

QPointF dev(const QPointF& p)
{
    return QPointF(p.x() * k, p.y() * k);
}

QPen pen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::SquareCap)
{
    if (!color.isValid() || width <= 0.0)
        return Qt::NoPen;
    QPen p(color, width * k);
    p.setCapStyle(cap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

QBrush brush(const QColor& color)
{
    return color.isValid() ? QBrush(color) : QBrush(Qt::NoBrush);
}

// Where an image lands and which part of it shows, in points.
struct ImagePlan {
    QRectF draw;
    QRectF visible;
    QSize wanted;
};

ImagePlan plan(const ImageItem& item, const std::optional<QRectF>& clip)
{
    const QRectF t = item.target;
    const QSizeF n = item.naturalSize.isValid() && !item.naturalSize.isEmpty() ? QSizeF(item.naturalSize) : t.size();
    QRectF draw = t;
    switch (item.fit) {
    case ImageFit::Stretch: break;
    case ImageFit::Contain:
    case ImageFit::TopLeft:
    case ImageFit::Cover: {
        const QSizeF s = n.scaled(t.size(),
                                  item.fit == ImageFit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        draw = item.fit == ImageFit::TopLeft
                   ? QRectF(t.topLeft(), s)
                   : QRectF(t.center().x() - s.width() / 2.0, t.center().y() - s.height() / 2.0, s.width(), s.height());
        break;
    }
    }
    QRectF visible = draw.intersected(t);
    if (clip)
        visible = visible.intersected(*clip);
    const QSize wanted(std::max(1, int(std::ceil(draw.width() * ImageDecoder::kPixelsPerPoint))),
                       std::max(1, int(std::ceil(draw.height() * ImageDecoder::kPixelsPerPoint))));
    return ImagePlan{draw, visible, wanted};
}

// An image that could not be decoded, named in both languages.
struct Refused {
    QString text;
    QString inEnglish;
};

using Decoded = std::variant<QImage, Refused>;

// Small images drawn again and again (the logo in every page header) are
// decoded once and drawn from the same image, so that the file holds them once.
class SmallImageCache {
public:
    static constexpr qint64 kMaxPixels = 512 * 512;

    static bool isSmall(const ImagePlan& p) { return qint64(p.wanted.width()) * p.wanted.height() <= kMaxPixels; }
    static QString key(const ImageItem& item, const ImagePlan& p)
    {
        // Keyed by the bytes themselves: every page header makes its own
        // source of the one logo, and all of them share its data. The display
        // list keeps those data alive while the document is painted.
        const QString source = item.source.bytes ? QStringLiteral("%1:%2")
                                                       .arg(reinterpret_cast<quintptr>(item.source.bytes->constData()))
                                                       .arg(item.source.bytes->size())
                                                 : item.source.path;
        const QRectF crop = p.visible.translated(-p.draw.topLeft());
        return QStringLiteral("%1|%2x%3|%4,%5,%6,%7")
            .arg(source)
            .arg(p.wanted.width())
            .arg(p.wanted.height())
            .arg(crop.x(), 0, 'f', 2)
            .arg(crop.y(), 0, 'f', 2)
            .arg(crop.width(), 0, 'f', 2)
            .arg(crop.height(), 0, 'f', 2);
    }
    std::optional<QFuture<Decoded>> find(const QString& key) const
    {
        const auto it = decoded_.constFind(key);
        if (it == decoded_.constEnd())
            return std::nullopt;
        return *it;
    }
    void keep(const QString& key, const QFuture<Decoded>& future) { decoded_.insert(key, future); }

private:
    QHash<QString, QFuture<Decoded>> decoded_;
};

struct PendingImage {
    QFuture<Decoded> decoded;
    QRectF target; // where the decoded image goes, in points
    // The image shows more than this use of it does (another page prints
    // more of the photo): drawn clipped to what this use shows.
    bool clipToVisible = false;
    // The first use of a photo kept for later pages, which draw it again.
    bool keptForLater = false;
};

struct PendingPage {
    std::vector<PendingImage> images; // in the order of the page's image items
    qint64 bytes = 0; // what the decoded images take at most
};

// How far decoding runs ahead of the page being painted: enough images to
// keep every thread busy, within a bound on the decoded pixels held. Twenty
// photos at 1.8 px a point keep eight threads busy; at 32 MB the rendered
// pages of the attachments (6 MB each at print size, decoded one after
// another on their own thread) waited two and three deep for the page.
constexpr qint64 kAheadBytes = 12LL * 1024 * 1024;
constexpr size_t kAheadImagesPerThread = 4;
// Images that are decoded whole and are this large (rendered pages, big
// PNGs) take turns on one thread of their own, so that the memory they pass
// through is that of one image however many cores there are.
constexpr qint64 kLargeBytes = 4LL * 1024 * 1024;
// Photos that later pages print again are kept decoded up to this much, so
// that the file stores each once; past it a later use decodes again. (Where
// the system takes pages back, a kept photo holds its pixels only until its
// first page is written.)
constexpr qint64 kKeptBytes = 64LL * 1024 * 1024;

bool isPhotoFile(const ImageSource& source)
{
    return !source.bytes && !source.path.isEmpty();
}

// Photo files by path, over the whole document: a photo that several pages
// print (a defect's photos on its findings page and on its dangerous-situation
// pages) is decoded once, at the largest size any page prints it, cropped to
// all that any of them shows, and every page draws that one image.
class PhotoFileCache {
public:
    struct Entry {
        ImagePlan decode; // the plan the photo is decoded and cropped by
        int usesLeft = 0; // uses whose decoding has not been started yet
        std::optional<QFuture<Decoded>> kept;
        qint64 keptBytes = 0;
    };

    explicit PhotoFileCache(const DisplayList& list)
    {
        for (const DisplayPage& page : list.pages) {
            for (const DisplayItem& item : page.items) {
                const auto* image = std::get_if<ImageItem>(&item.primitive);
                if (!image || !isPhotoFile(image->source))
                    continue;
                const ImagePlan p = plan(*image, item.clip);
                if (p.visible.isEmpty())
                    continue;
                auto [it, fresh] = entries_.try_emplace(image->source.path);
                Entry& e = it->second;
                ++e.usesLeft;
                if (fresh) {
                    e.decode = p;
                    continue;
                }
                // What shows of the photo, as parts of its drawn rectangle.
                const QRectF shown = part(e.decode).united(part(p));
                if (area(p.wanted) > area(e.decode.wanted))
                    e.decode = p;
                e.decode.visible = QRectF(e.decode.draw.left() + shown.left() * e.decode.draw.width(),
                                          e.decode.draw.top() + shown.top() * e.decode.draw.height(),
                                          shown.width() * e.decode.draw.width(),
                                          shown.height() * e.decode.draw.height());
            }
        }
    }

    Entry& entry(const QString& path) { return entries_.at(path); }

    // Whether a decoded image of `bytes` may stay for the photo's later uses.
    bool mayKeep(qint64 bytes) const { return kept_ + bytes <= kKeptBytes; }
    void keep(Entry& e, const QFuture<Decoded>& future, qint64 bytes)
    {
        e.kept = future;
        e.keptBytes = bytes;
        kept_ += bytes;
    }
    // Called once per use as its decoding starts; after the last one the
    // pages that hold the image keep it alive until they are painted.
    void used(Entry& e)
    {
        if (--e.usesLeft > 0)
            return;
        e.kept.reset();
        kept_ -= std::exchange(e.keptBytes, 0);
    }

    // The part of its drawn rectangle that a plan shows, each side a fraction.
    static QRectF part(const ImagePlan& p)
    {
        return QRectF((p.visible.left() - p.draw.left()) / p.draw.width(),
                      (p.visible.top() - p.draw.top()) / p.draw.height(), p.visible.width() / p.draw.width(),
                      p.visible.height() / p.draw.height());
    }

private:
    static qint64 area(const QSize& s) { return qint64(s.width()) * s.height(); }

    std::unordered_map<QString, Entry> entries_;
    qint64 kept_ = 0;
};

bool sameRect(const QRectF& a, const QRectF& b)
{
    constexpr double e = 1e-6;
    return std::abs(a.left() - b.left()) < e && std::abs(a.top() - b.top()) < e && std::abs(a.right() - b.right()) < e
           && std::abs(a.bottom() - b.bottom()) < e;
}

struct DecodingPools {
    QThreadPool& photos;
    QThreadPool& large;
};

// Decodes at p.wanted and keeps only p.visible: a covered photo loses what
// its frame cuts off, so only the printed part goes into the file.
QFuture<Decoded> decodeFor(const ImageSource& source, const ImagePlan& p, QThreadPool* pool)
{
    return QtConcurrent::run(pool, [source, p]() -> Decoded {
        try {
            QImage img = ImageDecoder::decode(source, p.wanted);
            const double sx = img.width() / p.draw.width();
            const double sy = img.height() / p.draw.height();
            const QRect part = QRectF((p.visible.left() - p.draw.left()) * sx, (p.visible.top() - p.draw.top()) * sy,
                                      p.visible.width() * sx, p.visible.height() * sy)
                                   .toAlignedRect()
                                   .intersected(img.rect());
            if (part != img.rect())
                img = img.copy(part);
            if (img.hasAlphaChannel()) {
                // Transparent logos keep their alpha; opaque photos drop it.
                return img.convertToFormat(QImage::Format_ARGB32);
            }
            return img.convertToFormat(QImage::Format_RGB32);
        } catch (const AppException& e) {
            // The notice of what the document left out is the program's own; the
            // reader's words go to the log.
            if (!e.detail().isEmpty())
                logShownFailure(lcPdf(), e.message() + QStringLiteral(" (") + e.detail() + QLatin1Char(')'));
            return Refused{e.message(), e.inEnglish().isEmpty() ? e.message() : e.inEnglish()};
        }
    });
}

PendingPage startDecoding(const DisplayPage& page, const DecodingPools& pools, SmallImageCache& cache,
                          PhotoFileCache& photos)
{
    PendingPage pending;
    for (const DisplayItem& item : page.items) {
        const auto* image = std::get_if<ImageItem>(&item.primitive);
        if (!image)
            continue;
        const ImagePlan p = plan(*image, item.clip);
        if (p.visible.isEmpty()) {
            pending.images.push_back({QtFuture::makeReadyFuture(Decoded(QImage())), QRectF()});
            continue;
        }
        const ImageSource source = image->source;
        auto poolFor = [&](const ImagePlan& decode, qint64& bytes) {
            bytes = qint64(decode.wanted.width()) * decode.wanted.height() * 4;
            const qint64 whole = qint64(image->naturalSize.width()) * image->naturalSize.height() * 4;
            const bool large = whole >= kLargeBytes && ImageDecoder::decodesWhole(source);
            if (large)
                bytes += whole; // held whole before it is scaled
            return large ? &pools.large : &pools.photos;
        };
        if (isPhotoFile(source)) {
            PhotoFileCache::Entry& e = photos.entry(source.path);
            PendingImage use{QFuture<Decoded>(), p.visible};
            const QRectF shown = PhotoFileCache::part(e.decode);
            const QRectF target(p.draw.left() + shown.left() * p.draw.width(),
                                p.draw.top() + shown.top() * p.draw.height(), shown.width() * p.draw.width(),
                                shown.height() * p.draw.height());
            if (!sameRect(target, p.visible)) {
                use.target = target;
                use.clipToVisible = true;
            }
            if (e.kept) {
                use.decoded = *e.kept;
            } else {
                qint64 bytes = 0;
                QThreadPool* pool = poolFor(e.decode, bytes);
                pending.bytes += bytes;
                use.decoded = decodeFor(source, e.decode, pool);
                const qint64 held = qint64(e.decode.wanted.width()) * e.decode.wanted.height() * 4;
                if (e.usesLeft > 1 && photos.mayKeep(held)) {
                    photos.keep(e, use.decoded, held);
                    use.keptForLater = true;
                }
            }
            photos.used(e);
            pending.images.push_back(std::move(use));
            continue;
        }
        // Images held as bytes that are small (the logo of every header,
        // signatures) are kept by their data and print size.
        const bool small = source.bytes && SmallImageCache::isSmall(p);
        const QString key = small ? SmallImageCache::key(*image, p) : QString();
        if (small) {
            if (auto kept = cache.find(key)) {
                pending.images.push_back({*kept, p.visible});
                continue;
            }
        }
        qint64 bytes = 0;
        QThreadPool* pool = poolFor(p, bytes);
        pending.bytes += bytes;
        pending.images.push_back({decodeFor(source, p, pool), p.visible});
        if (small)
            cache.keep(key, pending.images.back().decoded);
    }
    return pending;
}

void paintQr(QPainter& painter, const QrItem& qr)
{
    if (qr.size <= 0)
        return;
    const double m = qr.rect.width() / qr.size;
    QPainterPath path;
    for (int y = 0; y < qr.size; ++y) {
        int x = 0;
        while (x < qr.size) {
            if (!qr.modules[size_t(y) * size_t(qr.size) + size_t(x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < qr.size && qr.modules[size_t(y) * size_t(qr.size) + size_t(x)])
                ++x;
            path.addRect(dev(QRectF(qr.rect.left() + start * m, qr.rect.top() + y * m, (x - start) * m, m)));
        }
    }
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, qr.color);
}

// Once the writer has an image its pixels are never read again: a later page
// that draws it again is matched by the image's cache key. So the pages that
// lie wholly inside the pixels of a photo kept for later pages go back to the
// system at once (reading as zero from then on), and the photo costs its
// header, not its pixels, until its last page. Photos drawn once are simply
// freed: the allocator hands their memory to the next decode without a page
// fault.
void releasePrintedPixels(const QImage& image)
{
#ifdef Q_OS_UNIX
    static const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<quintptr>(image.constBits());
    const quintptr first = (begin + page - 1) / page * page;
    const quintptr last = (begin + quintptr(image.sizeInBytes())) / page * page;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), size_t(last - first), MADV_DONTNEED);
#else
    Q_UNUSED(image);
#endif
}

class PagePainter {
public:
    explicit PagePainter(QPainter& painter)
        : painter_(painter)
    {
    }

    void paint(const DisplayPage& page, PendingPage& pending, QStringList& omitted, QStringList& inEnglish)
    {
        // The clip of the previous page's last item must not cut this page's background.
        clip_.reset();
        clipStale_ = false;
        painter_.setClipping(false);
        if (page.background.isValid())
            painter_.fillRect(dev(QRectF(0, 0, kPageWidth, kPageHeight)), page.background);
        size_t imageIndex = 0;
        for (const DisplayItem& item : page.items) {
            setClip(item.clip);
            if (std::holds_alternative<ImageItem>(item.primitive)) {
                PendingImage& use = pending.images.at(imageIndex++);
                const Decoded decoded = use.decoded.result();
                use.decoded = QFuture<Decoded>();
                if (const auto* refused = std::get_if<Refused>(&decoded)) {
                    // One unreadable photo never costs the whole document.
                    if (!omitted.contains(refused->text)) {
                        omitted.append(refused->text);
                        inEnglish.append(refused->inEnglish);
                    }
                    continue;
                }
                const QImage& img = std::get<QImage>(decoded);
                if (img.isNull())
                    continue;
                if (use.clipToVisible) {
                    // The clip of the item holds this use's visible part.
                    painter_.setClipRect(dev(plan(std::get<ImageItem>(item.primitive), item.clip).visible));
                    clipStale_ = true;
                }
                painter_.drawImage(dev(use.target), img);
                if (use.keptForLater)
                    releasePrintedPixels(img);
                continue;
            }
            std::visit([this](const auto& p) { draw(p); }, item.primitive);
        }
    }

private:
    void setClip(const std::optional<QRectF>& clip)
    {
        if (clip == clip_ && !clipStale_)
            return;
        clip_ = clip;
        clipStale_ = false;
        if (clip)
            painter_.setClipRect(dev(*clip));
        else
            painter_.setClipping(false);
    }

    void draw(const TextItem& t)
    {
        // Changing the font or pen is costly in the PDF engine: only on a change.
        if (!lastStyle_ || !(t.style == *lastStyle_)) {
            if (!lastStyle_ || lastStyle_->size != t.style.size || lastStyle_->bold != t.style.bold
                || lastStyle_->italic != t.style.italic)
                painter_.setFont(TextMeasurer::font(t.style));
            lastStyle_ = t.style;
        }
        painter_.setPen(t.style.color);
        painter_.drawText(dev(t.baseline), t.text);
    }
    void draw(const LineItem& l)
    {
        painter_.setPen(pen(l.color, l.width));
        painter_.drawLine(dev(l.from), dev(l.to));
    }
    void draw(const RectItem& r)
    {
        painter_.setPen(pen(r.pen, r.penWidth));
        painter_.setBrush(brush(r.fill));
        if (r.radius > 0.0)
            painter_.drawRoundedRect(dev(r.rect), r.radius * k, r.radius * k);
        else
            painter_.drawRect(dev(r.rect));
    }
    void draw(const EllipseItem& e)
    {
        painter_.setPen(pen(e.pen, e.penWidth));
        painter_.setBrush(brush(e.fill));
        painter_.drawEllipse(dev(e.rect));
    }
    void draw(const PathItem& p)
    {
        if (!p.path)
            return;
        QTransform toDevice;
        toDevice.scale(k, k);
        painter_.setPen(pen(p.pen, p.penWidth, Qt::RoundCap));
        painter_.setBrush(brush(p.fill));
        painter_.drawPath(toDevice.map(*p.path));
    }
    void draw(const QrItem& q) { paintQr(painter_, q); }
    void draw(const ImageItem&) {}

    QPainter& painter_;
    std::optional<QRectF> clip_;
    bool clipStale_ = false; // the painter's clip is no longer clip_
    std::optional<TextStyle> lastStyle_;
};

// Whether the page shows `c` in this font: the glyph the layout picks (from the
// report faces or a font of this machine) must have an outline. An index of 0
// is the empty box, and a colour emoji font has bitmaps only, which the PDF
// writer leaves out: both stand as a blank on the page.
bool hasPrintedGlyph(char32_t c, const QFont& font)
{
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QRawFont face = run.rawFont();
        return !glyphs.isEmpty() && std::all_of(glyphs.begin(), glyphs.end(), [&face](quint32 glyph) {
            return glyph != 0 && !face.pathForGlyph(glyph).isEmpty();
        });
    });
}

// Whether a character takes no ink by its nature, so no font is asked.
bool isInkless(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return QChar::isSpace(c) || category == QChar::Other_Control || category == QChar::Mark_NonSpacing
           || category == QChar::Other_Format;
}

// The characters of the document's texts that no font can print: the page has
// a blank where the inspector typed them.
QString unprintableCharacters(const DisplayList& list)
{
    QString missing;
    // The report face's own characters print; only the rest are laid out, once
    // per character and style, to see which font the painter takes for them.
    // (QFontMetricsF::inFontUcs4 would also count a colour emoji font's bitmaps.)
    QHash<quint64, QRawFont> faces;
    QHash<QPair<char32_t, quint64>, bool> checked;
    for (const DisplayPage& page : list.pages) {
        for (const DisplayItem& item : page.items) {
            const auto* text = std::get_if<TextItem>(&item.primitive);
            if (!text)
                continue;
            const quint64 key = quint64(text->style.bold) | quint64(text->style.italic) << 1;
            auto face = faces.find(key);
            if (face == faces.end()) {
                QFont single = TextMeasurer::font(text->style);
                single.setFamilies({TextMeasurer::fontFamily()});
                face = faces.insert(key, QRawFont::fromFont(single));
            }
            for (const char32_t c : text->text.toUcs4()) {
                if (c < 0x80 || isInkless(c) || face->supportsCharacter(c))
                    continue;
                const QString character = QString::fromUcs4(&c, 1);
                if (missing.contains(character))
                    continue;
                auto known = checked.find({c, key});
                if (known == checked.end())
                    known = checked.insert({c, key}, hasPrintedGlyph(c, TextMeasurer::font(text->style)));
                if (!known.value())
                    missing += character;
            }
        }
    }
    return missing;
}

std::atomic<int>& decodeThreads()
{
    static std::atomic<int> threads{0};
    return threads;
}

} // namespace

void PdfPainter::setDecodeThreads(int threads)
{
    decodeThreads().store(std::max(0, threads));
}

int PdfPainter::decodeThreadCount()
{
    const int threads = decodeThreads().load();
    return threads > 0 ? threads : std::max(2, QThread::idealThreadCount());
}

QStringList PdfPainter::paint(const DisplayList& list, QIODevice* device, QStringList* inEnglish)
{
    QStringList omitted;
    QStringList english;
    // What gathering and laying out the document freed (rendered pages passed
    // through threads of their own) would stay resident through the painting.
    releaseFreedMemory();
    InfoFreeDevice out(device);
    QPdfWriter writer(&out);
    writer.setResolution(TextMeasurer::kDeviceDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QString());
    writer.setTitle(QString());

    QThreadPool pool;
    const int threads = decodeThreadCount();
    pool.setMaxThreadCount(threads);
    QThreadPool largePool;
    largePool.setMaxThreadCount(1);
    const DecodingPools pools{pool, threads > 1 ? largePool : pool};

    QPainter painter;
    if (!painter.begin(&writer))
        throw AppException(QStringLiteral("PDF kan niet worden aangemaakt"));
    // The writer has put its Info dictionary at the start: blanked, then on.
    if (!out.release())
        throw AppException(QStringLiteral("PDF kan niet worden geschreven"));
    painter.setRenderHint(QPainter::Antialiasing, true);
    SmallImageCache cache;
    PhotoFileCache photos(list);
    PagePainter pagePainter(painter);

    std::deque<PendingPage> ahead;
    size_t started = 0;
    qint64 bytesAhead = 0;
    size_t imagesAhead = 0;
    // Always the next page, and further pages while the bounds allow.
    auto startAhead = [&] {
        while (
            started < list.pages.size()
            && (ahead.empty() || (bytesAhead < kAheadBytes && imagesAhead < kAheadImagesPerThread * size_t(threads)))) {
            ahead.push_back(startDecoding(list.pages[started++], pools, cache, photos));
            bytesAhead += ahead.back().bytes;
            imagesAhead += ahead.back().images.size();
        }
    };
    try {
        startAhead();
        for (size_t i = 0; i < list.pages.size(); ++i) {
            PendingPage current = std::move(ahead.front());
            ahead.pop_front();
            bytesAhead -= current.bytes;
            imagesAhead -= current.images.size();
            startAhead();
            if (i > 0 && !writer.newPage())
                throw AppException(QStringLiteral("PDF kan niet worden geschreven"));
            pagePainter.paint(list.pages[i], current, omitted, english);
        }
    } catch (...) {
        for (QThreadPool* p : {&pool, &largePool}) {
            p->clear();
            p->waitForDone();
        }
        throw;
    }
    if (!painter.end())
        throw AppException(QStringLiteral("PDF kan niet worden geschreven"));
    if (const QString missing = unprintableCharacters(list); !missing.isEmpty()) {
        omitted.append(
            QStringLiteral(
                "Tekens die de lettertypen van het rapport niet kennen, staan er als leeg vakje of open plek: %1")
                .arg(missing));
        english.append(
            QStringLiteral("Characters that the report's fonts do not know appear as an empty box or a gap: %1")
                .arg(missing));
    }
    if (inEnglish)
        *inEnglish = std::move(english);
    return omitted;
}

QByteArray PdfPainter::toBytes(const DisplayList& list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    paint(list, &buffer);
    return buffer.data();
}

} // namespace dovalek
