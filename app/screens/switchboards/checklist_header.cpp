/*
 * Puts a title above three buttons that each report one checklist answer for all lines. A button's
 * index is its place in ChecklistItem::answers(), so setTexts() can change the labels without
 * touching what setAll() reports. The widths are not set by the layout but in resizeEvent(), from
 * the column width that ChecklistItem gives.
 */
#include "app/screens/switchboards/checklist_header.h"

#include "app/widgets/checklist_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

ChecklistHeader::ChecklistHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChecklistHeader"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(4);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("ChecklistHeaderTitle"));
    title_->setProperty("checklistHeaderTitle", true);
    title_->setWordWrap(true);
    layout->addWidget(title_);
    // The labels' part of the width, then one button over each answer column
    // (as wide as the column, resizeEvent).
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Takes the width that the fixed-size buttons leave, which keeps them against the right edge.
    row->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("ChecklistSetAll"));
        button->setProperty("checklistSetAll", true);
        button->setProperty("answer", ChecklistItem::answers().at(i));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumWidth(0);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        buttons_[std::size_t(i)] = button;
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] { Q_EMIT setAll(ChecklistItem::answers().at(i)); });
    }
    layout->addLayout(row);
}

void ChecklistHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The row's spacing stands between the buttons as between the columns' texts.
    const int column = ChecklistItem::answerColumnWidth(width());
    // The 4 is the row's spacing and must change with it: a column of 60 gives a button of 56, and
    // the gap fills it up.
    for (QPushButton* button : buttons_)
        button->setFixedWidth(column - 4);
}

void ChecklistHeader::setTexts(const QString& title, const QString& yes, const QString& no, const QString& na)
{
    // The labels go in by index, in the order of the answers: yes, no, not applicable.
    title_->setText(title);
    buttons_[0]->setText(yes);
    buttons_[1]->setText(no);
    buttons_[2]->setText(na);
}

} // namespace dovalek
