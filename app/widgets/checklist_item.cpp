/*
 * Draws and operates a line with a label and three exclusive answers. One geometry function places
 * the parts for painting, for the hit test and for answerRect, so what is seen and what is clicked
 * agree. Mouse and keyboard only report an answer through answered; value_ changes when the owner
 * calls setValue, and until then the old mark stays. The static functions take all they need as
 * arguments and hold no state of a control.
 */
#include "app/widgets/checklist_item.h"

#include "app/ui/theme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace dovalek {

namespace {

// Sizes in pixels: kBox is the square an answer's circle sits in, kMark the circle's outer size,
// kGap the space between neighbouring parts, and kPadding the space above and below the content.
constexpr int kBox = 24;
constexpr int kMark = 20;
constexpr int kGap = 4;
constexpr int kPadding = 8;

// Scales the font to 12/13 of its size, so 13 points become 12. A font sized in pixels reports a
// point size of -1 and is scaled by pixels instead, never below the 1 that setPixelSize needs.
QFont answerFont(const QFont& base)
{
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * 12.0 / 13.0);
    else
        font.setPixelSize(std::max(1, base.pixelSize() * 12 / 13));
    return font;
}

} // namespace

const QStringList& ChecklistItem::answers()
{
    // The loops, the array in Geometry and the key limits all count on exactly three entries in
    // this order.
    static const QStringList list{QStringLiteral("Ja"), QStringLiteral("Nee"), QStringLiteral("N.v.t.")};
    return list;
}

ChecklistItem::ChecklistItem(const QString& label, const std::optional<QString>& value, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , value_(value)
{
    setObjectName(QStringLiteral("ChecklistItem"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    // One stop of the Tab chain, answered by the arrows and Space like the
    // program's other choices; the theme rings it while the keyboard is used.
    setFocusPolicy(Qt::StrongFocus);
    setProperty("keyboardRing", true);
}

void ChecklistItem::setLabel(const QString& label)
{
    label_ = label;
    // The label decides how high the line must be, so the layout has to ask again. A new value
    // changes only the painting, which is why setValue does without this.
    updateGeometry();
    update();
}

void ChecklistItem::setValue(const std::optional<QString>& value)
{
    value_ = value;
    update();
}

int ChecklistItem::answerColumnWidth(int width)
{
    // Measured with the application's font rather than a widget's, so the static callers get the
    // same columns without a widget. At width 480 a column is 80; at 240 a sixth is only 40, so
    // with a widest answer of 30 pixels the column becomes 24 + 4 + 30 + 4 = 62.
    const QFontMetrics fm(answerFont(QGuiApplication::font()));
    int widest = 0;
    for (const QString& answer : answers())
        widest = std::max(widest, fm.horizontalAdvance(answer));
    return std::max(int(width / 6.0), kBox + kGap + widest + kGap);
}

ChecklistItem::Geometry ChecklistItem::geometry(const QRect& area)
{
    // Three parts of six for the label, one per answer; in a narrow line the
    // answers keep their whole text and the label, which wraps, gives way.
    Geometry g;
    const int answer = answerColumnWidth(area.width());
    // QRect::right() is the last pixel inside, so 1 is added to get the edge. For an area 480 wide
    // starting at 0, with columns of 80, the answers start at 240 and the label gets 236.
    const int answersLeft = area.right() + 1 - 3 * answer;
    g.label = QRect(area.left(), area.top(), std::max(0, answersLeft - area.left() - kGap), area.height());
    for (int i = 0; i < 3; ++i)
        g.answers[std::size_t(i)] = QRect(answersLeft + i * answer, area.top(), answer, area.height());
    return g;
}

int ChecklistItem::heightFor(const QString& label, const QFont& font, int width)
{
    const QFontMetrics fm(font);
    // Must match the label width that geometry gives, or the wrapped text would not fit the height
    // computed here. The floor of 20 keeps the measurement usable when the answers take up the
    // whole line.
    const int labelWidth = std::max(20, width - 3 * answerColumnWidth(width) - kGap);
    const QRect text = fm.boundingRect(QRect(0, 0, labelWidth, 10000), Qt::TextWordWrap, label);
    // A label lower than the circle still leaves room for it: a text 17 high gives 24 + 16 = 40.
    return std::max(kBox, text.height()) + 2 * kPadding;
}

void ChecklistItem::paint(QPainter* painter, const QRect& area, const QString& label,
                          const std::optional<QString>& value, const QFont& font, int ringed)
{
    const ThemeColors& c = Theme::colors();
    const Geometry g = geometry(area);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(font);
    painter->setPen(c.onSurface);
    painter->drawText(g.label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, label);
    const QFont small = answerFont(font);
    const QFontMetrics fm(small);
    const QStringList& labels = answers();
    for (int i = 0; i < 3; ++i) {
        const QRect r = g.answers[std::size_t(i)];
        // The comparison is exact, including case, so any other stored text leaves all three
        // circles empty.
        const bool chosen = value && *value == labels[i];
        const QRectF box(r.left(), r.center().y() - kBox / 2.0 + 0.5, kBox, kBox);
        // The inset is (24 - 20) / 2 + 1 = 3 on each side, which makes an ellipse of 18. The pen
        // is 2 wide and centred on that line, so the circle measures 20 outside.
        const QRectF mark = box.adjusted((kBox - kMark) / 2.0 + 1, (kBox - kMark) / 2.0 + 1, -(kBox - kMark) / 2.0 - 1,
                                         -(kBox - kMark) / 2.0 - 1);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(chosen ? c.primary : c.outline, 2));
        painter->drawEllipse(mark);
        if (chosen) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(c.primary);
            painter->drawEllipse(mark.adjusted(4, 4, -4, -4));
        }
        painter->setFont(small);
        painter->setPen(c.onSurface);
        const QRect text(int(box.right()) + kGap, r.top(), r.right() - int(box.right()) - kGap, r.height());
        const QString shown = fm.elidedText(labels[i], Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (i == ringed) {
            // The ring ends just after the text as shown, not at the end of the column, and never
            // reaches beyond the column.
            const qreal right = std::min<qreal>(r.right(), text.left() + fm.horizontalAdvance(shown) + kGap);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(c.primary, 2));
            painter->drawRoundedRect(QRectF(box.left() - 2, box.top() - 2, right - box.left() + 4, kBox + 4), 6, 6);
        }
    }
    painter->restore();
}

std::optional<QString> ChecklistItem::answerAt(const QRect& area, QPoint pos)
{
    const Geometry g = geometry(area);
    // A hit counts anywhere in an answer's column over the full height, not only on its circle.
    // The label and the gap beside it give no answer.
    for (int i = 0; i < 3; ++i)
        if (g.answers[std::size_t(i)].contains(pos))
            return answers()[i];
    return std::nullopt;
}

int ChecklistItem::keyboardAnswer(const std::optional<QString>& value)
{
    const qsizetype chosen = value ? answers().indexOf(*value) : -1;
    return chosen < 0 ? 0 : int(chosen);
}

std::optional<QString> ChecklistItem::answerForKey(int key, const std::optional<QString>& value)
{
    // keyboardAnswer gives 0 both for "Ja" and for no answer, so the two are told apart here. With
    // nothing chosen every arrow picks "Ja"; with "Ja" chosen, Right picks "Nee". At an end the
    // arrow returns the same answer again.
    const bool none = !value || !answers().contains(*value);
    const int at = keyboardAnswer(value);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up: return answers().at(none ? 0 : std::max(0, at - 1));
    case Qt::Key_Right:
    case Qt::Key_Down: return answers().at(none ? 0 : std::min(2, at + 1));
    case Qt::Key_Space: return answers().at(at);
    default: return std::nullopt;
    }
}

