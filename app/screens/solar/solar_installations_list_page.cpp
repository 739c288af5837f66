/*
 * Lists the installations of an inspection with their inverters and keeps the list, the editors
 * and the database in step. reload reads everything into installations_ and inverters_, and
 * rebuildItems makes the rows from those two. An item id carries both a kind and a record id, and
 * SolarItems takes it apart again when a row is pressed, opened or named. Copies and deletes run
 * through write, which ends in a reload; a save in the pane's editor only replaces its own row.
 */
#include "app/screens/solar/solar_installations_list_page.h"

#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_items.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"

#include <algorithm>

namespace dovalek {

using Kind = SolarItems::Kind;

SolarInstallationsListPage::SolarInstallationsListPage(std::int64_t inspectionId, QWidget* parent)
    : RegisterPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("SolarInstallationsListPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId, this));
    connect(list(), &RecordListView::buttonClicked, this, &SolarInstallationsListPage::rowButton);
    // Narrow rows are tiles, wide rows open the pane: the items differ.
    connect(layoutView(), &MasterDetailLayout::wideChanged, this, [this] { rebuildItems(); });
    // Nothing here is ticked in bulk.
    list()->setLongPressEnabled(false);
    // A new installation may take over the pane, so the insert waits until the pane may change.
    setFloatingButton(IconKind::Add, QString(), [this] { whenPaneMayChange([this] { createInstallation(); }); });
    retranslate();
    reload();
}

void SolarInstallationsListPage::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    appBar()->setTitle(t.solarInstallations());
    floatingButton()->setLabel(t.newInstallation());
    list()->setEmptyText(t.noInstallations());
    layoutView()->setHintText(t.solarPaneHint());
    // The constructor calls this before anything is read, and the items are then left to show.
    // Later their texts have to be made again.
    if (!installations_.empty())
        rebuildItems();
}

void SolarInstallationsListPage::reload()
{
    load(
        [id = inspectionId_] {
            DatabaseService& db = DatabaseService::instance();
            Data data;
            data.installations = db.getSolarInstallations(id);
            for (const SolarInstallation& installation : data.installations) {
                const std::int64_t installationId = installation.id.value_or(0);
                // An installation without inverters still gets an entry, with an empty list. There
                // is one read per installation: three installations make four reads with the one
                // above.
                data.inverters[installationId] = db.getSolarInverters(installationId);
            }
            return data;
        },
        [this](Data data) { show(std::move(data)); });
}

// The items go in before the shown row is looked up, because rowOf has to search the new ones. A
// shown record that was deleted has no row there, and the pane is cleared; otherwise, when wide,
// it is opened again.
void SolarInstallationsListPage::show(Data data)
{
    installations_ = std::move(data.installations);
    inverters_ = std::move(data.inverters);
    rebuildItems();
    if (const auto shown = shownId()) {
        if (list()->model()->rowOf(*shown) < 0)
            clearShown();
        else if (layoutView()->isWide())
            list()->open(*shown);
    }
}

void SolarInstallationsListPage::rebuildItems()
{
    list()->model()->setItems(
        SolarItems::items(installations_, inverters_, layoutView()->isWide(), AppLocalizations::of(this)));
}

// The reload after a failure is needed too: a delete may have cleared the pane already, and the
// list must show that the record is still there.
void SolarInstallationsListPage::write(std::function<void()> job)
{
    DbQueue::of(this).run(
        this, std::move(job), [this] { reload(); },
        [this](const QString& error) {
            showFailure(error);
            reload();
        });
}

void SolarInstallationsListPage::createInstallation()
{
    // Wide or narrow as the button was pressed, not as the insert ends.
    const bool wide = window()->width() >= MasterDetailLayout::wideWidth;
    SolarInstallation fresh;
    fresh.inspectionId = inspectionId_;
    DbQueue::of(this).run(
        this, [fresh] { return DatabaseService::instance().insertSolarInstallation(fresh); },
        [this, wide, hold = holdFloatingButton()](std::int64_t id) {
            openCreated(SolarItems::itemId(Kind::Installation, id), wide);
        },
        [this](const QString& error) {
            showFailure(error);
            reload();
        });
}

void SolarInstallationsListPage::editInstallation(std::int64_t installationId)
{
    // The pane's editor of it, when it holds this installation, goes first.
    openRecordPage(SolarItems::itemId(Kind::Installation, installationId));
}

// The kind is needed beside the record id: installation 5 and inverter 5 go to different methods.
// An Actions row carries the id of its installation and so shares its branch. A key not named here
// does nothing.
void SolarInstallationsListPage::rowButton(std::int64_t itemId, const QString& key)
{
    const std::int64_t id = SolarItems::recordIdOf(itemId);
    switch (SolarItems::kindOf(itemId)) {
    case Kind::Installation:
    case Kind::Actions:
        if (key == SolarItems::deleteKey)
            deleteInstallation(id);
        else if (key == SolarItems::editKey)
            editInstallation(id);
        break;
    case Kind::Inverter:
        if (key == SolarItems::deleteKey)
            deleteInverter(id);
        else if (key == SolarItems::copyKey)
            copyInverter(id);
        break;
    case Kind::Note: break;
    }
}

