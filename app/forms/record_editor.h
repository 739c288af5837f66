#pragma once

#include "app/forms/edit_core.h"
#include "app/forms/form_binder.h"
#include "app/models/defect.h"
#include "app/ui/db_queue.h"
#include "app/ui/detail_view.h"
#include "app/ui/state_loader.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <utility>

namespace dovalek {

class LoadStateView;

// The base of the editors of one record (a defect, a switchboard, an
// installation, an inverter, a fitting), in a register's pane or in a
// RecordPage. A subclass builds its fields, binds them to its binder
// (setBinder), reads and shows its record in reload(), and adds its own
// actions. The base owns the rest, once for all of them:
//
// - the load-state view around the form and the loader;
// - write(job, done): every other write on the window's queue, with one
//   failure policy (a snack with "Fout: " and the failure's text);
// - saveAndClose(): "Opgeslagen" and closeRequested() only after every save
//   of the editor (its tables too) succeeded; a failed save keeps the editor
//   and what was typed, and a number that does not read keeps it on that field;
// - the reload in resumed(), the edits not yet stored queued first, so a
//   page above that changed the record never has its work overwritten;
// - missing() when the record is not there at a load or a save;
// - the last save in finish(), and retranslate() on a language change.
//
// The owner listens to the signals: a RecordPage pops itself on
// closeRequested() and missing(), a register clears its pane.
class RecordEditor : public DetailView {
    Q_OBJECT
public:
    explicit RecordEditor(QWidget* parent = nullptr);

    bool isLoaded() const { return loaded_; }
    LoadStateView* states() const { return states_; }

    // "Opslaan": stores what was typed, then says so and asks to be closed.
    void saveAndClose();
    void resumed() override;
    // When the last follow-up defect was asked for: its first field takes the
    // keyboard only if the user has not moved since.
    FocusIntent followUpAsked() const { return followUpAsked_; }

Q_SIGNALS:
    // A load ended (content, missing record or failure).
    void loaded();
    // The editor is done ("Opslaan" succeeded): its owner removes it.
    void closeRequested();
    // A save of the record succeeded.
    void saved();
    // The record is not there (deleted or replaced meanwhile).
    void missing();
    // A record made from this one (a follow-up defect) is to be opened.
    void recordCreated(std::int64_t id);

protected:
    // Reads the record and what the form offers (load(read, apply)).
    virtual void reload() = 0;
    virtual void retranslate() {}
    // The text shown after a successful "Opslaan".
    virtual QString savedText() const;

    // The binder of the record: saved on finish and by saveAndClose, its
    // saves reported by saved(), its missing row by missing().
    void setBinder(FormBinderBase* binder);
    void setContent(QWidget* content);

    template <typename Read, typename Apply>
    void load(Read read, Apply apply)
    {
        loader_->load(std::move(read), std::move(apply));
    }
    // From apply: the record was shown.
    void markLoaded() { loaded_ = true; }
    // From apply: the record read was not there.
    void reportMissing();

    // Runs `job` on the window's queue and `done` with its result on the UI
    // thread while the editor exists; a failure shows "Fout: " and its text,
    // and a later "Opslaan" then keeps the editor open.
    template <typename Job, typename Done>
    void write(Job job, Done done)
    {
        core_->write(std::move(job), std::move(done));
    }
    template <typename Job>
    void write(Job job)
    {
        write(std::move(job), [](auto&&...) {});
    }
    EditCore* core() const { return core_; }

    // A defect at the place of this record (a follow-up): what was typed is
    // stored first (through the pane's gate, or the editor's own: a failed
    // save is asked about), and only once every save succeeded `seed` is
    // stored as a new "Ge" defect after the inspection's last one. `opened`
    // shows it; without it, recordCreated() asks the owner to.
    void createFollowUpDefect(Defect seed, std::function<void(std::int64_t id)> opened = {});

    void finishing() override;
    void changeEvent(QEvent* event) override;

private:
    LoadStateView* states_ = nullptr;
    StateLoader* loader_ = nullptr;
    EditCore* core_ = nullptr;
    FormBinderBase* binder_ = nullptr;
    bool loaded_ = false;
    bool missing_ = false;
    bool followUpUnderWay_ = false;
    FocusIntent followUpAsked_;
};

} // namespace dovalek
