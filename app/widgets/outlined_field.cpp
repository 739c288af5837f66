/*
 * Draws the frame, label and message line around an editor that a subclass supplies through
 * setEditor. Focus events of the editor, and calls to refresh, decide whether the label floats;
 * the setters for the invalid, not-stored and reason state meet in updateMessageBand, which makes
 * or takes back room under the outline. paintEvent reads all this state afresh, so a change only
 * has to request a repaint, plus a new layout where the size changes.
 */
#include "app/widgets/outlined_field.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace dovalek {

namespace {
constexpr int labelBand = 8; // room above the outline for the floating label
constexpr int sidePadding = 12;
constexpr int messageBand = 18; // room under the outline for the message
} // namespace

OutlinedField::OutlinedField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , label_(label)
{
    setObjectName(QStringLiteral("OutlinedField"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(sidePadding, labelBand + 4, 4, 4);
    row_->setSpacing(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OutlinedField::setLabel(const QString& label)
{
    label_ = label;
    // The least width follows the label.
    updateGeometry();
    update();
}

// Only focus is watched here, so a subclass whose content changes must call refresh itself, or the
// label stays where it was.
bool OutlinedField::isFloating() const
{
    return hasContent() || (editor_ && editor_->hasFocus());
}

void OutlinedField::setInvalid(bool invalid)
{
    // An unchanged value stops here, which spares a layout pass and a repaint when the setter is
    // called on every edit.
    if (invalid == invalid_)
        return;
    invalid_ = invalid;
    updateMessageBand();
}

void OutlinedField::setNotStored(bool notStored)
{
    if (notStored == notStored_)
        return;
    notStored_ = notStored;
    updateMessageBand();
}

void OutlinedField::setInvalidReason(const QString& reason)
{
    // The reason may be set before or after setInvalid: message ignores it while the field is
    // valid, and it is kept for the next time.
    invalidReason_ = reason;
    updateMessageBand();
}

QString OutlinedField::message() const
{
    // A field that is both invalid and not stored shows the reason. An invalid field without a
    // reason falls through, so it may have the error colour and no message line.
    if (invalid_ && !invalidReason_.isEmpty())
        return invalidReason_;
    if (notStored_)
        return AppLocalizations::of(this).fieldNotStored();
    return {};
}

void OutlinedField::updateMessageBand()
{
    const bool band = !message().isEmpty();
    // The tooltip carries the whole message, because paintEvent elides it to the width of the
    // field.
    setToolTip(band ? message() : QString());
    // The margins change only when the line appears or goes: the bottom margin moves between 4 and
    // 4 + 18 = 22. Another text in a line already there needs just the repaint.
    if (band != messageBand_) {
        messageBand_ = band;
        QMargins m = row_->contentsMargins();
        m.setBottom(band ? 4 + messageBand : 4);
        row_->setContentsMargins(m);
        updateGeometry();
    }
    update();
}

// The editor must not be null. This ends in hasContent, which is pure virtual here, so call it
// from the constructor of a class that implements hasContent, or later.
void OutlinedField::setEditor(QWidget* editor, int stretch)
{
    editor_ = editor;
    // The field takes the focus as its editor does, so that it can stand in
    // the tab order as one stop with it (followScreenOrder).
    if (focusPolicy() == Qt::NoFocus)
        setFocusPolicy(editor->focusPolicy());
    setFocusProxy(editor);
    editor->installEventFilter(this);
    // Index 0 keeps the editor to the left of whatever a subclass has already put in the row.
    row_->insertWidget(0, editor, stretch);
    refresh();
}

void OutlinedField::refresh()
{
    const bool floating = isFloating();
    // floatingChanged runs only on a real change. Since wasFloating_ starts false, a field that
    // starts empty and without focus gets no first call.
    if (floating != wasFloating_) {
        wasFloating_ = floating;
        floatingChanged(floating);
    }
    update();
}

bool OutlinedField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refresh();
    return QWidget::eventFilter(watched, event);
}

// Mirrors the room paintEvent leaves for the resting label: a 100 px text with a right margin of 4
// gives 100 + 12 + 12 + 2 = 126, and at that width the room is 124 - 12 - 12 = 100.
int OutlinedField::labelWidth() const
{
    QFont normal = font();
    normal.setPixelSize(14);
    // The outline's two pixels and the paddings on either side of the text.
    return QFontMetrics(normal).horizontalAdvance(label_) + sidePadding
           + std::max(sidePadding, row_->contentsMargins().right()) + 2;
}

QSize OutlinedField::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    // A label needing 150 px raises the least width to 150, one needing 300 only to 200;
    // paintEvent elides the rest.
    least.setWidth(std::max(least.width(), std::min(labelWidth(), kLabelWidthLimit)));
    return least;
}

void OutlinedField::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = editor_ && editor_->hasFocus();
    const bool enabled = isEnabled();
    // The top is pushed down by the label band and the bottom lifted by the message band. In a
    // widget 60 px high with a message the outline ends at 41 and the text gets 43 to 59.
    const QRectF box = QRectF(rect()).adjusted(1, labelBand + 0.5, -1, messageBand_ ? -1 - messageBand : -1);

    QFont small = font();
    small.setPixelSize(12);
    const QFontMetrics smallMetrics(small);
    const bool floating = isFloating();
    const qreal gapWidth = floating && !label_.isEmpty() ? smallMetrics.horizontalAdvance(label_) + 8 : 0;

    const bool marked = invalid_ || notStored_;
    // An error outranks focus in colour, though focus still thickens the line; a disabled field
    // overrides both.
    QColor outline = marked ? c.error : focused ? c.primary : c.outline;
    if (!enabled)
        outline = c.outlineVariant;
    p.setPen(QPen(outline, focused ? 2.0 : 1.0));
    p.setBrush(Qt::NoBrush);
    // The outline, broken where the floating label sits on it.
    QPainterPath path;
    const qreal r = 4;
    // With the box at x = 1 the gap starts at 9 and the floating text at 13, which is also the x
    // of the resting label. The gap is 8 px wider than the text, 4 on each side.
    const qreal gapStart = box.left() + sidePadding - 4;
    // Runs clockwise from the right end of the gap back to its left end. With a resting or empty
    // label the gap is 0 wide and the outline closes.
    path.moveTo(gapStart + gapWidth, box.top());
    path.lineTo(box.right() - r, box.top());
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right(), box.bottom() - r);
    path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(box.left() + r, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(box.left(), box.top() + r);
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(gapStart, box.top());
    p.drawPath(path);

    if (messageBand_) {
        p.setFont(small);
        p.setPen(c.error);
        const QRectF band(box.left() + sidePadding - 4, box.bottom() + 2, box.width() - sidePadding, messageBand - 2);
        p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                   smallMetrics.elidedText(message(), Qt::ElideRight, int(band.width())));
    }

    if (label_.isEmpty())
        return;
    QColor labelColor = marked ? c.error : focused ? c.primary : c.onSurfaceVariant;
    if (!enabled)
        labelColor.setAlphaF(0.5f);
    p.setPen(labelColor);
    if (floating) {
        p.setFont(small);
        p.drawText(QPointF(gapStart + 4, box.top() + smallMetrics.ascent() / 2.0 - 1), label_);
    } else {
        QFont normal = font();
        normal.setPixelSize(14);
        p.setFont(normal);
        const QFontMetrics m(normal);
        // The baseline is put so that ascent and descent together are centred: with 13 and 3 it
        // lies 5 px below the middle, and the text spans 8 px either way.
        const qreal y = labelAtTop_ ? box.top() + 12 + m.ascent() : box.center().y() + (m.ascent() - m.descent()) / 2.0;
        const int room = int(box.width()) - sidePadding - std::max(sidePadding, row_->contentsMargins().right());
        p.drawText(QPointF(box.left() + sidePadding, y), m.elidedText(label_, Qt::ElideRight, room));
    }
}

} // namespace dovalek
