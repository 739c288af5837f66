#include "app/forms/record_editor.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/ui/load_state_view.h"
#include "app/ui/snack_messenger.h"

#include <QEvent>
#include <QVBoxLayout>

#include <memory>

namespace dovalek {

RecordEditor::RecordEditor(QWidget* parent)
    : DetailView(parent)
{
    core_ = new EditCore(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    states_ = new LoadStateView(this);
    layout->addWidget(states_);
    loader_ = new StateLoader(this, states_);
    connect(loader_, &StateLoader::loaded, this, [this] {
        if (loaded_)
            contentShown();
    });
    connect(loader_, &StateLoader::loaded, this, &RecordEditor::loaded);
    connect(states_, &LoadStateView::retryRequested, this, [this] { reload(); });
}

void RecordEditor::setBinder(FormBinderBase* binder)
{
    binder_ = binder;
    core_->setBinder(binder);
    connect(binder, &FormBinderBase::saved, this, &RecordEditor::saved);
    connect(binder, &FormBinderBase::recordMissing, this, &RecordEditor::reportMissing);
}

void RecordEditor::setContent(QWidget* content)
{
    states_->setContent(content);
}

QString RecordEditor::savedText() const
{
    return AppLocalizations::of(this).saved();
}

void RecordEditor::reportMissing()
{
    // Once: a load and a save may both find the row gone.
    if (missing_)
        return;
    missing_ = true;
    Q_EMIT missing();
}

void RecordEditor::saveAndClose()
{
    if (!loaded_ || !binder_)
        return;
    const QPointer<RecordEditor> self(this);
    if (core_->holdForUnread()) {
        core_->saveAll();
        return;
    }
    // Behind every save (and every write before it) on the queue: a failure
    // keeps the editor open with what was typed, its message already shown.
    core_->saveAllThen([self](bool ok) {
        // A follow-up still on its way is a write of this editor too: it stays for its outcome.
        if (!self || !ok || self->followUpUnderWay_)
            return;
        SnackMessenger::post(self, SnackMessage(self->savedText()));
        Q_EMIT self->closeRequested();
    });
}

void RecordEditor::createFollowUpDefect(Defect seed, std::function<void(std::int64_t id)> opened)
{
    // One click, one defect: a second click while the first waits makes none.
    if (!loaded_ || followUpUnderWay_)
        return;
    if (core_->holdForUnread()) {
        core_->saveAll();
        return;
    }
    followUpAsked_ = FocusIntent::now();
    seed.id.reset();
    seed.classification = Classification::standard();
    const QPointer<RecordEditor> self(this);
    followUpUnderWay_ = true;
    // Gone with the last callback, whether the insert was stored, refused or never asked for.
    const std::shared_ptr<void> underWay(nullptr, [self](void*) {
        if (self)
            self->followUpUnderWay_ = false;
    });
    // What was typed first: a save still waiting is settled and a failed one
    // asked about, and the defect is made only once every save succeeded, so
    // "Annuleren" leaves no record behind.
    whenMayMakeWay([self, underWay, seed, opened = std::move(opened)]() mutable {
        if (!self)
            return;
        self->core_->saveAllThen([self, underWay, seed, opened = std::move(opened)](bool ok) mutable {
            if (!self || !ok)
                return;
            // insertDefect places it after the inspection's last defect.
            self->write([seed] { return DatabaseService::instance().insertDefect(seed); },
                        [self, underWay, opened = std::move(opened)](std::int64_t id) {
                            if (!self)
                                return;
                            if (opened)
                                opened(id);
                            else
                                Q_EMIT self->recordCreated(id);
                        });
        });
    });
}

void RecordEditor::resumed()
{
    if (!loaded_ || isFinished())
        return;
    core_->resume([this] { reload(); });
}

void RecordEditor::finishing()
{
    if (loaded_)
        core_->saveAll();
}

void RecordEditor::changeEvent(QEvent* event)
{
    DetailView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

} // namespace dovalek
