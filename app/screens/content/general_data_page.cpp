/*
 * Edits the general data of one inspection, with text fields for the parties involved and chips
 * for its inspectors and measuring instruments. read() collects the lists and the record, creating
 * the record on first use, and apply() keeps them in data_ and hands the record to binder_. From
 * then on the binder's draft is the current state: the chip methods parse the selection from it,
 * change it and write it back with binder_.edit(), while data_.record stays as loaded. Saves are
 * requested before a reload and before the next page opens, so those reads come after them.
 */
#include "app/screens/content/general_data_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/entry_points.h"
#include "app/ui/app_bar.h"
#include "app/ui/theme.h"
#include "app/utils/app_exception.h"
#include "app/utils/general_data_lists.h"
#include "app/widgets/chip.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

using L = AppLocalizations;

// One row describes a whole field: the column and the member that the binder connects, the label
// and the keyboard. The label is a pointer to a function and not a text, so it can be asked for
// again in another language.
struct FieldEntry {
    const char* column;
    QString GeneralData::*member;
    QString (AppLocalizations::*label)() const;
    TextField::KeyboardType keyboard;
};

struct SectionEntry {
    QString (AppLocalizations::*title)() const;
    std::vector<FieldEntry> fields;
};

using K = TextField::KeyboardType;
using G = GeneralData;

// The order here is the order on the page, and the constructor builds the fields from it without
// knowing them by name. A column and a member in one row must belong together, since the compiler
// cannot check that pair. The table is built once, at the first call, and is the same for each
// page.
const std::vector<SectionEntry>& sectionEntries()
{
    static const std::vector<SectionEntry> entries{
        {&L::client,
         {{"client_company", &G::clientCompany, &L::companyName, K::Text},
          {"client_address", &G::clientAddress, &L::address, K::Text},
          {"client_postal_city", &G::clientPostalCity, &L::postalCity, K::Text},
          {"client_contact", &G::clientContact, &L::contactPerson, K::Text},
          {"client_phone", &G::clientPhone, &L::phoneNumber, K::Phone},
          {"client_email", &G::clientEmail, &L::emailField, K::Email}}},
        {&L::installationResponsible,
         {{"installation_responsible_name", &G::installationResponsibleName, &L::installationResponsible, K::Text},
          {"installation_responsible_phone", &G::installationResponsiblePhone, &L::generalDataResponsiblePhone,
           K::Phone}}},
        {&L::inspectionAddress,
         {{"inspection_address_name", &G::inspectionAddressName, &L::name, K::Text},
          {"inspection_address_street", &G::inspectionAddressStreet, &L::address, K::Text},
          {"inspection_address_postal_city", &G::inspectionAddressPostalCity, &L::postalCity, K::Text},
          {"inspection_address_contact", &G::inspectionAddressContact, &L::contactPerson, K::Text},
          {"inspection_address_phone", &G::inspectionAddressPhone, &L::phoneNumber, K::Phone},
          {"inspection_address_email", &G::inspectionAddressEmail, &L::emailField, K::Email}}},
        {&L::inspectionCompany,
         {{"inspector_company", &G::inspectorCompany, &L::companyNameField, K::Text},
          {"inspector_address", &G::inspectorAddress, &L::address, K::Text},
          {"inspector_postal_city", &G::inspectorPostalCity, &L::postalCity, K::Text},
          {"inspector_phone", &G::inspectorPhone, &L::phone, K::Phone},
          {"inspector_email", &G::inspectorEmail, &L::emailField, K::Email},
          {"inspector_contact", &G::inspectorContact, &L::contactPerson, K::Text},
          {"inspector_final_responsible", &G::inspectorFinalResponsible, &L::finalResponsible, K::Text}}},
    };
    return entries;
}

