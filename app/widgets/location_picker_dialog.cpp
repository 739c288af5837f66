/*
 * Lets the user search a list of locations and choose one by mouse or keyboard. Each change of the
 * search text rebuilds the list from the unchanged options and shows either the matches or a text
 * saying there are none. Choosing a row stores its text and accepts the dialog, and pick returns
 * it. An answer prepared through setNextAnswer makes pick return before any dialog is built.
 */
#include "app/widgets/location_picker_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/input_bound.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

// One hook, created on first use and shared by pick, setNextAnswer and lastAskedOptions.
NextAnswer<std::optional<QString>, QStringList>& locationPickerDialogAnswer()
{
    static NextAnswer<std::optional<QString>, QStringList> hook;
    return hook;
}

} // namespace

LocationPickerDialog::LocationPickerDialog(const QStringList& options, QWidget* parent)
    : DialogFrame(parent, true)
    , options_(options)
{
    setObjectName(QStringLiteral("LocationPickerDialog"));
    const AppLocalizations l10n = AppLocalizations::of(this);
    setTitle(l10n.chooseLocation());
    setRelativeWidth(0.4, 380, 520);
    search_ = new QLineEdit(this);
    boundInput(search_, InputBound::kSearch);
    search_->setObjectName(QStringLiteral("SearchField"));
    search_->setProperty("searchField", true);
    search_->setPlaceholderText(l10n.locationSearchHint());
    search_->addAction(Icons::icon(IconKind::Search), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("PickerList"));
    list_->setProperty("pickerList", true);
    list_->setIconSize(QSize(20, 20));
    list_->setMinimumHeight(320);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("PickerEmptyText"));
    empty_->setProperty("pickerEmptyText", true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    // The same minimum height as the list, so the dialog does not shrink when this text takes the
    // list's place.
    empty_->setMinimumHeight(320);
    bodyLayout()->addWidget(search_);
    bodyLayout()->addWidget(list_, 1);
    bodyLayout()->addWidget(empty_, 1);
    connect(search_, &QLineEdit::textChanged, this, &LocationPickerDialog::rebuild);
    // A single click already chooses. The text is stored before accept(), because pick reads the
    // choice as soon as exec() returns.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        choice_ = item->text();
        accept();
    });
    // Activation brings in the keyboard: Enter on the current row chooses it as well.
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        choice_ = item->text();
        accept();
    });
    search_->installEventFilter(this);
    list_->installEventFilter(this);
    // textChanged has not fired for the still empty field, so the list is filled once by hand.
    rebuild();
    search_->setFocus(Qt::OtherFocusReason);
}

bool LocationPickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With no matches the list is hidden and the key stays with the search field. Otherwise
        // the key is used up here, so it only moves the focus and does not also step down a row.
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && list_->isVisible() && list_->count() > 0) {
            list_->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The current row is -1 when there is none, so this covers both that case and the first
        // row. On lower rows Up moves within the list as usual.
        if (key == Qt::Key_Up && list_->currentRow() <= 0) {
            search_->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    } else if (watched == list_ && event->type() == QEvent::FocusIn) {
        // Reached by the keyboard, the list marks the row it is on at once.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A mouse click picks its own row, so marking one here would get in its way.
        if (reason != Qt::MouseFocusReason && list_->count() > 0) {
            // Without a current row, max(0, -1) gives the first one; a row that was current before
            // is kept.
            const int row = std::max(0, list_->currentRow());
            list_->setCurrentRow(row);
            list_->item(row)->setSelected(true);
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

std::optional<QString> LocationPickerDialog::pick(QWidget* parent, const QStringList& options)
{
    // The outer optional tells whether an answer was prepared, the inner one is the answer itself.
    // A prepared "closed" therefore still returns here, as nothing, without opening the dialog.
    if (auto answer = locationPickerDialogAnswer().take(options))
        return *answer;
    LocationPickerDialog dialog(options, parent);
    // Esc and closing end here too, so a result is returned only after accept().
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

void LocationPickerDialog::setNextAnswer(std::optional<QString> answer)
{
    locationPickerDialogAnswer().set(std::move(answer));
}

QStringList LocationPickerDialog::lastAskedOptions()
{
    return locationPickerDialogAnswer().lastAsked();
}

QStringList LocationPickerDialog::filtered(const QStringList& options, const QString& search)
{
    if (search.isEmpty())
        return options;
    // Both sides are put in lower case, so "HAL" finds "Grote hal 2" anywhere in the text.
    const QString needle = search.toLower();
    QStringList result;
    for (const QString& option : options) {
        if (option.toLower().contains(needle))
            result << option;
    }
    return result;
}

QString LocationPickerDialog::emptyText(const QString& search)
{
    const AppLocalizations l10n = AppLocalizations::of();
    // An empty search keeps all options, so having no matches then means there were no options at
    // all; otherwise the text quotes the search.
    return search.isEmpty() ? l10n.noLocationOptions() : l10n.noLocationResults().arg(search);
}

void LocationPickerDialog::rebuild()
{
    const QString search = search_->text();
    const QStringList matches = filtered(options_, search);
    // Deletes the old items, so no pointer to a list item may be kept across a change of the
    // search.
    list_->clear();
    const QIcon pin = Icons::icon(IconKind::Pin, Theme::colors().primary, 20);
    for (const QString& option : matches)
        list_->addItem(new QListWidgetItem(pin, option));
    // The list and the empty text take turns: exactly one of them is set visible.
    list_->setVisible(!matches.isEmpty());
    empty_->setVisible(matches.isEmpty());
    empty_->setText(emptyText(search));
}

} // namespace dovalek
