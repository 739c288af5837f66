/*
 * Builds a scrolling form: one column of fields, centred and limited in width, that scrolls only
 * vertically. The constructor nests the column in a content widget with a stretch on each side,
 * and the add methods append to the column's vertical layout, so fields appear in the order of the
 * calls.
 */
#include "app/widgets/form_column.h"

#include "app/widgets/section_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dovalek {

namespace {
constexpr int fieldSpacing = 12;
constexpr int rowSpacing = 16;
// Against the column's large stretch the side spaces only take what the
// column cannot: they centre it once it reached its greatest width.
constexpr int columnStretch = 10000;
} // namespace

FormColumn::FormColumn(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("FormColumn"));
    // Lets the content take the width of the viewport, which the centring needs; with the
    // horizontal bar off, wider content could not be scrolled to.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("FormColumnContent"));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(margin, margin, margin, margin);
    centre->setSpacing(0);
    column_ = new QWidget(content);
    column_->setObjectName(QStringLiteral("FormColumnBody"));
    column_->setMaximumWidth(maxColumnWidth);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout_ = new QVBoxLayout(column_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(fieldSpacing);
    centre->addStretch(1);
    centre->addWidget(column_, columnStretch);
    centre->addStretch(1);
    // The scroll area takes ownership of the content. The layout is complete by now, as
    // QScrollArea wants it before setWidget.
    setWidget(content);
}

SectionHeader* FormColumn::addSection(const QString& title)
{
    auto* header = new SectionHeader(title);
    // Adding the header to the layout also makes it a child of the column, which then owns it; the
    // same goes for the widgets of the other add methods.
    layout_->addWidget(header);
    return header;
}

void FormColumn::addFull(QWidget* widget)
{
    layout_->addWidget(widget);
}

void FormColumn::addAtLeft(QWidget* widget)
{
    // The alignment keeps the widget at its own preferred width instead of stretching it over the
    // column.
    layout_->addWidget(widget, 0, Qt::AlignLeft);
}

QWidget* FormColumn::addRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("FormRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowSpacing);
    for (QWidget* widget : widgets) {
        // Equal shares whatever the widgets' own wishes: the stretch decides, not the size hint.
        QSizePolicy policy = widget->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        // sizePolicy() gave a copy, so it has to be written back; the vertical policy stays the
        // widget's own.
        widget->setSizePolicy(policy);
        // Two widgets in a row 616 wide get (616 - 16) / 2 = 300 each. Widgets of unequal height
        // line up at the top.
        layout->addWidget(widget, 1, Qt::AlignTop);
    }
    layout_->addWidget(row);
    return row;
}

void FormColumn::addStretch()
{
    // Added after the last field, it takes the spare height so that the fields stay together at
    // the top.
    layout_->addStretch(1);
}

} // namespace dovalek
