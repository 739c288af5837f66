/*
 * Edits one switchboard in a form that is built once and filled at each load. reload() reads the
 * record and the option lists, apply() puts them into the widgets, and from then on the widgets'
 * changes go into the draft held by binder_. The main switches exist as entries_, as cards_ on
 * screen and in the draft; entries_ leads, and storeMainSwitches() copies it to the draft after a
 * change. Actions that would alter the draft from a button first check isLoaded(). The two cards
 * at the bottom get their contents when they are opened.
 */
#include "app/screens/switchboards/switchboard_detail_view.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/forms/location_fields.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/models/defect.h"
#include "app/models/option_lists.h"
#include "app/platform/settings_store.h"
#include "app/screens/entry_points.h"
#include "app/screens/measurements/switchboard_measurements_section.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/switchboards/checklist_header.h"
#include "app/screens/switchboards/electrical_measurements_table.h"
#include "app/screens/switchboards/hoofdschakelaar_rules.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/theme.h"
#include "app/widgets/checklist_item.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/location_row.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/section_card.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"
#include "app/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

// Gives a pointer to the member, not its value, so one photo field can both read and write it. 1
// means the first photo and any other number the second; build() passes 1 and 2.
std::optional<QString> Switchboard::*photoMember(int n)
{
    return n == 1 ? &Switchboard::photo1Path : &Switchboard::photo2Path;
}

// A map with every label of the list, in list order, answered alike.
OrderedStringMap allAnswered(const std::vector<QString>& labels, const QString& answer)
{
    OrderedStringMap map;
    for (const QString& label : labels)
        map.set(label, answer);
    return map;
}

} // namespace

// The constructor reads this key and toggleChecklists() writes it. Changing it would lose the
// choice users have already stored.
const QString SwitchboardDetailView::showChecklistKey = QStringLiteral("switchboard_show_checklist");

// Pairs each category with the values offered when no standards are stored for it. reload() asks
// the database for exactly these categories, so a new one has to be added here to be read at all.
// The three location categories have no built-in values and stay empty until standards exist.
const std::vector<std::pair<QString, QStringList>>& SwitchboardDetailView::optionCategories()
{
    auto l = [](std::initializer_list<const char*> items) {
        QStringList out;
        for (const char* item : items)
            out << QString::fromUtf8(item);
        return out;
    };
    // In the order they are read.
    static const std::vector<std::pair<QString, QStringList>> list = {
        {QStringLiteral("system"), l({"TT", "TN-S", "TN-C"})},
        {QStringLiteral("protection"), l({"B 40 A", "C 40 A", "Gl 50 A", "Gl 63 A"})},
        {QStringLiteral("protection_class"), l({"IP44", "IP54"})},
        {QStringLiteral("cable"), l({"6", "10", "16", "25", "35"})},
        {QStringLiteral("cable_length"), l({"25", "50", "100"})},
        {QStringLiteral("main_switch"), l({"25", "40", "63", "80", "100", "125", "160", "200", "250"})},
        {QStringLiteral("main_switch_poles"), l({"1", "2", "3", "4"})},
        {QStringLiteral("karakteristiek"), l({"B", "C", "D", "Gg"})},
        {QStringLiteral("cable_type"), l({"NYY", "NAYY", "VVG", "VVGF", "XGB", "AXGB", "FG7", "H07V-U", "H07V-R"})},
        {QStringLiteral("location"), {}},
        {QStringLiteral("location_a"), {}},
        {QStringLiteral("location_b"), {}},
    };
    return list;
}

