#include "app/forms/form_column.h"

#include "app/ui/page.h"
#include "app/widgets/section_header.h"

#include <QBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {
constexpr int fieldSpacing = 12;
constexpr int rowSpacing = 16;

// Widgets side by side in equal shares while each gets at least its least
// width; a column too narrow for that (an editor beside a list in a small
// window) stacks them, so none is squeezed to its frame.
class FormRow : public QWidget {
public:
    FormRow()
        : layout_(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        setObjectName(QStringLiteral("FormRow"));
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(rowSpacing);
    }

    void add(QWidget* widget)
    {
        // Equal shares whatever the widgets' own wishes: the stretch decides, not the size hint.
        QSizePolicy policy = widget->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        widget->setSizePolicy(policy);
        layout_->addWidget(widget, 1, Qt::AlignTop);
    }

    // As narrow as its widest widget: stacked, the row fits any column that fits that one.
    QSize minimumSizeHint() const override
    {
        QSize least = QWidget::minimumSizeHint();
        least.setWidth(widestLeast());
        return least;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const QBoxLayout::Direction direction = width() < sideBySideWidth() ? QBoxLayout::TopToBottom
                                                                            : QBoxLayout::LeftToRight;
        if (direction != layout_->direction())
            layout_->setDirection(direction);
    }

private:
    int shownCount() const
    {
        int shown = 0;
        for (int i = 0; i < layout_->count(); ++i) {
            const QWidget* w = layout_->itemAt(i)->widget();
            shown += w && !w->isHidden() ? 1 : 0;
        }
        return shown;
    }

    int widestLeast() const
    {
        int widest = 0;
        for (int i = 0; i < layout_->count(); ++i) {
            const QWidget* w = layout_->itemAt(i)->widget();
            if (w && !w->isHidden())
                widest = std::max(widest, std::max(w->minimumSizeHint().width(), w->minimumWidth()));
        }
        return widest;
    }

    // The width at which every shown widget has its least width beside the
    // others: equal shares give each the row's width over their count.
    int sideBySideWidth() const
    {
        const int shown = shownCount();
        return shown * widestLeast() + std::max(0, shown - 1) * rowSpacing;
    }

    QBoxLayout* layout_;
};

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
    auto* row = new FormRow;
    for (QWidget* widget : widgets)
        row->add(widget);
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
