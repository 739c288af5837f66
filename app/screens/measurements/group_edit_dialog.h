#pragma once

#include "app/models/measurement_group.h"
#include "app/ui/writing_dialog.h"

#include <functional>
#include <optional>

class QPushButton;

namespace dovalek {

class TextField;

// The three texts of a measurement group as the group dialog gives them, trimmed.
struct GroupEditResult {
    QString omschrijving;
    QString groepNummer;
    QString puntNummer;

    bool operator==(const GroupEditResult&) const = default;
};

// Adds (no group) or edits the description and the L and P numbers of a
// measurement group. Empty texts are accepted. "Opslaan" stores through the
// write its opener hands in and closes once that succeeded.
class GroupEditDialog : public WritingDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupEditDialog)
public:
    // Runs on the database queue with the texts as typed.
    using Write = std::function<void(const GroupEditResult&)>;

    GroupEditDialog(QWidget* parent, const std::optional<MeasurementGroup>& group, Write write = {});

    // Shows the dialog modally: the stored texts, nothing on cancel.
    static std::optional<GroupEditResult> edit(QWidget* parent, const std::optional<MeasurementGroup>& group,
                                               Write write);
    // For tests: the next edit() stores `answer` with its write at once
    // (nothing: cancelled) without showing anything.
    static void setNextAnswer(std::optional<GroupEditResult> answer);
    // The group the last edit() was asked for (nothing: a new group).
    static std::optional<MeasurementGroup> lastAsked();

    // What "Opslaan" gives for the fields as they are.
    GroupEditResult currentResult() const;
    std::optional<GroupEditResult> answer() const { return answer_; }
    QPushButton* saveButton() const { return save_; }

protected:
    void retranslate() override;

private:
    Write write_;
    bool isNew_;
    TextField* omschrijving_ = nullptr;
    TextField* groep_ = nullptr;
    TextField* punt_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    std::optional<GroupEditResult> answer_;
};

} // namespace dovalek
