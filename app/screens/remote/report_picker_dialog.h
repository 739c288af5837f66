#pragma once

#include "app/ui/dialog_frame.h"
#include "app/ui/register_item.h"

#include <optional>
#include <vector>

class QListView;

namespace dovalek {

class RegisterModel;
struct FileMakerRecord;

// Lets the inspector pick one of the owner's remote reports, in the order
// received. Gives the chosen row, or nothing on "Annuleren", Esc or closing.
class ReportPickerDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int listHeight = 400;

    // One row per record: its "Datum" (else "Rapport #" and its id) over its
    // id and maker.
    static std::vector<RegisterItem> items(const std::vector<FileMakerRecord>& records);

    ReportPickerDialog(QWidget* parent, std::vector<RegisterItem> items);

    static std::optional<int> choose(QWidget* parent, const std::vector<FileMakerRecord>& records);

    // For tests: the next choose() gives `answer` at once, without showing anything.
    static void setNextAnswer(std::optional<int> answer);
    static std::vector<RegisterItem> lastAskedItems();

    QListView* list() const { return list_; }
    std::optional<int> chosen() const { return chosen_; }

protected:
    void retranslate() override;

private:
    int count_ = 0;
    RegisterModel* model_ = nullptr;
    QListView* list_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::optional<int> chosen_;
};

} // namespace dovalek
