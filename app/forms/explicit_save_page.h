#pragma once

#include "app/ui/page.h"

namespace dovalek {

// The base of a page that writes only on its "Opslaan" (an inspector, a
// report template, a measuring instrument): leaving it with edits not saved
// (Back, Esc, closing the window) asks first, and "Opslaan" in that question
// runs the page's own save, after which the page closes as its button does.
// `Base` is Page or DataPage.
template <typename Base>
class ExplicitSavePage : public Base {
public:
    using Base::Base;

    // The page's own save: on success it closes the page itself.
    virtual void save() = 0;

    Page::Unsaved unsavedChanges() const override
    {
        if (const Page::Unsaved failed = Base::unsavedChanges(); failed != Page::Unsaved::None)
            return failed;
        return !discarded_ && isEdited() ? Page::Unsaved::NotSaved : Page::Unsaved::None;
    }
    void saveUnsaved() override { save(); }
    void discardUnsaved() override
    {
        Base::discardUnsaved();
        discarded_ = true;
    }

protected:
    // The form holds something that differs from what is stored.
    virtual bool isEdited() const = 0;

private:
    bool discarded_ = false;
};

} // namespace dovalek
