/*
 * Shows a column of buttons built from a fixed table, each leading to another page. Pages with a
 * PageEntry are opened through EntryPoints, while the privacy statement is created here and pushed
 * on the navigator. entries_ follows the table index for index, which is how retranslate() finds
 * the text of each button.
 */
#include "app/screens/shell/settings_page.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/entry_points.h"
#include "app/screens/shell/privacy_screen.h"
#include "app/ui/app_bar.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/theme.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>
#include <optional>

namespace dovalek {

namespace {

// The entries top to bottom. An entry without a page opens the privacy
// statement, which the shell itself provides.
struct SettingsEntry {
    IconKind icon;
    // Kept as a pointer to a member function so that the label can be looked up again in another
    // language.
    QString (AppLocalizations::*text)() const;
    std::optional<PageEntry> page;
};
// Adding a row is enough to get a button, its icon, its text and its click handler.
const SettingsEntry kEntries[] = {
    {IconKind::Building, &AppLocalizations::companyDetails, PageEntry::CompanyDetails},
    {IconKind::Sliders, &AppLocalizations::standards, PageEntry::Standards},
    {IconKind::Article, &AppLocalizations::reportTexts, PageEntry::ReportTemplates},
    {IconKind::Checklist, &AppLocalizations::settingsRapportConstateringen, PageEntry::RapportConstateringen},
    {IconKind::Shield, &AppLocalizations::privacyPolicyMenuItem, std::nullopt},
};

} // namespace

SettingsPage::SettingsPage(QWidget* parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("SettingsPage"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(6);
    for (const SettingsEntry& entry : kEntries) {
        auto* button = new QPushButton(body);
        button->setObjectName(QStringLiteral("SettingsEntry"));
        button->setProperty("settingsEntry", true);
        button->setIcon(Icons::icon(entry.icon, Theme::colors().primary, 24));
        button->setIconSize(QSize(24, 24));
        button->setCursor(Qt::PointingHandCursor);
        // The page is copied into the handler; the navigator is looked up only when the button is
        // clicked, because the page may not have one while it is being built.
        connect(button, &QPushButton::clicked, this, [this, page = entry.page] {
            Navigator* nav = navigator();
            // Without a navigator a click does nothing, whichever kind of entry it is.
            if (!nav)
                return;
            if (page)
                EntryPoints::instance().openPage(this, *page);
            else
                nav->push(new PrivacyScreen);
        });
        layout->addWidget(button);
        entries_.push_back(button);
    }
    layout->addStretch(1);
    setBody(body);
    // Indexes entries_ by table row, so it can run only after the loop has made every button.
    retranslate();
}

void SettingsPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.settings());
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        entries_[i]->setText((t.*kEntries[i].text)());
}

} // namespace dovalek
