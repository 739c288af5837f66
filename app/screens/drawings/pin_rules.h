#pragma once

#include "app/models/tekening_pin.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

class AppLocalizations;

// The rules of pins on a drawing, pure so that they are tested headless and
// the report can place pins as the screen does.
namespace pin_rules {

// A tap hits a pin within this distance of its centre, in display units.
inline constexpr double kHitRadius = 18.0;

// The Dutch name of a colour code ("Rood"); any other code is "Grijs".
QString colourName(const QString& code, const AppLocalizations& texts);

// The pin a tap at `point` hits on a drawing shown at `size`: the last in the
// list (the one drawn on top) within kHitRadius of it, if any.
std::optional<std::int64_t> hitTest(const std::vector<TekeningPin>& pins, QPointF point, QSizeF size);
// A tap as fractions of the drawing, each clamped to 0..1.
QPointF tapFraction(QPointF point, QSizeF size);
// The number of the next pin: one above the highest, 1 for the first.
std::int64_t nextVolgnummer(const std::vector<TekeningPin>& pins);
// The pin's line in the pin list.
QString pinDescription(const TekeningPin& pin, const AppLocalizations& texts);
// "Constatering", "Meetwaarde" or "Notitie".
QString typeLabel(const TekeningPin& pin, const AppLocalizations& texts);
// The display size of an image of `image` pixels in an area of `area`: fitted
// with its proportions; the area itself (a zero side as 400) while unknown.
QSizeF displaySize(QSizeF image, QSizeF area);

} // namespace pin_rules
} // namespace dovalek
