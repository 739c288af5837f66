#include "app/veltrano.h"

#include "app/l10n/app_language.h"

#include <QLocale>
#include <QStackedLayout>

namespace dovalek {

Veltrano::Veltrano(QWidget* parent)
    : QWidget(parent)
    , stack_(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("Veltrano"));
    // Every start is in Dutch, whatever language the desktop uses.
    AppLanguage::instance().setCode(QStringLiteral("nl"));
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
}

QString Veltrano::locale() const
{
    return AppLanguage::instance().code();
}

void Veltrano::setLocale(const QString& locale)
{
    if (!supportedLocales().contains(locale) || locale == this->locale())
        return;
    QLocale::setDefault(locale == QLatin1String("nl") ? QLocale(QLocale::Dutch, QLocale::Netherlands)
                                                      : QLocale(QLocale::English, QLocale::UnitedKingdom));
    AppLanguage::instance().setCode(locale);
    Q_EMIT localeChanged(locale);
}

void Veltrano::setLocale(QWidget* context, const QString& locale)
{
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* root = qobject_cast<Veltrano*>(w)) {
            root->setLocale(locale);
            return;
        }
    }
}

void Veltrano::setHomePage(QWidget* page)
{
    if (home_) {
        stack_->removeWidget(home_);
        home_->deleteLater();
    }
    home_ = page;
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}

} // namespace dovalek
