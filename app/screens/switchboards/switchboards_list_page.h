#pragma once

#include "app/models/switchboard.h"
#include "app/ui/register_page.h"

#include <cstdint>
#include <vector>

namespace dovalek {

// The switchboards of one inspection in report order: new, delete, reordering
// by the handle, and the editor beside the list from 800 px.
class SwitchboardsListPage : public RegisterPage {
    Q_OBJECT
public:
    explicit SwitchboardsListPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    const std::vector<Switchboard>& switchboards() const { return boards_; }

    void reload() override;
    void retranslate() override;

    void createSwitchboard();
    void deleteSwitchboard(std::int64_t id);
    // The pane editor saved: that one row shows the record.
    void switchboardSaved(const Switchboard& board);
    // The pane editor was typed in: its row follows the draft at once.
    void switchboardEdited(const Switchboard& draft);

protected:
    DetailView* makeEditor(std::int64_t id) override;
    Page* makeRecordPage(std::int64_t id) override;
    RecordRef recordOf(std::int64_t key) const override;

private:
    void show(std::vector<Switchboard> boards);
    void rowButton(std::int64_t id, const QString& key);

    std::int64_t inspectionId_;
    std::vector<Switchboard> boards_;
};

} // namespace dovalek
