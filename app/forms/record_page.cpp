#include "app/forms/record_page.h"

#include "app/forms/record_editor.h"
#include "app/ui/app_bar.h"
#include "app/ui/navigator.h"

namespace dovalek {

RecordPage::RecordPage(const RecordRef& record, RecordEditor* editor, Title title, QWidget* belowAppBar,
                       QWidget* parent)
    : Page(parent)
    , record_(record)
    , editor_(editor)
    , title_(title)
{
    if (belowAppBar)
        setBelowAppBar(belowAppBar);
    setBody(editor_);
    connect(editor_, &RecordEditor::closeRequested, this, &RecordPage::close);
    connect(editor_, &RecordEditor::missing, this, &RecordPage::close);
    connect(editor_, &RecordEditor::recordCreated, this, [this](std::int64_t id) {
        Navigator* nav = navigator();
        if (!successor_ || !nav || nav->top() != this)
            return;
        Page* next = successor_(id);
        // The follow-up is a record just made, as by "+ Nieuw …".
        next->focusFirstFieldWhenShown(editor_->followUpAsked());
        nav->replaceTop(next);
    });
    retranslate();
}

void RecordPage::close()
{
    Navigator* nav = navigator();
    if (nav && nav->top() == this)
        nav->pop();
}

void RecordPage::focusFirstFieldWhenShown(FocusIntent asked)
{
    editor_->focusFirstFieldWhenShown(asked);
}

void RecordPage::leave()
{
    editor_->finish();
}

void RecordPage::resumed()
{
    editor_->resumed();
}

bool RecordPage::holdsEditorOf(const RecordRef& record) const
{
    return record == record_ && !editor_->isFinished();
}

void RecordPage::releaseEditorOf(const RecordRef& /*record*/, std::function<void()> then)
{
    // The editor stays: once it holds nothing unsaved, it only reads the
    // record again when this page is back on top.
    editor_->whenMayMakeWay(std::move(then));
}

void RecordPage::retranslate()
{
    appBar()->setTitle((AppLocalizations::of(this).*title_)());
}

} // namespace dovalek
