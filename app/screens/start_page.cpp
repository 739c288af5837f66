/*
 * Builds a page with the application title and a subtitle, centred between two equal stretches.
 * The constructor makes the labels and leaves the subtitle's words to retranslate().
 */
#include "app/screens/start_page.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/veltrano.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dovalek {

StartPage::StartPage(QWidget* parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("StartPage"));
    appBar()->setTitle(Veltrano::applicationTitle());
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->addStretch(1);
    auto* name = new QLabel(Veltrano::applicationTitle(), body);
    name->setObjectName(QStringLiteral("StartPageName"));
    name->setAlignment(Qt::AlignCenter);
    subtitle_ = new QLabel(body);
    subtitle_->setObjectName(QStringLiteral("StartPageSubtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(subtitle_);
    layout->addStretch(1);
    setBody(body);
    // Has to follow the creation of subtitle_, which it writes through and which is null until
    // then.
    retranslate();
}

void StartPage::retranslate()
{
    // Any language other than Dutch gets the English text; the title is not set again here.
    subtitle_->setText(AppLocalizations::of(this).isNl()
                           ? QStringLiteral("Periodieke inspectie van elektrische installaties")
                           : QStringLiteral("Periodic inspection of electrical installations"));
}

} // namespace dovalek
