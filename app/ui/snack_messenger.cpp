/*
 * Shows short messages one at a time in a bar laid over the bottom of a window, with later ones
 * waiting in a queue. A message enters through show, showNext makes it current and fills the bar,
 * and dismiss clears it and calls showNext again after a pause. The timer, both buttons and the
 * loss of an owning page all end in dismiss, so the current message, its timer and the watch on
 * its owner are cleared together.
 */
#include "app/ui/snack_messenger.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/ui/window_part.h"
#include "app/utils/log.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace dovalek {

SnackMessenger::SnackMessenger(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("SnackBar"));
    setProperty("snackBar", true);
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(8);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("SnackBarText"));
    label_->setProperty("snackBarText", true);
    label_->setWordWrap(true);
    action_ = new QPushButton(this);
    action_->setObjectName(QStringLiteral("SnackBarAction"));
    action_->setProperty("snackBarAction", true);
    action_->setCursor(Qt::PointingHandCursor);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("SnackBarClose"));
    close_->setProperty("snackBarClose", true);
    close_->setAutoRaise(true);
    close_->setIcon(Icons::icon(IconKind::Close, Theme::colors().surface, 18));
    row->addWidget(label_, 1);
    row->addWidget(action_);
    row->addWidget(close_);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    shadow->setColor(Theme::colors().shadow);
    setGraphicsEffect(shadow);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SnackMessenger::dismiss);
    connect(action_, &QPushButton::clicked, this, [this] {
        // Copied first, because dismiss resets current_ and the callback with it. Run last, the
        // action finds the bar free and can show a message of its own at once.
        auto onAction = current_ ? current_->onAction : nullptr;
        dismiss();
        if (onAction)
            onAction();
    });
    connect(close_, &QToolButton::clicked, this, &SnackMessenger::dismiss);
    window->installEventFilter(this);
    hide();
}

SnackMessenger* SnackMessenger::of(const QWidget* widget)
{
    return findWindowPart<SnackMessenger>(widget);
}

void SnackMessenger::post(const QWidget* context, const SnackMessage& message)
{
    if (SnackMessenger* m = of(context))
        m->show(message);
    else if (message.error)
        logShownFailure(lcUi(), message.text);
    else
        qCWarning(lcUi).noquote() << "Message without a window:" << withoutCredentials(message.text);
}

void SnackMessenger::show(const SnackMessage& message)
{
    // Every failure is logged, also one that the message already showing stands for.
    if (message.error)
        logShownFailure(lcUi(), message.text);
    // The same plain message again (a save after each of many defects) says
    // nothing new: the one waiting or showing stands for it, so the queue
    // never holds a minute of "Opgeslagen" after the last save.
    const auto same = [&message](const SnackMessage& m) {
        // Duration and owner are not compared, so a repeat keeps those of the message it matches.
        return m.actionLabel.isEmpty() && m.text == message.text && m.error == message.error;
    };
    if (message.actionLabel.isEmpty()) {
        if (!queue_.empty() && same(queue_.back()))
            return;
        // With A showing and B waiting, another A is queued, since it is news again after B.
        if (queue_.empty() && current_ && same(*current_)) {
            // The full time starts over: a 4000 ms message repeated after 3000 ms stays 7000 ms in
            // all.
            if (current_->duration)
                timer_.start(*current_->duration);
            return;
        }
    }
    queue_.push_back(message);
    if (!current_)
        showNext();
}

void SnackMessenger::dismiss()
{
    timer_.stop();
    current_.reset();
    // Must follow the reset: without a current message it lets go of the old owner.
    watchOwner();
    hide();
    Q_EMIT placed();
    // A short gap, so that two messages read as two.
    QTimer::singleShot(150, this, [this] {
        // A message posted during the gap is already showing and must not be replaced.
        if (!current_)
            showNext();
    });
}

void SnackMessenger::showNext()
{
    // A page that has gone takes its waiting messages with it.
    while (!queue_.empty() && queue_.front().owned && !queue_.front().owner)
        queue_.pop_front();
    if (queue_.empty())
        return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    watchOwner();
    label_->setText(current_->text);
    // Style sheet rules that test a property are not evaluated again when it changes, hence the
    // repolish.
    setProperty("error", current_->error);
    Theme::repolish(this);
    action_->setText(current_->actionLabel);
    action_->setVisible(!current_->actionLabel.isEmpty());
    // A message that stays until dismissed always has a way out.
    close_->setVisible(!current_->duration);
    close_->setToolTip(AppLocalizations::of(this).close());
    place();
    // Qualified, because show(const SnackMessage&) hides the base class's show().
    QWidget::show();
    raise();
    Q_EMIT placed();
    if (current_->duration)
        timer_.start(*current_->duration);
    Q_EMIT messageShown(current_->text);
}

void SnackMessenger::place()
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    // A window 1000 wide gives 640, one of 500 gives 452, and one of 220 gives 200.
    const int width = std::clamp(window->width() - 48, 200, 640);
    setFixedWidth(width);
    adjustSize();
    const int height = std::max(48, sizeHint().height());
    resize(width, height);
    move((window->width() - width) / 2, window->height() - height - 24);
}

void SnackMessenger::watchOwner()
{
    // An owner counts only with the owned flag set; otherwise the message outlasts that widget.
    QWidget* owner = current_ && current_->owned ? current_->owner.data() : nullptr;
    if (owner == watchedOwner_)
        return;
    if (watchedOwner_) {
        watchedOwner_->removeEventFilter(this);
        QObject::disconnect(watchedOwner_, nullptr, this, nullptr);
    }
    watchedOwner_ = owner;
    if (owner) {
        owner->installEventFilter(this);
        connect(owner, &QObject::destroyed, this, [this] {
            // The QPointer to the owner is already null when destroyed arrives, so the flag is
            // tested instead.
            if (current_ && current_->owned)
                dismiss();
        });
    }
}

bool SnackMessenger::eventFilter(QObject* watched, QEvent* event)
{
    // Its page was left (another page on top, or the page closed); a hidden
    // window (minimised) hides its pages spontaneously and keeps the message.
    if (watched == watchedOwner_ && event->type() == QEvent::Hide && !event->spontaneous() && current_) {
        // Decided once the event loop is back: a page shown again by then keeps its message, and a
        // different owner's message that took the bar meanwhile is left alone.
        QTimer::singleShot(0, this, [this, owner = watchedOwner_] {
            if (current_ && current_->owned && current_->owner == owner && owner && !owner->isVisible())
                dismiss();
        });
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize && current_) {
        place();
        Q_EMIT placed();
    }
    // A new child is stacked above its siblings, so the bar is raised again once the child has
    // been set up.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && current_)
        QTimer::singleShot(0, this, [this] { raise(); });
    return QWidget::eventFilter(watched, event);
}

void SnackMessenger::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        close_->setToolTip(AppLocalizations::of(this).close());
    QWidget::changeEvent(event);
}

} // namespace dovalek
