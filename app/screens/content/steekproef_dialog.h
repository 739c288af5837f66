#pragma once

#include "app/models/steekproef_item.h"
#include "app/ui/writing_dialog.h"

#include <cstdint>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace dovalek {

class TextField;

// Adds one sampling line: a description and a batch size, with the sample of
// the fixed table shown as it is typed. "Toevoegen" inserts the line through
// the window's database queue and closes with it; a failed insert keeps the
// dialog open and shows why.
class SteekproefDialog : public WritingDialog {
    Q_OBJECT
public:
    SteekproefDialog(QWidget* parent, std::int64_t inspectionId);

    // The stored line, or nothing when cancelled.
    static std::optional<SteekproefItem> add(QWidget* parent, std::int64_t inspectionId);
    // For tests: the next add() inserts this description and batch size at
    // once, without showing anything (nothing: cancelled).
    struct Input {
        QString beschrijving;
        QString omvangPartij;
    };
    static void setNextAnswer(std::optional<Input> answer);

    // Runs the insert; accept() follows when it succeeded (writeEnded tells either way).
    void submit();

    TextField* descriptionField() const { return description_; }
    TextField* batchField() const { return batch_; }
    QWidget* resultTable() const { return result_; }
    QLabel* rangeMessage() const { return range_; }
    QPushButton* addButton() const { return add_; }
    const std::optional<SteekproefItem>& added() const { return added_; }

protected:
    void retranslate() override;
    bool canSubmit() const override;
    QString failurePrefix() const override;

private:
    void updateResult();

    std::int64_t inspectionId_;
    TextField* description_ = nullptr;
    TextField* batch_ = nullptr;
    QWidget* result_ = nullptr;
    QLabel* resultHeaders_[3] = {};
    QLabel* resultValues_[3] = {};
    QLabel* range_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
    std::optional<SteekproefItem> added_;
};

} // namespace dovalek
