/*
 * Lays the bar out as a left, a centre and a right part and switches what each of them shows. The
 * current page of the centre stack is the mode itself: inSearch() and inSelection() compare
 * against it, so a mode change sets that page first and calls updateModes() after it.
 * updateModes() derives the leading button and the trailing stack from the mode, leading_ and
 * busy_, and ends in balanceSides(), which keeps the title centred. Methods that add a button call
 * balanceSides() themselves, because a new button changes the width of its side.
 */
#include "app/ui/app_bar.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/input_bound.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// The tooltip may be empty: the leading and overflow buttons get theirs later, from updateModes()
// and retranslate(). Those two also replace the object name set here.
QToolButton* iconButton(QWidget* parent, IconKind icon, const QString& toolTip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("AppBarAction"));
    b->setProperty("appBarAction", true);
    b->setIcon(Icons::icon(icon, Theme::colors().onSurfaceVariant));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(toolTip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

AppBar::AppBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AppBar"));
    setProperty("appBar", true);
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(64);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);

    leftSide_ = new QWidget(this);
    auto* left = new QHBoxLayout(leftSide_);
    left->setContentsMargins(0, 0, 0, 0);
    leadingButton_ = iconButton(leftSide_, IconKind::Back, {});
    leadingButton_->setObjectName(QStringLiteral("AppBarLeading"));
    leadingButton_->setProperty("appBarLeading", true);
    leadingButton_->hide();
    left->addWidget(leadingButton_);
    left->addStretch(1);
    // A mode is left before the page is: leadingClicked() goes out only when neither search nor
    // selection is on, so closing a search never triggers the page's own back action.
    connect(leadingButton_, &QToolButton::clicked, this, [this] {
        if (inSearch())
            exitSearch();
        else if (inSelection())
            exitSelection();
        else
            Q_EMIT leadingClicked();
    });

    centre_ = new QStackedWidget(this);
    titleBox_ = new QWidget(centre_);
    auto* titles = new QVBoxLayout(titleBox_);
    titles->setContentsMargins(8, 0, 8, 0);
    titles->setSpacing(0);
    titles->addStretch(1);
    title_ = new QLabel(titleBox_);
    title_->setObjectName(QStringLiteral("AppBarTitle"));
    title_->setProperty("appBarTitle", true);
    title_->setAlignment(Qt::AlignCenter);
    // A long title never widens the window: it is shortened with an ellipsis.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's width changes with the layout, not only with setTitle(), so the filter shortens
    // the text again on each resize.
    title_->installEventFilter(this);
    subtitle_ = new QLabel(titleBox_);
    subtitle_->setObjectName(QStringLiteral("AppBarSubtitle"));
    subtitle_->setProperty("appBarSubtitle", true);
    subtitle_->hide();
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    titles->addStretch(1);
    auto* searchBox = new QWidget(centre_);
    auto* searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(4, 0, 4, 0);
    searchField_ = new QLineEdit(searchBox);
    boundInput(searchField_, InputBound::kSearch);
    searchField_->setFixedHeight(42);
    searchLayout->addWidget(searchField_, 0, Qt::AlignVCenter);
    searchField_->setObjectName(QStringLiteral("AppBarSearch"));
    searchField_->setProperty("appBarSearch", true);
    searchField_->setClearButtonEnabled(true);
    searchField_->addAction(Icons::icon(IconKind::Search), QLineEdit::LeadingPosition);
    selectionLabel_ = new QLabel(centre_);
    selectionLabel_->setObjectName(QStringLiteral("AppBarTitle"));
    selectionLabel_->setProperty("appBarTitle", true);
    selectionLabel_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    centre_->addWidget(titleBox_);
    centre_->addWidget(searchBox);
    centre_->addWidget(selectionLabel_);
    // Also fires when the code clears a field that held text, so listeners then get an empty
    // search.
    connect(searchField_, &QLineEdit::textChanged, this, &AppBar::searchChanged);

    rightSide_ = new QWidget(this);
    auto* right = new QHBoxLayout(rightSide_);
    right->setContentsMargins(0, 0, 0, 0);
    right->addStretch(1);
    trailing_ = new QStackedWidget(rightSide_);
    actions_ = new QWidget(trailing_);
    actionsLayout_ = new QHBoxLayout(actions_);
    actionsLayout_->setContentsMargins(0, 0, 0, 0);
    actionsLayout_->setSpacing(2);
    selectionActions_ = new QWidget(trailing_);
    selectionActionsLayout_ = new QHBoxLayout(selectionActions_);
    selectionActionsLayout_->setContentsMargins(0, 0, 0, 0);
    selectionActionsLayout_->setSpacing(2);
    auto* busyBox = new QWidget(trailing_);
    auto* busyLayout = new QHBoxLayout(busyBox);
    busyLayout->setContentsMargins(12, 0, 12, 0);
    spinner_ = new Spinner(22, busyBox);
    busyLayout->addWidget(spinner_);
    // The order of these pages matters: updateModes() picks the busy box by its index, 2.
    trailing_->addWidget(actions_);
    trailing_->addWidget(selectionActions_);
    trailing_->addWidget(busyBox);
    right->addWidget(trailing_);

    row->addWidget(leftSide_);
    row->addWidget(centre_, 1);
    row->addWidget(rightSide_);

    // Reads the labels, the search field and both stacks, so it must come after all of them are
    // made.
    retranslate();
    updateModes();
}

