#pragma once

#include "app/models/defect.h"
#include "app/screens/defects/defect_items.h"
#include "app/ui/register_page.h"

#include <map>
#include <vector>

class QAction;
class QToolButton;

namespace dovalek {

// The defect register of one inspection: the defects in manual order or by
// classification, repaired and duplicate marks, new, delete (one, selected,
// all), reordering by the handle, and the editor beside the list from 800 px.
class DefectsListPage : public RegisterPage {
    Q_OBJECT
public:
    explicit DefectsListPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    DefectSortMode sortMode() const { return sortMode_; }
    void setSortMode(DefectSortMode mode);
    const std::vector<Defect>& defects() const { return defects_; }

    void reload() override;
    void retranslate() override;

    void createDefect();
    void deleteDefect(std::int64_t id);
    void deleteAll();
    void deleteSelected();
    void selectAll();

    // The editor's callbacks in the pane.
    void defectCreated(std::int64_t id, FocusIntent asked);
    void defectSaved(const Defect& defect);

protected:
    DetailView* makeEditor(std::int64_t id) override;
    Page* makeRecordPage(std::int64_t id) override;
    RecordRef recordOf(std::int64_t key) const override;
    void selectionModeChanged(bool on) override;

private:
    struct Data {
        std::vector<Defect> defects;
        std::map<std::int64_t, bool> repaired;
    };
    void show(Data data);
    void rebuildItems();
    void refreshNumbers();
    void updateActions();
    void rowButton(std::int64_t id, const QString& key);
    void openHerstel(std::int64_t id);
    // Runs a write on the queue, then reloads; a failure shows "Fout: ".
    void write(std::function<void()> job);

    std::int64_t inspectionId_;
    std::vector<Defect> defects_;
    std::map<std::int64_t, bool> repaired_;
    DefectSortMode sortMode_ = DefectSortMode::Manual;
    QToolButton* sortButton_ = nullptr;
    QAction* sortManual_ = nullptr;
    QAction* sortClassification_ = nullptr;
    QToolButton* selectButton_ = nullptr;
    QToolButton* deleteAllButton_ = nullptr;
    QToolButton* selectAllButton_ = nullptr;
    QToolButton* deselectAllButton_ = nullptr;
    QToolButton* deleteSelectedButton_ = nullptr;
};

} // namespace dovalek
