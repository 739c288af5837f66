/*
 * Fills the bracketed placeholders of an introduction text with values from the general data and
 * the title page. All values are looked up first; a single left-to-right scan then copies the
 * plain text and swaps in a value at each placeholder it meets.
 */
#include "app/models/inleiding_placeholders.h"

#include <array>
#include <utility>

namespace dovalek {

QString fillInleidingPlaceholders(const QString& text, const std::optional<GeneralData>& generalData,
                                  const std::optional<TitlePage>& titlePage)
{
    // Taking a pointer to member lets one lambda serve several fields and keeps the test for a
    // missing record in one place.
    const auto general = [&](QString GeneralData::*field) { return generalData ? (*generalData).*field : QString(); };
    const auto title = [&](QString TitlePage::*field) { return titlePage ? (*titlePage).*field : QString(); };

    // No placeholder is a prefix of another, so the first match at a position is the only one.
    const std::array<std::pair<QString, QString>, 7> placeholders{{
        {QStringLiteral("[OPDRACHTGEVER]"), general(&GeneralData::clientCompany)},
        {QStringLiteral("[PLAATS OPDRACHTGEVER]"), general(&GeneralData::clientPostalCity)},
        {QStringLiteral("[INSPECTIEDATUM]"), title(&TitlePage::inspectionDate)},
        {QStringLiteral("[INSPECTIEBEDRIJF]"), general(&GeneralData::inspectorCompany)},
        {QStringLiteral("[NAAM INSPECTIEADRES]"), general(&GeneralData::inspectionAddressStreet)},
        {QStringLiteral("[PLAATS INSPECTIE ADRES]"), general(&GeneralData::inspectionAddressPostalCity)},
        {QStringLiteral("[PROJECTNR]"), title(&TitlePage::projectNumber)},
    }};

    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    // With project number "7", the text "x[PROJECTNR]y" has its bracket at 1: "x" is copied, "7"
    // appended and pos moved on by 11 to 12. No bracket follows, so the loop ends and the tail "y"
    // completes "x7y".
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        if (open < 0)
            break;
        result.append(QStringView(text).mid(pos, open - pos));
        pos = open;
        bool replaced = false;
        for (const auto& [placeholder, value] : placeholders) {
            if (QStringView(text).mid(pos).startsWith(placeholder)) {
                result.append(value);
                pos += placeholder.size();
                replaced = true;
                break;
            }
        }
        // An unmatched bracket is ordinary text. Stepping over just this one character keeps the
        // loop moving and lets a placeholder directly behind it match, so "[[PROJECTNR]" becomes
        // "[7" for project number "7".
        if (!replaced) {
            result.append(u'[');
            ++pos;
        }
    }
    result.append(QStringView(text).mid(pos));
    return result;
}

} // namespace dovalek
