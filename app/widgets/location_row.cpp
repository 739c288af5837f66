#include "app/widgets/location_row.h"

#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace dovalek {

LocationRow::LocationRow(const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LocationRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    field_ = new TextField(label, this);
    pick_ = new QToolButton(this);
    pick_->setObjectName(QStringLiteral("OutlinedIconButton"));
    pick_->setIcon(Icons::icon(IconKind::Pin, Theme::colors().primary));
    pick_->setIconSize(QSize(22, 22));
    pick_->setToolTip(QStringLiteral("Kies ") + label);
    pick_->setCursor(Qt::PointingHandCursor);
    pick_->setEnabled(false);
    row->addWidget(field_, 1, Qt::AlignBottom);
    row->addWidget(pick_, 0, Qt::AlignBottom);
    connect(pick_, &QToolButton::clicked, this, [this] {
        if (onPick_)
            onPick_();
    });
}

QString LocationRow::text() const
{
    return field_->text();
}

void LocationRow::setText(const QString& text)
{
    field_->setText(text);
}

void LocationRow::setOnChanged(std::function<void(const QString&)> onChanged)
{
    field_->setOnChanged(std::move(onChanged));
}

void LocationRow::setOnPick(std::function<void()> onPick)
{
    onPick_ = std::move(onPick);
    pick_->setEnabled(bool(onPick_));
}

} // namespace dovalek
