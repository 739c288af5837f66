#pragma once

#include "app/forms/edit_core.h"
#include "app/ui/data_page.h"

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
class FormPage : public DataPage {
    Q_OBJECT
public:
    explicit FormPage(QWidget* parent = nullptr);

    void leave() override;
    void resumed() override;

    EditCore* core() const { return core_; }

protected:
    void setBinder(FormBinderBase* binder) { core_->setBinder(binder); }
    // Every other write of the page, with the editors' failure policy.
    template <typename Job, typename Done>
    void write(Job job, Done done)
    {
        core_->write(std::move(job), std::move(done));
    }

private:
    EditCore* core_;
};

} // namespace dovalek