SwitchboardDetailView::SwitchboardDetailView(std::int64_t switchboardId, std::int64_t inspectionId, QWidget* parent)
    : RecordEditor(parent)
    , switchboardId_(switchboardId)
    , inspectionId_(inspectionId)
    , binder_(this)
    , photoFields_(this, binder_, [this] { return isLoaded(); })
{
    setObjectName(QStringLiteral("SwitchboardDetailView"));
    // Starting from the built-in values means options() has an answer before the first load is
    // done.
    for (const auto& [category, builtIn] : optionCategories())
        options_[category] = builtIn;
    // With a store but no saved flag the checklists are shown. Without a store the member keeps
    // its initial value.
    if (SettingsStore::isInstalled())
        checklistsShown_ = SettingsStore::instance().flag(showChecklistKey).value_or(true);

    setBinder(&binder_);
    // The order matters: retranslate() writes to widgets made by build(), and the result of
    // reload() is put into them.
    build();
    retranslate();
    reload();
}

// Wraps a new view in a RecordPage. It carries the same object name as SwitchboardDetailPage, so a
// lookup by that name finds either kind of page.
RecordPage* SwitchboardDetailView::makePage(std::int64_t switchboardId, std::int64_t inspectionId)
{
    auto* page = new RecordPage(recordOf(switchboardId), new SwitchboardDetailView(switchboardId, inspectionId),
                                &AppLocalizations::switchboard,
                                new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId));
    page->setObjectName(QStringLiteral("SwitchboardDetailPage"));
    return page;
}

void SwitchboardDetailView::reload()
{
    // The reading function captures a copy of the id and nothing of the view; what it finds
    // travels in Data to apply(), which is where widgets are touched.
    load(
        [id = switchboardId_] {
            DatabaseService& db = DatabaseService::instance();
            Data data;
            data.board = db.getSwitchboard(id);
            // Without a switchboard there is nothing to show options for, so the standards are
            // skipped and apply() gets an empty board.
            if (!data.board)
                return data;
            for (const auto& entry : optionCategories()) {
                QStringList values;
                for (const Standard& s : db.getStandards(entry.first))
                    values << s.value;
                // A category without standards is stored as an empty list, which apply() takes as
                // a sign to keep the values it has.
                data.standards[entry.first] = values;
            }
            return data;
        },
        [this](Data data) { apply(std::move(data)); });
}

