/*
 * Shows an inspection's defects as a list of cards beside a panel that edits the selected defect's
 * repair record, and fetches or pushes all repair records in one run. A read fills defects_ and
 * records_, from which the cards, the visible actions and the selection are derived. A change of
 * row passes through the gate before select() replaces the panel, so unsaved input has its say
 * first. When the panel loads or saves, or a run ends, takeRecord() or show() brings the map and
 * the cards up to date. Both runs first save the panel, then wait behind the database queue, and
 * work on copies of what they need from the page.
 */
#include "app/screens/remote/herstel_overview_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/remote/herstel_sync_service.h"
#include "app/screens/defects/defect_items.h"
#include "app/screens/remote/herstel_form.h"
#include "app/screens/remote/herstel_overview_panel.h"
#include "app/screens/remote/herstel_records.h"
#include "app/screens/remote/remote_clients.h"
#include "app/screens/remote/remote_message_dialog.h"
#include "app/ui/app_bar.h"
#include "app/ui/card_delegate.h"
#include "app/ui/db_queue.h"
#include "app/ui/pane_gate.h"
#include "app/ui/register_model.h"
#include "app/ui/theme.h"
#include "app/utils/error_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace dovalek {

// Touches nothing of the page, only the database and its arguments, so reload() can hand it to the
// loader as a job.
HerstelOverviewData HerstelOverviewPage::read(DatabaseService& db, std::int64_t inspectionId)
{
    HerstelOverviewData data;
    data.defects = db.getDefects(inspectionId);
    data.records = db.getHerstelForInspection(inspectionId);
    return data;
}

// `record` may be null: a defect without a repair record gets the same "not repaired" chip as one
// whose switch is off.
RegisterItem HerstelOverviewPage::item(const Defect& defect, const Herstel* record, const AppLocalizations& t)
{
    RegisterItem item;
    item.id = defect.id.value_or(0);
    item.badge = defect.classification;
    item.badgeColour = ClassificationColors::herstelBadge().colorFor(defect.classification);
    item.badgeTextColour = QColor(Qt::white);
    item.title = DefectItems::heading(defect);
    const bool repaired = record && record->isHersteld;
    item.chip = repaired ? t.defectRepaired() : t.herstelNotRepaired();
    item.chipColour = repaired ? Theme::colors().success : Theme::colors().warningStrong;
    return item;
}

// The updated count is shown even when it is 0, the other two only above 0. With 4 updated, 1
// missing and 0 failed the text is "4" and its wording, then ", 1" and the wording for missing,
// and nothing about failures.
QString HerstelOverviewPage::syncSummary(int updated, int missing, int failed, const AppLocalizations& t)
{
    QString text = QString::number(updated) + t.herstelSyncUpdated();
    if (missing > 0)
        text += QStringLiteral(", ") + QString::number(missing) + t.herstelSyncMissing();
    if (failed > 0)
        text += QStringLiteral(", ") + QString::number(failed) + t.herstelSyncFailed();
    return text;
}

// Sent and skipped are both shown, also at 0, and the separator between them has to come from the
// translated text. With 3 sent, 1 skipped and 2 failed, the part ", 2" with its wording is added
// before the closing full stop.
QString HerstelOverviewPage::pushSummary(int sent, int skipped, int failed, const AppLocalizations& t)
{
    QString text = QString::number(sent) + t.herstelPushSent() + QString::number(skipped) + t.herstelPushSkipped();
    if (failed > 0)
        text += QStringLiteral(", ") + QString::number(failed) + t.herstelSyncFailed();
    return text + QLatin1Char('.');
}

