/*
 * Builds the form of one inverter, fills it from the database and writes edits back. build()
 * creates the fields and binds each to a column and a member of SolarInverter; reload() then reads
 * the record, and apply() passes it on to the fields, switches, photos and string rows. The draft
 * in binder_ is the shared state: the visible blocks, the photos and a new defect are taken from
 * it. The switches and the add button change nothing until markLoaded() has run. String rows do
 * not go through the binder but through strings_, which has its own storage callbacks.
 */
#include "app/screens/solar/solar_inverter_detail_view.h"

#include "app/db/database_service.h"
#include "app/forms/editable_table.h"
#include "app/forms/form_column.h"
#include "app/forms/location_fields.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/entry_points.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/solar/solar_suggestions.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"
#include "app/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

// One width for each entry of stringColumns, in the same order. They sum to 444, and with two
// buttons of kStringButton a row is 524 wide.
constexpr std::array<int, 7> kStringWidths = {52, 62, 72, 72, 62, 62, 62};
constexpr int kStringButton = 40;

using StringMember = QString SolarStringMeasurement::*;
// Pairs by index with stringColumns: buildStringsTable() binds column i to member i. Reordering
// one list alone would still compile, since the members are all QString, but would put values
// under the wrong column.
const std::array<StringMember, 7> kStringMembers = {
    &SolarStringMeasurement::strang,   &SolarStringMeasurement::panelCount, &SolarStringMeasurement::irradiation,
    &SolarStringMeasurement::cellTemp, &SolarStringMeasurement::uoc,        &SolarStringMeasurement::isc,
    &SolarStringMeasurement::riso};

// Only slot 1 gives the photo; any other number gives the type plate, so callers keep to 1 and 2.
std::optional<QString> SolarInverter::*photoMember(int slot)
{
    return slot == 1 ? &SolarInverter::photoPath : &SolarInverter::typePlaatjePath;
}

} // namespace

// These names serve twice, as the keys of the table's columns and as the names the members are
// bound under, so both sides take them from here. The order is shared with kStringMembers,
// kStringWidths and the headings in buildStringsTable().
const QStringList SolarInverterDetailView::stringColumns = {
    QStringLiteral("strang"), QStringLiteral("panel_count"), QStringLiteral("irradiation"), QStringLiteral("cell_temp"),
    QStringLiteral("uoc"),    QStringLiteral("isc"),         QStringLiteral("riso")};

// The order matters. photoFields_ is given binder_, which the class declares earlier and so
// constructs first, and build() has to create the widgets before reload() can lead to apply(),
// which uses them without null checks. The loaded state is passed as a callback because it changes
// after construction.
SolarInverterDetailView::SolarInverterDetailView(std::int64_t inverterId, std::int64_t inspectionId, QWidget* parent)
    : RecordEditor(parent)
    , inverterId_(inverterId)
    , inspectionId_(inspectionId)
    , binder_(this)
    , photoFields_(this, binder_, [this] { return isLoaded(); })
{
    setObjectName(QStringLiteral("SolarInverterDetailView"));
    setBinder(&binder_);
    build();
    reload();
}

// The view is created without a parent and handed to RecordPage with the record's identity, the
// title and the navigation bar. The title goes in as a pointer to its getter, which leaves the
// language open until it is called.
RecordPage* SolarInverterDetailView::makePage(std::int64_t inverterId, std::int64_t inspectionId)
{
    auto* page = new RecordPage(recordOf(inverterId), new SolarInverterDetailView(inverterId, inspectionId),
                                &AppLocalizations::solarInverter,
                                new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId));
    page->setObjectName(QStringLiteral("SolarInverterDetailPage"));
    return page;
}

QString SolarInverterDetailView::savedText() const
{
    return AppLocalizations::of(this).solarSavedNl();
}

