#include "app/widgets/choice_field.h"

#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>

namespace dovalek {

ChoiceField::ChoiceField(const QString& label, QWidget* parent)
    : OutlinedField(label, parent)
{
    setObjectName(QStringLiteral("ChoiceField"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("OutlinedEditor"));
    combo_->setView(new QListView(combo_));
    combo_->view()->setTextElideMode(Qt::ElideRight);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(8);
    combo_->setMinimumHeight(36);
    setEditor(combo_);
    row()->setContentsMargins(12, 12, 40, 4);
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= items_.size())
            return;
        value_ = items_.at(index);
        refresh();
        Q_EMIT chosen(items_.at(index));
    });
}

void ChoiceField::setItems(const QStringList& items)
{
    items_ = items;
    combo_->clear();
    combo_->addItems(items);
    show(value_);
}

void ChoiceField::setValue(const std::optional<QString>& value)
{
    value_ = value;
    show(value);
}

std::optional<QString> ChoiceField::shownValue() const
{
    const int index = combo_->currentIndex();
    if (index < 0)
        return std::nullopt;
    return items_.at(index);
}

void ChoiceField::paintEvent(QPaintEvent* event)
{
    OutlinedField::paintEvent(event);
    // The list's arrow, at the right end of the outline.
    QPainter p(this);
    const int size = 22;
    p.drawPixmap(QPoint(width() - size - 12, 8 + (height() - 8 - size) / 2),
                 Icons::pixmap(IconKind::ChevronDown, isEnabled() ? Theme::colors().onSurfaceVariant
                                                                  : Theme::colors().outlineVariant, size));
}

void ChoiceField::setItemIcons(const QList<QIcon>& icons)
{
    for (int i = 0; i < std::min(int(icons.size()), combo_->count()); ++i)
        combo_->setItemIcon(i, icons.at(i));
}

bool ChoiceField::hasContent() const
{
    return combo_->currentIndex() >= 0;
}

void ChoiceField::show(const std::optional<QString>& value)
{
    combo_->setCurrentIndex(value ? int(items_.indexOf(*value)) : -1);
    refresh();
}

} // namespace dovalek
