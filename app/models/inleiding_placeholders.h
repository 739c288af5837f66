#pragma once

#include "app/models/general_data.h"
#include "app/models/title_page.h"

#include <QString>

#include <optional>

namespace dovalek {

// The introduction of one inspection from a report template's text: every
// placeholder ("[OPDRACHTGEVER]", "[PLAATS OPDRACHTGEVER]", "[INSPECTIEDATUM]",
// "[INSPECTIEBEDRIJF]", "[NAAM INSPECTIEADRES]", "[PLAATS INSPECTIE ADRES]",
// "[PROJECTNR]", matched exactly) replaced by the inspection's value, the empty
// text when its record is missing. One pass over the template: a value put in is
// never searched for placeholders itself, so a client name holding "[PROJECTNR]"
// stays as typed.
QString fillInleidingPlaceholders(const QString& text, const std::optional<GeneralData>& generalData,
                                  const std::optional<TitlePage>& titlePage);

} // namespace dovalek
