#pragma once

#include "app/models/checklist.h"
#include "app/ui/data_page.h"
#include "app/ui/empty_state_panel.h"
#include "app/ui/register_item.h"

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class AppLocalizations;
class RegisterView;

// The inspection's own checklists: a register with one card per checklist
// (name and how many of its items are answered), reordered by the handle,
// deleted by the bin, opened in the checklist page. Reloads whenever it is on
// top again, so what the checklist page changed shows.
class ChecklistsListPage : public DataPage {
    Q_OBJECT
public:
    explicit ChecklistsListPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    // The cards of the checklists in their stored order.
    static std::vector<RegisterItem> checklistItems(const std::vector<Checklist>& lists, const AppLocalizations& t);

    RegisterView* view() const { return view_; }
    // The face shown while the inspection has no checklists.
    EmptyStatePanel* emptyPanel() const { return emptyPanel_; }
    // The key of the card's bin (RegisterRowPart::key).
    static constexpr const char* deleteKey = "delete";
    const std::vector<Checklist>& checklists() const { return lists_; }

    // Asks for a name; a name that is not blank makes a checklist at the end
    // of the list and opens it.
    void createChecklist();
    void deleteChecklist(std::int64_t id);
    void openChecklist(std::int64_t id);

    void reload() override;
    void retranslate() override;

private:
    void show(std::vector<Checklist> lists);

    std::int64_t inspectionId_;
    std::vector<Checklist> lists_;
    RegisterView* view_ = nullptr;
    QStackedWidget* faces_ = nullptr;
    EmptyStatePanel* emptyPanel_ = nullptr;
    QToolButton* addAction_ = nullptr;
};

} // namespace dovalek