void SolarInstallationsListPage::deleteInstallation(std::int64_t installationId)
{
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteInstallation(), t.deleteInstallationConfirm(), t.deleteLabel(), {}};
        },
        true);
    if (!yes)
        return;
    // The pane lets go of the installation before its delete is queued. An inverter of it in the
    // pane does not match here; show clears that one after the reload, when its row is no longer
    // there.
    if (shownId() == SolarItems::itemId(Kind::Installation, installationId))
        clearShown();
    write([installationId] { DatabaseService::instance().deleteSolarInstallation(installationId); });
}

void SolarInstallationsListPage::deleteInverter(std::int64_t inverterId)
{
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.solarDeleteInverter(), t.solarDeleteInverterConfirm(), t.solarDelete(),
                                        t.solarCancel()};
        },
        true);
    if (!yes)
        return;
    if (shownId() == SolarItems::itemId(Kind::Inverter, inverterId))
        clearShown();
    write([inverterId] { DatabaseService::instance().deleteSolarInverter(inverterId); });
}

void SolarInstallationsListPage::copyInverter(std::int64_t inverterId)
{
    // From what is stored: an editor in the pane may have written since the last read.
    write([inverterId] {
        DatabaseService& db = DatabaseService::instance();
        // An inverter deleted since the click leaves nothing to copy; the job then inserts nothing
        // and the reload drops its row.
        std::optional<SolarInverter> source = db.getSolarInverter(inverterId);
        if (!source)
            return;
        source->id.reset();
        db.insertSolarInverter(*source);
    });
}

// Replaces one installation in place and updates its row, without a read of the database. A record
// that a reload has already dropped is ignored.
void SolarInstallationsListPage::installationSaved(const SolarInstallation& saved)
{
    const auto it = std::find_if(installations_.begin(), installations_.end(),
                                 [&](const SolarInstallation& i) { return i.id == saved.id; });
    if (it == installations_.end())
        return;
    *it = saved;
    list()->model()->updateItem(
        SolarItems::itemId(Kind::Installation, saved.id.value_or(0)),
        SolarItems::installationItem(saved, layoutView()->isWide(), AppLocalizations::of(this)));
}

void SolarInstallationsListPage::inverterSaved(const SolarInverter& saved)
{
    // The search goes by the installation the saved record names, then by its own id in that
    // installation's list. This local name hides the list method, hence this->list() at the end.
    const auto list = inverters_.find(saved.solarInstallationId);
    if (list == inverters_.end())
        return;
    const auto it = std::find_if(list->second.begin(), list->second.end(),
                                 [&](const SolarInverter& i) { return i.id == saved.id; });
    if (it == list->second.end())
        return;
    *it = saved;
    this->list()->model()->updateItem(SolarItems::itemId(Kind::Inverter, saved.id.value_or(0)),
                                      SolarItems::inverterItem(saved, AppLocalizations::of(this)));
}

// Gives null for rows that have no editor. The saved handler reads the binder of one kind of view,
// so it is connected inside the case; closing and missing end the same way for both kinds and are
// connected after the switch.
DetailView* SolarInstallationsListPage::makeEditor(std::int64_t itemId)
{
    const std::int64_t id = SolarItems::recordIdOf(itemId);
    RecordEditor* editor = nullptr;
    switch (SolarItems::kindOf(itemId)) {
    case Kind::Installation: {
        auto* view = new SolarInstallationDetailView(id, inspectionId_);
        connect(view, &RecordEditor::saved, this, [this, view] { installationSaved(view->binder().before()); });
        editor = view;
        break;
    }
    case Kind::Inverter: {
        auto* view = new SolarInverterDetailView(id, inspectionId_);
        connect(view, &RecordEditor::saved, this, [this, view] { inverterSaved(view->binder().before()); });
        editor = view;
        break;
    }
    case Kind::Note:
    case Kind::Actions: return nullptr;
    }
    connect(editor, &RecordEditor::closeRequested, this, &SolarInstallationsListPage::clearShown);
    connect(editor, &RecordEditor::missing, this, &SolarInstallationsListPage::clearShown);
    return editor;
}

// The same two kinds as in makeEditor get a page; the other rows give null.
Page* SolarInstallationsListPage::makeRecordPage(std::int64_t itemId)
{
    const std::int64_t id = SolarItems::recordIdOf(itemId);
    switch (SolarItems::kindOf(itemId)) {
    case Kind::Installation: return SolarInstallationDetailView::makePage(id, inspectionId_);
    case Kind::Inverter: return SolarInverterDetailView::makePage(id, inspectionId_);
    case Kind::Note:
    case Kind::Actions: break;
    }
    return nullptr;
}

// Takes the name from the same recordOf that the editors' own pages use, so both sides agree on
// the record. A note or action row gives an empty RecordRef.
RecordRef SolarInstallationsListPage::recordOf(std::int64_t itemId) const
{
    const std::int64_t id = SolarItems::recordIdOf(itemId);
    switch (SolarItems::kindOf(itemId)) {
    case Kind::Installation: return SolarInstallationDetailView::recordOf(id);
    case Kind::Inverter: return SolarInverterDetailView::recordOf(id);
    case Kind::Note:
    case Kind::Actions: break;
    }
    return {};
}

} // namespace dovalek
