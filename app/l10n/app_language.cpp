/*
 * Creates the shared language object on first use and stores a new code before announcing it.
 */
#include "app/l10n/app_language.h"

namespace dovalek {

AppLanguage& AppLanguage::instance()
{
    static AppLanguage language;
    return language;
}

void AppLanguage::setCode(const QString& code)
{
    if (code == code_)
        return;
    code_ = code;
    Q_EMIT changed(code_);
}

} // namespace dovalek