// Makes the widgets and binds them to members of Switchboard, mostly without texts or values.
// retranslate() supplies the texts and apply() the values, so a widget added here usually needs a
// line in one or both.
void SwitchboardDetailView::build()
{
    form_ = new FormColumn;

    component_ = new ChoiceField(QString());
    component_->setItems(option_lists::switchboardComponents());
    binder_.choice(component_, QStringLiteral("installation_component"), &Switchboard::installationComponent);
    name_ = new TextField(QString());
    binder_.text(name_, QStringLiteral("name"), &Switchboard::name);
    form_->addRow({component_, name_});

    const AppLocalizations t = AppLocalizations::of(this);
    locations_ = form_->addField(new LocationFields({t.swLocation(), t.swLocationA(), t.swLocationB()}));
    locations_->bind(binder_);

    // This choice and protectionClass_ get their items in apply(), because stored standards can
    // replace them. The component and klasse_ lists are fixed and are set right here.
    system_ = new ChoiceField(QString());
    binder_.choice(system_, QStringLiteral("system"), &Switchboard::system);
    klasse_ = new ChoiceField(QString());
    klasse_->setItems(option_lists::beschermingsklassen());
    binder_.choice(klasse_, QStringLiteral("beschermingsklasse"), &Switchboard::beschermingsklasse);
    protectionClass_ = new ChoiceField(QString());
    binder_.choice(protectionClass_, QStringLiteral("protection_class"), &Switchboard::protectionClass);
    TextField::Options number;
    number.keyboardType = TextField::KeyboardType::Number;
    shortCircuit_ = new TextField(QString(), number);
    binder_.integer(shortCircuit_, QStringLiteral("short_circuit_current"), &Switchboard::shortCircuitCurrent);
    // Two a line: four in one cut their labels off.
    form_->addRow({system_, klasse_});
    form_->addRow({protectionClass_, shortCircuit_});

    addSwitch_ = new QToolButton;
    addSwitch_->setObjectName(QStringLiteral("AddMainSwitchButton"));
    addSwitch_->setAutoRaise(true);
    addSwitch_->setIcon(Icons::icon(IconKind::Add, Theme::colors().primary, 22));
    connect(addSwitch_, &QToolButton::clicked, this, &SwitchboardDetailView::addMainSwitch);
    switchesHeader_ = form_->addField(new SectionHeader(QString(), addSwitch_));
    // The cards have a container of their own, so they can come and go without disturbing the rows
    // of the form around them.
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("MainSwitchCards"));
    cardsLayout_ = new QVBoxLayout(cards);
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    cardsLayout_->setSpacing(8);
    form_->addField(cards);

    // Photo n is kept at index n - 1 and added to photoFields_ in that order. storePhoto() and
    // removePhoto() count on it: photo 2 is index 1.
    for (int n = 1; n <= 2; ++n) {
        auto* slot = new PhotoSlot(QString());
        slot->setObjectName(n == 1 ? QStringLiteral("photo1_path") : QStringLiteral("photo2_path"));
        slot->setAspectRatio(4.0 / 3.0);
        slot->setFit(PhotoSlot::Fit::Cover);
        slot->setRemovable(true);
        photos_[std::size_t(n - 1)] = slot;
        photoFields_.add(slot, photoMember(n));
    }
    form_->addRow({photos_[0], photos_[1]});

    auto* includeRow = new QWidget;
    auto* includeLayout = new QHBoxLayout(includeRow);
    includeLayout->setContentsMargins(0, 0, 0, 0);
    auto* includeTexts = new QVBoxLayout;
    includeTexts->setSpacing(2);
    include_ = new ToggleSwitch;
    include_->setObjectName(QStringLiteral("include_checklist_in_pdf"));
    // Writes to the draft on each toggle, which is why apply() blocks the signals while it sets
    // the switch.
    connect(include_, &ToggleSwitch::toggled, this,
            [this](bool on) { binder_.edit(&Switchboard::includeChecklistInPdf, on); });
    includeSubtitle_ = new QLabel;
    includeSubtitle_->setObjectName(QStringLiteral("SwitchboardIncludeSubtitle"));
    includeSubtitle_->setProperty("switchboardIncludeSubtitle", true);
    includeSubtitle_->setWordWrap(true);
    includeTexts->addWidget(include_);
    includeTexts->addWidget(includeSubtitle_);
    includeLayout->addLayout(includeTexts, 1);
    eye_ = new QToolButton;
    eye_->setObjectName(QStringLiteral("ChecklistVisibilityButton"));
    eye_->setAutoRaise(true);
    eye_->setIconSize(QSize(24, 24));
    connect(eye_, &QToolButton::clicked, this, &SwitchboardDetailView::toggleChecklists);
    includeLayout->addWidget(eye_, 0, Qt::AlignTop);
    form_->addField(includeRow);

    checklists_ = new QWidget;
    checklists_->setObjectName(QStringLiteral("SwitchboardChecklists"));
    auto* lists = new QVBoxLayout(checklists_);
    lists->setContentsMargins(0, 0, 0, 0);
    lists->setSpacing(2);
    visualHeader_ = new ChecklistHeader;
    visualHeader_->setObjectName(QStringLiteral("VisualChecklistHeader"));
    connect(visualHeader_, &ChecklistHeader::setAll, this, &SwitchboardDetailView::setAllVisual);
    lists->addWidget(visualHeader_);
    // Items are made in label order, and fillChecklists() pairs them with the labels by index, so
    // both have to walk the same list. The label is captured by value because it is the key under
    // which the answer is stored.
    for (const QString& label : Switchboard::defaultVisualInspectionLabels()) {
        auto* item = new ChecklistItem(label, std::nullopt);
        item->setObjectName(QStringLiteral("VisualChecklistItem"));
        visualItems_.push_back(item);
        lists->addWidget(item);
        connect(item, &ChecklistItem::answered, this, [this, item, label](const QString& answer) {
            item->setValue(answer);
            binder_.edit([&](Switchboard& s) { s.visualInspection.set(label, answer); });
        });
    }
    measurementHeader_ = new ChecklistHeader;
    measurementHeader_->setObjectName(QStringLiteral("MeasurementChecklistHeader"));
    connect(measurementHeader_, &ChecklistHeader::setAll, this, &SwitchboardDetailView::setAllMeasurements);
    lists->addWidget(measurementHeader_);
    // Works like the visual list above, but the answers go into the measurements map of the draft.
    for (const QString& label : Switchboard::defaultMeasurementLabels()) {
        auto* item = new ChecklistItem(label, std::nullopt);
        item->setObjectName(QStringLiteral("MeasurementChecklistItem"));
        measurementItems_.push_back(item);
        lists->addWidget(item);
        connect(item, &ChecklistItem::answered, this, [this, item, label](const QString& answer) {
            item->setValue(answer);
            binder_.edit([&](Switchboard& s) { s.measurements.set(label, answer); });
        });
    }
    form_->addField(checklists_);

    TextField::Options lines;
    lines.maxLines = 3;
    opmerking_ = form_->addField(new TextField(QString(), lines));
    binder_.text(opmerking_, QStringLiteral("opmerking"), &Switchboard::opmerking);

    electricalCard_ = form_->addField(new SectionCard(QString()));
    electricalCard_->setObjectName(QStringLiteral("ElectricalMeasurementsCard"));
    electricalCard_->setExpanded(false);
    // Connected after the card is closed, so closing it here does not run the handler. The table
    // is made when the card opens.
    connect(electricalCard_, &SectionCard::expandedChanged, this, &SwitchboardDetailView::electricalExpanded);
    dataCard_ = form_->addField(new SectionCard(QString()));
    dataCard_->setObjectName(QStringLiteral("MeasurementDataCard"));
    dataCard_->setExpanded(false);
    connect(dataCard_, &SectionCard::expandedChanged, this, &SwitchboardDetailView::dataExpanded);

    defectButton_ = new QPushButton;
    defectButton_->setObjectName(QStringLiteral("SwitchboardDefectButton"));
    defectButton_->setProperty("warning", true);
    defectButton_->setIcon(Icons::icon(IconKind::Warning, Theme::colors().onPrimary, 20));
    takeSingleClicksOnly(defectButton_);
    connect(defectButton_, &QPushButton::clicked, this, &SwitchboardDetailView::createDefect);
    saveButton_ = new QPushButton;
    saveButton_->setObjectName(QStringLiteral("SwitchboardSaveButton"));
    saveButton_->setProperty("filled", true);
    saveButton_->setIcon(Icons::icon(IconKind::Save, Theme::colors().onPrimary, 20));
    connect(saveButton_, &QPushButton::clicked, this, &SwitchboardDetailView::saveAndClose);
    form_->addField(defectButton_);
    form_->addField(saveButton_);
    form_->addStretch();
    form_->addFloatingButtonClearance();
    setContent(form_);
    showChecklists();
}

