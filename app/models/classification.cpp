/*
 * Maps short classification and qualification codes to list positions, Dutch names and colours.
 * Position lookups go through one ordered list, which the colour names follow index by index;
 * qualification labels and the classification they lead to come from one constant table. Each
 * palette is searched by the same lookup, which answers an unlisted code with that palette's
 * fallback. The lists, codes and palettes handed out by reference are function-local statics,
 * built on first use and shared by all callers.
 */
#include "app/models/classification.h"

namespace dovalek {

namespace {

// Ties a qualification code to its label and to the defect classification it leads to: "Er" and
// "NO" turn into "Rd" and "Pa", the other three keep their code. Plain UTF-16 literals let the
// table be constexpr.
struct ClassificationQualification {
    const char16_t* code;
    const char16_t* label;
    const char16_t* classification;
};

// clang-format off
constexpr ClassificationQualification kClassificationQualifications[] = {
    {u"Er", u"Ernstig", u"Rd"},
    {u"Or", u"Serieus", u"Or"},
    {u"Ge", u"Gering", u"Ge"},
    {u"Bl", u"Opmerking", u"Bl"},
    {u"NO", u"Nader onderzoek", u"Pa"},
};
// clang-format on

} // namespace

// The order carries meaning: colourName() uses the same positions, and indexOrOther() relies on
// "Gr" being last and on kCount equalling the length.
const QStringList& Classification::codes()
{
    static const QStringList list{QStringLiteral("Rd"), QStringLiteral("Or"), QStringLiteral("Ge"),
                                  QStringLiteral("Bl"), QStringLiteral("Pa"), QStringLiteral("Gr")};
    return list;
}

int Classification::indexOf(QStringView code)
{
    const QStringList& list = codes();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i] == code)
            return int(i);
    }
    return -1;
}

// Stays within 0 to kCount - 1, so the result fits a table of kCount entries: "Bl" gives 3, while
// an unlisted "X" gives 6 - 1 = 5, the place of "Gr".
std::size_t Classification::indexOrOther(QStringView code)
{
    const int i = indexOf(code);
    return i >= 0 ? std::size_t(i) : kCount - 1;
}

const QString& Classification::danger()
{
    static const QString code = QStringLiteral("Rd");
    return code;
}

const QString& Classification::standard()
{
    static const QString code = QStringLiteral("Ge");
    return code;
}

const QString& Classification::other()
{
    static const QString code = QStringLiteral("Gr");
    return code;
}

QString Classification::colourName(QStringView code)
{
    // Runs parallel to codes(): "Pa" is at index 4 in both, hence "Paars". A code added there
    // needs its name at the same index here, or names[i] picks a wrong entry or reads past the
    // end.
    static const QStringList names{QStringLiteral("Rood"),  QStringLiteral("Oranje"), QStringLiteral("Geel"),
                                   QStringLiteral("Blauw"), QStringLiteral("Paars"),  QStringLiteral("Grijs")};
    const int i = indexOf(code);
    return i >= 0 ? names[i] : code.toString();
}

// Holds the same five codes as the table above but in its own order, so a position here fits
// neither that table nor Classification::codes().
const QStringList& Kwalificatie::choices()
{
    static const QStringList list{QStringLiteral("Ge"), QStringLiteral("Or"), QStringLiteral("Bl"),
                                  QStringLiteral("Er"), QStringLiteral("NO")};
    return list;
}

const QString& Kwalificatie::standard()
{
    static const QString code = QStringLiteral("Ge");
    return code;
}

QString Kwalificatie::label(QStringView code)
{
    for (const ClassificationQualification& q : kClassificationQualifications) {
        if (code == QStringView(q.code))
            return QString::fromUtf16(q.label);
    }
    return code.toString();
}

// An unlisted code gives "Ge" here, whereas label() hands it back unchanged, so the result is a
// member of Classification::codes() for any input.
QString Kwalificatie::classificationFor(QStringView code)
{
    for (const ClassificationQualification& q : kClassificationQualifications) {
        if (code == QStringView(q.code))
            return QString::fromUtf16(q.classification);
    }
    return Classification::standard();
}