// The balance is measured on the whole title, not on the shortened label. If it changes the
// label's width, the event filter shortens the text anew.
void AppBar::setTitle(const QString& title)
{
    fullTitle_ = title;
    elideTitle();
    balanceSides();
}

QString AppBar::title() const
{
    return fullTitle_;
}

// Shortens from fullTitle_ each time, so a bar that grows again gets the lost letters back. A
// label without width takes the whole title, as nothing can be measured against it. The tooltip is
// set only when the shown text differs from the title.
void AppBar::elideTitle()
{
    const QString shown = title_->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, title_->width());
    title_->setText(title_->width() > 0 ? shown : fullTitle_);
    title_->setToolTip(shown == fullTitle_ ? QString() : fullTitle_);
}

// Only listens: the label still handles the event itself. A font change counts too, since the same
// text then needs another width.
bool AppBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == title_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        elideTitle();
    return QWidget::eventFilter(watched, event);
}

// Turns on a style that no method turns off again; from then on balanceSides() leaves both sides
// at their natural width.
void AppBar::setHomeStyle(const QString& subtitle)
{
    homeStyle_ = true;
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSubtitle(subtitle);
    balanceSides();
}

// An empty text hides the line, so the title stands in the middle of the bar's height between the
// two stretches.
void AppBar::setSubtitle(const QString& subtitle)
{
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void AppBar::setLeading(Leading leading)
{
    leading_ = leading;
    updateModes();
}

// With an overflow button the new one goes in at count - 1: two actions and the overflow make 3,
// so it lands at index 2 and pushes the overflow to 3. An empty onClick is allowed and does
// nothing.
QToolButton* AppBar::addAction(IconKind icon, const QString& toolTip, std::function<void()> onClick)
{
    auto* b = iconButton(actions_, icon, toolTip);
    connect(b, &QToolButton::clicked, this, [onClick = std::move(onClick)] {
        if (onClick)
            onClick();
    });
    // The overflow button stays last.
    actionsLayout_->insertWidget(overflowButton_ ? actionsLayout_->count() - 1 : actionsLayout_->count(), b);
    balanceSides();
    return b;
}

// Shares one row with the icon buttons and follows the same placing rule as addAction().
QPushButton* AppBar::addTextAction(const QString& text, std::function<void()> onClick)
{
    auto* b = new QPushButton(text, actions_);
    b->setObjectName(QStringLiteral("AppBarTextAction"));
    b->setProperty("appBarTextAction", true);
    b->setProperty("flat", true);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [onClick = std::move(onClick)] {
        if (onClick)
            onClick();
    });
    actionsLayout_->insertWidget(overflowButton_ ? actionsLayout_->count() - 1 : actionsLayout_->count(), b);
    balanceSides();
    return b;
}

QMenu* AppBar::overflowMenu()
{
    if (!overflowMenu_) {
        overflowButton_ = iconButton(actions_, IconKind::More, {});
        overflowButton_->setObjectName(QStringLiteral("AppBarOverflow"));
        overflowButton_->setProperty("appBarOverflow", true);
        overflowMenu_ = new QMenu(overflowButton_);
        overflowButton_->setMenu(overflowMenu_);
        overflowButton_->setPopupMode(QToolButton::InstantPopup);
        actionsLayout_->addWidget(overflowButton_);
        // Gives the new button its tooltip, which retranslate() can do only once overflowButton_
        // is set.
        retranslate();
        balanceSides();
    }
    return overflowMenu_;
}

void AppBar::setBusy(bool busy)
{
    busy_ = busy;
    updateModes();
}

// Works for any button whose parent has a horizontal layout, so for page actions and selection
// actions alike. A call that repeats the present state returns at once: a second start adds no
// second spinner.
void AppBar::setActionBusy(QAbstractButton* action, bool busy)
{
    if (!action || busy == isActionBusy(action))
        return;
    auto* layout = qobject_cast<QHBoxLayout*>(action->parentWidget() ? action->parentWidget()->layout() : nullptr);
    if (!layout)
        return;
    if (busy) {
        auto* spinner = new Spinner(20, action->parentWidget());
        spinner->setObjectName(QStringLiteral("AppBarActionSpinner"));
        spinner->setColor(Theme::colors().onSurfaceVariant);
        // Same footprint as the button, so the title does not move.
        spinner->setFixedSize(action->sizeHint().expandedTo(spinner->sizeHint()));
        // The spinner takes the button's index and the hidden button moves one on, so it comes
        // back in the same place once the spinner is deleted.
        layout->insertWidget(layout->indexOf(action), spinner);
        action->hide();
        action->setEnabled(false);
        actionSpinners_.insert(action, spinner);
        // The spinner is the context of this connection, so deleting it when the work ends drops
        // the connection too; otherwise every busy run would leave one more on the button.
        connect(action, &QObject::destroyed, spinner, [this, action] { actionSpinners_.remove(action); });
    } else {
        Spinner* spinner = actionSpinners_.take(action);
        delete spinner;
        action->setEnabled(true);
        action->show();
    }
}

