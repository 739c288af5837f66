#include "app/forms/form_column.h"

#include "app/ui/page.h"
#include "app/widgets/section_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dovalek {

namespace {
constexpr int fieldSpacing = 12;
constexpr int rowSpacing = 16;
} // namespace

FormColumn::FormColumn(QWidget* parent)
    : ScrollColumn(QMargins(margin, margin, margin, margin), fieldSpacing, maxColumnWidth, parent)
{
    setObjectName(QStringLiteral("FormColumn"));
}

SectionHeader* FormColumn::addSection(const QString& title)
{
    auto* header = new SectionHeader(title);
    columnLayout()->addWidget(header);
    return header;
}

void FormColumn::addFull(QWidget* widget)
{
    columnLayout()->addWidget(widget);
}

void FormColumn::addAtLeft(QWidget* widget)
{
    columnLayout()->addWidget(widget, 0, Qt::AlignLeft);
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
        widget->setSizePolicy(policy);
        layout->addWidget(widget, 1, Qt::AlignTop);
    }
    columnLayout()->addWidget(row);
    return row;
}

void FormColumn::addStretch()
{
    columnLayout()->addStretch(1);
}

void FormColumn::addFloatingButtonClearance()
{
    columnLayout()->addSpacing(Page::floatingButtonClearance);
}

} // namespace dovalek
