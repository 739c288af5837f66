#pragma once

#include "app/services/section_copy_service.h"
#include "app/ui/dialog_frame.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace dovalek {

class LoadStateView;
class StateLoader;

// Takes switchboards, solar installations and defects over from another
// inspection. Step one chooses the source and the sections; when records of
// the source already occur in the target, step two asks per record what to do.
// Closes with a summary for the caller to show. The work is SectionCopyService's,
// on the window's database queue; the texts are Dutch only.
class CopySectionsDialog : public DialogFrame {
    Q_OBJECT
public:
    using Section = SectionCopyService::Section;
    using DuplicateEntry = SectionCopyService::DuplicateEntry;
    using CopySource = SectionCopyService::CopySource;

    // A user's choices in the dialog: the source, the sections ticked and what
    // to do with every record that already occurs in the target.
    struct Answer {
        std::int64_t sourceId = 0;
        SectionCopyService::Sections sections;
        DuplicateCopyAction forDuplicates = DuplicateCopyAction::skip;
    };

    CopySectionsDialog(QWidget* parent, std::int64_t targetId, std::vector<CopySource> sources);

    // Shows the dialog modally; the summary when it copied, nothing otherwise.
    static std::optional<QString> run(QWidget* parent, std::int64_t targetId, const std::vector<CopySource>& sources);
    // For tests: the next run() makes these choices in the dialog, once, with
    // its own controls and as each step settles, and ends when the copy has
    // (a failure shows and cancels); nothing: cancelled without showing anything.
    static void setNextAnswer(std::optional<Answer> answer);

    int step() const { return step_; }
    bool isBusy() const { return busy_; }
    bool isLoading() const { return loading_; }
    std::optional<std::int64_t> sourceId() const { return sourceId_; }
    const std::vector<DuplicateEntry>& entries() const { return entries_; }
    std::optional<QString> result() const { return result_; }

    LoadStateView* loadState() const { return view_; }
    QComboBox* sourceChoice() const { return sourceChoice_; }
    QCheckBox* sectionBox(Section section) const;
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* executeButton() const { return execute_; }
    QComboBox* allActionChoice() const { return allAction_; }
    // Why the last check or copy failed and what to do; hidden when none did.
    QLabel* failureMessage() const { return failure_; }
    QPushButton* applyAllButton() const { return applyAll_; }
    // The action choice of entry `index` on step two.
    QComboBox* entryChoice(int index) const;

    void chooseSource(std::int64_t inspectionId);
    void goToDuplicateCheckOrCopy();
    void executeCopy();
    void goBack();
    void applyToAll();

Q_SIGNALS:
    // A load, check or copy has finished (tests wait for it).
    void settled();

protected:
    void retranslate() override;

private:
    bool canConfirm() const;
    SectionCopyService::Sections chosenSections() const;
    void load();
    void loadSourceCounts();
    void updateControls();
    void showStepTwo();
    void setBusy(bool busy);
    // What failed: the check or the copy.
    enum class Failed { Nothing, Check, Copy };
    // Says in the dialog what failed, why when the cause is known in the
    // window's language, and what to do.
    void showFailure(Failed what, const std::optional<QString>& cause);
    void showFailureText();
    void followAnswer();
    void abandonAnswer();

    std::int64_t targetId_;
    std::vector<CopySource> sources_;
    bool loading_ = true;
    bool busy_ = false;
    int step_ = 1;
    std::optional<std::int64_t> sourceId_;
    SectionCopyService::Sections sections_{std::begin(SectionCopyService::kSections),
                                           std::end(SectionCopyService::kSections)};
    SectionCopyService::Counts targetCounts_;
    bool sourceCountsLoaded_ = false;
    SectionCopyService::Counts sourceCounts_;
    std::vector<DuplicateEntry> entries_;
    DuplicateCopyAction actionForAll_ = DuplicateCopyAction::skip;
    // Source records dealt with by a copy that then failed: a second confirm
    // leaves them alone, so that nothing lands in the target twice.
    SectionCopyService::Copied copied_;
    std::optional<QString> result_;
    std::optional<Answer> answer_;
    Failed failed_ = Failed::Nothing;
    std::optional<QString> failureCause_;

    LoadStateView* view_ = nullptr;
    StateLoader* loader_ = nullptr;
    QStackedWidget* steps_ = nullptr;
    QComboBox* sourceChoice_ = nullptr;
    QCheckBox* boxes_[3] = {};
    QLabel* boxNotes_[3] = {};
    QLabel* duplicatesText_ = nullptr;
    QComboBox* allAction_ = nullptr;
    QPushButton* applyAll_ = nullptr;
    QWidget* entryList_ = nullptr;
    QVBoxLayout* entryLayout_ = nullptr;
    std::vector<QComboBox*> entryChoices_;
    QPushButton* cancel_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* execute_ = nullptr;
    QLabel* failure_ = nullptr;
};

} // namespace dovalek