HerstelOverviewPage::HerstelOverviewPage(std::int64_t inspectionId, QWidget* parent)
    : DataPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("HerstelOverviewPage"));
    pushAction_ = appBar()->addAction(IconKind::CloudUpload, QString(), [this] { pushAll(); });
    pushAction_->setObjectName(QStringLiteral("HerstelPushAll"));
    fetchAction_ = appBar()->addAction(IconKind::CloudSync, QString(), [this] { syncAll(); });
    fetchAction_->setObjectName(QStringLiteral("HerstelFetchAll"));
    // Hidden until updateActions() has data to judge them by.
    pushAction_->hide();
    fetchAction_->hide();

    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    model_ = new RegisterModel(this);
    delegate_ = new CardDelegate(this);
    // The rows are uniform: a long location is cut on its one line, so the
    // status below it stays inside every card.
    delegate_->setTitleLines(1);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("HerstelDefectList"));
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    list_->setFixedWidth(listWidth);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setUniformItemSizes(true);
    layout->addWidget(list_);
    auto* divider = new QFrame;
    divider->setProperty("divider", true);
    divider->setFrameShape(QFrame::VLine);
    layout->addWidget(divider);
    pane_ = new QStackedWidget;
    noSelection_ = new QLabel;
    noSelection_->setObjectName(QStringLiteral("EmptyText"));
    noSelection_->setProperty("emptyText", true);
    noSelection_->setAlignment(Qt::AlignCenter);
    pane_->addWidget(noSelection_);
    layout->addWidget(pane_, 1);
    // The panel is handed over as a function because panel_ changes with each selection; a pointer
    // taken here would be null for good.
    gate_ = new PaneGate(this, {[this]() -> QWidget* { return panel_; },
                                // The row of the defect still in the panel stays the current one.
                                [this] {
                                    if (selected_)
                                        select(*selected_);
                                },
                                {}});
    // Needs setModel() to have run: it gives the view a new selection model, and a connection to
    // an earlier one would stay silent.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid())
            return;
        // The gate is given the defect's id and not the row, as an id still means the same defect
        // if the list is filled anew before select() runs.
        const std::int64_t id = model_->item(current.row()).id;
        gate_->whenMayChange([this, id] { select(id); });
    });
    setContent(content);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).remoteLoadFailed() + error; });
    // The texts come before the first reload(), so the empty pane has its wording while the data
    // is being read.
    retranslate();
    reload();
}

void HerstelOverviewPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.herstelTitle());
    pushAction_->setToolTip(t.herstelPushAllTip());
    fetchAction_->setToolTip(t.herstelFetchAllTip());
    noSelection_->setText(t.herstelSelectDefect());
    // The empty state is set again for the new language, but not before a first load: until then
    // an empty defects_ says nothing about the inspection.
    if (loader()->hasShownContent() && defects_.empty())
        states()->showEmpty(t.herstelNoDefects());
}

void HerstelOverviewPage::reload()
{
    // What is still open in the panel is saved before the read is asked for, so that the read can
    // find it.
    if (panel_)
        panel_->closeSave();
    // The id is copied into the job, which therefore doesn't reach into the page; the result comes
    // back to show().
    load([id = inspectionId_] { return read(DatabaseService::instance(), id); },
         [this](HerstelOverviewData data) { show(std::move(data)); });
}

void HerstelOverviewPage::leave()
{
    if (panel_)
        panel_->closeSave();
}

// Takes its data by value and moves it into the page, so syncAll() can pass copies of the page's
// own members. The map must be in place before the cards are built, as each card looks up its
// record there.
void HerstelOverviewPage::show(HerstelOverviewData data)
{
    const auto t = AppLocalizations::of(this);
    defects_ = std::move(data.defects);
    records_ = std::move(data.records);
    std::vector<RegisterItem> items;
    items.reserve(defects_.size());
    for (const Defect& defect : defects_) {
        const auto found = records_.find(defect.id.value_or(0));
        // The pointer into records_ is used for this one call; the card keeps no link to the map.
        items.push_back(item(defect, found == records_.end() ? nullptr : &found->second, t));
    }
    model_->setItems(std::move(items));
    updateActions();
    if (panel_ && PaneGate::holdsUnsaved(panel_)) {
        // A panel holding what is not stored is never made anew by a read:
        // while its defect is listed it stays and reads its record again
        // (keeping that draft); else it goes only as the gate lets it.
        const auto defect = std::find_if(defects_.begin(), defects_.end(),
                                         [this](const Defect& d) { return d.id == panel_->defectId(); });
        if (defect != defects_.end()) {
            // Puts the current row back on the panel's defect. If it was the selected one already,
            // select() leaves the panel as it is.
            select(panel_->defectId());
            panel_->showDefect(*defect);
            panel_->reloadRecord();
            return;
        }
        // The panel's defect is gone from the list, so the selection can't stay. The move to
        // another defect waits for the gate's consent.
        gate_->whenMayChange([this] { showSelection(); });
        return;
    }
    showSelection();
}