// Creates the form from top to bottom, so the order of the calls is the order on screen. No record
// is read here: the suggestion lists start empty and the switches wait for apply(). Rows that can
// be hidden are kept in inverterBlock_ and panelBlock_ for updateBlocks().
void SolarInverterDetailView::build()
{
    // Every text of this editor is Dutch in both languages.
    const AppLocalizations t = AppLocalizations::of(this);
    form_ = new FormColumn;
    locations_ = form_->addField(new LocationFields({t.solarLocation(), t.solarLocationA(), t.solarLocationB()}));
    locations_->bind(binder_);
    binder_.text(form_->addField(new TextField(t.solarInverterName())), QStringLiteral("inverter_name"),
                 &SolarInverter::inverterName);

    inverterBrand_ = new AutocompleteField(t.solarBrand(), {});
    inverterType_ = new AutocompleteField(t.solarType(), {});
    binder_.autocomplete(inverterBrand_, QStringLiteral("inverter_brand"), &SolarInverter::inverterBrand);
    binder_.autocomplete(inverterType_, QStringLiteral("inverter_type"), &SolarInverter::inverterType);
    form_->addRow({inverterBrand_, inverterType_});

    const std::array<QString, 2> photoLabels = {t.solarPhoto(), t.solarTypePlate()};
    const std::array<QString, 2> photoColumns = {QStringLiteral("photo_path"), QStringLiteral("type_plaatje_path")};
    // Slots count from 1 and the arrays from 0. The photos are added to photoFields_ in slot
    // order, so slot 1 is its index 0 and slot 2 its index 1, which storePhoto() and removePhoto()
    // rely on.
    for (int slot = 1; slot <= 2; ++slot) {
        auto* photo = new PhotoSlot(photoLabels[std::size_t(slot - 1)]);
        photo->setObjectName(photoColumns[std::size_t(slot - 1)]);
        photo->setAspectRatio(4.0 / 3.0);
        photo->setFit(PhotoSlot::Fit::Cover);
        photo->setRemovable(true);
        photos_[std::size_t(slot - 1)] = photo;
        photoFields_.add(photo, photoMember(slot));
    }
    form_->addRow({photos_[0], photos_[1]});

    // Makes the state text and the switch that go into a section header. Both pointers come in by
    // reference, so the members are set once this returns; the connect() after each header needs
    // that.
    auto visibilityRow = [this](ToggleSwitch*& toggle, QLabel*& state, const QString& name) {
        auto* trailing = new QWidget;
        auto* row = new QHBoxLayout(trailing);
        row->setContentsMargins(0, 0, 0, 0);
        state = new QLabel;
        state->setProperty("muted", true);
        toggle = new ToggleSwitch;
        toggle->setObjectName(name);
        row->addWidget(state);
        row->addWidget(toggle);
        return trailing;
    };
    auto* inverterHeader = new SectionHeader(
        t.solarInverter(), visibilityRow(inverterSwitch_, inverterState_, QStringLiteral("show_inverter_fields")));
    form_->addField(inverterHeader);
    connect(inverterSwitch_, &ToggleSwitch::toggled, this, &SolarInverterDetailView::setShowInverterFields);
    // Binds two text fields and puts them in one row. The row widget is returned because hiding it
    // hides both fields at once.
    auto textPair = [this](const QString& leftLabel, const QString& leftColumn, QString SolarInverter::*left,
                           const QString& rightLabel, const QString& rightColumn, QString SolarInverter::*right) {
        auto* a = new TextField(leftLabel);
        auto* b = new TextField(rightLabel);
        binder_.text(a, leftColumn, left);
        binder_.text(b, rightColumn, right);
        return form_->addRow({a, b});
    };
    // The elements of a braced list are evaluated left to right, so the three rows enter the form
    // in the order written.
    inverterBlock_ = {
        textPair(t.solarIp(), QStringLiteral("inverter_ip"), &SolarInverter::inverterIp, t.solarIsolationClass(),
                 QStringLiteral("inverter_isolation_class"), &SolarInverter::inverterIsolationClass),
        textPair(t.solarMaxVdc(), QStringLiteral("inverter_max_vdc"), &SolarInverter::inverterMaxVdc, t.solarMaxIdc(),
                 QStringLiteral("inverter_max_idc"), &SolarInverter::inverterMaxIdc),
        textPair(t.solarIscPv(), QStringLiteral("inverter_isc_pv"), &SolarInverter::inverterIscPv, t.solarInom(),
                 QStringLiteral("inverter_inom"), &SolarInverter::inverterInom),
    };

    auto* panelHeader = new SectionHeader(
        t.solarPanel(), visibilityRow(panelSwitch_, panelState_, QStringLiteral("show_panel_fields")));
    form_->addField(panelHeader);
    connect(panelSwitch_, &ToggleSwitch::toggled, this, &SolarInverterDetailView::setShowPanelFields);
    panelBrand_ = new AutocompleteField(t.solarBrand(), {});
    panelType_ = new AutocompleteField(t.solarType(), {});
    binder_.autocomplete(panelBrand_, QStringLiteral("panel_brand"), &SolarInverter::panelBrand);
    binder_.autocomplete(panelType_, QStringLiteral("panel_type"), &SolarInverter::panelType);
    // The panel's brand and type are part of the block that can be hidden. The inverter's brand
    // and type stand above its switch and stay visible.
    panelBlock_ = {
        form_->addRow({panelBrand_, panelType_}),
        textPair(t.solarShortCircuitCurrent(), QStringLiteral("panel_short_circuit_current"),
                 &SolarInverter::panelShortCircuitCurrent, t.solarOpenCircuitVoltage(),
                 QStringLiteral("panel_open_circuit_voltage"), &SolarInverter::panelOpenCircuitVoltage),
    };
    // The type suggestions follow the brand typed beside them.
    connect(inverterBrand_, &AutocompleteField::edited, this, &SolarInverterDetailView::updateSuggestions);
    connect(panelBrand_, &AutocompleteField::edited, this, &SolarInverterDetailView::updateSuggestions);

    form_->addSection(t.solarCable());
    // The returned row is not kept: these two fields belong to neither switch and stay visible.
    textPair(t.solarProtection(), QStringLiteral("protection"), &SolarInverter::protection, t.solarCable(),
             QStringLiteral("cable"), &SolarInverter::cable);

    form_->addSection(t.solarStrings());
    buildStringsTable();
    auto* addString = new QPushButton(Icons::icon(IconKind::Add, {}, 20), t.solarAddString());
    addString->setObjectName(QStringLiteral("AddStringButton"));
    takeSingleClicksOnly(addString);
    connect(addString, &QPushButton::clicked, this, &SolarInverterDetailView::addString);
    form_->addWidget(addString);

    auto* defect = new QPushButton(Icons::icon(IconKind::Warning, Theme::colors().onPrimary, 20),
                                   t.solarCreateDefect());
    defect->setObjectName(QStringLiteral("CreateDefectButton"));
    defect->setProperty("warning", true);
    takeSingleClicksOnly(defect);
    connect(defect, &QPushButton::clicked, this, &SolarInverterDetailView::createDefect);
    form_->addWidget(defect);
    auto* save = new QPushButton(Icons::icon(IconKind::Save, Theme::colors().onPrimary, 20), t.solarSaveNl());
    save->setObjectName(QStringLiteral("SolarInverterSaveButton"));
    save->setProperty("filled", true);
    connect(save, &QPushButton::clicked, this, &SolarInverterDetailView::saveAndClose);
    form_->addField(save);
    form_->addStretch();
    form_->addFloatingButtonClearance();
    setContent(form_);
}

