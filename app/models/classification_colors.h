#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace dovalek {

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
    // The findings badge and the findings-count cells of the reports.
    static const ColorTable& reportBadge();
    // The text on a report badge: dark on the light yellow of "Ge", white on the others.
    static const ColorTable& reportBadgeText();
    // The qualification codes of the findings library ("Er", "Or", "Ge", "Bl",
    // "NO"): its dots and the findings picker; any other code grey.
    static const ColorTable& kwalificatie();
};

} // namespace dovalek
