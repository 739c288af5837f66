/*
 * Converts the title page of an inspection, with its texts, image paths and layout, to and from a
 * database row. fromMap and toMap run over the same schema, so a value read from a column goes
 * back to that column. The layout consists of boxes with x, y, w and h, plus flags for the logo,
 * the text colours and the lock.
 */
#include "app/models/title_page.h"

#include "app/models/record_schema.h"

namespace dovalek {

namespace {

// Eight boxes are bound here: title, photo, date, code, project, subtitle, logo and address name,
// with four columns each. Their members are all bound as numbers, so a mix-up such as dateX under
// date_y would compile and misplace the box. Of the flags, show_scios_logo and layout_locked are
// given 1, while the three colour flags are given no value.
const RecordSchema<TitlePage>& titlePageSchema()
{
    using S = RecordSchema<TitlePage>;
    // The third arguments of the number columns are their default values, all between 0 and 1. The
    // logo is the one box whose x is not 0.5 but 0.82. The boxes near the end of the y range sit
    // close together: date at 0.78 and code at 0.86 are 0.08 apart with heights of 0.065, which
    // leaves 0.015 between them, so a changed y or h has to be checked against the neighbours.
    static const S s(QStringLiteral("TitlePage"),
                     {
                         S::id(&TitlePage::id),
                         S::requiredInt(QStringLiteral("inspection_id"), &TitlePage::inspectionId),
                         S::text(QStringLiteral("title"), &TitlePage::title),
                         S::text(QStringLiteral("subtitle"), &TitlePage::subtitle),
                         S::optionalText(QStringLiteral("photo_path"), &TitlePage::photoPath),
                         S::optionalText(QStringLiteral("logo_titelpagina_path"), &TitlePage::logoTitelpaginaPath),
                         S::text(QStringLiteral("inspection_date"), &TitlePage::inspectionDate),
                         S::text(QStringLiteral("inspection_date_end"), &TitlePage::inspectionDateEnd),
                         S::text(QStringLiteral("identification_code"), &TitlePage::identificationCode),
                         S::text(QStringLiteral("project_number"), &TitlePage::projectNumber),
                         S::number(QStringLiteral("title_x"), &TitlePage::titleX, 0.5),
                         S::number(QStringLiteral("title_y"), &TitlePage::titleY, 0.15),
                         S::number(QStringLiteral("title_w"), &TitlePage::titleW, 0.8),
                         S::number(QStringLiteral("title_h"), &TitlePage::titleH, 0.1),
                         S::number(QStringLiteral("photo_x"), &TitlePage::photoX, 0.5),
                         S::number(QStringLiteral("photo_y"), &TitlePage::photoY, 0.5),
                         S::number(QStringLiteral("photo_w"), &TitlePage::photoW, 0.6),
                         S::number(QStringLiteral("photo_h"), &TitlePage::photoH, 0.35),
                         S::number(QStringLiteral("date_x"), &TitlePage::dateX, 0.5),
                         S::number(QStringLiteral("date_y"), &TitlePage::dateY, 0.78),
                         S::number(QStringLiteral("date_w"), &TitlePage::dateW, 0.7),
                         S::number(QStringLiteral("date_h"), &TitlePage::dateH, 0.065),
                         S::number(QStringLiteral("code_x"), &TitlePage::codeX, 0.5),
                         S::number(QStringLiteral("code_y"), &TitlePage::codeY, 0.86),
                         S::number(QStringLiteral("code_w"), &TitlePage::codeW, 0.7),
                         S::number(QStringLiteral("code_h"), &TitlePage::codeH, 0.065),
                         S::number(QStringLiteral("project_x"), &TitlePage::projectX, 0.5),
                         S::number(QStringLiteral("project_y"), &TitlePage::projectY, 0.93),
                         S::number(QStringLiteral("project_w"), &TitlePage::projectW, 0.7),
                         S::number(QStringLiteral("project_h"), &TitlePage::projectH, 0.065),
                         S::number(QStringLiteral("subtitle_x"), &TitlePage::subtitleX, 0.5),
                         S::number(QStringLiteral("subtitle_y"), &TitlePage::subtitleY, 0.26),
                         S::number(QStringLiteral("subtitle_w"), &TitlePage::subtitleW, 0.7),
                         S::number(QStringLiteral("subtitle_h"), &TitlePage::subtitleH, 0.07),
                         S::number(QStringLiteral("logo_x"), &TitlePage::logoX, 0.82),
                         S::number(QStringLiteral("logo_y"), &TitlePage::logoY, 0.07),
                         S::number(QStringLiteral("logo_w"), &TitlePage::logoW, 0.3),
                         S::number(QStringLiteral("logo_h"), &TitlePage::logoH, 0.12),
                         S::number(QStringLiteral("address_name_x"), &TitlePage::addressNameX, 0.5),
                         S::number(QStringLiteral("address_name_y"), &TitlePage::addressNameY, 0.72),
                         S::number(QStringLiteral("address_name_w"), &TitlePage::addressNameW, 0.7),
                         S::number(QStringLiteral("address_name_h"), &TitlePage::addressNameH, 0.065),
                         S::flag(QStringLiteral("show_scios_logo"), &TitlePage::showSciosLogo, 1),
                         S::flag(QStringLiteral("date_color_white"), &TitlePage::dateColorWhite),
                         S::flag(QStringLiteral("code_color_white"), &TitlePage::codeColorWhite),
                         S::flag(QStringLiteral("project_color_white"), &TitlePage::projectColorWhite),
                         S::flag(QStringLiteral("layout_locked"), &TitlePage::layoutLocked, 1),
                     });
    return s;
}

} // namespace

TitlePage TitlePage::fromMap(const Row& row)
{
    return titlePageSchema().read(row);
}

// The whole record goes to the schema, so the row carries the layout along with the texts and not
// just the fields that changed.
Row TitlePage::toMap() const
{
    return titlePageSchema().write(*this);
}

} // namespace dovalek