// load() gets two steps: the first collects everything in a Data value, the second hands that to
// apply(). The first captures the id by value and touches no widget, so it does not depend on the
// state of the view.
void SolarInverterDetailView::reload()
{
    load(
        [id = inverterId_] {
            DatabaseService& db = DatabaseService::instance();
            Data data;
            data.inverter = db.getSolarInverter(id);
            // Without the record there is nothing to show, so the other reads are skipped and the
            // empty optional tells apply() that the inverter was not found.
            if (!data.inverter)
                return data;
            data.strings = db.getSolarStringMeasurements(id);
            data.locations = LocationFields::readOptions(db);
            data.inverterEntries = db.getStandards(QStringLiteral("inverter"));
            data.panelEntries = db.getStandards(QStringLiteral("panel"));
            return data;
        },
        [this](Data data) { apply(std::move(data)); });
}

// The steps depend on each other: the standards are stored before suggestions are made from them,
// binder_ is refreshed before its draft is read, and markLoaded() comes last, so that the guarded
// edits stay off while the form is first filled. A missing record leaves the form as it was.
void SolarInverterDetailView::apply(Data data)
{
    if (!data.inverter) {
        reportMissing();
        return;
    }
    inverterEntries_ = std::move(data.inverterEntries);
    panelEntries_ = std::move(data.panelEntries);
    binder_.refresh(*data.inverter);
    // From here on the draft is shown and not data.inverter, so the switches and photos agree with
    // what the binder holds.
    const SolarInverter& shown = binder_.draft();
    locations_->setOptions(std::move(data.locations));
    photoFields_.show(shown);
    {
        // setChecked() would otherwise emit toggled() and run the setShow slots, which save, so
        // filling the form could write back the record just read. The blockers end with this
        // scope, and updateBlocks() below does the part of the slots that is still needed.
        const QSignalBlocker a(inverterSwitch_);
        const QSignalBlocker b(panelSwitch_);
        inverterSwitch_->setChecked(shown.showInverterFields);
        panelSwitch_->setChecked(shown.showPanelFields);
    }
    inverterBrand_->setOptions(SolarSuggestions::brands(inverterEntries_));
    panelBrand_->setOptions(SolarSuggestions::brands(panelEntries_));
    updateSuggestions();
    updateBlocks();
    strings_->refresh(std::move(data.strings));
    markLoaded();
}

