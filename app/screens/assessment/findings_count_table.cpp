/*
 * Shows how many defects carry each classification code, as a card with a title above a two-row
 * grid of six code columns and a total. The title is a child label placed by hand when the widget
 * resizes, while the grid is painted directly beneath it. Both positions and the minimum height
 * come from the same paddings and the label's size hint, so a layout change has to be made in all
 * three places. New counts are stored and trigger a repaint, and the total is summed from them on
 * demand.
 */
#include "app/screens/assessment/findings_count_table.h"

#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <numeric>

namespace dovalek {

namespace {

constexpr int kRowHeight = 36;
constexpr int kPad = 16;
constexpr int kTitleGap = 8;

QFont sized(const QFont& base, int pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

FindingsCountTable::FindingsCountTable(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FindingsCountTable"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("FindingsCountTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setText(AppLocalizations::of(this).findingsOverview());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FindingsCountTable::setCounts(const std::array<int, 6>& counts)
{
    counts_ = counts;
    // The counts have no influence on the size hints, so a repaint is enough and the layout is
    // left alone.
    update();
}

int FindingsCountTable::total() const
{
    return std::accumulate(counts_.begin(), counts_.end(), 0);
}

QSize FindingsCountTable::sizeHint() const
{
    return {480, minimumSizeHint().height()};
}

QSize FindingsCountTable::minimumSizeHint() const
{
    // Besides the title's own height this adds 16 + 8 + 2 * 36 + 16 = 112 pixels.
    return {280, kPad + title_->sizeHint().height() + kTitleGap + 2 * kRowHeight + kPad};
}

void FindingsCountTable::changeEvent(QEvent* event)
{
    // Only the label keeps its text; the heading of the total column is looked up again at every
    // paint.
    if (event->type() == QEvent::LanguageChange)
        title_->setText(AppLocalizations::of(this).findingsOverview());
    QFrame::changeEvent(event);
}

void FindingsCountTable::resizeEvent(QResizeEvent* event)
{
    title_->setGeometry(kPad, kPad, width() - 2 * kPad, title_->sizeHint().height());
    QFrame::resizeEvent(event);
}

void FindingsCountTable::paintEvent(QPaintEvent* /*event*/)
{
    const ThemeColors& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.card);
    // The half-pixel inset keeps the one-pixel outline inside the widget instead of being cut off
    // at its edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const auto t = AppLocalizations::of(this);
    const QFont header = sized(font(), 12, true);
    const QFont countBold = sized(font(), 14, true);
    const QFont countPlain = sized(font(), 14, false);
    const QString totalText = t.findingsTotal();
    // The six code columns share the width; "Totaal" is as wide as its text.
    const int totalWidth = QFontMetrics(header).horizontalAdvance(totalText) + 24;
    const int top = kPad + title_->sizeHint().height() + kTitleGap;
    const int left = kPad;
    const int codeWidth = width() - 2 * kPad - totalWidth;
    const ColorTable& fill = ClassificationColors::reportBadge();
    const ColorTable& ink = ClassificationColors::reportBadgeText();
    for (int i = 0; i < 7; ++i) {
        // Each edge is computed from the full width rather than by adding a rounded column width,
        // so neighbours meet without gaps and the rounding is spread. A codeWidth of 400 gives
        // edges at 0, 66, 133, 200, 266, 333 and 400.
        const int x0 = left + (i < 6 ? codeWidth * i / 6 : codeWidth);
        const int x1 = i < 6 ? left + codeWidth * (i + 1) / 6 : left + codeWidth + totalWidth;
        const QRect head(x0, top, x1 - x0, kRowHeight);
        const QRect cell(x0, top + kRowHeight, x1 - x0, kRowHeight);
        if (i < 6) {
            const QString& code = Classification::codes()[i];
            const QColor colour = fill.colorFor(code);
            p.fillRect(head, colour);
            p.setPen(ink.colorFor(code));
            p.setFont(header);
            p.drawText(head, Qt::AlignCenter, code);
            const int n = counts_[std::size_t(i)];
            QColor tint = colour;
            tint.setAlpha(40);
            // A count above zero gets a faint wash of its code's colour (alpha 40 of 255) and bold
            // text; a zero stays plain on the card colour.
            p.fillRect(cell, n > 0 ? tint : c.card);
            // A light fill (the yellow of "Ge") would be unreadable as text: its dark badge text reads.
            const QColor text = colour.lightness() > 170 ? ink.colorFor(code) : colour;
            p.setPen(n > 0 ? text : c.outlineVariant);
            p.setFont(n > 0 ? countBold : countPlain);
            p.drawText(cell, Qt::AlignCenter, QString::number(n));
        } else {
            p.fillRect(head, c.surfaceVariant);
            p.setPen(c.onSurface);
            p.setFont(header);
            p.drawText(head, Qt::AlignCenter, totalText);
            p.fillRect(cell, c.surfaceContainer);
            p.setFont(countBold);
            p.drawText(cell, Qt::AlignCenter, QString::number(total()));
        }
    }
    // The frame comes last, because the cell fills would otherwise paint over it.
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(left, top, codeWidth + totalWidth, 2 * kRowHeight));
}

} // namespace dovalek
