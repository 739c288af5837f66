/*
 * Builds the common frame of a screen and answers, for whoever asks, what would be lost by leaving
 * it. App bar, optional row and body share one vertical layout, while the floating button is a
 * plain child placed by hand, so whatever changes its size or stacking has to place or raise it
 * again. Unsaved work is not stored here: each question searches the page's whole widget tree for
 * SaveState objects, so editors nested in the body count without registering. First-field focus is
 * only noted at first and given from the event loop once the page is visible.
 */
#include "app/ui/page.h"

#include "app/ui/app_bar.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/navigator.h"
#include "app/ui/save_state.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/tab_order.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

Page::Page(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    appBar_ = new AppBar(this);
    layout_->addWidget(appBar_);
    body_ = new QWidget(this);
    layout_->addWidget(body_, 1);
    connect(appBar_, &AppBar::leadingClicked, this, [this] {
        if (Navigator* nav = navigator())
            nav->back();
    });
}

void Page::setBelowAppBar(QWidget* row)
{
    // The old row goes only when the event loop runs again; a null row just removes it.
    if (belowAppBar_)
        belowAppBar_->deleteLater();
    belowAppBar_ = row;
    if (row)
        layout_->insertWidget(1, row);
}

void Page::setBody(QWidget* body)
{
    // Read before the removal, since afterwards the old body has no index: 1 without a row under
    // the app bar, 2 with one.
    const int index = layout_->indexOf(body_);
    layout_->removeWidget(body_);
    body_->deleteLater();
    body_ = body;
    body->setParent(this);
    layout_->insertWidget(index, body, 1);
    if (fab_)
        fab_->raise();
}

FloatingActionButton* Page::setFloatingButton(IconKind icon, const QString& label, std::function<void()> onClick)
{
    if (!fab_) {
        fab_ = new FloatingActionButton(icon, label, this);
    } else {
        // Drops the earlier click handler; otherwise one click would run the old callback as well
        // as the new one.
        fab_->disconnect(this);
        fab_->setIcon(Icons::icon(icon, Theme::colors().onPrimaryContainer));
        fab_->setLabel(label);
    }
    connect(fab_, &QPushButton::clicked, this, [onClick = std::move(onClick)] {
        if (onClick)
            onClick();
    });
    fab_->show();
    placeFloatingButton();
    return fab_;
}

std::shared_ptr<void> Page::holdFloatingButton()
{
    if (!fab_)
        return {};
    createAsked_ = FocusIntent::now();
    // A disabled button hands its focus on as if by Tab, which would take it
    // into an editor beside the list and scroll that to its first field; the
    // page keeps it instead.
    if (fab_->hasFocus())
        setFocus(Qt::OtherFocusReason);
    fab_->setEnabled(false);
    const QPointer<FloatingActionButton> button(fab_);
    // A shared_ptr runs its deleter even for a null pointer, so the deleter alone is the hold. The
    // result therefore tests false as a bool and must be kept, not checked. The QPointer covers a
    // hold that outlives the button.
    return std::shared_ptr<void>(static_cast<void*>(nullptr), [button](void*) {
        if (button)
            button->setEnabled(true);
    });
}

// Ends one mode per call, search before selection; with both on, it takes two calls before a third
// returns false.
bool Page::handleBack()
{
    if (appBar_->inSearch()) {
        appBar_->exitSearch();
        return true;
    }
    if (appBar_->inSelection()) {
        appBar_->exitSelection();
        return true;
    }
    return false;
}

// A failed save outranks an unreadable number when both exist. A save that is merely pending gives
// None here; hasPendingSave() reports that.
Page::Unsaved Page::unsavedChanges() const
{
    const auto states = findChildren<SaveState*>();
    if (std::any_of(states.begin(), states.end(), [](const SaveState* s) { return s->lastSaveFailed(); }))
        return Unsaved::SaveFailed;
    return unreadFields().isEmpty() ? Unsaved::None : Unsaved::NotRead;
}