ColorTable::ColorTable(std::vector<std::pair<QString, QRgb>> colors, QRgb fallback)
    : colors_(std::move(colors))
    , fallback_(fallback)
{
}

// Scans in table order, so the first pair wins if a code is listed twice. fromRgba keeps the alpha
// byte, which the QColor constructor taking a QRgb ignores.
QColor ColorTable::colorFor(QStringView code) const
{
    for (const auto& [c, rgb] : colors_) {
        if (c == code)
            return QColor::fromRgba(rgb);
    }
    return QColor::fromRgba(fallback_);
}

// "Gr" has no pair in this palette, so it takes the fallback and shows in the yellow of "Ge".
const ColorTable& ClassificationColors::annotation()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFE53935},
                                   {QStringLiteral("Or"), 0xFFFF9800},
                                   {QStringLiteral("Ge"), 0xFFFDD835},
                                   {QStringLiteral("Bl"), 0xFF1E88E5},
                                   {QStringLiteral("Pa"), 0xFF8E24AA}},
                                  0xFFFDD835);
    return table;
}

const ColorTable& ClassificationColors::kwalificatie()
{
    static const ColorTable table({{QStringLiteral("Er"), 0xFFF44336},
                                   {QStringLiteral("Or"), 0xFFFF9800},
                                   {QStringLiteral("Ge"), 0xFFFFC107},
                                   {QStringLiteral("Bl"), 0xFF2196F3},
                                   {QStringLiteral("NO"), 0xFF9E9E9E}},
                                  0xFF9E9E9E);
    return table;
}

const ColorTable& ClassificationColors::defectRegister()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFF44336},
                                   {QStringLiteral("Or"), 0xFFFF9800},
                                   {QStringLiteral("Ge"), 0xFFFBC02D},
                                   {QStringLiteral("Bl"), 0xFF2196F3},
                                   {QStringLiteral("Pa"), 0xFF9C27B0}},
                                  0xFF9E9E9E);
    return table;
}

const ColorTable& ClassificationColors::herstelBadge()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFF44336},
                                   {QStringLiteral("Or"), 0xFFFF9800},
                                   {QStringLiteral("Ge"), 0xFFF9A825},
                                   {QStringLiteral("Bl"), 0xFF2196F3},
                                   {QStringLiteral("Pa"), 0xFF9C27B0}},
                                  0xFF9E9E9E);
    return table;
}

const ColorTable& ClassificationColors::pin()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFE53935},
                                   {QStringLiteral("Or"), 0xFFFF9800},
                                   {QStringLiteral("Ge"), 0xFFFDD835},
                                   {QStringLiteral("Bl"), 0xFF1E88E5},
                                   {QStringLiteral("Pa"), 0xFF8E24AA},
                                   {QStringLiteral("Gr"), 0xFF757575}},
                                  0xFF757575);
    return table;
}

// "Gr" and an unlisted code differ here: 0xFF9E9E9E against the lighter 0xFFBDBDBD.
const ColorTable& ClassificationColors::reportBadge()
{
    static const ColorTable table({{QStringLiteral("Rd"), 0xFFEF5350},
                                   {QStringLiteral("Or"), 0xFFFF9800},
                                   {QStringLiteral("Ge"), 0xFFFFEE58},
                                   {QStringLiteral("Bl"), 0xFF42A5F5},
                                   {QStringLiteral("Pa"), 0xFFAB47BC},
                                   {QStringLiteral("Gr"), 0xFF9E9E9E}},
                                  0xFFBDBDBD);
    return table;
}

const ColorTable& ClassificationColors::reportBadgeText()
{
    static const ColorTable table({{QStringLiteral("Ge"), 0xFF5D4037}}, 0xFFFFFFFF);
    return table;
}

} // namespace dovalek