// Renews both type lists from the current brand texts, whichever brand was edited. An empty brand
// offers the types of all entries. Only the options are set here, not the text of a type field.
void SolarInverterDetailView::updateSuggestions()
{
    inverterType_->setOptions(SolarSuggestions::types(inverterEntries_, inverterBrand_->text()));
    panelType_->setOptions(SolarSuggestions::types(panelEntries_, panelBrand_->text()));
}

// Brings both blocks and the words beside the switches in line with the draft, so a change has to
// reach the binder before this is called. The inverter block holds three rows, the panel block
// two.
void SolarInverterDetailView::updateBlocks()
{
    const AppLocalizations t = AppLocalizations::of(this);
    const SolarInverter& r = binder_.draft();
    // Hidden fields keep their texts; only the report leaves them out.
    for (QWidget* w : inverterBlock_)
        w->setVisible(r.showInverterFields);
    for (QWidget* w : panelBlock_)
        w->setVisible(r.showPanelFields);
    inverterState_->setText(r.showInverterFields ? t.solarVisible() : t.solarHidden());
    panelState_->setText(r.showPanelFields ? t.solarVisible() : t.solarHidden());
}

// Runs for a click on the switch and for direct calls. Until the record is loaded there is nothing
// to edit, so the call is dropped.
void SolarInverterDetailView::setShowInverterFields(bool on)
{
    if (!isLoaded())
        return;
    // The draft is changed first, since updateBlocks() reads the flag from there. A toggle is a
    // finished step, unlike typing, so it is saved at once.
    binder_.edit(&SolarInverter::showInverterFields, on);
    binder_.save();
    updateBlocks();
}

void SolarInverterDetailView::setShowPanelFields(bool on)
{
    if (!isLoaded())
        return;
    binder_.edit(&SolarInverter::showPanelFields, on);
    binder_.save();
    updateBlocks();
}

// Takes slot 1 or 2, as photoMember() does; photoFields_ counts from 0, so slot 2 goes to index 1.
void SolarInverterDetailView::storePhoto(int slot, const QString& path)
{
    photoFields_.store(slot - 1, path);
}

void SolarInverterDetailView::removePhoto(int slot)
{
    photoFields_.remove(slot - 1);
}

// --- String measurements ----------------------------------------------------