void SwitchboardDetailView::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    component_->setLabel(t.swComponent());
    name_->setLabel(t.switchboardName());
    system_->setLabel(t.catSystem());
    klasse_->setLabel(t.swBeschermingsklasse());
    protectionClass_->setLabel(t.catProtectionClass());
    shortCircuit_->setLabel(t.shortCircuit());
    switchesHeader_->setTitle(t.swMainSwitches());
    addSwitch_->setToolTip(t.swAddMainSwitch());
    photos_[0]->setLabel(t.photo1());
    photos_[1]->setLabel(t.photo2());
    include_->setText(t.swIncludeInPdf());
    includeSubtitle_->setText(t.swIncludeInPdfSubtitle());
    visualHeader_->setTexts(t.visualInspectionText(), t.yes(), t.no(), t.na());
    measurementHeader_->setTexts(t.measurements(), t.yes(), t.no(), t.na());
    opmerking_->setLabel(t.swOpmerking());
    electricalCard_->setTitle(t.swElectricalMeasurements());
    dataCard_->setTitle(t.swMeasurementData());
    defectButton_->setText(t.swCreateDefect());
    saveButton_->setText(t.save());
    // The tooltip of the eye button depends on the language as well as on whether the lists are
    // shown.
    showChecklists();
}

// Looks the category up with find(), so asking for an unknown one gives an empty list and adds
// nothing to the map.
QStringList SwitchboardDetailView::options(const QString& category) const
{
    const auto it = options_.find(category);
    return it == options_.end() ? QStringList() : it->second;
}

