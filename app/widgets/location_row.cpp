/*
 * Joins a text field and a pin button into one form row. The row makes no choice itself: it
 * forwards typing and button clicks as its own signals, and the owner opens a picker and puts the
 * result back with setText.
 */
#include "app/widgets/location_row.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace dovalek {

LocationRow::LocationRow(const QString& label, QWidget* parent)
    : QWidget(parent)
    , label_(label)
{
    setObjectName(QStringLiteral("LocationRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    field_ = new TextField(label, this);
    pick_ = new QToolButton(this);
    pick_->setObjectName(QStringLiteral("OutlinedIconButton"));
    pick_->setProperty("outlinedIconButton", true);
    pick_->setIcon(Icons::icon(IconKind::Pin, Theme::colors().primary));
    pick_->setIconSize(QSize(22, 22));
    pick_->setCursor(Qt::PointingHandCursor);
    pick_->setEnabled(false);
    // Both are aligned to the bottom, so field and button share one lower edge even when their
    // heights differ.
    row->addWidget(field_, 1, Qt::AlignBottom);
    row->addWidget(pick_, 0, Qt::AlignBottom);
    connect(field_, &TextField::edited, this, &LocationRow::edited);
    // clicked carries a checked flag that pickRequested does not take; Qt drops the extra
    // argument.
    connect(pick_, &QToolButton::clicked, this, &LocationRow::pickRequested);
    // Sets the first tooltip through the same path that a language change uses later.
    retranslate();
}

QString LocationRow::text() const
{
    return field_->text();
}

void LocationRow::setText(const QString& text)
{
    field_->setText(text);
}

void LocationRow::setPickEnabled(bool enabled)
{
    pick_->setEnabled(enabled);
}

void LocationRow::changeEvent(QEvent* event)
{
    // The base class handles the change first; then the tooltip, which does not translate itself,
    // is built anew.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void LocationRow::retranslate()
{
    // Only the prefix follows the language. The label is used as it was given at construction, so
    // "Kies " and "ruimte" make "Kies ruimte".
    pick_->setToolTip(AppLocalizations::of(this).locationPickPrefix() + label_);
}

} // namespace dovalek
