/*
 * Loads the embedded fonts once per process and measures text with them against a PDF writer. Font
 * metrics come back in device units and are divided by 1200 / 72, so 500 units become 30 points.
 * Each measurer caches metrics per style and widths per short text; these caches have no lock,
 * while the font registration shared by all threads has one.
 */
#include "app/pdf/text_measurer.h"

#include "app/utils/app_exception.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>

#include <mutex>

namespace dovalek {

namespace {

struct ReportFaces {
    QString family; // Liberation Sans
    QString symbols; // Symbola: symbols and emoji the report face lacks
};

// A negative id means that loading failed; it ends in the same exception as a font without
// families, naming the file without its ".ttf".
QString registerReportFace(const QString& file)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw AppException(QStringLiteral("Lettertype %1 ontbreekt").arg(file.chopped(4)));
    return families.first();
}

ReportFaces registerFonts()
{
    if (!QGuiApplication::instance())
        throw AppException(QStringLiteral("Lettertypen kunnen niet worden geladen zonder toepassing"));
    ReportFaces faces;
    // All four faces are registered so that bold and italic have real outlines to match; the
    // family name is taken from the first.
    for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
        const QString family = registerReportFace(QStringLiteral("LiberationSans-%1.ttf").arg(QLatin1String(face)));
        if (faces.family.isEmpty())
            faces.family = family;
    }
    faces.symbols = registerReportFace(QStringLiteral("Symbola.ttf"));
    return faces;
}

const ReportFaces& reportFaces()
{
    static std::once_flag once;
    static ReportFaces faces;
    // If registration throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] { faces = registerFonts(); });
    return faces;
}

} // namespace

TextMeasurer::TextMeasurer()
    : sink_(std::make_unique<QBuffer>())
{
    // The writer needs an open device. It is declared after the buffer and so destroyed before it,
    // never left with a dangling pointer.
    sink_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(sink_.get());
    writer_->setResolution(kDeviceDpi);
}

TextMeasurer::~TextMeasurer() = default;

QString TextMeasurer::fontFamily()
{
    return reportFaces().family;
}

QString TextMeasurer::symbolFamily()
{
    return reportFaces().symbols;
}

QFont TextMeasurer::font(const TextStyle& style)
{
    QFont f(fontFamily());
    // What the report face lacks comes from the embedded symbol face first, and
    // only then from the fonts of this machine.
    f.setFamilies({fontFamily(), symbolFamily()});
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    // Unhinted outlines keep advances proportional to the size, so a width
    // measured here holds on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// Packs the size in hundredths of a point above two bits for bold and italic: 10.5 bold gives 1050
// * 4 + 1 = 4201. Sizes that round to the same hundredth share one entry.
quint64 TextMeasurer::styleKey(const TextStyle& style)
{
    return (quint64(qRound(style.size * 100.0)) << 2) | (style.bold ? 1u : 0u) | (style.italic ? 2u : 0u);
}

const QPaintDevice* TextMeasurer::device() const
{
    return writer_.get();
}

double TextMeasurer::advance(const QString& text, const TextStyle& style)
{
    if (text.isEmpty())
        return 0.0;
    const Metrics& m = metrics(style);
    // Longer texts are measured each time, which keeps whole lines from filling the cache.
    if (text.size() > 24)
        return m.fm.horizontalAdvance(text) / kPointsToDevice;
    const auto key = qMakePair(styleKey(style), text);
    const auto it = wordAdvances_.constFind(key);
    if (it != wordAdvances_.constEnd())
        return *it;
    const double width = m.fm.horizontalAdvance(text) / kPointsToDevice;
    wordAdvances_.insert(key, width);
    return width;
}

const TextMeasurer::Metrics& TextMeasurer::metrics(const TextStyle& style)
{
    const quint64 key = styleKey(style);
    auto it = metrics_.find(key);
    if (it == metrics_.end()) {
        const QFontMetricsF fm(font(style), writer_.get());
        it = metrics_
                 .emplace(key, Metrics{fm, fm.ascent() / kPointsToDevice, fm.descent() / kPointsToDevice,
                                       fm.leading() / kPointsToDevice})
                 .first;
    }
    // The reference stays valid when more styles are added, because unordered_map does not move
    // its elements on a rehash.
    return it->second;
}

double TextMeasurer::ascent(const TextStyle& style)
{
    return metrics(style).ascent;
}
double TextMeasurer::descent(const TextStyle& style)
{
    return metrics(style).descent;
}
double TextMeasurer::leading(const TextStyle& style)
{
    return metrics(style).leading;
}

} // namespace dovalek