// Joins manufacturer and model, leaving out an empty one: "X" and "12" give "X 12", and a model
// alone gives "12". Only when both are empty does the serial number stand in, which may be empty
// too.
QString instrumentLabel(const MeasurementInstrument& i)
{
    QStringList parts;
    for (const QString& part : {i.fabrikant, i.model}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.isEmpty() ? i.serienummer : parts.join(QLatin1Char(' '));
}

// `look` is the name of a dynamic property that is set to true, which a style sheet can select on.
// The colour is read from the theme once, when the label is made.
QLabel* greyCaption(QWidget* parent, const QString& objectName, const char* look)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setProperty(look, true);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::colors().secondaryText);
    label->setPalette(palette);
    return label;
}

// Takes direct children only, so a widget nested inside one of them is not mistaken for a member
// of the area.
template <typename T>
std::vector<T*> childrenOf(QWidget* area)
{
    std::vector<T*> found;
    for (T* child : area->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly))
        found.push_back(child);
    return found;
}

} // namespace

// Fills a new record from the company's details and selects all its inspectors. Without company
// details those fields stay at their defaults, and the author is left for the user to choose.
GeneralData GeneralDataPage::newRecord(std::int64_t inspectionId, const std::optional<CompanyDetails>& company,
                                       const std::vector<CompanyInspector>& inspectors)
{
    GeneralData g;
    g.inspectionId = inspectionId;
    if (company) {
        g.inspectorCompany = company->companyName;
        g.inspectorAddress = company->address;
        g.inspectorPostalCity = company->postalCity;
        g.inspectorPhone = company->phone;
        g.inspectorEmail = company->email;
        g.inspectorContact = company->contactPerson;
        g.inspectorFinalResponsible = company->finalResponsible;
    }
    QStringList names;
    for (const CompanyInspector& inspector : inspectors)
        names.append(inspector.name);
    g.inspectors = joinInspectors(names);
    return g;
}

// Works only on its arguments and no page, so it can be handed to load(). Besides reading, it may
// write: it creates a missing record and fills in an empty final responsible person.
GeneralDataPage::Data GeneralDataPage::read(DatabaseService& db, std::int64_t inspectionId)
{
    Data data;
    data.inspectors = db.getCompanyInspectors();
    data.instruments = db.getAllMeasurementInstruments();
    const std::optional<CompanyDetails> company = db.getCompanyDetails();
    std::optional<GeneralData> row = db.getGeneralData(inspectionId);
    if (!row) {
        // Checked with the insert, so a page below the top never brings back
        // a row of an inspection deleted meanwhile.
        db.runInTransaction([&] {
            // Looked up again inside the transaction, because the row may have been added since
            // the first read. It is then used as it is and no second one is inserted.
            row = db.getGeneralData(inspectionId);
            if (row)
                return;
            db.requireInspection(inspectionId);
            db.insertGeneralData(newRecord(inspectionId, company, data.inspectors));
            // Read back instead of keeping the record just built, so the page starts from the row
            // as it is stored.
            row = db.getGeneralData(inspectionId);
        });
        if (!row)
            throw AppException(AppLocalizations::of().contentGeneralDataNotCreated());
    } else if (row->inspectorFinalResponsible.isEmpty() && company && !company->finalResponsible.isEmpty()) {
        // Only an empty field is filled from the company's details; a name already in the record
        // is kept, even when the company now has another one.
        GeneralData filled = *row;
        filled.inspectorFinalResponsible = company->finalResponsible;
        // Stored at once, so the record handed to the page and the row in the database agree
        // before the user edits anything.
        db.saveChanges(*row, filled);
        row = filled;
    }
    data.record = *row;
    return data;
}

