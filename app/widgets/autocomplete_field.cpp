/*
 * Builds a text field that offers suggestions and does its own matching. Typing, choosing a
 * suggestion, setText and setOptions all end in updateSuggestions, which filters options_ by the
 * editor's text into model_, the list the completer displays. Its flag separates refreshing that
 * list from also bringing up or hiding the popup, so changes made by the program never open it.
 */
#include "app/widgets/autocomplete_field.h"

#include "app/ui/input_bound.h"
#include "app/ui/theme.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>

namespace dovalek {

AutocompleteField::AutocompleteField(const QString& label, const QStringList& options, QWidget* parent)
    : OutlinedField(label, parent)
    , options_(options)
{
    setObjectName(QStringLiteral("AutocompleteField"));
    line_ = new QLineEdit(this);
    line_->setObjectName(QStringLiteral("OutlinedEditor"));
    line_->setProperty("outlinedEditor", true);
    line_->setMinimumHeight(36);
    boundInput(line_);
    model_ = new QStringListModel(this);
    // We filter ourselves (empty text offers everything), so the completer shows the model as it is.
    completer_ = new QCompleter(model_, this);
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setWidget(line_);
    completer_->popup()->setObjectName(QStringLiteral("SuggestionList"));
    completer_->popup()->setProperty("suggestionList", true);
    // The completer's own delegate ignores the style sheet's item rules.
    completer_->popup()->setItemDelegate(new QStyledItemDelegate(completer_->popup()));
    FieldTheme::styleSuggestionPopup(completer_->popup());
    setEditor(line_);

    // textEdited fires for the user's own edits and not for text set by the program, which is what
    // keeps setText from emitting edited. textChanged, connected below, covers both, so the
    // outline is refreshed either way.
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) {
        updateSuggestions(true);
        Q_EMIT edited(text);
    });
    connect(line_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& chosen) {
        setBoundedText(line_, chosen);
        updateSuggestions(false);
        Q_EMIT edited(chosen);
    });
    updateSuggestions(false);
}

QStringList AutocompleteField::suggestionsFor(const QStringList& options, const QString& text)
{
    // Matching is by substring anywhere in the option: "LAR" keeps "Solar" and "Polar" and drops
    // "Wind".
    if (text.isEmpty())
        return options;
    const QString needle = text.toLower();
    QStringList result;
    for (const QString& option : options) {
        if (option.toLower().contains(needle))
            result << option;
    }
    return result;
}

QString AutocompleteField::text() const
{
    return line_->text();
}

void AutocompleteField::setText(const QString& text)
{
    setBoundedText(line_, text);
    updateSuggestions(false);
}

void AutocompleteField::setOptions(const QStringList& options)
{
    options_ = options;
    updateSuggestions(false);
}

QStringList AutocompleteField::suggestions() const
{
    return model_->stringList();
}

bool AutocompleteField::hasContent() const
{
    return !line_->text().isEmpty();
}

bool AutocompleteField::eventFilter(QObject* watched, QEvent* event)
{
    // The zero timer lets the focus change finish before the popup opens. The focus may have moved
    // on by the time it runs, hence the second check.
    if (watched == line_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, [this] {
            if (line_->hasFocus())
                updateSuggestions(true);
        });
    return OutlinedField::eventFilter(watched, event);
}

void AutocompleteField::updateSuggestions(bool popup)
{
    const QStringList matches = suggestionsFor(options_, line_->text());
    model_->setStringList(matches);
    if (!popup)
        return;
    // An open popup has to be closed by hand here, or it would stay up with nothing to offer.
    if (matches.isEmpty()) {
        completer_->popup()->hide();
        return;
    }
    // Under the whole outlined field, not just the inner editor.
    const QRect below(line_->mapFrom(this, QPoint(0, 0)).x(), 0, width(), line_->height() + 8);
    // The rectangle is in the coordinates of line_, the completer's widget. If the editor sits 12
    // pixels inside the field, x is -12, so the list starts at the field's left edge and takes its
    // full width.
    completer_->complete(below);
}

} // namespace dovalek
