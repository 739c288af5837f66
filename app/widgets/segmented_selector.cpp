/*
 * Joins checkable buttons into one row in which an exclusive button group keeps a single one
 * checked. A segment's group id equals its position, so the index from addSegment serves for every
 * later lookup. The group also holds the count and the current choice, and user clicks pass from
 * it straight to currentChanged.
 */
#include "app/widgets/segmented_selector.h"

#include "app/ui/theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace dovalek {

SegmentedSelector::SegmentedSelector(QWidget* parent)
    : QWidget(parent)
    , row_(new QHBoxLayout(this))
    , group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("SegmentedSelector"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    group_->setExclusive(true);
    // idClicked comes from clicks only, so setCurrentIndex changes the choice without a signal.
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedSelector::currentChanged);
}

int SegmentedSelector::addSegment(const QString& text, std::optional<IconKind> icon)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QStringLiteral("Segment"));
    b->setProperty("segmentButton", true);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    if (icon) {
        b->setIcon(Icons::icon(*icon, Theme::colors().onSecondaryContainer, 18));
        b->setIconSize(QSize(18, 18));
    }
    // Read before the button joins the group, so ids run 0, 1, 2 in order of adding.
    const int index = count();
    group_->addButton(b, index);
    row_->addWidget(b);
    // The first segment is checked at once, so a row with segments has a choice from the start.
    if (index == 0)
        b->setChecked(true);
    // Adding a segment also changes its neighbour: the former last one becomes a middle one.
    restyle();
    return index;
}

void SegmentedSelector::setSegmentText(int index, const QString& text)
{
    if (QPushButton* b = segment(index))
        b->setText(text);
}

void SegmentedSelector::setCurrentIndex(int index)
{
    if (QPushButton* b = segment(index))
        b->setChecked(true);
}

int SegmentedSelector::currentIndex() const
{
    // With no segments yet this is -1.
    return group_->checkedId();
}

int SegmentedSelector::count() const
{
    return int(group_->buttons().size());
}

QPushButton* SegmentedSelector::segment(int index) const
{
    // An index without a segment gives null, which the setters above ignore.
    return qobject_cast<QPushButton*>(group_->button(index));
}

void SegmentedSelector::restyle()
{
    // The style sheet rounds the outer ends by each segment's place in the row.
    const int n = count();
    for (int i = 0; i < n; ++i) {
        QPushButton* b = segment(i);
        const char* place = n == 1 ? "only" : i == 0 ? "first" : i == n - 1 ? "last" : "middle";
        b->setProperty("segment", QLatin1StringView(place));
        Theme::repolish(b);
    }
}

} // namespace dovalek