LocationRow* SwitchboardDetailView::locationRow(int level) const
{
    return locations_->row(level);
}

void SwitchboardDetailView::apply(Data data)
{
    // A missing switchboard ends the load here: no widget is filled and markLoaded() is not
    // called.
    if (!data.board) {
        reportMissing();
        return;
    }
    // Has to be read before markLoaded() below, after which it could no longer tell a first load
    // from a reload.
    const bool firstLoad = !isLoaded();
    // Stored standards replace a list as a whole and are not merged into it. With just "TT" stored
    // for "system" the choice offers "TT" alone; with nothing stored it still offers TT, TN-S and
    // TN-C.
    for (const auto& [category, values] : data.standards) {
        if (!values.isEmpty())
            options_[category] = values;
    }
    system_->setItems(options(QStringLiteral("system")));
    protectionClass_->setItems(options(QStringLiteral("protection_class")));
    locations_->setOptions({options(LocationFields::categories()[0]), options(LocationFields::categories()[1]),
                            options(LocationFields::categories()[2])});
    binder_.refresh(*data.board);
    // The widgets below are filled from the draft and not from the loaded data, so they agree with
    // what the binder holds.
    const Switchboard& board = binder_.draft();
    // Without this, setting the switch to its stored value would run the toggled handler and pass
    // for an edit by the user.
    include_->blockSignals(true);
    include_->setChecked(board.includeChecklistInPdf);
    include_->blockSignals(false);
    photoFields_.show(board);
    fillChecklists();

    // A reload shows the cards anew.
    for (const auto& card : cards_) {
        if (card)
            delete card.data();
    }
    // Must be empty before addCard() runs, since a new card takes its position from the size of
    // this list.
    cards_.clear();
    // The rules give the entries to show together with the next id to hand out, which
    // addMainSwitch() continues from.
    const HoofdschakelaarRules::Shown shown = HoofdschakelaarRules::atLoad(board);
    entries_ = shown.entries;
    nextId_ = shown.nextId;
    for (const HoofdschakelaarEntry& entry : entries_)
        addCard(entry);
    // An older record's single switch becomes the first entry of the draft; the next save stores it.
    if (entries_ != board.hoofdschakelaars)
        storeMainSwitches();

    const auto& grid = board.electricalMeasurements.entries();
    // An entry with an empty text does not count, so a grid whose values were all cleared leaves
    // the card closed. The draft is already up to date here, which matters because opening the
    // card builds the table from it.
    const bool anyValue = std::any_of(grid.begin(), grid.end(), [](const auto& e) { return !e.second.isEmpty(); });
    markLoaded();
    // Opened or closed by the user after the first load, which stays so.
    if (firstLoad)
        electricalCard_->setExpanded(anyValue);
}

// A label without an answer shows the third of the possible answers. That is display alone: the
// draft does not get an answer until one is chosen. Labels and items are matched by index, in the
// order build() made them.
void SwitchboardDetailView::fillChecklists()
{
    const Switchboard& board = binder_.draft();
    const QString na = ChecklistItem::answers().at(2);
    const auto& visual = Switchboard::defaultVisualInspectionLabels();
    for (std::size_t i = 0; i < visual.size(); ++i)
        visualItems_[i]->setValue(board.visualInspection.value(visual[i], na));
    const auto& measured = Switchboard::defaultMeasurementLabels();
    for (std::size_t i = 0; i < measured.size(); ++i)
        measurementItems_[i]->setValue(board.measurements.value(measured[i], na));
}

