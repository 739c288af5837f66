/*
 * Builds one inspection card and turns clicks, keys and menu picks into calls to its owner. The
 * constructor lays out the empty widgets, and retranslate() then fills in texts, visibility and
 * chip tone from the stored info, so it can run again on a language change. The menu is made
 * separately by ensureMenu(), on the first button click or when menu() or menuAction() asks for
 * it. Opening the inspection goes out through the opened signal, while menu picks go to the
 * callback given at construction.
 */
#include "app/screens/inspection_tile.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/status_chip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

struct MenuEntry {
    TileAction action;
    IconKind icon;
};

// The order must match TileAction exactly: menuAction() uses the enum value as an index into the
// actions made from this table. SamplePdf, for instance, has value 8 and must stay the ninth row.
// A new action needs a row here at the same position and a case in label().
const MenuEntry kEntries[] = {
    {TileAction::Zip, IconKind::Folder},
    {TileAction::Xml, IconKind::Document},
    {TileAction::Pdf, IconKind::Document},
    {TileAction::PdfConstatering, IconKind::Warning},
    {TileAction::PdfSchakelv, IconKind::Document},
    {TileAction::PdfHerstel, IconKind::Spanner},
    {TileAction::PdfNoodverlichting, IconKind::EmergencyExit},
    {TileAction::PdfNoodverlichtingIntern, IconKind::EmergencyExit},
    {TileAction::SamplePdf, IconKind::Document},
    {TileAction::CopySections, IconKind::Download},
    {TileAction::Duplicate, IconKind::Copy},
    {TileAction::Delete, IconKind::Delete},
};

// There is no default case, so a compiler can warn when a new action lacks a label. ZIP export and
// copying sections have fixed Dutch texts; the others follow the language.
QString label(TileAction action, const AppLocalizations& l10n)
{
    switch (action) {
    case TileAction::Zip: return QStringLiteral("Exporteren als ZIP");
    case TileAction::Xml: return l10n.exportXml();
    case TileAction::Pdf: return l10n.generatePdf();
    case TileAction::PdfConstatering: return l10n.generateConstateriungPdf();
    case TileAction::PdfSchakelv: return l10n.generateSwitchboardConstateriungPdf();
    case TileAction::PdfHerstel: return l10n.generateHerstelPdf();
    case TileAction::PdfNoodverlichting: return l10n.generateNoodverlichtingPdf();
    case TileAction::PdfNoodverlichtingIntern: return l10n.generateNoodverlichtingInternPdf();
    case TileAction::SamplePdf: return l10n.samplePdf();
    case TileAction::CopySections: return QStringLiteral("Onderdelen overnemen");
    case TileAction::Duplicate: return l10n.duplicateInspection();
    case TileAction::Delete: return l10n.deleteLabel();
    }
    return {};
}

// The object name ties the label to its rule in tileStyleSheet(), so the two must be renamed
// together. Without text interaction the label ignores mouse events and they reach the tile, which
// opens on them.
QLabel* greyLine(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

} // namespace

InspectionTile::InspectionTile(InspectionTileInfo info, Action onAction, QWidget* parent)
    : QFrame(parent)
    , info_(std::move(info))
    , onAction_(std::move(onAction))
{
    setObjectName(QStringLiteral("CardRow"));
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets the tile be reached by Tab as well as by click, which keyPressEvent()
    // depends on.
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 8, 10);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    project_ = greyLine(this, "TileProjectNumber");
    address_ = greyLine(this, "TileAddressName");
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("CardTitle"));
    title_->setWordWrap(true);
    text->addWidget(project_);
    text->addWidget(address_);
    text->addWidget(title_);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    date_ = greyLine(this, "TileInspectionDate");
    // Text and tone are placeholders until retranslate() sets them from the status.
    chip_ = new StatusChip(QString(), StatusChip::Tone::Warning, this);
    second->addWidget(date_);
    second->addWidget(chip_);
    second->addStretch(1);
    text->addSpacing(4);
    text->addLayout(second);
    row->addLayout(text, 1);

    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("TileMenuButton"));
    menuButton_->setIcon(Icons::icon(IconKind::More));
    menuButton_->setIconSize(QSize(22, 22));
    menuButton_->setAutoRaise(true);
    // The menu is made on first use: a list of hundreds of tiles opens fast.
    connect(menuButton_, &QToolButton::clicked, this, [this] {
        ensureMenu();
        // popup() returns at once instead of waiting for a choice; the pick arrives later through
        // the action's triggered signal. The point is the button's bottom left corner, so the menu
        // opens under it.
        menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
    });
    row->addWidget(menuButton_, 0, Qt::AlignVCenter);
    retranslate();
}

