/*
 * Lays out one record as a clickable card and keeps its parts in order while they are added.
 * Badge, texts and trailing parts share one horizontal layout, and the overflow button, once made,
 * stays last among the trailing parts. The full subtitle is kept apart from the label, which holds
 * only a shortened copy that is cut again whenever the text or the row's size changes. A left
 * click on the row itself is reported through clicked.
 */
#include "app/widgets/card_list_row.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace dovalek {

namespace {
// The badge's colours come with each record (a classification, a status), so
// it paints them itself rather than through a style sheet of its own; the
// application style sheet still gives its font and padding.
class BadgeLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setColors(const QColor& background, const QColor& foreground)
    {
        background_ = background;
        foreground_ = foreground;
        update();
    }

protected:
    // Replaces QLabel's own painting altogether, so the text, font and alignment must be drawn
    // here. The fill covers the whole rectangle, while the text keeps to contentsRect.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(background_);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.setPen(foreground_);
        p.setFont(font());
        p.drawText(contentsRect(), int(alignment()), text());
    }

private:
    QColor background_;
    QColor foreground_;
};
} // namespace

CardListRow::CardListRow(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("CardRow"));
    // Renamed by a page (an inverter's card), still a card to the theme.
    setProperty("cardRow", true);
    setCursor(Qt::PointingHandCursor);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 12, 8, 12);
    row_->setSpacing(14);
    badge_ = new BadgeLabel(this);
    badge_->setObjectName(QStringLiteral("Badge"));
    badge_->setProperty("rowBadge", true);
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setMinimumSize(40, 40);
    badge_->hide();
    row_->addWidget(badge_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("CardTitle"));
    title_->setProperty("cardTitle", true);
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("CardSubtitle"));
    subtitle_->setProperty("cardSubtitle", true);
    subtitle_->setWordWrap(true);
    subtitle_->hide();
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    // The stretch of 1 hands all spare width to the texts, which holds the trailing parts against
    // the right edge.
    row_->addLayout(texts, 1);
    trailing_ = new QHBoxLayout;
    trailing_->setSpacing(0);
    row_->addLayout(trailing_);
}

void CardListRow::setBadge(const QString& text, const QColor& background, const QColor& foreground)
{
    badge_->setText(text);
    const QColor ink = foreground.isValid() ? foreground : Theme::colors().onPrimary;
    // The cast holds because the constructor makes badge_ a BadgeLabel; the member's type is only
    // QLabel, so the two must change together.
    static_cast<BadgeLabel*>(badge_)->setColors(background, ink);
    badge_->setVisible(!text.isEmpty());
}

void CardListRow::setTitle(const QString& title)
{
    title_->setText(title);
}

QString CardListRow::title() const
{
    return title_->text();
}

void CardListRow::setSubtitle(const QString& subtitle)
{
    // The full string is kept because elideSubtitle needs it to show more again when the row
    // grows; the label's text may already be cut. An empty subtitle hides the label, so the title
    // stands alone.
    subtitleText_ = subtitle;
    subtitle_->setVisible(!subtitle.isEmpty());
    elideSubtitle();
}

QToolButton* CardListRow::addTrailingButton(IconKind icon, const QString& toolTip, std::function<void()> onClick,
                                            const QColor& colour)
{
    auto* b = new QToolButton(this);
    b->setAutoRaise(true);
    b->setIcon(Icons::icon(icon, colour));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(toolTip);
    // The callback is moved into the connection, which lives as long as the button and the row. An
    // empty function is accepted and makes the click do nothing.
    connect(b, &QToolButton::clicked, this, [onClick = std::move(onClick)] {
        if (onClick)
            onClick();
    });
    // New parts go in front of the overflow button when there is one. With two buttons and the
    // overflow the count is 3, so the new button is inserted at index 2 and the overflow moves to
    // 3.
    trailing_->insertWidget(overflowButton_ ? trailing_->count() - 1 : trailing_->count(), b);
    return b;
}

void CardListRow::addTrailingChevron()
{
    auto* chevron = new QLabel(this);
    chevron->setObjectName(QStringLiteral("CardRowChevron"));
    // The downward chevron is turned a quarter counterclockwise, so it points right.
    chevron->setPixmap(Icons::pixmap(IconKind::ChevronDown, Theme::colors().onSurfaceVariant, 20, devicePixelRatioF())
                           .transformed(QTransform().rotate(-90)));
    chevron->setContentsMargins(4, 0, 4, 0);
    trailing_->insertWidget(overflowButton_ ? trailing_->count() - 1 : trailing_->count(), chevron);
}

QMenu* CardListRow::overflowMenu()
{
    // The button and its menu are made on the first call, so a row that never asks for a menu has
    // no overflow button. Later calls return the same menu, and callers add their actions to it.
    if (!overflowMenu_) {
        overflowButton_ = new QToolButton(this);
        overflowButton_->setObjectName(QStringLiteral("CardRowOverflow"));
        overflowButton_->setProperty("cardRowOverflow", true);
        overflowButton_->setAutoRaise(true);
        overflowButton_->setIcon(Icons::icon(IconKind::More));
        overflowButton_->setIconSize(QSize(22, 22));
        overflowButton_->setToolTip(AppLocalizations::of(this).moreOptions());
        overflowButton_->setPopupMode(QToolButton::InstantPopup);
        overflowMenu_ = new QMenu(overflowButton_);
        overflowButton_->setMenu(overflowMenu_);
        trailing_->addWidget(overflowButton_);
    }
    return overflowMenu_;
}

void CardListRow::setSelected(bool selected)
{
    selected_ = selected;
    // The property is there for style sheet selectors. Qt doesn't restyle a widget when a dynamic
    // property changes, so the repolish has to follow it.
    setProperty("selected", selected);
    Theme::repolish(this);
}

void CardListRow::setLeadingWidget(QWidget* widget)
{
    widget->setParent(this);
    // Index 0 is before everything already in the row, so of two leading widgets the one set last
    // comes first. The widget must not be null.
    row_->insertWidget(0, widget, 0, Qt::AlignVCenter);
}

void CardListRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the row, so dragging off the card before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

void CardListRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    elideSubtitle();
}

void CardListRow::elideSubtitle()
{
    // At most two lines; the second ends in an ellipsis when the text is longer.
    const int width = std::max(40, subtitle_->width());
    const QFontMetrics m(subtitle_->font());
    QTextLayout layout(subtitleText_, subtitle_->font());
    layout.beginLayout();
    QString shown;
    for (int line = 0; line < 2; ++line) {
        QTextLine l = layout.createLine();
        // No valid line means the text is used up. An empty subtitle stops here at once and clears
        // the label.
        if (!l.isValid())
            break;
        l.setLineWidth(width);
        const QString part = subtitleText_.mid(l.textStart(), l.textLength());
        // The second line takes all the remaining text, not just its own part, so that elidedText
        // has something to cut. If line two covers characters 20 to 38 of 50, everything from 20
        // on is elided to the width. The pieces are joined without a line break, and the label's
        // word wrap splits them again.
        if (line == 1 && l.textStart() + l.textLength() < subtitleText_.size())
            shown += m.elidedText(subtitleText_.mid(l.textStart()), Qt::ElideRight, width);
        else
            shown += part;
    }
    layout.endLayout();
    subtitle_->setText(shown);
}

} // namespace dovalek
