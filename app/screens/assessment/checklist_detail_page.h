#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/checklist.h"

#include <cstdint>
#include <optional>

namespace dovalek {

class ChecklistLineDelegate;
class RegisterView;
class TextField;

// One checklist of an inspection: its name and its lines, each answered "Ja",
// "Nee" or "N.v.t.", added, deleted and reordered by the handle. The name and
// the lines go through one record draft, so a save writes only the name and
// `items_json` and never `sort_order`, which the list page owns.
class ChecklistDetailPage : public FormPage {
    Q_OBJECT
public:
    ChecklistDetailPage(std::int64_t inspectionId, std::int64_t checklistId, QWidget* parent = nullptr);

    TextField* nameField() const { return name_; }
    RegisterView* view() const { return view_; }
    ChecklistLineDelegate* lineDelegate() const { return delegate_; }
    const FormBinder<Checklist>& binder() const { return binder_; }
    bool found() const { return found_; }

    // Asks for the text of a new line and appends it, unanswered.
    void addItem();
    void setItemValue(std::int64_t itemId, const QString& value);
    void deleteItem(std::int64_t itemId);
    // The lines in the order of these ids.
    void reorderItems(const std::vector<std::int64_t>& ids);

    void reload() override;
    void resumed() override {}
    void retranslate() override;

Q_SIGNALS:
    // A write of the checklist has succeeded.
    void written();

protected:
    // Left, Right and Space answer the list's current line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(std::optional<Checklist> list);
    void setItems(std::vector<ChecklistItemEntry> items);
    void showItems();
    void updateTitle();

    std::int64_t inspectionId_;
    std::int64_t checklistId_;
    bool found_ = false;
    FormBinder<Checklist> binder_;
    TextField* name_ = nullptr;
    RegisterView* view_ = nullptr;
    ChecklistLineDelegate* delegate_ = nullptr;
};

} // namespace dovalek
