/*
 * Builds a row of tool buttons from one table, filtered by the bar's variant, and turns a click
 * into a page change on the surrounding navigator. The buttons are made once in the constructor;
 * after that a resize only changes how they look. fitButtons() compares the bar's width with the
 * width the fullest variant needs for its labels and switches all buttons between label under icon
 * and icon alone. That needed width is measured on first use and then kept.
 */
#include "app/screens/page_navigation_bar.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/entry_points.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace dovalek {

namespace {

using Text = QString (AppLocalizations::*)() const;

// The label is a pointer to a member function, so the table can be static while the text is
// fetched when a button is built or measured.
struct NavButton {
    PageNavigationBar::Target target;
    IconKind icon;
    Text label;
};

using T = PageNavigationBar::Target;
// The order here is the order from left to right; shows() only leaves entries out.
const NavButton kButtons[] = {
    {T::Inspections, IconKind::List, &AppLocalizations::navInspections},
    {T::Inspection, IconKind::Home, &AppLocalizations::navInspection},
    {T::Switchboards, IconKind::Network, &AppLocalizations::navSwitchboards},
    {T::Solar, IconKind::Solar, &AppLocalizations::navSolar},
    {T::Emergency, IconKind::EmergencyExit, &AppLocalizations::menuNoodverlichting},
    {T::Battery, IconKind::Battery, &AppLocalizations::navBattery},
    {T::Defects, IconKind::Warning, &AppLocalizations::navDefects},
    {T::Herstel, IconKind::Spanner, &AppLocalizations::menuHerstel},
    {T::Tekeningen, IconKind::Map, &AppLocalizations::navTekeningen},
};

// Which buttons a variant shows, in this order.
bool shows(PageNavigationBar::Variant variant, T target)
{
    // Of the nine targets, Standard and EmergencyLighting show six (no Battery, Herstel or
    // Tekeningen) and Menu shows eight (no Inspection). A target added without its own case shows
    // in each variant.
    switch (target) {
    case T::Inspection: return variant != PageNavigationBar::Variant::Menu;
    case T::Battery:
    case T::Herstel:
    case T::Tekeningen: return variant == PageNavigationBar::Variant::Menu;
    default: return true;
    }
}

// The same rule as isCompact(), but for a given variant, because the width measurement also asks
// about variants other than the bar's own.
bool compactOf(PageNavigationBar::Variant variant)
{
    return variant != PageNavigationBar::Variant::Standard;
}

int iconSizeOf(PageNavigationBar::Variant variant)
{
    return compactOf(variant) ? 20 : 22;
}

} // namespace

PageNavigationBar::PageNavigationBar(Variant variant, std::int64_t inspectionId, QWidget* parent)
    : QFrame(parent)
    , variant_(variant)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("PageNavigationBar"));
    setProperty("pageNavigationBar", true);
    setFixedHeight(56);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(Theme::colors().softShadow);
    setGraphicsEffect(shadow);

    const bool compact = isCompact();
    const int iconSize = iconSizeOf(variant);
    const auto t = AppLocalizations::of(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    // One stretch before the first button and one after each button share the free width equally.
    row->addStretch(1);
    for (const NavButton& button : kButtons) {
        if (!shows(variant, button.target))
            continue;
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("NavBarButton"));
        b->setProperty("navBarButton", true);
        b->setProperty("compact", compact);
        b->setText((t.*button.label)());
        b->setIcon(Icons::icon(button.icon, Theme::colors().accent, iconSize));
        b->setIconSize(QSize(iconSize, iconSize));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCursor(Qt::PointingHandCursor);
        // Copied out of the table entry so that the click handler holds the target by value.
        const Target target = button.target;
        connect(b, &QToolButton::clicked, this, [this, target] { activate(target); });
        row->addWidget(b);
        row->addStretch(1);
        buttons_.push_back(b);
    }
    // The labels may not keep the window from narrowing; fitButtons() decides what shows.
    row->setSizeConstraint(QLayout::SetNoConstraint);
}

QSize PageNavigationBar::minimumSizeHint() const
{
    // No minimum width, so a layout around the bar can shrink it below what the labels need; the
    // height stays the fixed one.
    return {0, height()};
}

