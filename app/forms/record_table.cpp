/*
 * Delays a table's writes with a timer that ends in writeEdits(), and reports failed saves.
 * tellFailure() relies on the table's own members, while tellAfterGone() uses only the pointers it
 * is passed.
 */
#include "app/forms/record_table.h"

namespace dovalek {

RecordTableBase::RecordTableBase(EditableTableModel* model, EditCore* core, QWidget* owner)
    : SaveState(owner)
    , model_(model)
    , core_(core)
    , owner_(owner)
    , waitNotice_(owner)
{
    setObjectName(QStringLiteral("RecordTable"));
    // Starting a running QTimer begins its interval anew, so a burst of starts ends in one
    // writeEdits().
    debounce_.setSingleShot(true);
    debounce_.setInterval(defaultDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { writeEdits(); });
}

RecordTableBase::~RecordTableBase() = default;

void RecordTableBase::setDebounceMs(int ms)
{
    debounce_.setInterval(ms);
}

int RecordTableBase::debounceMs() const
{
    return debounce_.interval();
}

void RecordTableBase::tellFailure(const QString& error)
{
    if (core_)
        core_->saveFailed(error);
    else
        SnackMessenger::post(owner_, SnackMessage::failure(AppLocalizations::of(owner_).formSaveFailed() + error));
}

void RecordTableBase::tellAfterGone(const QPointer<EditCore>& core, const QPointer<SnackMessenger>& messenger,
                                    const QString& error)
{
    // A QPointer turns null once its object is destroyed, so the report falls back from core to
    // messenger to a post without owner.
    if (core) {
        core->saveFailed(error);
        return;
    }
    const SnackMessage message = SnackMessage::failure(AppLocalizations::of().formSaveFailed() + error);
    if (messenger)
        messenger->show(message);
    else
        SnackMessenger::post(nullptr, message);
}

} // namespace dovalek
