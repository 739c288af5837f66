#pragma once

#include "app/ui/dialog_frame.h"

#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QStandardItemModel;

namespace dovalek {

class SwitchboardPickerHeader;

// A switchboard of the inspection that can fill a defect's name/code and
// installation component.
struct SwitchboardChoice {
    QString component;
    QString name;

    bool operator==(const SwitchboardChoice&) const = default;
};

// "Kies Naam/code": the inspection's named switchboards with a search over
// component and name; a click on a row chooses it.
class SwitchboardPickerDialog : public DialogFrame {
    Q_OBJECT
public:
    SwitchboardPickerDialog(QWidget* parent, std::vector<SwitchboardChoice> choices);

    static std::optional<SwitchboardChoice> pick(QWidget* parent, const std::vector<SwitchboardChoice>& choices);
    // For tests: the next pick answers with the choice at that index of the
    // list given (nothing: closed), without showing anything.
    static void setNextAnswer(std::optional<int> index);

    // All choices for an empty search; else those whose component or name
    // contains the search text, ignoring case, in the given order.
    static std::vector<SwitchboardChoice> filtered(const std::vector<SwitchboardChoice>& choices,
                                                   const QString& search);

    void setSearch(const QString& text);
    QListView* list() const { return list_; }

protected:
    void retranslate() override;

private:
    void rebuild();

    std::vector<SwitchboardChoice> choices_;
    std::vector<SwitchboardChoice> shown_;
    std::optional<SwitchboardChoice> chosen_;
    QLineEdit* search_ = nullptr;
    QWidget* table_ = nullptr;
    SwitchboardPickerHeader* header_ = nullptr;
    QListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QLabel* empty_ = nullptr;
};

} // namespace dovalek