// Keeps the selected defect if it is still listed and otherwise takes the first. With defects 3, 5
// and 8 listed, a selected 5 stays, while a selected 6 that has been deleted gives way to 3.
void HerstelOverviewPage::showSelection()
{
    if (defects_.empty()) {
        selected_.reset();
        closePanel();
        states()->showEmpty(AppLocalizations::of(this).herstelNoDefects());
        return;
    }
    std::int64_t next = defects_.front().id.value_or(0);
    if (selected_ && model_->rowOf(*selected_) >= 0)
        next = *selected_;
    // Without the reset select() would see the same defect with a panel open and return early;
    // clearing it makes the panel be built anew from the data just read.
    selected_.reset();
    select(next);
}

// Makes the defect's row current and opens its panel. An id that is not listed changes nothing.
// The gate calls this too, to put the highlight back on the defect whose panel stays open.
void HerstelOverviewPage::select(std::int64_t defectId)
{
    const int row = model_->rowOf(defectId);
    if (row < 0)
        return;
    {
        // Blocks currentChanged, which would otherwise lead through the gate back into this
        // method.
        const QSignalBlocker blocker(list_->selectionModel());
        list_->selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
    }
    // The blocked signals include those by which the view learns of the change, so it is told to
    // repaint here.
    list_->viewport()->update();
    // An empty selected_ equals no id, which is how showSelection() gets past this check.
    if (selected_ == defectId && panel_)
        return;
    selected_ = defectId;
    replacePanel();
}

void HerstelOverviewPage::closePanel()
{
    if (!panel_)
        return;
    // The save comes first, while the panel and its form still exist.
    panel_->closeSave();
    pane_->removeWidget(panel_);
    // Deletion waits for the event loop, so a call that came from one of the panel's own signals
    // can still finish. panel_ is cleared at once, and the other methods test it before use.
    panel_->deleteLater();
    panel_ = nullptr;
    pane_->setCurrentWidget(noSelection_);
}

// Closes the old panel in any case, then builds one for selected_. If nothing is selected or the
// defect is no longer listed, the pane stays on its hint text.
void HerstelOverviewPage::replacePanel()
{
    closePanel();
    if (!selected_)
        return;
    const auto defect = std::find_if(defects_.begin(), defects_.end(),
                                     [this](const Defect& d) { return d.id == selected_; });
    if (defect == defects_.end())
        return;
    panel_ = new HerstelOverviewPanel(*defect);
    pane_->addWidget(panel_);
    pane_->setCurrentWidget(panel_);
    // The handler below reads the record from the panel that sent the signal; by then panel_ may
    // point to another one.
    HerstelOverviewPanel* panel = panel_;
    connect(panel, &HerstelOverviewPanel::recordLoaded, this, [this, panel] {
        takeRecord(panel->form()->record());
        Q_EMIT panelLoaded();
    });
    // The map takes the record as stored, read afresh behind the save, never
    // the panel's own copy.
    connect(panel, &HerstelOverviewPanel::saved, this, [this](std::int64_t defectId) {
        // The id comes with the signal, so the right record is read even if another defect has
        // been selected since.
        DbQueue::of(this).run(
            this, [defectId] { return DatabaseService::instance().getHerstel(defectId); },
            [this](const std::optional<Herstel>& stored) {
                if (stored)
                    takeRecord(*stored);
            },
            [this](const QString& error) { showError(AppLocalizations::of(this).remoteLoadFailed() + error); });
    });
}

// Puts one record in the map and redraws just that card, so the selection and the panel are left
// alone. The actions are judged again because this may be the first repaired record, or the last
// one switched back.
void HerstelOverviewPage::takeRecord(const Herstel& record)
{
    records_[record.defectId] = record;
    const auto defect = std::find_if(defects_.begin(), defects_.end(),
                                     [&](const Defect& d) { return d.id == record.defectId; });
    if (defect != defects_.end())
        model_->updateItem(record.defectId, item(*defect, &record, AppLocalizations::of(this)));
    updateActions();
}

