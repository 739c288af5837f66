/*
 * Adapts a push button into three kinds of chip, with the kind fixed at construction. It decides
 * whether the chip can be checked, whether it excludes its siblings, and whether it has a delete
 * cross. The cross is not a widget: painting and mouse handling share crossRect to agree on its
 * place.
 */
#include "app/widgets/chip.h"

#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace dovalek {

Chip::Chip(Kind kind, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , kind_(kind)
{
    setObjectName(QStringLiteral("Chip"));
    setProperty("chip", true);
    setProperty("chipKind", kind == Kind::Filter  ? QStringLiteral("filter")
                            : kind == Kind::Input ? QStringLiteral("input")
                                                  : QStringLiteral("choice"));
    setCheckable(kind != Kind::Input);
    // Auto-exclusive buttons work as a group among those with the same parent, so separate groups
    // of choice chips need separate parents.
    setAutoExclusive(kind == Kind::Choice);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(16, 16));
    connect(this, &QPushButton::toggled, this, [this] { updateIcon(); });
    updateIcon();
}

void Chip::updateIcon()
{
    // The null icon takes the check away again when the chip is switched off.
    if (kind_ == Kind::Filter)
        setIcon(isChecked() ? Icons::icon(IconKind::Check, Theme::colors().onSecondaryContainer, 16) : QIcon());
}

QRect Chip::crossRect() const
{
    // A square of 20 that ends 8 pixels before the right edge: in a chip 100 wide and 32 high it
    // starts at (72, 6).
    return QRect(width() - 28, (height() - 20) / 2, 20, 20);
}

void Chip::keyPressEvent(QKeyEvent* event)
{
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (kind_ == Kind::Input && erase && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Q_EMIT deleteRequested();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Chip::mouseReleaseEvent(QMouseEvent* event)
{
    if (kind_ == Kind::Input && crossRect().contains(event->position().toPoint())) {
        // The base class is skipped so that the cross doesn't also emit clicked; the pressed look
        // must then be undone here.
        setDown(false);
        Q_EMIT deleteRequested();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void Chip::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (kind_ != Kind::Input)
        return;
    QPainter p(this);
    p.drawPixmap(crossRect().adjusted(2, 2, -2, -2),
                 Icons::pixmap(IconKind::Close, Theme::colors().onSurfaceVariant, 16));
}

} // namespace dovalek
