/*
 * Shows a row of colour circles in slots of equal width and turns clicks and keys into a choice.
 * Painting, mouse handling, sizeHint() and centreOf() all take their geometry from slotWidth() and
 * circleArea(), so a change there moves what is drawn and what can be clicked together. Mouse and
 * keyboard both end in choose(), which stores the code through setCurrent() and then emits
 * `chosen`. setCurrent() by itself emits nothing, so an owner can set the value without hearing it
 * back.
 */
#include "app/widgets/color_circle_picker.h"

#include "app/ui/theme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace dovalek {

namespace {
constexpr int kCircle = 28;
// The slots are sized for this larger circle, so a new choice does not shift its neighbours.
constexpr int kCurrentCircle = 36;
constexpr int kCircleGap = 8;
} // namespace

ColorCirclePicker::ColorCirclePicker(std::vector<Entry> entries, bool withNames, QWidget* parent)
    : QWidget(parent)
    , entries_(std::move(entries))
    , withNames_(withNames)
{
    setObjectName(QStringLiteral("ColorCirclePicker"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    // Paints its own ring, on the circle the keys stand on.
    setProperty("keyboardRing", true);
    if (!entries_.empty())
        current_ = entries_.front().code;
}

// A longer name can widen the slots, hence the new geometry as well as the repaint. The names only
// show when the picker was built with names.
void ColorCirclePicker::setNames(std::function<QString(const QString&)> names)
{
    names_ = std::move(names);
    updateGeometry();
    update();
}

// Accepts a code that no entry has: then no circle is drawn as current and the keyboard stands on
// the first one.
void ColorCirclePicker::setCurrent(const QString& code)
{
    if (current_ == code)
        return;
    current_ = code;
    update();
}

// At least 36 + 8 = 44 pixels. Names are measured in bold, the font of the current one, so a slot
// keeps its width whichever circle is chosen; a widest name of 60 pixels gives 68.
int ColorCirclePicker::slotWidth() const
{
    int w = kCurrentCircle + kCircleGap;
    if (withNames_ && names_) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics m(bold);
        for (const Entry& e : entries_)
            w = std::max(w, m.horizontalAdvance(names_(e.code)) + kCircleGap);
    }
    return w;
}

// 40 pixels: the focus ring has radius 19 and a 2 pixel pen, so it reaches 20 from the centre and
// just fits.
int ColorCirclePicker::circleArea() const
{
    return kCurrentCircle + 4;
}

// Five entries without names ask for 220 by 40 pixels. With names, the text height is added with 2
// pixels above and below it.
QSize ColorCirclePicker::sizeHint() const
{
    const int h = circleArea() + (withNames_ ? fontMetrics().height() + 4 : 0);
    return {slotWidth() * int(entries_.size()), h};
}

// With slots of 44 pixels the second circle's centre is (66, 20). An unknown code gives (-1, -1).
QPoint ColorCirclePicker::centreOf(const QString& code) const
{
    const int slot = slotWidth();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].code == code)
            return {int(i) * slot + slot / 2, circleArea() / 2};
    }
    return {-1, -1};
}

void ColorCirclePicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = Theme::colors();
    const int slot = slotWidth();
    // -1 matches no circle, so no ring is drawn without focus or while the property is unset.
    const int ring = hasFocus() && property("focusRing").toBool() ? keyboardIndex() : -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const bool current = e.code == current_;
        const int d = current ? kCurrentCircle : kCircle;
        const QPointF centre(int(i) * slot + slot / 2.0, circleArea() / 2.0);
        p.setBrush(e.colour);
        p.setPen(current ? QPen(c.onSurface, 3) : QPen(c.outlineVariant, 1));
        // The pen straddles the outline: for the current circle a radius of 16.5 plus half of the
        // 3 pixel pen makes 18, half of kCurrentCircle.
        p.drawEllipse(centre, d / 2.0 - 1.5, d / 2.0 - 1.5);
        if (ring == int(i)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(c.primary, 2));
            p.drawEllipse(centre, kCurrentCircle / 2.0 + 1, kCurrentCircle / 2.0 + 1);
        }
        if (withNames_ && names_) {
            QFont f = font();
            f.setBold(current);
            p.setFont(f);
            p.setPen(c.onSurface);
            p.drawText(QRect(int(i) * slot, circleArea() + 2, slot, fontMetrics().height()), Qt::AlignCenter,
                       names_(e.code));
        }
    }
}

void ColorCirclePicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int slot = slotWidth();
    // The whole slot counts, gap and name included: with slots of 44 pixels, x = 100 falls in slot
    // 2, the third circle.
    const int index = int(event->position().x()) / std::max(1, slot);
    if (index < 0 || index >= int(entries_.size()))
        return;
    choose(index);
}

int ColorCirclePicker::keyboardIndex() const
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].code == current_)
            return int(i);
    }
    return 0;
}

void ColorCirclePicker::choose(int index)
{
    if (index < 0 || index >= int(entries_.size()))
        return;
    const QString code = entries_[std::size_t(index)].code;
    // Stored before the signal, so a receiver that calls current() already gets the new code.
    setCurrent(code);
    Q_EMIT chosen(code);
}

void ColorCirclePicker::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // The keypad modifier is let through because the keypad's own arrows and Enter carry it;
    // combinations such as Ctrl+Left go to the base class.
    if (entries_.empty() || (mods != Qt::NoModifier && mods != Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // keyboardIndex() gives 0 both for the first circle and for no match. Without this test, Right
    // would skip the first circle when nothing is current.
    const bool none = std::none_of(entries_.begin(), entries_.end(),
                                   [this](const Entry& e) { return e.code == current_; });
    const int at = keyboardIndex();
    const int last = int(entries_.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: choose(none ? 0 : std::max(0, at - 1)); break;
    case Qt::Key_Right:
    // The ends do not wrap: Right on the last circle chooses that circle again and emits `chosen`
    // again.
    case Qt::Key_Down: choose(none ? 0 : std::min(last, at + 1)); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(at); break;
    default: QWidget::keyPressEvent(event); return;
    }
    // Keeps a used Return from travelling on to a parent, where it could press a dialog's default
    // button.
    event->accept();
}

void ColorCirclePicker::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void ColorCirclePicker::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ColorCirclePicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Both events can change the width of the names, and with it every slot.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

} // namespace dovalek