void SolarInverterDetailView::buildStringsTable()
{
    // Gives a function and not a text, so that each call looks the heading up in the language then
    // in force. The inner lambda copies the getter pointer, because the parameter is gone by the
    // time it runs.
    const auto heading = [this](QString (AppLocalizations::*text)() const) {
        return [this, text] { return (AppLocalizations::of(this).*text)(); };
    };
    using Kind = TableColumn::Kind;
    const std::array<QString (AppLocalizations::*)() const, 7> headings = {
        &AppLocalizations::solarStringName,        &AppLocalizations::solarStringPanels,
        &AppLocalizations::solarStringIrradiation, &AppLocalizations::solarStringCellTemp,
        &AppLocalizations::solarStringUoc,         &AppLocalizations::solarStringIsc,
        &AppLocalizations::solarStringRiso};
    std::vector<TableColumn> columns;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        TableColumn c;
        c.key = stringColumns[qsizetype(i)];
        c.header = heading(headings[i]);
        // Column 0 is text, column 1 whole numbers and columns 2 to 6 decimals, so five columns
        // take measurements.
        c.kind = i == 0 ? Kind::Text : i == 1 ? Kind::Integer : Kind::Decimal;
        c.width = kStringWidths[i];
        if (c.kind == Kind::Decimal)
            c.takesMeasurements();
        columns.push_back(std::move(c));
    }
    TableColumn copy;
    copy.key = QStringLiteral("DuplicateStringButton");
    copy.kind = Kind::Action;
    copy.width = kStringButton;
    copy.icon = IconKind::Copy;
    copy.iconColour = Theme::colors().mutedText;
    copy.toolTip = heading(&AppLocalizations::solarDuplicateRow);
    // Starts as a copy of the duplicate button to share its kind and width, so this has to stand
    // before copy is moved into the list.
    TableColumn remove = copy;
    remove.key = QStringLiteral("DeleteStringButton");
    remove.icon = IconKind::Delete;
    remove.iconColour = Theme::colors().danger;
    remove.toolTip = heading(&AppLocalizations::solarDelete);
    columns.push_back(std::move(copy));
    columns.push_back(std::move(remove));

    stringsModel_ = new EditableTableModel(std::move(columns), this);
    stringsTable_ = form_->addField(new EditableTableView(stringsModel_));
    stringsTable_->setObjectName(QStringLiteral("SolarStringsTable"));
    stringsEmpty_ = form_->addField(new QLabel(AppLocalizations::of(this).solarStringsEmpty()));
    stringsEmpty_->setObjectName(QStringLiteral("SolarStringsEmpty"));
    stringsEmpty_->setProperty("muted", true);
    // These callbacks are how the rows reach the database. Read holds the inverter id by value and
    // the other two capture nothing, so none of them needs the view.
    RecordTable<SolarStringMeasurement>::Storage storage;
    storage.read = [id = inverterId_] { return DatabaseService::instance().getSolarStringMeasurements(id); };
    storage.insert = [](const SolarStringMeasurement& s) {
        return DatabaseService::instance().insertSolarStringMeasurement(s);
    };
    storage.remove = [](std::int64_t id) { DatabaseService::instance().deleteSolarStringMeasurement(id); };
    // The rows get the editor's own core(), as part of the same editor as the bound fields. The
    // loop below then ties each data column to its member; the two button columns have none.
    strings_ = new RecordTable<SolarStringMeasurement>(stringsModel_, std::move(storage), core(), this);
    for (std::size_t i = 0; i < kStringMembers.size(); ++i)
        strings_->text(stringColumns[qsizetype(i)], kStringMembers[i]);
    connect(strings_, &RecordTableBase::rowsChanged, this, &SolarInverterDetailView::updateStringsEmpty);
    // Only two columns are of kind Action, so any key but the duplicate button's means delete. A
    // third button needs its own branch before the else, or its click would delete the row.
    connect(stringsModel_, &EditableTableModel::actionTriggered, this, [this](std::int64_t id, const QString& key) {
        if (key == u"DuplicateStringButton")
            duplicateString(id);
        else
            deleteString(id);
    });
    // Sets the first state directly, without waiting for a rowsChanged().
    updateStringsEmpty();
}

// Shows either the table or the note that there are no strings, never both.
void SolarInverterDetailView::updateStringsEmpty()
{
    const bool none = strings_->rowCount() == 0;
    stringsTable_->setVisible(!none);
    stringsEmpty_->setVisible(none);
}

void SolarInverterDetailView::addString()
{
    if (!isLoaded())
        return;
    // The new row needs its inverter's id before append(), since rows are read back by that id.
    // The measured texts keep their defaults.
    SolarStringMeasurement fresh;
    fresh.solarInverterId = inverterId_;
    strings_->append(fresh);
}

// The rows have no order column: a copy stands at the end, where it will also
// stand when the editor is opened again.
void SolarInverterDetailView::duplicateString(std::int64_t id)
{
    strings_->duplicate(id);
}

void SolarInverterDetailView::deleteString(std::int64_t id)
{
    strings_->remove(id);
}

// --- Actions ----------------------------------------------------------------

void SolarInverterDetailView::createDefect()
{
    // The defect is filled from the draft and not read from the database, so it carries the
    // location and name as the editor holds them.
    const SolarInverter& held = binder_.draft();
    Defect defect;
    defect.inspectionId = inspectionId_;
    defect.location = held.location;
    defect.locationA = held.locationA;
    defect.locationB = held.locationB;
    // A fixed word and not a localised text, because it becomes part of the record.
    defect.installationComponent = QStringLiteral("Omvormer");
    defect.naamCode = held.inverterName;
    // The defect page needs the new record's id, so it is opened from the callback that receives
    // it. The inspection id is copied into that callback.
    createFollowUpDefect(defect, [this, inspection = inspectionId_](std::int64_t id) {
        EntryPoints::instance().pushDefectDetailPage(this, id, inspection, followUpAsked());
    });
}

} // namespace dovalek