// Builds the form from the table and then adds the parts that need code of their own: the author,
// the chips and the button. Titles and labels start empty and are filled by retranslate(), and the
// data follows with reload().
GeneralDataPage::GeneralDataPage(std::int64_t inspectionId, QWidget* parent)
    : FormPage(parent)
    , inspectionId_(inspectionId)
    , binder_(this)
{
    setBinder(&binder_);
    setObjectName(QStringLiteral("GeneralDataPage"));
    auto* form = new FormColumn;
    for (const SectionEntry& section : sectionEntries()) {
        // The header is kept together with the function that gives its title, so retranslate() can
        // set it without knowing the section.
        sections_.emplace_back(form->addSection(QString()), section.title);
        for (const FieldEntry& entry : section.fields) {
            TextField::Options options;
            options.keyboardType = entry.keyboard;
            auto* field = form->addField(new TextField(QString(), options));
            labelled(field, entry.label);
            binder_.text(field, QString::fromLatin1(entry.column), entry.member);
        }
    }

    author_ = form->addField(new ChoiceField(QString()));
    author_->setClearable(true);
    labelled(author_, &L::author);
    binder_.choice(author_, QStringLiteral("inspector_author"), &GeneralData::inspectorAuthor);
    // Connected after the binder's own binding, and slots run in the order of connection, so the
    // draft can hold the new author by the time the list is worked out.
    connect(author_, &ChoiceField::chosen, this, [this] { updateAuthorItems(); });
    connect(author_, &ChoiceField::cleared, this, [this] {
        // The empty author has to be in the draft first, because updateAuthorItems() takes the
        // author from there.
        binder_.edit(&GeneralData::inspectorAuthor, QString());
        updateAuthorItems();
    });

    QWidget* column = form->columnWidget();
    inspectorsCaption_ = form->addField(greyCaption(column, QStringLiteral("InspectorsCaption"), "inspectorsCaption"));
    noInspectors_ = form->addField(greyCaption(column, QStringLiteral("NoInspectors"), "noInspectors"));
    // The chips are made as children of this area, which is how inspectorChips() finds them again;
    // hiding the area hides them together.
    inspectorArea_ = form->addField(new QWidget(column));
    inspectorArea_->setObjectName(QStringLiteral("InspectorChips"));
    inspectorFlow_ = new FlowLayout(inspectorArea_, 8);
    inspectorFlow_->setContentsMargins(0, 0, 0, 0);
    // Holds the inspectors named in the record who are not in the company's list. They can be
    // removed here, but not ticked.
    strayArea_ = form->addField(new QWidget(column));
    strayArea_->setObjectName(QStringLiteral("StrayInspectorChips"));
    strayFlow_ = new FlowLayout(strayArea_, 8);
    strayFlow_->setContentsMargins(0, 0, 0, 0);

    sections_.emplace_back(form->addSection(QString()), &L::measurementInstrumentsSectionTitle);
    noInstruments_ = form->addField(greyCaption(column, QStringLiteral("NoInstruments"), "noInstruments"));
    instrumentArea_ = form->addField(new QWidget(column));
    instrumentArea_->setObjectName(QStringLiteral("InstrumentChips"));
    instrumentFlow_ = new FlowLayout(instrumentArea_, 8);
    instrumentFlow_->setContentsMargins(0, 0, 0, 0);

    next_ = new QPushButton(column);
    next_->setObjectName(QStringLiteral("NextButton"));
    next_->setProperty("raised", true);
    connect(next_, &QPushButton::clicked, this, &GeneralDataPage::goNext);
    form->addField(next_);
    form->addStretch();

    setContent(form);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).contentLoadFailed() + error; });
    // Runs while data_ is still empty, so the instrument part shows its caption for no instruments
    // until the first load has finished.
    retranslate();
    reload();
}

// Remembers the field with its label function for retranslate(). A field that skips this would
// stay without a label, as the fields are made with an empty one.
OutlinedField* GeneralDataPage::labelled(OutlinedField* field, Text text)
{
    labels_.emplace_back(field, text);
    return field;
}

void GeneralDataPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.generalData());
    for (const auto& [field, text] : labels_)
        field->setLabel((t.*text)());
    for (const auto& [header, text] : sections_)
        header->setTitle((t.*text)());
    inspectorsCaption_->setText(t.inspectors());
    noInspectors_->setText(t.noInspectorsFound());
    noInstruments_->setText(t.noMeasurementInstrumentsFound());
    next_->setText(t.next());
    buildInstrumentChips(); // the tooltips carry a text of the table
}

void GeneralDataPage::reload()
{
    // Edits not yet written go first; the queue runs them before the read.
    binder_.save();
    // The id is captured by value and the read gets nothing else of the page; only the callback
    // touches its members.
    load([id = inspectionId_] { return read(DatabaseService::instance(), id); },
         [this](Data data) { apply(std::move(data)); });
}

