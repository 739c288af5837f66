/*
 * Holds the geometry, numbering and wording of pins as free functions without state. Positions are
 * fractions of the drawing, and hitTest and tapFraction convert between them and display units, so
 * both need the size that displaySize gave for the same layout. The texts come from the
 * localizations passed in.
 */
#include "app/screens/drawings/pin_rules.h"

#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"

#include <QLineF>

#include <algorithm>
#include <iterator>

namespace dovalek::pin_rules {

QString colourName(const QString& code, const AppLocalizations& t)
{
    using Name = QString (AppLocalizations::*)() const;
    // In the order of Classification::codes().
    static constexpr Name kPinColourNames[] = {&AppLocalizations::pinColourRood,  &AppLocalizations::pinColourOranje,
                                               &AppLocalizations::pinColourGeel,  &AppLocalizations::pinColourBlauw,
                                               &AppLocalizations::pinColourPaars, &AppLocalizations::pinColourGrijs};
    // The table is indexed by position, so a new colour code stops the build here until it has a
    // name.
    static_assert(std::size(kPinColourNames) == Classification::kCount);
    return (t.*kPinColourNames[Classification::indexOrOther(code)])();
}

std::optional<std::int64_t> hitTest(const std::vector<TekeningPin>& pins, QPointF point, QSizeF size)
{
    // Walks backwards so that, where circles overlap, the pin painted last wins.
    for (auto it = pins.rbegin(); it != pins.rend(); ++it) {
        const QPointF centre(it->x * size.width(), it->y * size.height());
        if (QLineF(point, centre).length() <= kHitRadius)
            return it->id;
    }
    return std::nullopt;
}

QPointF tapFraction(QPointF point, QSizeF size)
{
    // A side of zero gives fraction 0 instead of a division by zero.
    const double x = size.width() > 0 ? point.x() / size.width() : 0.0;
    const double y = size.height() > 0 ? point.y() / size.height() : 0.0;
    return {std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)};
}

std::int64_t nextVolgnummer(const std::vector<TekeningPin>& pins)
{
    // Gaps are not refilled: numbers 1, 2 and 5 give 6.
    std::int64_t highest = 0;
    for (const TekeningPin& pin : pins)
        highest = std::max(highest, pin.volgnummer);
    return highest + 1;
}

QString pinDescription(const TekeningPin& pin, const AppLocalizations& t)
{
    if (pin.type == QLatin1String("meting")) {
        if (pin.metingType == QLatin1String("Zi+Zs")) {
            // The two readings share one field: "0.4|0.8" reads as Zi 0.4 and Zs 0.8. value()
            // yields an empty string for a part that is not there, where at() would be out of
            // range.
            const QStringList parts = pin.metingWaarde.split(QLatin1Char('|'));
            return QStringLiteral("Zi: ") + parts.value(0) + QStringLiteral(" Ω / Zs: ") + parts.value(1)
                   + QStringLiteral(" Ω");
        }
        if (!pin.metingType.isEmpty())
            return pin.metingType + QStringLiteral(": ") + pin.metingWaarde + QLatin1Char(' ') + pin.metingEenheid;
        return pin.label.isEmpty() ? t.pinNoValue() : pin.label;
    }
    if (pin.type == QLatin1String("constatering"))
        return pin.label.isEmpty() ? t.pinDefectLinked() : pin.label;
    return pin.label.isEmpty() ? t.pinNoLabel() : pin.label;
}

QString typeLabel(const TekeningPin& pin, const AppLocalizations& t)
{
    if (pin.type == QLatin1String("constatering"))
        return t.pinTypeConstatering();
    if (pin.type == QLatin1String("meting"))
        return t.pinTypeMeting();
    return t.pinTypeNotitie();
}

QSizeF displaySize(QSizeF image, QSizeF area)
{
    // A default QSizeF is -1 by -1, so this also catches an image size that was not set yet.
    if (image.width() <= 0 || image.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return {area.width() > 0 ? area.width() : 400.0, area.height() > 0 ? area.height() : 400.0};
    // The tighter side decides: 2000 x 1000 in 500 x 400 gives min(0.25, 0.4), so 500 x 250.
    const double scale = std::min(area.width() / image.width(), area.height() / image.height());
    return {image.width() * scale, image.height() * scale};
}

} // namespace dovalek::pin_rules
