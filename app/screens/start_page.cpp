#include "app/screens/start_page.h"

#include "app/l10n/app_language.h"
#include "app/ui/theme.h"
#include "app/veltrano.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dovalek {

StartPage::StartPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StartPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* name = new QLabel(Veltrano::applicationTitle(), this);
    name->setObjectName(QStringLiteral("StartPageName"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("font-size: 48px; font-weight: 600; color: %1;")
                            .arg(Theme::colors().primary.name()));
    subtitle_ = new QLabel(this);
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setStyleSheet(QStringLiteral("font-size: 16px; color: %1;").arg(Theme::colors().onSurfaceVariant.name()));
    layout->addWidget(name);
    layout->addWidget(subtitle_);
    layout->addStretch(1);
    retranslate();
    connect(&AppLanguage::instance(), &AppLanguage::changed, this, &StartPage::retranslate);
}

void StartPage::retranslate()
{
    subtitle_->setText(AppLanguage::instance().isDutch()
                           ? QStringLiteral("Periodieke inspectie van elektrische installaties")
                           : QStringLiteral("Periodic inspection of electrical installations"));
}

} // namespace dovalek
