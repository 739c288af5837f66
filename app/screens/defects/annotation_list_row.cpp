/*
 * Draws one mark in a list: a numbered badge and selection tint painted by the row itself, with a
 * label and two buttons as child widgets beside them. The row keeps its own copy of the mark, and
 * clicks go out as signals with the mark's id. It does not select itself; the owner does that
 * through setSelected().
 */
#include "app/screens/defects/annotation_list_row.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace dovalek {

namespace {
constexpr int kRowPadding = 8;
} // namespace

AnnotationListRow::AnnotationListRow(const DefectAnnotation& annotation, QWidget* parent)
    : QWidget(parent)
    , annotation_(annotation)
{
    setObjectName(QStringLiteral("AnnotationRow%1").arg(annotation.orderNumber));
    auto* layout = new QHBoxLayout(this);
    // The left margin reserves the place of the painted badge: 16 before it, its diameter, and 12
    // after it. paintEvent() uses the same 16, so the two must change together.
    layout->setContentsMargins(16 + 2 * badgeRadius + 12, kRowPadding, 12, kRowPadding);
    layout->setSpacing(4);
    label_ = new QLabel;
    label_->setObjectName(QStringLiteral("AnnotationRowLabel"));
    label_->setMinimumHeight(2 * badgeRadius);
    // Lets a click on the text reach the row, whose mouseReleaseEvent() reports it.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label_->font();
    font.setPixelSize(13);
    // A mark without a label shows a placeholder text, set apart by italics and a muted colour.
    // The look is fixed here, while the text itself is set in retranslate().
    font.setItalic(annotation_.label.isEmpty());
    label_->setFont(font);
    if (annotation_.label.isEmpty()) {
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, Theme::colors().mutedText);
        label_->setPalette(palette);
    }
    layout->addWidget(label_, 1);
    edit_ = new QToolButton;
    edit_->setObjectName(QStringLiteral("AnnotationEditButton"));
    edit_->setAutoRaise(true);
    edit_->setIcon(Icons::icon(IconKind::Edit, {}, 18));
    delete_ = new QToolButton;
    delete_->setObjectName(QStringLiteral("AnnotationDeleteButton"));
    delete_->setAutoRaise(true);
    delete_->setIcon(Icons::icon(IconKind::Delete, Theme::colors().danger, 18));
    layout->addWidget(edit_);
    layout->addWidget(delete_);
    connect(edit_, &QToolButton::clicked, this, [this] { Q_EMIT editRequested(id()); });
    connect(delete_, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(id()); });
    retranslate();
}

void AnnotationListRow::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

// The row stays clickable either way; only the two buttons come and go.
void AnnotationListRow::setEditing(bool editing)
{
    edit_->setVisible(editing);
    delete_->setVisible(editing);
}

void AnnotationListRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void AnnotationListRow::retranslate()
{
    const auto t = AppLocalizations::of(this);
    label_->setText(annotation_.label.isEmpty() ? t.noLabel() : annotation_.label);
    edit_->setToolTip(t.annotEditLabel());
    delete_->setToolTip(t.deleteAnnotation());
}

void AnnotationListRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the row cancels the click. A release on one of the buttons is taken by
    // that button and does not count as a click on the row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(id());
    QWidget::mouseReleaseEvent(event);
}

void AnnotationListRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The color field is used as a classification here and looked up, not read as a colour value.
    const QColor colour = DefectAnnotation::getColorForClassification(annotation_.color);
    if (selected_) {
        QColor tint = colour;
        tint.setAlphaF(0.08f);
        p.fillRect(rect(), tint);
    }
    // Divided as a floating point number, so a row 37 high has its badge centred at 18.5.
    const QPointF centre(16 + badgeRadius, height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, badgeRadius, badgeRadius);
    QFont font = this->font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Theme::colors().card);
    // The number is centred in the square around the badge, so it sits in the middle whether it
    // has one digit or two.
    p.drawText(QRectF(centre.x() - badgeRadius, centre.y() - badgeRadius, 2 * badgeRadius, 2 * badgeRadius),
               Qt::AlignCenter, QString::number(annotation_.orderNumber));
}

} // namespace dovalek
