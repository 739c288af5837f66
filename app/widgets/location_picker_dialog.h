#pragma once

#include "app/ui/dialog_frame.h"

#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace dovalek {

// Chooses one entry of a list of locations by searching. Gives the chosen text,
// or nothing when closed without a choice.
class LocationPickerDialog : public DialogFrame {
    Q_OBJECT
public:
    LocationPickerDialog(const QStringList& options, QWidget* parent = nullptr);

    static std::optional<QString> pick(QWidget* parent, const QStringList& options);

    // For tests: the next pick() gives `answer` at once (nothing: closed),
    // without showing anything.
    static void setNextAnswer(std::optional<QString> answer);
    // The options of the last pick().
    static QStringList lastAskedOptions();

    // The options that contain the search text, ignoring case, in their order;
    // all of them for an empty search. Blanks count as typed.
    static QStringList filtered(const QStringList& options, const QString& search);
    // What the dialog says when nothing matches.
    static QString emptyText(const QString& search);

    QLineEdit* searchField() const { return search_; }
    QListWidget* list() const { return list_; }
    QLabel* emptyLabel() const { return empty_; }
    std::optional<QString> choice() const { return choice_; }

protected:
    // Down in the search goes to the list, Up on its first row back; the row
    // the keyboard is on is the marked one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    QStringList options_;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* empty_ = nullptr;
    std::optional<QString> choice_;
};

} // namespace dovalek
