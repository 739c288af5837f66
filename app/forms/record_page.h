#pragma once

#include "app/l10n/app_localizations.h"
#include "app/ui/page.h"
#include "app/ui/pane_gate.h"

#include <cstdint>
#include <functional>

namespace dovalek {

class RecordEditor;

// One record's editor as a page of its own, for narrow windows and for
// records opened from elsewhere: a title, an optional row under the app bar
// (the navigation bar) and the editor as the body. The page makes the
// editor's last save when it leaves, has it read again when it is back on
// top, and goes when the editor is done or its record is missing. A record
// the editor creates (a follow-up defect) takes this page's place when a
// successor is given.
//
// The page holds an editor of `record` also while it lies below: a register's
// pane opened over it shows that record only once this editor passed its gate
// (whenRecordFree).
class RecordPage : public Page, public RecordHolder {
    Q_OBJECT
public:
    using Title = QString (AppLocalizations::*)() const;
    using Successor = std::function<Page*(std::int64_t id)>;

    RecordPage(const RecordRef& record, RecordEditor* editor, Title title, QWidget* belowAppBar = nullptr,
               QWidget* parent = nullptr);

    RecordEditor* editor() const { return editor_; }
    const RecordRef& record() const { return record_; }
    template <typename E>
    E* editorAs() const
    {
        return qobject_cast<E*>(editor_);
    }
    void setSuccessor(Successor successor) { successor_ = std::move(successor); }

    void leave() override;
    void resumed() override;
    void retranslate() override;
    void focusFirstFieldWhenShown(FocusIntent asked = FocusIntent::now()) override;

    bool holdsEditorOf(const RecordRef& record) const override;
    void releaseEditorOf(const RecordRef& record, std::function<void()> then) override;

private:
    void close();

    RecordRef record_;
    RecordEditor* editor_;
    Title title_;
    Successor successor_;
};

} // namespace dovalek
