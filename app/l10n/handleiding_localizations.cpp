// The user guide's getters of AppLocalizations, kept apart from the other texts
// because the guide is read by one page only.
#include "app/l10n/app_localizations.h"

namespace dovalek {

#define DOVALEK_TEXT(getter, nl, en)                                                                                   \
    QString AppLocalizations::getter() const                                                                           \
    {                                                                                                                  \
        return isNl() ? QStringLiteral(nl) : QStringLiteral(en);                                                       \
    }
#define DOVALEK_ALIAS(getter, other)
#include "app/l10n/handleiding_texts.def"
#undef DOVALEK_TEXT
#undef DOVALEK_ALIAS

} // namespace dovalek
