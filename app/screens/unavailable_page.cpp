/*
 * Builds a page with an info icon above a centred, wrapping text, held in the vertical middle by a
 * stretch above and one below. The constructor lays out the widgets, and retranslate alone
 * supplies the title and the text.
 */
#include "app/screens/unavailable_page.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dovalek {

UnavailablePage::UnavailablePage(QString pageName, QWidget* parent)
    : Page(parent)
    , pageName_(std::move(pageName))
{
    setObjectName(QStringLiteral("UnavailablePage"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    auto* icon = new QLabel(body);
    icon->setPixmap(Icons::pixmap(IconKind::Info, Theme::colors().primary, 48, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    text_ = new QLabel(body);
    text_->setObjectName(QStringLiteral("UnavailableText"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    layout->addWidget(text_);
    layout->addStretch(1);
    setBody(body);
    // Runs last because it writes to text_, which has to exist by then; until here the label is
    // empty.
    retranslate();
}

void UnavailablePage::retranslate()
{
    const auto l10n = AppLocalizations::of(this);
    appBar()->setTitle(l10n.notAvailableTitle());
    text_->setText(l10n.notAvailableText());
}

} // namespace dovalek