void GeneralDataPage::apply(Data data)
{
    data_ = std::move(data);
    // The author's list first, so that the record's author can show in it.
    QStringList items = companyNames();
    // An author who is no longer among the company's inspectors is added at the end, so the record
    // can still show him. With the names "A" and "B" and the author "C" the list becomes "A", "B",
    // "C".
    if (!data_.record.inspectorAuthor.isEmpty() && !items.contains(data_.record.inspectorAuthor))
        items.append(data_.record.inspectorAuthor);
    author_->setItems(items);
    // Must come before the chips are built, since they take their selection from the binder's
    // draft and not from data_.
    binder_.refresh(data_.record);
    buildInspectorChips();
    buildStrayChips();
    buildInstrumentChips();
}

QStringList GeneralDataPage::companyNames() const
{
    QStringList names;
    for (const CompanyInspector& inspector : data_.inspectors)
        names.append(inspector.name);
    return names;
}

// Works out the list again after the author changed, so a name outside the company's list stays
// only while it is the author. With the list "A", "B", "C" and "C" unknown to the company,
// choosing "A" leaves "A", "B".
void GeneralDataPage::updateAuthorItems()
{
    const QString author = binder_.draft().inspectorAuthor;
    QStringList items = companyNames();
    if (!author.isEmpty() && !items.contains(author))
        items.append(author);
    // An unchanged list is left alone, as when one company inspector is chosen after another.
    // Otherwise the value is set again after the items, so the choice does not depend on what
    // replacing them does to it.
    if (items != author_->items()) {
        author_->setItems(items);
        author_->setValue(author);
    }
}

// No separate list of chips is kept; the children of the area are asked each time, so there is
// nothing to keep in step when the chips are built again.
std::vector<Chip*> GeneralDataPage::inspectorChips() const
{
    return childrenOf<Chip>(inspectorArea_);
}

std::vector<Chip*> GeneralDataPage::strayChips() const
{
    return childrenOf<Chip>(strayArea_);
}

std::vector<Chip*> GeneralDataPage::instrumentChips() const
{
    return childrenOf<Chip>(instrumentArea_);
}

// Makes one chip per inspector of the company, ticked when the draft contains exactly that name.
// Inspectors are matched by name here, not by id.
void GeneralDataPage::buildInspectorChips()
{
    inspectorFlow_->clear();
    const QStringList selected = parseInspectors(binder_.draft().inspectors);
    for (const CompanyInspector& inspector : data_.inspectors) {
        auto* chip = new Chip(Chip::Kind::Filter, inspector.name, inspectorArea_);
        chip->setChecked(selected.contains(inspector.name));
        // The name is copied into the connection, so it stays valid when a reload replaces data_.
        connect(chip, &Chip::clicked, this, [this, name = inspector.name] { toggleInspector(name); });
        inspectorFlow_->addWidget(chip);
    }
    // Either the caption or the area with chips is visible, not both.
    noInspectors_->setVisible(data_.inspectors.empty());
    inspectorArea_->setVisible(!data_.inspectors.empty());
}

// Shows the names in the draft that isStrayInspector() does not count as the company's, sorted by
// name. It has to run again after each change to the selection, since the chips are made from the
// draft.
void GeneralDataPage::buildStrayChips()
{
    strayFlow_->clear();
    const QStringList names = companyNames();
    QStringList stray;
    for (const QString& name : parseInspectors(binder_.draft().inspectors)) {
        if (isStrayInspector(name, names))
            stray.append(name);
    }
    std::sort(stray.begin(), stray.end());
    for (const QString& name : stray) {
        auto* chip = new Chip(Chip::Kind::Input, name, strayArea_);
        // Queued: the chip that asked is deleted when the chips are built again.
        connect(
            chip, &Chip::deleteRequested, this, [this, name] { removeInspector(name); }, Qt::QueuedConnection);
        strayFlow_->addWidget(chip);
    }
    strayArea_->setVisible(!stray.isEmpty());
}

