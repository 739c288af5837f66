/*
 * Shows a column of five buttons, each leading to another settings screen. The constructor builds
 * the buttons without text and retranslate() fills in the words, at the end of construction and
 * again when it is called later. A button is known by its position alone: the icon table, the
 * switch in the click handler and the lines of retranslate() must keep the same order.
 */
#include "app/screens/settings_page.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/entry_points.h"
#include "app/screens/privacy_screen.h"
#include "app/ui/app_bar.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/theme.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// Position i is the icon of button i; a new entry also needs a higher count here and in the loop,
// a case in the switch and a text in retranslate().
const IconKind kIcons[5] = {IconKind::Building, IconKind::Sliders, IconKind::Article, IconKind::Checklist, IconKind::Shield};

} // namespace

SettingsPage::SettingsPage(QWidget* parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("SettingsPage"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(6);
    for (int i = 0; i < 5; ++i) {
        auto* entry = new QPushButton(body);
        entry->setObjectName(QStringLiteral("SettingsEntry"));
        entry->setIcon(Icons::icon(kIcons[i], Theme::colors().primary, 24));
        entry->setIconSize(QSize(24, 24));
        entry->setCursor(Qt::PointingHandCursor);
        entry->setStyleSheet(QStringLiteral(
            "QPushButton#SettingsEntry { text-align: left; padding: 14px 16px; font-size: 15px; background: white; color: #1B1B1F;"
            " border: 1px solid #E0E2EC; border-radius: 12px; }"
            "QPushButton#SettingsEntry:hover { background: #F0F4FB; }"));
        connect(entry, &QPushButton::clicked, this, [this, i] {
            Navigator* nav = navigator();
            // Without a navigator no entry opens anything, not even those that go through
            // EntryPoints.
            if (!nav)
                return;
            switch (i) {
            case 0: EntryPoints::instance().openPage(this, PageEntry::CompanyDetails); break;
            case 1: EntryPoints::instance().openPage(this, PageEntry::Standards); break;
            case 2: EntryPoints::instance().openPage(this, PageEntry::ReportTemplates); break;
            case 3: EntryPoints::instance().openPage(this, PageEntry::RapportConstateringen); break;
            default: nav->push(new PrivacyScreen); break;
            }
        });
        layout->addWidget(entry);
        entries_.push_back(entry);
    }
    layout->addStretch(1);
    setBody(body);
    // Must follow the loop, since it indexes entries_ 0 to 4 without checking the size.
    retranslate();
}

void SettingsPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.settings());
    entries_[0]->setText(t.companyDetails());
    entries_[1]->setText(t.standards());
    entries_[2]->setText(t.reportTexts());
    // This label stays Dutch in either language, unlike the privacy entry below.
    entries_[3]->setText(QStringLiteral("Rapport constateringen"));
    entries_[4]->setText(t.isNl() ? QStringLiteral("Privacybeleid") : QStringLiteral("Privacy Policy"));
}

} // namespace dovalek
