#include "app/screens/page_navigation_bar.h"

#include "app/screens/entry_points.h"
#include "app/screens/home_page.h"
#include "app/screens/inspection_menu_page.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/snack_messenger.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QToolButton>

namespace dovalek {

namespace {

const QColor kBlue(0x19, 0x76, 0xD2);

} // namespace

PageNavigationBar::PageNavigationBar(Variant variant, std::int64_t inspectionId, QWidget* parent)
    : QFrame(parent)
    , variant_(variant)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("PageNavigationBar"));
    setFixedHeight(56);
    setStyleSheet(QStringLiteral("#PageNavigationBar { background: white; border-bottom: 1px solid #E0E2EC; }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);

    struct NavButton {
        Target target;
        IconKind icon;
        const char* label;
    };
    std::vector<NavButton> navButtons;
    if (variant == Variant::Menu) {
        navButtons = {{Target::Inspections, IconKind::List, "Inspecties"},
                 {Target::Switchboards, IconKind::Network, "Verdelers"},
                 {Target::Solar, IconKind::Solar, "Zonnestroom"},
                 {Target::Emergency, IconKind::EmergencyExit, "Noodverlichting"},
                 {Target::Battery, IconKind::Battery, "Accu"},
                 {Target::Defects, IconKind::Warning, "Gebreken"},
                 {Target::Herstel, IconKind::Spanner, "Herstel"},
                 {Target::Tekeningen, IconKind::Map, "Tekeningen"}};
    } else {
        navButtons = {{Target::Inspections, IconKind::List, "Inspecties"},
                 {Target::Inspection, IconKind::Home, "Inspectie"},
                 {Target::Switchboards, IconKind::Network, "Verdelers"},
                 {Target::Solar, IconKind::Solar, "Zonnestroom"},
                 {Target::Emergency, IconKind::EmergencyExit, "Noodverlichting"},
                 {Target::Defects, IconKind::Warning, "Gebreken"}};
    }
    const bool compact = isCompact();
    const int iconSize = compact ? 20 : 22;
    const int labelPt = compact ? 9 : 10;
    const int padH = compact ? 6 : 8;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    row->addStretch(1);
    for (const NavButton& button : navButtons) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("NavBarButton"));
        b->setText(QString::fromUtf8(button.label));
        b->setIcon(Icons::icon(button.icon, kBlue, iconSize));
        b->setIconSize(QSize(iconSize, iconSize));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QToolButton { color: #1976D2; font-size: %1pt; border: none; border-radius: 8px;"
                                        " padding: 4px %2px; background: transparent; }"
                                        "QToolButton:hover { background: rgba(25,118,210,0.10); }"
                                        "QToolButton:pressed { background: rgba(25,118,210,0.20); }")
                             .arg(labelPt)
                             .arg(padH));
        const Target target = button.target;
        connect(b, &QToolButton::clicked, this, [this, target] { activate(target); });
        row->addWidget(b);
        row->addStretch(1);
        buttons_.push_back(b);
    }
}

QStringList PageNavigationBar::labels() const
{
    QStringList list;
    for (QToolButton* b : buttons_)
        list << b->text();
    return list;
}

QToolButton* PageNavigationBar::button(const QString& label) const
{
    for (QToolButton* b : buttons_)
        if (b->text() == label)
            return b;
    return nullptr;
}

void PageNavigationBar::activate(Target target)
{
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    const EntryPoints& entries = EntryPoints::instance();
    switch (target) {
    case Target::Inspections:
        // A fresh list, and nothing left below it to go back to.
        nav->replaceAll(new HomePage);
        break;
    case Target::Inspection: nav->push(new InspectionMenuPage(inspectionId_)); break;
    case Target::Switchboards: nav->push(entries.makePage(PageEntry::SwitchboardsList, inspectionId_)); break;
    case Target::Solar: nav->push(entries.makePage(PageEntry::SolarInstallationsList, inspectionId_)); break;
    case Target::Emergency: nav->push(entries.makePage(PageEntry::NoodverlichtingList, inspectionId_)); break;
    case Target::Battery:
        SnackMessenger::post(this, SnackMessage(QStringLiteral("Accu-installaties: binnenkort beschikbaar")));
        break;
    case Target::Defects: nav->push(entries.makePage(PageEntry::DefectsList, inspectionId_)); break;
    case Target::Herstel: nav->push(entries.makePage(PageEntry::HerstelOverview, inspectionId_)); break;
    case Target::Tekeningen: nav->push(entries.makePage(PageEntry::TekeningenList, inspectionId_)); break;
    }
}

} // namespace dovalek
