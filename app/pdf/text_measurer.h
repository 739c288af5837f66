#pragma once

#include "app/pdf/display_list.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <memory>
#include <unordered_map>

class QPdfWriter;
class QBuffer;

namespace dovalek {

// Fonts and text metrics of the report face (Liberation Sans, embedded, with
// Symbola behind it for symbols and emoji), taken
// from a PDF writer at the resolution the painter uses, so that what the layout
// measures is what the page shows. All lengths are in points. One per thread.
class TextMeasurer {
public:
    // Device resolution of every PDF the program writes.
    static constexpr int kDeviceDpi = 1200;
    static constexpr double kPointsToDevice = kDeviceDpi / 72.0;

    TextMeasurer();
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    // Registers the embedded faces once per process and returns the report
    // face's family. Needs a QGuiApplication.
    static QString fontFamily();
    // The embedded face of symbols and emoji behind the report face (Symbola).
    static QString symbolFamily();
    static QFont font(const TextStyle& style);

    double advance(const QString& text, const TextStyle& style);
    double ascent(const TextStyle& style);
    double descent(const TextStyle& style);
    double leading(const TextStyle& style);

    const QPaintDevice* device() const;

private:
    struct Metrics {
        QFontMetricsF fm;
        double ascent;
        double descent;
        double leading;
    };
    const Metrics& metrics(const TextStyle& style);
    static quint64 styleKey(const TextStyle& style);

    std::unique_ptr<QBuffer> sink_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unordered_map<quint64, Metrics> metrics_;
    // Words repeat endlessly in a report; whole lines rarely do.
    QHash<QPair<quint64, QString>, double> wordAdvances_;
};

} // namespace dovalek