void SwitchboardDetailView::showChecklists()
{
    const AppLocalizations t = AppLocalizations::of(this);
    checklists_->setVisible(checklistsShown_);
    // The icon tells what a click will do, not the present state: the crossed-out eye appears
    // while the lists are visible.
    eye_->setIcon(Icons::icon(checklistsShown_ ? IconKind::EyeOff : IconKind::Eye, Theme::colors().primary, 24));
    eye_->setToolTip(checklistsShown_ ? t.swHideChecklists() : t.swShowChecklists());
}

void SwitchboardDetailView::toggleChecklists()
{
    checklistsShown_ = !checklistsShown_;
    showChecklists();
    // Without a settings store the choice lasts as long as this view.
    if (SettingsStore::isInstalled())
        SettingsStore::instance().setFlag(showChecklistKey, checklistsShown_);
}

// Builds a new map from the default labels and puts it in place of the old one, so entries under
// other labels do not survive. The items are then refilled from the draft, since the edit itself
// does not set them here.
void SwitchboardDetailView::setAllVisual(const QString& answer)
{
    if (!isLoaded())
        return;
    binder_.edit([&](Switchboard& s) {
        s.visualInspection = allAnswered(Switchboard::defaultVisualInspectionLabels(), answer);
    });
    fillChecklists();
}

void SwitchboardDetailView::setAllMeasurements(const QString& answer)
{
    if (!isLoaded())
        return;
    binder_.edit(
        [&](Switchboard& s) { s.measurements = allAnswered(Switchboard::defaultMeasurementLabels(), answer); });
    fillChecklists();
}

// Leaves out pointers whose card is already destroyed. The cards remain the view's own, and a
// reload or a removal deletes them, so callers should not hold on to the result.
std::vector<HoofdschakelaarCard*> SwitchboardDetailView::mainSwitchCards() const
{
    std::vector<HoofdschakelaarCard*> out;
    for (const auto& card : cards_) {
        if (card)
            out.push_back(card);
    }
    return out;
}

// Puts a card on screen for an entry that is already in entries_; it does not touch the draft. The
// card gets its option lists at this moment, which is why apply() updates options_ before it makes
// the cards.
void SwitchboardDetailView::addCard(const HoofdschakelaarEntry& entry)
{
    HoofdschakelaarCard::Options o;
    o.cableTypes = options(QStringLiteral("cable_type"));
    o.crossSections = options(QStringLiteral("cable"));
    o.lengths = options(QStringLiteral("cable_length"));
    o.ratings = options(QStringLiteral("main_switch"));
    o.poles = options(QStringLiteral("main_switch_poles"));
    o.characteristics = options(QStringLiteral("karakteristiek"));
    o.protections = options(QStringLiteral("protection"));
    // The position is the size before the card is added: with two cards present the new one gets
    // position 2, counted from 0.
    auto* card = new HoofdschakelaarCard(int(cards_.size()), entry, o);
    cards_.emplace_back(card);
    cardsLayout_->addWidget(card);
    connect(card, &HoofdschakelaarCard::changed, this, &SwitchboardDetailView::mainSwitchChanged);
    // Captures the id of the entry and not its position, because positions shift when an earlier
    // card is removed.
    connect(card, &HoofdschakelaarCard::removeRequested, this, [this, id = entry.id] { removeMainSwitch(id); });
}

void SwitchboardDetailView::addMainSwitch()
{
    if (!isLoaded())
        return;
    HoofdschakelaarEntry entry;
    // With nextId_ at 4 the entry gets 4 and the next one 5. Removing an entry does not lower the
    // counter, so an id is not handed out twice between loads.
    entry.id = nextId_++;
    entries_.push_back(entry);
    addCard(entry);
    // Comes last because it copies entries_, which must already contain the new entry.
    storeMainSwitches();
}

// Replaces the whole entry with the same id. The card that sent the change already shows it, so it
// is not updated. An id that is no longer in the list is ignored.
void SwitchboardDetailView::mainSwitchChanged(const HoofdschakelaarEntry& entry)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const HoofdschakelaarEntry& e) { return e.id == entry.id; });
    if (it == entries_.end())
        return;
    *it = entry;
    storeMainSwitches();
}