// An empty hint keeps the placeholder already there. Each search starts with an empty field.
void AppBar::enterSearch(const QString& hint)
{
    if (!hint.isEmpty())
        searchField_->setPlaceholderText(hint);
    searchField_->clear();
    centre_->setCurrentWidget(searchField_->parentWidget());
    updateModes();
    searchField_->setFocus(Qt::OtherFocusReason);
}

// Does nothing outside search, so searchClosed() is sent once per search closed here. A field with
// text is cleared first, so searchChanged() with an empty text comes before it.
void AppBar::exitSearch()
{
    if (!inSearch())
        return;
    searchField_->clear();
    centre_->setCurrentWidget(titleBox_);
    updateModes();
    Q_EMIT searchClosed();
}

bool AppBar::inSearch() const
{
    return centre_->currentWidget() == searchField_->parentWidget();
}

// Empty outside search, even if the hidden field still holds text, as it does when
// enterSelection() took over from a search.
QString AppBar::searchText() const
{
    return inSearch() ? searchField_->text() : QString();
}

void AppBar::enterSelection()
{
    centre_->setCurrentWidget(selectionLabel_);
    updateModes();
}

// The signal comes last, so a slot that asks inSelection() already gets false.
void AppBar::exitSelection()
{
    if (!inSelection())
        return;
    centre_->setCurrentWidget(titleBox_);
    updateModes();
    Q_EMIT selectionClosed();
}

bool AppBar::inSelection() const
{
    return centre_->currentWidget() == selectionLabel_;
}

// The count is kept so that a language change can build the label again. A count of 0 does not end
// the mode; that takes exitSelection().
void AppBar::setSelectionCount(int count)
{
    selectionCount_ = count;
    retranslate();
}

QToolButton* AppBar::addSelectionAction(IconKind icon, const QString& toolTip, std::function<void()> onClick)
{
    auto* b = iconButton(selectionActions_, icon, toolTip);
    connect(b, &QToolButton::clicked, this, [onClick = std::move(onClick)] {
        if (onClick)
            onClick();
    });
    selectionActionsLayout_->addWidget(b);
    balanceSides();
    return b;
}

void AppBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void AppBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    balanceSides();
}

void AppBar::retranslate()
{
    const AppLocalizations l10n = AppLocalizations::of(this);
    selectionLabel_->setText(l10n.selectedCount(selectionCount_));
    if (searchField_->placeholderText().isEmpty() || searchField_->property("defaultHint").toBool()) {
        searchField_->setPlaceholderText(l10n.searchHint());
        searchField_->setProperty("defaultHint", true);
    }
    if (overflowButton_)
        overflowButton_->setToolTip(l10n.moreOptions());
    updateModes();
}

// A mode overrides leading_: even a bar with Leading::None gets a close button, and the page's own
// choice returns when the mode ends.
void AppBar::updateModes()
{
    const AppLocalizations l10n = AppLocalizations::of(this);
    const bool modal = inSearch() || inSelection();
    if (modal) {
        leadingButton_->setIcon(Icons::icon(IconKind::Close));
        leadingButton_->setToolTip(inSearch() ? l10n.close() : l10n.clearSelection());
        leadingButton_->show();
    } else if (leading_ == Leading::None) {
        leadingButton_->hide();
    } else {
        const bool back = leading_ == Leading::Back;
        leadingButton_->setIcon(Icons::icon(back ? IconKind::Back : IconKind::Close));
        leadingButton_->setToolTip(back ? l10n.back() : l10n.close());
        leadingButton_->show();
    }
    // Busy wins over the selection's actions as well as the page's.
    if (busy_)
        trailing_->setCurrentIndex(2);
    else
        trailing_->setCurrentWidget(inSelection() ? selectionActions_ : actions_);
    // Search hides the actions to give the field their room, but a running spinner stays visible.
    trailing_->setVisible(!inSearch() || busy_);
    balanceSides();
}

// Both minimum widths are released first, so every early return leaves the sides at their natural
// size.
void AppBar::balanceSides()
{
    // The title is centred on the bar, not on the space between the sides.
    leftSide_->setMinimumWidth(0);
    rightSide_->setMinimumWidth(0);
    if (homeStyle_ || inSearch() || inSelection())
        return;
    // With sides of 40 and 120 in a bar of 600, side is 120 and room is 600 - 240 - 16 = 344. A
    // title of up to 344 is centred between two sides of 120; a wider one gets the space the left
    // side would have been padded with.
    const int side = std::max(leftSide_->sizeHint().width(), rightSide_->sizeHint().width());
    // Centring gives way where it would leave the title too little room.
    const int room = width() - 2 * side - 16;
    if (room < title_->fontMetrics().horizontalAdvance(fullTitle_) && width() > 0)
        return;
    leftSide_->setMinimumWidth(side);
    rightSide_->setMinimumWidth(side);
}

} // namespace dovalek
