#pragma once

#include "app/forms/form_binder.h"
#include "app/models/switchboard.h"
#include "app/ui/page.h"

#include <QString>

namespace dovalek::test {

// A page with an edit of a switchboard's name that waits for its debounce
// (ten minutes); its leave hook saves it, as every editor's does.
class PendingEditPage : public Page {
public:
    PendingEditPage(const Switchboard& record, const QString& typed)
        : binder(this)
    {
        binder.setDebounceMs(600000);
        binder.replaceRecord(record);
        binder.edit(&Switchboard::name, typed);
    }
    void leave() override { binder.save(); }
    FormBinder<Switchboard> binder;
};

} // namespace dovalek::test