QRect ChecklistItem::answerRect(int answer) const
{
    // The index must be 0 to 2; at() throws for anything else.
    return geometry(rect()).answers.at(std::size_t(answer));
}

QSize ChecklistItem::sizeHint() const
{
    return {480, heightForWidth(480)};
}

QSize ChecklistItem::minimumSizeHint() const
{
    return {240, kBox + 2 * kPadding};
}

int ChecklistItem::heightForWidth(int width) const
{
    return heightFor(label_, font(), width);
}

void ChecklistItem::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Focus alone isn't enough: the focusRing property must be set as well. Otherwise -1 is
    // passed, which matches no answer.
    const bool ring = hasFocus() && property("focusRing").toBool();
    paint(&painter, rect(), label_, value_, font(), ring ? keyboardAnswer(value_) : -1);
}

void ChecklistItem::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Arrow keys can carry the keypad modifier, as they do on macOS, so it counts as plain. Other
    // modifiers leave the key to QWidget, which lets it travel on to the parent.
    const bool plain = mods == Qt::NoModifier || mods == Qt::KeypadModifier;
    const std::optional<QString> answer = plain ? answerForKey(event->key(), value_) : std::nullopt;
    if (!answer) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT answered(*answer);
}

void ChecklistItem::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ring depends on the focus, so gaining or losing it needs a repaint.
    update();
}

void ChecklistItem::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ChecklistItem::mousePressEvent(QMouseEvent* event)
{
    // Remembers where the press began for the release to compare. A press of another button, or
    // one on the label, stores nothing and so cancels the click.
    pressed_ = event->button() == Qt::LeftButton ? answerAt(rect(), event->position().toPoint()) : std::nullopt;
    event->accept();
}

void ChecklistItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Taking the stored answer out at once means one press can report at most once, whatever way
    // the release ends.
    const std::optional<QString> pressed = std::exchange(pressed_, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    // Let go over the answer it was pressed on; the chosen one reports again.
    if (answerAt(rect(), event->position().toPoint()) == pressed)
        Q_EMIT answered(*pressed);
}

} // namespace dovalek