bool Page::hasPendingSave() const
{
    const auto states = findChildren<SaveState*>();
    return std::any_of(states.begin(), states.end(), [](const SaveState* s) { return s->hasPendingSave(); });
}

QStringList Page::unreadFields() const
{
    QStringList fields;
    for (const SaveState* state : findChildren<SaveState*>())
        fields << state->unreadFields();
    return fields;
}

void Page::saveUnsaved()
{
    for (SaveState* state : findChildren<SaveState*>())
        state->saveNow();
}

void Page::discardUnsaved()
{
    for (SaveState* state : findChildren<SaveState*>())
        state->discardUnsaved();
}

Navigator* Page::navigator() const
{
    return Navigator::of(this);
}

void Page::showSnack(const SnackMessage& message) const
{
    // Only a message with neither a duration nor an owner is tied to this page; others are posted
    // as they came. The cast is needed because the method is const and the owner is not.
    if (!message.duration && !message.owned) {
        SnackMessage owned = message;
        owned.owner = const_cast<Page*>(this);
        owned.owned = true;
        SnackMessenger::post(this, owned);
        return;
    }
    SnackMessenger::post(this, message);
}

void Page::showSnack(const QString& text) const
{
    showSnack(SnackMessage(text));
}

void Page::showError(const QString& text) const
{
    showSnack(SnackMessage::failure(text));
}

void Page::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // A new label has a new width: the button measures itself again.
        placeFloatingButton();
    }
    QWidget::changeEvent(event);
}

void Page::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

void Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeFloatingButton();
    if (focusFirst_)
        // After the navigator has handed the page its focus.
        QTimer::singleShot(0, this, &Page::focusFirstField);
}

void Page::focusFirstFieldWhenShown(FocusIntent asked)
{
    // The flag stays set while the page is hidden, so showEvent() picks it up. If both places
    // queue the call, the first one that gives the focus clears the flag and the second does
    // nothing.
    focusFirst_ = true;
    focusAsked_ = asked;
    if (isVisible())
        QTimer::singleShot(0, this, &Page::focusFirstField);
}

void Page::focusFirstField()
{
    if (!focusFirst_ || !isVisible())
        return;
    focusFirst_ = false;
    // The body is looked at only now, so one set after the request is the one searched.
    focusAsked_.give(firstTabStop(body_));
}

// Keeps 16 pixels to the right and bottom edges: a 56 by 56 button on a 400 by 600 page lands at
// (328, 528). If a visible message overlaps it sideways and starts at y 540, the button's bottom
// moves to 524 and its top to 469.
void Page::placeFloatingButton()
{
    if (!fab_)
        return;
    fab_->adjustSize();
    const QSize s = fab_->isExtended() ? fab_->sizeHint().expandedTo(QSize(0, 56)) : QSize(56, 56);
    fab_->resize(s);
    QRect place(QPoint(width() - s.width() - 16, height() - s.height() - 16), s);
    // A message at the bottom of the window would cover the button: it stands above it meanwhile.
    if (SnackMessenger* snack = SnackMessenger::of(this)) {
        // This runs on every resize, so the connection must be unique or the calls would pile up.
        connect(snack, &SnackMessenger::placed, this, &Page::placeFloatingButton, Qt::UniqueConnection);
        const QRect bar(mapFromGlobal(snack->mapToGlobal(QPoint(0, 0))), snack->size());
        if (snack->isVisible() && bar.left() <= place.right() && bar.right() >= place.left()
            && bar.top() - 16 < place.bottom())
            place.moveBottom(bar.top() - 16);
    }
    fab_->move(place.topLeft());
    fab_->raise();
}

Page* Page::enclosing(QWidget* widget)
{
    // The parent chain also leads out of a dialog, so a widget in a dialog parented to a page
    // finds that page.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<Page*>(w))
            return page;
    }
    return nullptr;
}

} // namespace dovalek
