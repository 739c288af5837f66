#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <utility>
#include <vector>

namespace dovalek {

// The classification codes of defects, annotations and drawing pins, in one
// place. Codes compare exactly ("rd" is not "Rd").
class Classification {
public:
    static constexpr std::size_t kCount = 6;

    // "Rd", "Or", "Ge", "Bl", "Pa", "Gr": the order of every chooser, count
    // table and sort by classification.
    static const QStringList& codes();
    // Position in codes(); -1 for any other code.
    static int indexOf(QStringView code);
    // Position in codes(), any other code taking the place of "Gr" (the last):
    // an unknown code is counted and named as grey.
    static std::size_t indexOrOther(QStringView code);
    static bool isKnown(QStringView code) { return indexOf(code) >= 0; }

    // "Rd": the dangerous situation, with its annex and its own count.
    static const QString& danger();
    // "Ge": a new defect, and a defect whose source names none.
    static const QString& standard();
    // "Gr": grey, a new pin, and an imported code outside codes().
    static const QString& other();

    // The Dutch colour name the report gives a code ("Rood"); any other code
    // shows as itself.
    static QString colourName(QStringView code);
};

// The qualification codes of the findings library ("Er", "Or", "Ge", "Bl",
// "NO"), their labels and the defect classification each one gives.
class Kwalificatie {
public:
    // The order the library's entry dialog offers them.
    static const QStringList& choices();
    // "Ge", an entry's qualification when none is given.
    static const QString& standard();
    // The label of a code ("Er" is "Ernstig"); other codes show as themselves.
    static QString label(QStringView code);
    // The defect classification that an entry with this code gives; other codes give "Ge".
    static QString classificationFor(QStringView code);
};

// A colour per classification code with a fallback for every other code. The
// codes compare exactly ("rd" is not "Rd").
class ColorTable {
public:
    ColorTable(std::vector<std::pair<QString, QRgb>> colors, QRgb fallback);

    QColor colorFor(QStringView code) const;

private:
    std::vector<std::pair<QString, QRgb>> colors_;
    QRgb fallback_;
};

// The palettes of the classification codes. They differ on purpose: on screen an
// unknown code on a defect or annotation looks like "Ge", on a pin (and in the
// report's marks) it is grey; the report's badges use lighter fills.
class ClassificationColors {
public:
    // Defects and annotations on screen: "Rd", "Or", "Ge", "Bl", "Pa", others as "Ge".
    static const ColorTable& annotation();
    // The badges of the defect register: the five codes, others grey.
    static const ColorTable& defectRegister();
    // Drawing pins, and annotation marks and pins in the reports: the same five, others grey.
    static const ColorTable& pin();
    // The repair overview's round badges, white text on each: as the defect
    // register's, with "Ge" a darker yellow that white reads on.
    static const ColorTable& herstelBadge();
    // The findings badge and the findings-count cells of the reports.
    static const ColorTable& reportBadge();
    // The text on a report badge: dark on the light yellow of "Ge", white on the others.
    static const ColorTable& reportBadgeText();
    // The qualification codes of the findings library ("Er", "Or", "Ge", "Bl",
    // "NO"): its dots and the findings picker; any other code grey.
    static const ColorTable& kwalificatie();
};

} // namespace dovalek