void GeneralDataPage::buildInstrumentChips()
{
    // Nothing can be built until the constructor has made the area and its layout.
    if (!instrumentFlow_)
        return;
    instrumentFlow_->clear();
    const auto t = AppLocalizations::of(this);
    const std::vector<std::int64_t> selected = parseInstrumentIds(binder_.draft().measurementInstruments);
    for (const MeasurementInstrument& instrument : data_.instruments) {
        // The selection is stored as ids, so an instrument without one could not be remembered and
        // gets no chip.
        if (!instrument.id)
            continue;
        auto* chip = new Chip(Chip::Kind::Filter, instrumentLabel(instrument), instrumentArea_);
        // The id travels with the chip, because two instruments of the same make and model have
        // the same text. toggleInstrument() reads it back.
        chip->setProperty("instrumentId", qlonglong(*instrument.id));
        chip->setChecked(std::find(selected.begin(), selected.end(), *instrument.id) != selected.end());
        QStringList tip;
        if (!instrument.serienummer.isEmpty())
            tip.append(t.instrumentSerialPrefix() + instrument.serienummer);
        if (instrument.inspectorId) {
            for (const CompanyInspector& inspector : data_.inspectors) {
                // Both sides are optional ids. The one of the instrument is known to be set here,
                // so an inspector without an id does not match.
                if (inspector.id == instrument.inspectorId && !inspector.name.isEmpty())
                    tip.append(inspector.name);
            }
        }
        if (!instrument.status.isEmpty())
            tip.append(instrument.status);
        // Only the parts that exist were collected, so a missing one leaves no loose separator: a
        // name and a status alone give "name · status".
        chip->setToolTip(tip.join(QStringLiteral(" · ")));
        connect(chip, &Chip::clicked, this, [this, id = *instrument.id] { toggleInstrument(id); });
        instrumentFlow_->addWidget(chip);
    }
    noInstruments_->setVisible(data_.instruments.empty());
    instrumentArea_->setVisible(!data_.instruments.empty());
}

// Adds the name when the draft lacks it and removes it otherwise, then stores the whole selection
// as one text again.
void GeneralDataPage::toggleInspector(const QString& name)
{
    QStringList selected = parseInspectors(binder_.draft().inspectors);
    // Takes out repeated names as well, so an inspector stored twice is gone after one click.
    if (selected.contains(name))
        selected.removeAll(name);
    else
        selected.append(name);
    binder_.edit(&GeneralData::inspectors, joinInspectors(orderedInspectors(selected, companyNames())));
    // The company chips show their own state; only the stray names can change.
    for (Chip* chip : inspectorChips())
        chip->setChecked(selected.contains(chip->text()));
    buildStrayChips();
}

// Works for the names outside the company's list. Once removed, such a name has no chip left to
// bring it back, and the company chips need no update as none of them carries it.
void GeneralDataPage::removeInspector(const QString& name)
{
    QStringList selected = parseInspectors(binder_.draft().inspectors);
    selected.removeAll(name);
    binder_.edit(&GeneralData::inspectors, joinInspectors(orderedInspectors(selected, companyNames())));
    buildStrayChips();
}

// toggledInstrument() returns the new selection, which is stored as a joined text and also decides
// which chips are ticked.
void GeneralDataPage::toggleInstrument(std::int64_t id)
{
    const std::vector<std::int64_t> ids = toggledInstrument(parseInstrumentIds(binder_.draft().measurementInstruments),
                                                            id);
    binder_.edit(&GeneralData::measurementInstruments, joinInstrumentIds(ids));
    // The chips are updated and not built again, because the click comes from one of them and
    // rebuilding would remove it while its signal is still being handled.
    for (Chip* chip : instrumentChips()) {
        const std::int64_t chipId = chip->property("instrumentId").toLongLong();
        chip->setChecked(std::find(ids.begin(), ids.end(), chipId) != ids.end());
    }
}

void GeneralDataPage::goNext()
{
    // The save is queued before the next page's read, so that page reads it.
    binder_.save();
    EntryPoints::instance().openPage(this, PageEntry::InspectionDetails, inspectionId_, FocusIntent::now());
}

} // namespace dovalek
