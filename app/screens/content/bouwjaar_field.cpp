/*
 * Extends a text field with a button that opens a year dialog, sends the chosen year along the
 * same route as typed text, and renews the label and tooltip on a language change.
 */
#include "app/screens/content/bouwjaar_field.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/content/year_wheel_dialog.h"
#include "app/ui/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace dovalek {

namespace {

TextField::Options yearOptions()
{
    TextField::Options options;
    options.keyboardType = TextField::KeyboardType::Number;
    return options;
}

} // namespace

BouwjaarField::BouwjaarField(QWidget* parent)
    : TextField(AppLocalizations::of(parent).bouwjaarLabel(), yearOptions(), parent)
{
    lineEdit()->setMaxLength(4);
    pick_ = new QToolButton(this);
    pick_->setObjectName(QStringLiteral("PickYearButton"));
    pick_->setAutoRaise(true);
    pick_->setIcon(Icons::icon(IconKind::Calendar, {}, 20));
    pick_->setIconSize(QSize(20, 20));
    pick_->setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard focus where it was, and the Tab key passes over
    // it.
    pick_->setFocusPolicy(Qt::NoFocus);
    pick_->setToolTip(AppLocalizations::of(this).yearWheelTooltip());
    row()->addWidget(pick_, 0, Qt::AlignVCenter);
    connect(pick_, &QToolButton::clicked, this, &BouwjaarField::pickYear);
}

void BouwjaarField::pickYear()
{
    const std::optional<int> year = YearWheelDialog::pick(this, text());
    // The dialog was closed without a year, so the text stays and no edit is reported.
    if (!year)
        return;
    const QString typed = QString::number(*year);
    setText(typed);
    // Emitted by hand once the text is in place, so a listener that reads the field finds the
    // chosen year.
    Q_EMIT edited(typed);
}

void BouwjaarField::changeEvent(QEvent* event)
{
    TextField::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setLabel(AppLocalizations::of(this).bouwjaarLabel());
        pick_->setToolTip(AppLocalizations::of(this).yearWheelTooltip());
    }
}

} // namespace dovalek
