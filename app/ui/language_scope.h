#pragma once

#include <QString>

namespace dovalek {

// Switches the language the whole program speaks: our texts (AppLanguage), Qt's
// own standard texts (dialog buttons, context menus) and the default QLocale.
// Every live widget receives QEvent::LanguageChange before apply() returns, so
// pages lower in the stack and open dialogs re-read their texts at once.
class LanguageScope {
public:
    static void apply(const QString& code);
};

} // namespace dovalek
