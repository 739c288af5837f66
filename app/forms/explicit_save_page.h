#pragma once

#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace dovalek {

// The base of a page that writes only on its "Opslaan" (an inspector, a
// report template, a measuring instrument). It owns that save, once for all
// of them: one write at a time on the window's queue; on success the page
// counts as stored, says so (stored()) and closes; a refused write keeps the
// page and what was typed and shows the failure. Leaving with edits not saved
// (by any route) asks first, and "Opslaan" in that question runs this save.
// `Base` is Page or DataPage.
template <typename Base>
class ExplicitSavePage : public Base {
public:
    using Base::Base;

    // "Opslaan": writes what the form holds; the page closes once it is stored.
    void save()
    {
        if (saving_)
            return;
        std::function<void()> job = prepareSave();
        if (!job)
            return;
        setSaving(true);
        const QPointer<ExplicitSavePage> self(this);
        DbQueue::of(this).run(
            this, std::move(job),
            [self] {
                if (!self)
                    return;
                self->stored_ = true;
                self->setSaving(false);
                self->stored();
                if (Navigator* nav = self->navigator(); nav && nav->top() == self)
                    nav->pop();
            },
            [self](const QString& error) {
                if (!self)
                    return;
                self->setSaving(false);
                self->showError(self->saveFailedPrefix() + error);
            });
    }
    bool isSaving() const { return saving_; }

    Page::Unsaved unsavedChanges() const override
    {
        if (const Page::Unsaved failed = Base::unsavedChanges(); failed != Page::Unsaved::None)
            return failed;
        return !discarded_ && !stored_ && isEdited() ? Page::Unsaved::NotSaved : Page::Unsaved::None;
    }
    bool hasPendingSave() const override { return saving_ || Base::hasPendingSave(); }
    void saveUnsaved() override { save(); }
    void discardUnsaved() override
    {
        Base::discardUnsaved();
        discarded_ = true;
    }

protected:
    // The form holds something that differs from what is stored.
    virtual bool isEdited() const = 0;
    // The write of what the form holds now, its values taken by value; an
    // empty function when the form cannot be stored (the page says why).
    virtual std::function<void()> prepareSave() = 0;
    // "Fout: ", or the page's own prefix of a refused write.
    virtual QString saveFailedPrefix() const = 0;
    // The write succeeded; the page closes after this.
    virtual void stored() {}
    // A save starts or ends: the page disables its save buttons meanwhile.
    virtual void savingChanged(bool saving) { Q_UNUSED(saving); }

private:
    void setSaving(bool on)
    {
        saving_ = on;
        savingChanged(on);
    }

    bool saving_ = false;
    bool stored_ = false;
    bool discarded_ = false;
};

} // namespace dovalek
