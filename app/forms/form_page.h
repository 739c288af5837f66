#pragma once

#include "app/forms/edit_core.h"
#include "app/ui/data_page.h"
#include "app/ui/pane_gate.h"

#include <optional>

namespace dovalek {

// A page of its own that edits one record with a form (the title page, the
// report texts, the final assessment, ...): a DataPage whose editing follows
// the same rules as the record editors, through one EditCore. What is typed
// is saved when the page is left and queued before every reload when it is
// on top again; the subclass applies each read with its binder's refresh(),
// so a reload never drops what a failed save still holds.
//
//   class InleidingPage : public FormPage {
//       InleidingPage(...) : binder_(this) { ...; setBinder(&binder_); reload(); }
//       void reload() override { load(read, [this](InspectionDetail d) { binder_.refresh(d); }); }
//       FormBinder<InspectionDetail> binder_;
//   };
//
// A page whose record another route can open a second time (the inspection
// menu reached from the page's navigation bar) names it (setEditedRecord):
// that route asks this page's saves first (whenRecordFree).
class FormPage : public DataPage, public RecordHolder {
    Q_OBJECT
public:
    explicit FormPage(QWidget* parent = nullptr);

    void leave() override;
    void resumed() override;

    EditCore* core() const { return core_; }

    bool holdsEditorOf(const RecordRef& record) const override { return record_ == record; }
    // The page stays; once what it held is stored or let go, it only reads
    // the record again when it is back on top.
    void releaseEditorOf(const RecordRef& record, std::function<void()> then) override;

protected:
    void setBinder(FormBinderBase* binder) { core_->setBinder(binder); }
    void setEditedRecord(const RecordRef& record) { record_ = record; }
    // Every other write of the page, with the editors' failure policy.
    template <typename Job, typename Done>
    void write(Job job, Done done)
    {
        core_->write(std::move(job), std::move(done));
    }

private:
    EditCore* core_;
    std::optional<RecordRef> record_;
    PaneGate* gate_ = nullptr;
};

} // namespace dovalek