// The width the fullest of the bars needs for its labels, in the window's
// language: a button like each of its own measures every label.
int PageNavigationBar::widestLabelledWidth() const
{
    // A negative value means not measured yet. Later calls, one per resize, return the kept width.
    if (widestLabelledWidth_ >= 0)
        return widestLabelledWidth_;
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    const auto t = AppLocalizations::of(this);
    // The probe is a child of the bar so that it takes on the same styling as the real buttons;
    // that needs the const_cast in this const method. It lives on the stack and leaves the bar
    // again when the method returns.
    QToolButton probe(const_cast<PageNavigationBar*>(this));
    probe.hide();
    probe.setProperty("navBarButton", true);
    probe.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    int widest = 0;
    for (const Variant variant : {Variant::Standard, Variant::EmergencyLighting, Variant::Menu}) {
        probe.setProperty("compact", compactOf(variant));
        probe.setIconSize(QSize(iconSizeOf(variant), iconSizeOf(variant)));
        probe.setIcon(Icons::icon(IconKind::List, Theme::colors().accent, iconSizeOf(variant)));
        // Style rules that depend on a property are not applied again by themselves when the
        // property changes, so the probe is polished anew before its size is asked.
        Theme::repolish(&probe);
        int width = margins.left() + margins.right();
        for (const NavButton& button : kButtons) {
            if (!shows(variant, button.target))
                continue;
            probe.setText((t.*button.label)());
            // The row has no spacing and its stretches can shrink to nothing, so margins plus size
            // hints are the whole need. Eight hints of 90 with margins of 4 and 4 give 728.
            width += probe.sizeHint().width();
        }
        widest = std::max(widest, width);
    }
    widestLabelledWidth_ = widest;
    return widest;
}

void PageNavigationBar::fitButtons()
{
    // A bar exactly as wide as the need keeps its labels.
    const bool narrow = widestLabelledWidth() > width();
    // Skips the work when nothing changes. The first button stands for the rest, since all of them
    // are switched together.
    if (narrow == iconsOnly_ && !buttons_.empty()
        && buttons_.front()->toolButtonStyle() == (narrow ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon))
        return;
    iconsOnly_ = narrow;
    for (QToolButton* b : buttons_) {
        b->setToolButtonStyle(narrow ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        // The button keeps its text in icon-only style, so the tooltip can be taken from it, and
        // labels() and button() work in both styles.
        b->setToolTip(narrow ? b->text() : QString());
    }
}

void PageNavigationBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitButtons();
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
    // Compares the full label text exactly and gives nullptr when this variant has no such button.
    for (QToolButton* b : buttons_)
        if (b->text() == label)
            return b;
    return nullptr;
}

void PageNavigationBar::activate(Target target)
{
    // Without a navigator around the bar a click does nothing.
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    const EntryPoints& entries = EntryPoints::instance();
    // Inspections replaces the whole stack and Battery only posts a message. The other targets
    // push a new page for inspectionId_ on top of the current one.
    switch (target) {
    case Target::Inspections:
        // A fresh list, and nothing left below it to go back to.
        nav->replaceAll(entries.makePage(PageEntry::Home));
        break;
    case Target::Inspection: nav->push(entries.makePage(PageEntry::InspectionMenu, inspectionId_)); break;
    case Target::Switchboards: nav->push(entries.makePage(PageEntry::SwitchboardsList, inspectionId_)); break;
    case Target::Solar: nav->push(entries.makePage(PageEntry::SolarInstallationsList, inspectionId_)); break;
    case Target::Emergency: nav->push(entries.makePage(PageEntry::NoodverlichtingList, inspectionId_)); break;
    case Target::Battery: SnackMessenger::post(this, SnackMessage(AppLocalizations::of(this).navBatterySoon())); break;
    case Target::Defects: nav->push(entries.makePage(PageEntry::DefectsList, inspectionId_)); break;
    case Target::Herstel: nav->push(entries.makePage(PageEntry::HerstelOverview, inspectionId_)); break;
    case Target::Tekeningen: nav->push(entries.makePage(PageEntry::TekeningenList, inspectionId_)); break;
    }
}

} // namespace dovalek