void HerstelOverviewPage::updateActions()
{
    // Pushing makes sense only with at least one repaired record, fetching as soon as there are
    // defects. A running action stays visible but is disabled and shown as busy.
    const bool anyRepaired = std::any_of(records_.begin(), records_.end(),
                                         [](const auto& entry) { return entry.second.isHersteld; });
    pushAction_->setVisible(anyRepaired);
    fetchAction_->setVisible(!defects_.empty());
    appBar()->setActionBusy(pushAction_, pushing_);
    appBar()->setActionBusy(fetchAction_, syncing_);
    pushAction_->setEnabled(!pushing_);
    fetchAction_->setEnabled(!syncing_);
}

// Falls back to the number when the defect is not in the list, so a message about it still names
// something.
QString HerstelOverviewPage::labelFor(std::int64_t defectId) const
{
    const auto defect = std::find_if(defects_.begin(), defects_.end(),
                                     [&](const Defect& d) { return d.id == defectId; });
    if (defect != defects_.end())
        return DefectItems::heading(*defect);
    return AppLocalizations::of(this).herstelDefectNumber() + QString::number(defectId);
}

// Fetches each record that has a token. Once started, a run clears syncing_ and emits syncEnded on
// success and on error alike; a second call during a run does nothing and emits nothing.
void HerstelOverviewPage::syncAll()
{
    if (syncing_)
        return;
    std::vector<std::pair<std::int64_t, QString>> tokens;
    for (const auto& [defectId, record] : records_) {
        // A missing token and an empty one count the same: there is nothing to ask the service
        // for.
        if (!record.herstelToken.value_or(QString()).isEmpty())
            tokens.emplace_back(defectId, *record.herstelToken);
    }
    const auto t = AppLocalizations::of(this);
    if (tokens.empty()) {
        showSnack(t.herstelNoTokens());
        Q_EMIT syncEnded();
        return;
    }
    syncing_ = true;
    updateActions();
    // Queued before the empty job below, so what was typed in the panel is stored before the fetch
    // compares or writes the record.
    if (panel_)
        panel_->form()->save();
    std::shared_ptr<HerstelSyncService> service = RemoteClients::herstelSync();
    // Captures copies and the shared service, not the page, so the page can go on changing
    // records_ while the fetch runs.
    auto run = [service, tokens, inspectionId = inspectionId_] {
        SyncResult result;
        for (const auto& [defectId, token] : tokens) {
            const HerstelFetchOutcome outcome = HerstelRecords::fetch(*service, DatabaseService::instance(), defectId,
                                                                      token, inspectionId);
            // Each token adds to exactly one count. Three tokens of which two are updated and one
            // is not found give updated 2, missing 1, failed 0. Only an update brings a record
            // back to the page.
            switch (outcome.kind) {
            case HerstelFetchOutcome::Kind::Updated:
                ++result.updated;
                result.records.push_back(*outcome.record);
                break;
            case HerstelFetchOutcome::Kind::NotFound: ++result.missing; break;
            default: ++result.failed; break;
            }
        }
        return result;
    };
    // Behind the saves already queued; the run itself is not on the queue, so
    // typing in the panel is never held up by the network.
    DbQueue::of(this).run(
        this, [] {},
        [this, run] {
            runAsync(
                this, run,
                [this](const SyncResult& result) {
                    syncing_ = false;
                    // Merged into the map first, so that show() builds the cards from the fetched
                    // state; records the run did not update keep their old entry.
                    for (const Herstel& record : result.records)
                        records_[record.defectId] = record;
                    // Shows the list again and makes the panel anew, reading what the run stored.
                    show({defects_, records_});
                    showSnack(syncSummary(result.updated, result.missing, result.failed, AppLocalizations::of(this)));
                    Q_EMIT syncEnded();
                },
                [this](const QString& error) {
                    syncing_ = false;
                    updateActions();
                    showError(AppLocalizations::of(this).remoteFailed() + error);
                    Q_EMIT syncEnded();
                });
        },
        // Nothing to fail: the job only waits for the saves queued before it.
        ignoreFailure());
}