QString InspectionTile::tileStyleSheet()
{
    return QStringLiteral(
        "#TileProjectNumber, #TileAddressName { color: #6B6F76; font-size: 12px; background: transparent; }"
        "#TileInspectionDate { color: #44474E; font-size: 12px; background: transparent; }"
        "QLabel#StatusChip { font-size: 11px; border-radius: 4px; padding: 2px 8px; }"
        "QToolButton#TileMenuButton { border: none; border-radius: 18px; padding: 6px; }"
        "QToolButton#TileMenuButton:hover { background: rgba(0,0,0,0.06); }"
        "QToolButton#TileMenuButton::menu-indicator { image: none; width: 0; }");
}

// Runs its body once. The button owns the menu and the menu owns the actions, so actions_ holds
// plain pointers that need no deleting here.
void InspectionTile::ensureMenu()
{
    if (menu_)
        return;
    menu_ = new QMenu(menuButton_);
    const std::int64_t id = inspectionId();
    for (const MenuEntry& entry : kEntries) {
        // Stays an invalid colour except for the sample PDF and delete entries.
        QColor color;
        if (entry.action == TileAction::SamplePdf)
            color = QColor(0xEF, 0x6C, 0x00);
        else if (entry.action == TileAction::Delete)
            color = QColor(0xC6, 0x28, 0x28);
        QAction* a = menu_->addAction(Icons::icon(entry.icon, color, 20), QString());
        // Separators go in before these two entries but are not added to actions_, so its indexes
        // still match kEntries.
        if (entry.action == TileAction::CopySections || entry.action == TileAction::SamplePdf)
            menu_->insertSeparator(a);
        const TileAction action = entry.action;
        connect(a, &QAction::triggered, this, [this, action, id] {
            if (onAction_)
                onAction_(action, id);
        });
        actions_.push_back(a);
    }
    // Must come after the loop: the actions were made without text, and the labels are set by
    // walking the finished list.
    retranslateMenu();
}

QMenu* InspectionTile::menu()
{
    ensureMenu();
    return menu_;
}

// Does nothing until the menu exists, so retranslate() can call it from the constructor;
// ensureMenu() calls it again once there is something to label.
void InspectionTile::retranslateMenu()
{
    if (!menu_)
        return;
    const auto l10n = AppLocalizations::of(this);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->setText(label(kEntries[i].action, l10n));
        actions_[i]->setObjectName(QStringLiteral("TileAction%1").arg(i));
    }
}

// An inspection without a title is shown by its number, which is 0 when it has no id yet.
QString InspectionTile::shownTitle() const
{
    return info_.title.isEmpty() ? AppLocalizations::of(this).inspectionNumber(inspectionId()) : info_.title;
}

// Makes the menu if needed, since actions_ is empty before that and at() would throw.
QAction* InspectionTile::menuAction(TileAction action)
{
    ensureMenu();
    return actions_.at(std::size_t(action));
}

void InspectionTile::retranslate()
{
    const auto l10n = AppLocalizations::of(this);
    project_->setText(info_.projectNumber);
    // Empty lines are hidden rather than left blank, so they take no height in the card.
    project_->setVisible(!info_.projectNumber.isEmpty());
    address_->setText(info_.addressName);
    address_->setVisible(!info_.addressName.isEmpty());
    title_->setText(shownTitle());
    date_->setText(info_.inspectionDate);
    date_->setVisible(!info_.inspectionDate.isEmpty());
    const QString& status = info_.inspection.status;
    if (status == QLatin1String("completed")) {
        chip_->setText(l10n.statusCompleted());
        chip_->setTone(StatusChip::Tone::Success);
    } else if (status == QLatin1String("exported")) {
        chip_->setText(l10n.statusExported());
        chip_->setTone(StatusChip::Tone::Info);
    } else {
        // Any status other than completed or exported is shown as draft.
        chip_->setText(l10n.statusDraft());
        chip_->setTone(StatusChip::Tone::Warning);
    }
    retranslateMenu();
    menuButton_->setToolTip(l10n.moreOptions());
}

// Opens on release, and only with the pointer still over the tile, so dragging off before letting
// go cancels the click.
void InspectionTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT opened(inspectionId());
    QFrame::mouseReleaseEvent(event);
}

void InspectionTile::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT opened(inspectionId());
        // Returning without the base call leaves the event accepted, so the key does not go on to
        // the parent. Other keys take the base path, which lets the parent have them.
        return;
    }
    QFrame::keyPressEvent(event);
}

void InspectionTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

} // namespace dovalek
