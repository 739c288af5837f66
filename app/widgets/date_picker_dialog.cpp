/*
 * Lets the user choose one date in a calendar and returns it, or nothing when the dialog is
 * cancelled. pick() first offers the question to a hook that can hold a queued answer, and builds
 * the dialog only when there is none. Both paths get their start date from startDate(), so the
 * question that the lastAsked functions report holds the same date the calendar would open on.
 */
#include "app/widgets/date_picker_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// What pick() was asked. `initial` is the start date after startDate() has adjusted it, not the
// caller's raw argument.
struct DatePickerQuestion {
    QDate initial;
    QDate first;
    QDate last;
};

NextAnswer<std::optional<QDate>, DatePickerQuestion>& datePickerDialogAnswer()
{
    static NextAnswer<std::optional<QDate>, DatePickerQuestion> hook;
    return hook;
}

} // namespace

DatePickerDialog::DatePickerDialog(QWidget* parent, QDate initial, QDate first, QDate last)
    : DialogFrame(parent)
{
    setObjectName(QStringLiteral("DatePickerDialog"));
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("DatePickerCalendar"));
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setFirstDayOfWeek(Qt::Monday);
    // Both limits must be valid and in order; otherwise the calendar keeps its own range.
    if (first.isValid() && last.isValid() && first <= last)
        calendar_->setDateRange(first, last);
    // Done after the range is set, so the selection is made within the final limits. A day is
    // selected from the start, so confirming without a click returns that day.
    calendar_->setSelectedDate(startDate(initial, first, last));
    bodyLayout()->addWidget(calendar_);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("DatePickerCancel"));
    cancel_->setProperty("flat", true);
    // Keeps Enter on the confirm button even while Cancel has the focus.
    cancel_->setAutoDefault(false);
    confirm_ = new QPushButton(this);
    confirm_->setObjectName(QStringLiteral("DatePickerConfirm"));
    confirm_->setProperty("filled", true);
    confirm_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(confirm_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
    // A double click or Enter on a day chooses it, as in a desktop calendar.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    setRelativeWidth(0.35, 340, 420);
    // Comes after the buttons and the calendar are created, since it writes to them without a null
    // test.
    retranslate();
    calendar_->setFocus();
}

// An invalid `initial` becomes today, and the result is then moved inside the limits. With limits
// of 10 and 20 March, 5 March becomes 10 March and 25 March becomes 20 March. An invalid limit is
// skipped. When the limits are reversed only `first` counts: with first 20 and last 10 March, 15
// March becomes 20 March and stays there.
QDate DatePickerDialog::startDate(QDate initial, QDate first, QDate last)
{
    QDate date = initial.isValid() ? initial : QDate::currentDate();
    if (first.isValid() && date < first)
        date = first;
    if (last.isValid() && date > last && (!first.isValid() || first <= last))
        date = last;
    return date;
}

std::optional<QDate> DatePickerDialog::pick(QWidget* parent, QDate initial, QDate first, QDate last)
{
    // A queued std::nullopt counts as an answer too and returns as a cancelled dialog would.
    if (auto answer = datePickerDialogAnswer().take({startDate(initial, first, last), first, last}))
        return *answer;
    DatePickerDialog dialog(parent, initial, first, last);
    // The confirm button and activating a day in the calendar both end in Accepted; any other way
    // of closing gives no date.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.date();
}

void DatePickerDialog::setNextAnswer(std::optional<QDate> answer)
{
    datePickerDialogAnswer().set(std::move(answer));
}

QDate DatePickerDialog::lastAskedInitial()
{
    return datePickerDialogAnswer().lastAsked().initial;
}

QDate DatePickerDialog::lastAskedFirst()
{
    return datePickerDialogAnswer().lastAsked().first;
}

QDate DatePickerDialog::lastAskedLast()
{
    return datePickerDialogAnswer().lastAsked().last;
}

QDate DatePickerDialog::date() const
{
    return calendar_->selectedDate();
}

void DatePickerDialog::retranslate()
{
    const AppLocalizations l10n = AppLocalizations::of(this);
    setTitle(l10n.datePickerTitle());
    cancel_->setText(l10n.cancel());
    confirm_->setText(l10n.datePickerConfirm());
    // Day and month names follow the program's language, not the system's.
    // A new locale also resets the calendar's first weekday (Sunday in
    // English) without moving its selection and focus cell, which then sit on
    // the day before the selected date; setting the weekday again puts both
    // back on the selected date.
    calendar_->setLocale(QLocale(l10n.isNl() ? QLocale::Dutch : QLocale::English));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setSelectedDate(calendar_->selectedDate());
}

} // namespace dovalek
