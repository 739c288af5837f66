/*
 * Shows one defect's repair record as a full page with a save button and a fetch button. Loading,
 * saving and fetching all go through the form: pending input is saved first, then the read or the
 * fetch follows. Two flags, one for a running save and one for a running fetch, keep a second
 * click from starting the same work twice. Each flag is cleared in the callback that ends its run,
 * and the matching signal is emitted there too.
 */
#include "app/screens/remote/herstel_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/remote/herstel_sync_service.h"
#include "app/screens/remote/herstel_form.h"
#include "app/screens/remote/herstel_records.h"
#include "app/screens/remote/remote_clients.h"
#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/scroll_column.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

// The form's binder is handed to the base page before the first load. The texts are set before
// reload(), so the page is labelled while the record is still being read.
HerstelPage::HerstelPage(std::int64_t defectId, std::int64_t inspectionId, const QString& heading, QWidget* parent)
    : FormPage(parent)
    , defectId_(defectId)
    , inspectionId_(inspectionId)
    , heading_(heading)
{
    setObjectName(QStringLiteral("HerstelPage"));
    auto* column = new ScrollColumn(QMargins(16, 16, 16, 16), 12, 720);
    QVBoxLayout* layout = column->columnLayout();
    headingLabel_ = new QLabel(heading_);
    headingLabel_->setObjectName(QStringLiteral("CardSubtitle"));
    headingLabel_->setProperty("cardSubtitle", true);
    headingLabel_->setWordWrap(true);
    headingLabel_->setVisible(!heading_.isEmpty());
    layout->addWidget(headingLabel_);
    form_ = new HerstelForm(HerstelForm::Style::Page);
    setBinder(&form_->binder());
    layout->addWidget(form_);

    save_ = new QPushButton;
    save_->setObjectName(QStringLiteral("HerstelSaveButton"));
    save_->setProperty("filled", true);
    layout->addWidget(save_);
    connect(save_, &QPushButton::clicked, this, &HerstelPage::saveAndClose);

    fetch_ = new QPushButton;
    fetch_->setObjectName(QStringLiteral("HerstelFetchButton"));
    fetch_->setProperty("outlined", true);
    fetch_->setIcon(Icons::icon(IconKind::CloudDownload));
    layout->addWidget(fetch_);
    layout->addStretch(1);
    connect(fetch_, &QPushButton::clicked, this, &HerstelPage::fetch);

    setContent(column);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).remoteLoadFailed() + error; });
    retranslate();
    reload();
}

// The fetch button's text depends on the record as well as on the language, so it is left to
// updateFetchButton().
void HerstelPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.herstelTitle());
    save_->setText(t.herstelSave());
    updateFetchButton();
}

void HerstelPage::reload()
{
    // What was typed is written before the row is read again, so the reload does not return an
    // older state.
    form_->save();
    load([id = defectId_] { return HerstelRecords::readOrCreate(DatabaseService::instance(), id); },
         [this](Herstel record) {
             form_->refresh(record);
             // The token arrives with the record, so the button can be enabled only from here on.
             updateFetchButton();
         });
}

// Ends in saveEnded() once the pending saves have settled, with true or false; a call made while
// an earlier one is still waiting does nothing.
void HerstelPage::saveAndClose()
{
    if (saving_)
        return;
    saving_ = true;
    save_->setEnabled(false);
    form_->save();
    // "Opgeslagen" and the close only once the save has landed; a failure
    // shows on this page (the binder's message), which stays with what was typed.
    form_->binder().afterSaves([this](bool ok) {
        // Reset on failure too, so that the user can try again with what is still in the form.
        saving_ = false;
        save_->setEnabled(true);
        Q_EMIT saveEnded(ok);
        if (!ok)
            return;
        showSnack(AppLocalizations::of(this).herstelSaved());
        // The save settles later, and another page may be on top by then; popping without this
        // check would close that page instead.
        if (Navigator* nav = navigator(); nav && nav->top() == this)
            nav->pop();
    });
}

void HerstelPage::updateFetchButton()
{
    const auto t = AppLocalizations::of(this);
    const bool hasToken = form_->hasRecord() && !form_->record().herstelToken.value_or(QString()).isEmpty();
    // Three cases: a record with a token gives the fetch text and an enabled button, a record
    // without one gives the no-token text and a disabled button, and no record yet gives the fetch
    // text but disabled, as it is not known whether a token exists.
    fetch_->setText(hasToken || !form_->hasRecord() ? t.herstelFetch() : t.herstelNoToken());
    fetch_->setEnabled(hasToken && !fetching_);
    // The ring turns where the icon was while a fetch runs.
    Spinner::setButtonBusy(fetch_, fetching_);
}

// Runs in three steps: save what is pending, wait for the queue to reach this point, then fetch in
// the background and show the outcome. The token is read once at the start and used for the whole
// run.
void HerstelPage::fetch()
{
    const QString token = form_->hasRecord() ? form_->record().herstelToken.value_or(QString()) : QString();
    if (token.isEmpty() || fetching_)
        return;
    // Set before anything is queued, so a second click during the wait is already refused.
    fetching_ = true;
    updateFetchButton();
    form_->save();
    // Held as a shared pointer because the callbacks that capture it are copied; the client lives
    // until the last of them is gone.
    std::shared_ptr<HerstelSyncService> service = RemoteClients::herstelSync();
    // Behind the saves already queued, so the fetch writes over what was typed, not under it.
    DbQueue::of(this).run(
        this, [] {},
        [this, service, token] {
            // Ids, token and service are captured by value, so the background work does not reach
            // into the page.
            runAsync(
                this,
                [service, token, defectId = defectId_, inspectionId = inspectionId_] {
                    return HerstelRecords::fetch(*service, DatabaseService::instance(), defectId, token, inspectionId);
                },
                [this](const HerstelFetchOutcome& outcome) {
                    const auto t = AppLocalizations::of(this);
                    fetching_ = false;
                    // A missing submission is an ordinary answer and gets a short message; the two
                    // failure kinds are shown as errors. Only the last kind gets a lead-in text
                    // before the error.
                    switch (outcome.kind) {
                    case HerstelFetchOutcome::Kind::Updated:
                        // The record can be dereferenced here because HerstelRecords::fetch() sets
                        // it together with the Updated kind.
                        form_->replaceRecord(*outcome.record);
                        showSnack(t.herstelFetched());
                        break;
                    case HerstelFetchOutcome::Kind::NotFound: showSnack(t.herstelNotFound()); break;
                    case HerstelFetchOutcome::Kind::SyncFailed: showError(outcome.error); break;
                    case HerstelFetchOutcome::Kind::OtherFailed:
                        showError(t.herstelFetchFailed() + outcome.error);
                        break;
                    }
                    updateFetchButton();
                    Q_EMIT fetchEnded();
                },
                [this](const QString& error) {
                    // Reached when the work itself throws; it has to undo the busy state just as
                    // the normal path does, or the button would keep spinning.
                    fetching_ = false;
                    showError(AppLocalizations::of(this).herstelFetchFailed() + error);
                    updateFetchButton();
                    Q_EMIT fetchEnded();
                });
        },
        // Nothing to fail: the job only waits for the saves queued before it.
        ignoreFailure());
}

} // namespace dovalek
