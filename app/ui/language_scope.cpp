/*
 * Switches the program's language in a fixed order: first the language code, the default locale
 * and Qt's translator, then the change event, so that a widget re-reading its texts on that event
 * finds the new language in place.
 */
#include "app/ui/language_scope.h"

#include "app/l10n/app_language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace dovalek {

namespace {

// Qt does not take ownership of an installed translator, so it has to live here until the next
// switch removes it.
std::unique_ptr<QTranslator>& qtTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void LanguageScope::apply(const QString& code)
{
    const bool dutch = code == QLatin1String("nl");
    AppLanguage::instance().setCode(code);
    QLocale::setDefault(dutch ? QLocale(QLocale::Dutch, QLocale::Netherlands)
                              : QLocale(QLocale::English, QLocale::UnitedKingdom));

    auto& translator = qtTranslator();
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    if (dutch) {
        auto next = std::make_unique<QTranslator>();
        // If loading fails, nothing is installed and Qt's own texts stay English, while the locale
        // is Dutch already.
        if (next->load(QLocale(QLocale::Dutch), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(next.get());
            translator = std::move(next);
        }
    }
    if (!QCoreApplication::instance())
        return;
    // Deliver now rather than on the next turn of the event loop: the
    // application passes the change on to every window, each window to its
    // children.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LanguageChange));
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::LanguageChange);
    // The null receiver covers the windows, whose events exist only once the application has
    // handled its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace dovalek
