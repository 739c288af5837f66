#pragma once

#include "app/db/database_service.h"
#include "app/screens/inspection_tile.h"
#include "app/ui/dialog_frame.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace dovalek {

class Spinner;

// Takes switchboards, solar installations and defects over from another
// inspection. Step one chooses the source and the sections; when records of
// the source already occur in the target, step two asks per record what to do.
// Closes with a summary for the caller to show. The texts are Dutch only.
class CopySectionsDialog : public DialogFrame {
    Q_OBJECT
public:
    enum class Section { Switchboards, Solar, Defects };

    // One source record that already occurs in the target.
    struct DuplicateEntry {
        Section section;
        std::int64_t sourceId;
        std::int64_t targetId;
        QString sourceLabel;
        QString targetLabel;
        DuplicateCopyAction action = DuplicateCopyAction::skip;
    };

    struct Counts {
        int switchboards = 0;
        int solar = 0;
        int defects = 0;
    };

    CopySectionsDialog(QWidget* parent, InspectionTileInfo target, std::vector<InspectionTileInfo> sources);

    // Shows the dialog modally; the summary when it copied, nothing otherwise.
    static std::optional<QString> run(QWidget* parent, const InspectionTileInfo& target,
                                      const std::vector<InspectionTileInfo>& sources);

    static QString sectionKind(Section section);
    static QString actionLabel(DuplicateCopyAction action);
    static QString summaryMessage(const std::vector<DuplicateEntry>& entries);
    static QString sourceLabel(const InspectionTileInfo& info);
    static QString switchboardLabel(const Switchboard& record);
    static QString solarLabel(const SolarInstallation& record);
    static QString defectLabel(const Defect& record);
    // The duplicates of the chosen sections, in section order, then source order.
    static std::vector<DuplicateEntry> findDuplicates(DatabaseService& db, std::int64_t sourceId, std::int64_t targetId,
                                                      bool switchboards, bool solar, bool defects);

    int step() const { return step_; }
    bool isBusy() const { return busy_; }
    bool isLoading() const { return loading_; }
    std::optional<std::int64_t> sourceId() const { return sourceId_; }
    const std::vector<DuplicateEntry>& entries() const { return entries_; }
    std::optional<QString> result() const { return result_; }

    QComboBox* sourceChoice() const { return sourceChoice_; }
    QCheckBox* sectionBox(Section section) const;
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* executeButton() const { return execute_; }
    QComboBox* allActionChoice() const { return allAction_; }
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
    void load();
    void loadSourceCounts();
    void updateControls();
    void showStepTwo();
    void setBusy(bool busy);

    InspectionTileInfo target_;
    std::vector<InspectionTileInfo> sources_;
    bool loading_ = true;
    bool busy_ = false;
    int step_ = 1;
    std::optional<std::int64_t> sourceId_;
    bool copySwitchboards_ = true;
    bool copySolar_ = true;
    bool copyDefects_ = true;
    Counts targetCounts_;
    bool sourceCountsLoading_ = false;
    bool sourceCountsLoaded_ = false;
    Counts sourceCounts_;
    std::vector<DuplicateEntry> entries_;
    DuplicateCopyAction actionForAll_ = DuplicateCopyAction::skip;
    // Source records copied by a copy that then failed: a second confirm
    // leaves them alone, so that nothing lands in the target twice.
    std::set<std::pair<Section, std::int64_t>> copied_;
    std::optional<QString> result_;

    QStackedWidget* pages_ = nullptr;
    Spinner* spinner_ = nullptr;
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
    Spinner* busySpinner_ = nullptr;
};

} // namespace dovalek
