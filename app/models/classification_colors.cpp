/*
 * Picks a colour for a classification or qualification code from fixed palettes. Each palette is a
 * function-local static, filled on first use and handed out by const reference, so callers share
 * one table. The caller chooses the palette and then asks it for a code; a code without a pair
 * gets that palette's fallback.
 */
#include "app/models/classification_colors.h"

namespace dovalek {

ColorTable::ColorTable(std::vector<std::pair<QString, QRgb>> colors, QRgb fallback)
    : colors_(std::move(colors))
    , fallback_(fallback)
{
}

QColor ColorTable::colorFor(QStringView code) const
{
    for (const auto& [c, rgb] : colors_) {
        if (c == code)
            return QColor::fromRgba(rgb);
    }
    // An empty code ends here too, since no palette below lists one.
    return QColor::fromRgba(fallback_);
}

const ColorTable& ClassificationColors::annotation()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFE53935}, {QStringLiteral("Or"), 0xFFFF9800},
                                      {QStringLiteral("Ge"), 0xFFFDD835}, {QStringLiteral("Bl"), 0xFF1E88E5},
                                      {QStringLiteral("Pa"), 0xFF8E24AA}},
        0xFFFDD835);
    return table;
}

// Keyed by qualification codes, so the classification codes "Rd" and "Pa" fall to the grey that
// "NO" also has.
const ColorTable& ClassificationColors::kwalificatie()
{
    static const ColorTable table({{QStringLiteral("Er"), 0xFFF44336}, {QStringLiteral("Or"), 0xFFFF9800},
                                      {QStringLiteral("Ge"), 0xFFFFC107}, {QStringLiteral("Bl"), 0xFF2196F3},
                                      {QStringLiteral("NO"), 0xFF9E9E9E}},
        0xFF9E9E9E);
    return table;
}

const ColorTable& ClassificationColors::defectRegister()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFF44336}, {QStringLiteral("Or"), 0xFFFF9800},
                                      {QStringLiteral("Ge"), 0xFFFBC02D}, {QStringLiteral("Bl"), 0xFF2196F3},
                                      {QStringLiteral("Pa"), 0xFF9C27B0}},
        0xFF9E9E9E);
    return table;
}

// "Rd" to "Pa" have the same colours as in annotation(), so only "Gr" and unlisted codes look
// different on a pin.
const ColorTable& ClassificationColors::pin()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFE53935}, {QStringLiteral("Or"), 0xFFFF9800},
                                      {QStringLiteral("Ge"), 0xFFFDD835}, {QStringLiteral("Bl"), 0xFF1E88E5},
                                      {QStringLiteral("Pa"), 0xFF8E24AA}, {QStringLiteral("Gr"), 0xFF757575}},
        0xFF757575);
    return table;
}

const ColorTable& ClassificationColors::reportBadge()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFEF5350}, {QStringLiteral("Or"), 0xFFFF9800},
                                      {QStringLiteral("Ge"), 0xFFFFEE58}, {QStringLiteral("Bl"), 0xFF42A5F5},
                                      {QStringLiteral("Pa"), 0xFFAB47BC}, {QStringLiteral("Gr"), 0xFF9E9E9E}},
        0xFFBDBDBD);
    return table;
}

const ColorTable& ClassificationColors::reportBadgeText()
{
    // One pair is enough: "Ge" gets the dark 0xFF5D4037 and every other code falls to white.
    static const ColorTable table({{QStringLiteral("Ge"), 0xFF5D4037}}, 0xFFFFFFFF);
    return table;
}

} // namespace dovalek
