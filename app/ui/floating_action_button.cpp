/*
 * Sets up a page's floating button and keeps a double click from counting twice. The constructor
 * styles the button, lets setLabel() pick the round or the extended shape, and then installs the
 * click filter, which other buttons can get through takeSingleClicksOnly().
 */
#include "app/ui/floating_action_button.h"

#include "app/ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsDropShadowEffect>

namespace dovalek {

namespace {

// Qt delivers the second press of a double click as a double-click event,
// which a button takes as a press; swallowed, its release clicks nothing.
class SingleClickFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void takeSingleClicksOnly(QAbstractButton* button)
{
    // The button is the filter's parent, so the filter goes when the button does.
    button->installEventFilter(new SingleClickFilter(button));
}

FloatingActionButton::FloatingActionButton(IconKind icon, const QString& label, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("FloatingActionButton"));
    setProperty("floatingActionButton", true);
    setIcon(Icons::icon(icon, Theme::colors().onPrimaryContainer));
    setIconSize(QSize(24, 24));
    setCursor(Qt::PointingHandCursor);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(Theme::colors().shadow);
    setGraphicsEffect(shadow);
    setLabel(label);
    takeSingleClicksOnly(this);
}

void FloatingActionButton::setLabel(const QString& label)
{
    setText(label);
    setProperty("extended", !label.isEmpty());
    if (label.isEmpty())
        setFixedSize(56, 56);
    else {
        // setFixedSize() pins minimum and maximum alike, so both width limits must be lifted here;
        // otherwise a button that was round would stay 56 wide.
        setMinimumSize(0, 56);
        setMaximumSize(QWIDGETSIZE_MAX, 56);
        adjustSize();
    }
    // Qt does not re-evaluate style sheet rules when a dynamic property changes, so "extended"
    // needs this.
    Theme::repolish(this);
}

} // namespace dovalek
