/*
 * Lays a scrim with a spinner card over a window and swallows its key, mouse button and wheel
 * events through a filter on the whole application. show() makes the overlay a child of the window
 * and wraps it in a Handle, whose close() arranges the return of the focus and then deletes the
 * overlay. The window may take the overlay with it first; the handle's QPointer is then null and
 * close() has nothing to do.
 */
#include "app/ui/busy_overlay.h"

#include "app/ui/spinner.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace dovalek {

// Closes the overlay held so far before taking the other's. Without the self check, assigning a
// handle to itself would close its own overlay.
BusyOverlay::Handle& BusyOverlay::Handle::operator=(Handle&& other) noexcept
{
    if (this != &other) {
        close();
        overlay_ = other.overlay_;
        other.overlay_ = nullptr;
    }
    return *this;
}

void BusyOverlay::Handle::close()
{
    if (overlay_) {
        // Must precede the delete: it asks whether the overlay still has the focus.
        overlay_->giveFocusBack();
        delete overlay_.data();
    }
    overlay_ = nullptr;
}

BusyOverlay::Handle BusyOverlay::show(QWidget* context, const QString& text)
{
    return Handle(new BusyOverlay(context->window(), text));
}

BusyOverlay::BusyOverlay(QWidget* window, const QString& text)
    : QWidget(window)
{
    setObjectName(QStringLiteral("BusyOverlay"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("BusyCard"));
    card->setProperty("busyCard", true);
    card->setAttribute(Qt::WA_StyledBackground);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(32, 24, 32, 24);
    cardLayout->setSpacing(14);
    auto* spinner = new Spinner(40, card);
    cardLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    text_ = new QLabel(text, card);
    text_->setAlignment(Qt::AlignCenter);
    text_->setVisible(!text.isEmpty());
    cardLayout->addWidget(text_);
    layout->addWidget(card, 0, Qt::AlignCenter);
    layout->addStretch(1);

    setGeometry(window->rect());
    window->installEventFilter(this);
    qApp->installEventFilter(this);
    // Read before setFocus() below moves the focus to the overlay.
    focusBefore_ = window->focusWidget();
    QWidget::show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

BusyOverlay::~BusyOverlay()
{
    qApp->removeEventFilter(this);
}

void BusyOverlay::giveFocusBack()
{
    // The keyboard goes back where it was (the row whose menu started the
    // work), not on to the window's first control. Only when the work ends:
    // an overlay that goes with its window hands nothing to a half-gone one.
    // Handed on once the work's own callbacks are done: the window they
    // close or change must not get a focus in the middle of it.
    if (!hasFocus() || !focusBefore_)
        return;
    // The lambda holds its own copy of the pointer, since the overlay is gone by the time it runs.
    // A target that dies first cancels the call.
    QTimer::singleShot(0, focusBefore_, [target = focusBefore_] {
        QWidget* window = target->window();
        // A control of the same window that got the focus meanwhile keeps it.
        const QWidget* focused = QApplication::focusWidget();
        if (target->isVisible() && target->isEnabled() && window->isActiveWindow()
            && (!focused || focused->window() != window))
            target->setFocus(Qt::OtherFocusReason);
    });
}

// A shortcut is no widget, so its parent stands in for it. Dialogs are windows of their own and
// keep their input, as isAncestorOf() does not look past a window's edge.
bool BusyOverlay::isInWindow(QObject* object) const
{
    const QWidget* window = parentWidget();
    if (auto* shortcut = qobject_cast<QShortcut*>(object))
        object = shortcut->parent();
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && window && (widget == window || window->isAncestorOf(widget)) && widget != this
           && !isAncestorOf(widget);
}

// Returning true ends the event before its receiver sees it.
bool BusyOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (isInWindow(watched))
            return true;
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::colors().scrim);
}

} // namespace dovalek