// Takes the entry out of entries_, then its card off the screen, and then stores the shorter list.
// An unknown id changes nothing.
void SwitchboardDetailView::removeMainSwitch(std::int64_t entryId)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const HoofdschakelaarEntry& e) { return e.id == entryId; });
    if (it == entries_.end())
        return;
    entries_.erase(it);
    for (auto card = cards_.begin(); card != cards_.end(); ++card) {
        // The request comes from a signal of this very card, so it must not be destroyed before
        // that signal has returned. deleteLater() waits for the event loop, and hiding the card
        // makes it disappear at once.
        if (*card && (*card)->entryId() == entryId) {
            (*card)->hide();
            (*card)->deleteLater();
            // Erasing leaves the loop's iterator invalid, so the loop has to stop here.
            cards_.erase(card);
            break;
        }
    }
    renumberCards();
    storeMainSwitches();
}

// Counts the living cards from 0. After the first of three is removed, the other two go from
// positions 1 and 2 to 0 and 1.
void SwitchboardDetailView::renumberCards()
{
    int position = 0;
    for (const auto& card : cards_) {
        if (card)
            card->setPosition(position++);
    }
}

// The one way from entries_ to the draft; adding, changing and removing all end here. The edit
// works on its own copy of the list.
void SwitchboardDetailView::storeMainSwitches()
{
    binder_.edit([list = entries_](Switchboard& s) { HoofdschakelaarRules::store(s, list); });
}

// Runs on opening and on closing, so the table exists while the card is open and is destroyed with
// the closing. Nothing has to be collected from it then, since each change went into the draft as
// it was made.
void SwitchboardDetailView::electricalExpanded(bool expanded)
{
    // Made anew from the draft at each opening, so it shows what is stored.
    delete table_;
    table_ = nullptr;
    if (!expanded)
        return;
    table_ = new ElectricalMeasurementsTable(binder_.draft().electricalMeasurements);
    electricalCard_->contentLayout()->addWidget(table_);
    connect(table_, &ElectricalMeasurementsTable::changed, this, [this](const QString& key, const QString& text) {
        binder_.edit([&](Switchboard& s) { s.electricalMeasurements.set(key, text); });
    });
}

// Unlike the table above, the section is made at the first opening after a load and then kept, so
// closing and opening again shows the same one. It works from the two ids and not from the draft.
void SwitchboardDetailView::dataExpanded(bool expanded)
{
    if (!expanded || section_ || !isLoaded())
        return;
    section_ = new SwitchboardMeasurementsSection(inspectionId_, switchboardId_);
    dataCard_->contentLayout()->addWidget(section_);
}

void SwitchboardDetailView::pickLocation(int level)
{
    locations_->pick(level);
}

// Photos are numbered from 1 for callers and from 0 in photoFields_, so photo 2 becomes index 1.
void SwitchboardDetailView::storePhoto(int photoNumber, const QString& path)
{
    photoFields_.store(photoNumber - 1, path);
}

void SwitchboardDetailView::removePhoto(int photoNumber)
{
    photoFields_.remove(photoNumber - 1);
}

// Prefills a defect from the draft, so it carries the name, component and locations as they stand
// in the form, including edits not yet saved. The callback receives the id of the defect and opens
// its page; followUpAsked() is read at that moment and not when the button is clicked.
void SwitchboardDetailView::createDefect()
{
    const Switchboard& board = binder_.draft();
    Defect defect;
    defect.inspectionId = inspectionId_;
    defect.location = board.location;
    defect.locationA = board.locationA;
    defect.locationB = board.locationB;
    defect.installationComponent = board.installationComponent;
    defect.naamCode = board.name;
    createFollowUpDefect(defect, [this, inspection = inspectionId_](std::int64_t id) {
        EntryPoints::instance().pushDefectDetailPage(this, id, inspection, followUpAsked());
    });
}

} // namespace dovalek