// Pushes each repaired record and gives it a token first if it has none. Like syncAll() it clears
// its flag and reports its end on both paths, but failures are gathered by defect and shown
// together.
void HerstelOverviewPage::pushAll()
{
    if (pushing_)
        return;
    std::vector<std::pair<std::int64_t, QString>> repaired;
    for (const auto& [defectId, record] : records_) {
        // The labels are made here because labelFor() reads the page's defects and translations,
        // which the run has no access to.
        if (record.isHersteld)
            repaired.emplace_back(defectId, labelFor(defectId));
    }
    const auto t = AppLocalizations::of(this);
    if (repaired.empty()) {
        showSnack(t.herstelNothingToPush());
        Q_EMIT pushEnded();
        return;
    }
    pushing_ = true;
    updateActions();
    if (panel_)
        panel_->form()->save();
    std::shared_ptr<HerstelSyncService> service = RemoteClients::herstelSync();
    // The fallback wording is translated beforehand for the same reason.
    auto run = [service, repaired, unknown = t.herstelUnknownError()] {
        DatabaseService& db = DatabaseService::instance();
        PushResult result;
        for (const auto& [defectId, label] : repaired) {
            // Inside the loop, so an error with one defect becomes a line in the failures and the
            // next defect still gets its turn.
            try {
                // Read from the database and not from the map, as the panel's save may have
                // changed the record just before.
                std::optional<Herstel> record = db.getHerstel(defectId);
                // A record deleted since the list was made is passed over and counts as neither
                // sent, skipped nor failed.
                if (!record)
                    continue;
                if (record->herstelToken.value_or(QString()).isEmpty()) {
                    db.ensureHerstelToken(defectId);
                    // The copy read earlier doesn't hold the token just issued, so the record is
                    // read again.
                    record = db.getHerstel(defectId);
                }
                // Kept before the push, so that a newly issued token reaches the page even when
                // the push itself throws.
                result.records.push_back(*record);
                const HerstelPushResult pushed = service->push(*record->herstelToken, *record);
                switch (pushed.outcome) {
                case HerstelPushOutcome::pushed: ++result.sent; break;
                case HerstelPushOutcome::alreadySubmitted: ++result.skipped; break;
                case HerstelPushOutcome::failed:
                    result.failures << label + QStringLiteral(": ") + pushed.message.value_or(unknown);
                    break;
                }
            } catch (...) {
                result.failures << label + QStringLiteral(": ") + errorText(std::current_exception());
            }
        }
        return result;
    };
    DbQueue::of(this).run(
        this, [] {},
        [this, run] {
            runAsync(
                this, run,
                [this](const PushResult& result) {
                    pushing_ = false;
                    // takeRecord() updates the cards one at a time, so unlike after a fetch the
                    // list is not rebuilt and the panel stays open.
                    for (const Herstel& record : result.records)
                        takeRecord(record);
                    updateActions();
                    // The panel takes the token the run may have issued.
                    if (panel_)
                        panel_->reloadRecord();
                    const auto l10n = AppLocalizations::of(this);
                    showSnack(pushSummary(result.sent, result.skipped, int(result.failures.size()), l10n));
                    if (!result.failures.isEmpty()) {
                        const RemoteMessageDialog::Message message{l10n.herstelPushFailures(),
                                                                   result.failures.join(QStringLiteral("\n\n")), false};
                        // Not inside the job's callback: the dialog opens once it has returned.
                        QTimer::singleShot(0, this, [this, message] {
                            // With failures to show, pushEnded follows only after inform() has
                            // returned; the return below keeps it from being emitted twice. Tying
                            // the timer to the page drops the call if the page is destroyed first.
                            RemoteMessageDialog::inform(this, message);
                            Q_EMIT pushEnded();
                        });
                        return;
                    }
                    Q_EMIT pushEnded();
                },
                [this](const QString& error) {
                    pushing_ = false;
                    updateActions();
                    showError(AppLocalizations::of(this).remoteFailed() + error);
                    Q_EMIT pushEnded();
                });
        },
        // Nothing to fail: the job only waits for the saves queued before it.
        ignoreFailure());
}

} // namespace dovalek
