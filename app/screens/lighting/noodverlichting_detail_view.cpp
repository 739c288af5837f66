/*
 * Edits one emergency-lighting fitting as a form whose fields are tied to record members through a
 * binder. The constructor builds the widgets, labels them and starts a load; the load reads the
 * fitting and its choice lists into a Data value, which apply() puts on screen. From then on the
 * binder's draft is the shared state: bound fields write to it, and the status, date and remark
 * handlers edit it directly and save. Those handlers do nothing until apply() has marked the
 * editor as loaded.
 */
#include "app/screens/lighting/noodverlichting_detail_view.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/forms/location_fields.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/lighting/noodverlichting_items.h"
#include "app/screens/page_navigation_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/color_circle_picker.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QDate>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace dovalek {

namespace {

using Fitting = NoodverlichtingInstallation;
using PhotoMember = std::optional<QString> Fitting::*;

// The slots in the order they stand: two rows of three.
const std::array<PhotoMember, 6> photoMembers = {
    &Fitting::photoAccuPath,        &Fitting::photoStekkerAansluitingPath, &Fitting::photoAfbeeldingPath,
    &Fitting::photoTypePlaatjePath, &Fitting::photoGebruiktPictogramPath,  &Fitting::photoAfbeeldingDetailPath,
};
// Runs parallel to photoMembers; each name becomes the object name of the slot at the same index.
const std::array<const char*, 6> photoColumns = {
    "photo_accu_path",         "photo_stekker_aansluiting_path", "photo_afbeelding_path",
    "photo_type_plaatje_path", "photo_gebruikt_pictogram_path",  "photo_afbeelding_detail_path",
};
// Position links this list to characteristicColumns, characteristicCategories and the labels in
// retranslate(). Index 2, for example, joins accuType, "accu_type", "noodverlichting_accu" and the
// accu type label. Change all four together, or a field will show one characteristic and store
// another.
const std::array<QString Fitting::*, 8> characteristicMembers = {
    &Fitting::merk,       &Fitting::lichtbron, &Fitting::accuType, &Fitting::typeNoodverlichting,
    &Fitting::typeSteker, &Fitting::hoogte,    &Fitting::functie,  &Fitting::montage,
};
const std::array<const char*, 8> characteristicColumns = {
    "merk", "lichtbron", "accu_type", "type_noodverlichting", "type_steker", "hoogte", "functie", "montage",
};

// Keeps the first of equal values and the order of the rest, so A, B, A gives A, B. The comparison
// is exact: values that differ in case or spaces both stay.
QStringList withoutDuplicates(const QStringList& values)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& v : values) {
        if (!seen.contains(v)) {
            seen.insert(v);
            out << v;
        }
    }
    return out;
}

} // namespace

// The keys under which reload() asks the database for standard values, one per characteristic
// field. The order is that of characteristicMembers.
const std::array<QString, 8> NoodverlichtingDetailView::characteristicCategories = {
    QStringLiteral("noodverlichting_merk"),    QStringLiteral("noodverlichting_lichtbron"),
    QStringLiteral("noodverlichting_accu"),    QStringLiteral("noodverlichting_type"),
    QStringLiteral("noodverlichting_steker"),  QStringLiteral("noodverlichting_hoogte"),
    QStringLiteral("noodverlichting_functie"), QStringLiteral("noodverlichting_montage"),
};
// This and the next two constants are each the single item offered by their choice field.
const QString NoodverlichtingDetailView::typeInstallatieChoice = QStringLiteral("Noodverlichtingsinstallatie");
const QString NoodverlichtingDetailView::onderdeelChoice = QStringLiteral("Noodverlichting");
const QString NoodverlichtingDetailView::componentFunctieChoice = QStringLiteral("Noodverlichting");

// Picks the library texts whose group is "noodverlichting", ignoring case and outer spaces, so "
// Noodverlichting " counts too. Texts are trimmed before duplicates are dropped, so "Lamp defect"
// and "Lamp defect " become one suggestion. Blank texts are skipped.
QStringList NoodverlichtingDetailView::remarkSuggestions(const std::vector<RapportConstatering>& library)
{
    QStringList texts;
    for (const RapportConstatering& entry : library) {
        if (entry.groep.trimmed().toLower() != u"noodverlichting")
            continue;
        const QString text = entry.tekst.trimmed();
        if (!text.isEmpty())
            texts << text;
    }
    return withoutDuplicates(texts);
}

NoodverlichtingDetailView::NoodverlichtingDetailView(std::int64_t fittingId, QWidget* parent)
    : RecordEditor(parent)
    , fittingId_(fittingId)
    , binder_(this)
    , photoFields_(
          this, binder_, [this] { return isLoaded(); },
          [this] {
              // The texts are looked up at each call, so the dialog follows the language in use at
              // that moment.
              const AppLocalizations t = AppLocalizations::of(this);
              return ConfirmDialog::Texts{t.lightingRemovePhoto(), t.lightingRemovePhotoConfirm(),
                                          t.lightingDeleteYes(), t.lightingCancel()};
          })
{
    setObjectName(QStringLiteral("NoodverlichtingDetailView"));
    setBinder(&binder_);
    // The reinspection date is derived from other fields, so it is shown anew after each edit the
    // binder reports.
    connect(&binder_, &FormBinderBase::edited, this, &NoodverlichtingDetailView::showHerinspectie);
    // The order matters: retranslate() uses the widgets that build() makes, and apply() fills them
    // once the load has delivered its data.
    build();
    retranslate();
    reload();
}

// Builds the editor inside a RecordPage, with the same title and navigation bar variant as
// NoodverlichtingDetailPage and the same object name. The title is passed as a member function,
// not as a finished text.
RecordPage* NoodverlichtingDetailView::makePage(std::int64_t fittingId, std::int64_t inspectionId)
{
    auto* page = new RecordPage(recordOf(fittingId), new NoodverlichtingDetailView(fittingId),
                                &AppLocalizations::lightingTitle,
                                new PageNavigationBar(PageNavigationBar::Variant::EmergencyLighting, inspectionId));
    page->setObjectName(QStringLiteral("NoodverlichtingDetailPage"));
    return page;
}

QString NoodverlichtingDetailView::savedText() const
{
    return AppLocalizations::of(this).lightingSaved();
}

// Splits the work in two: the first function only gathers data and captures the id rather than the
// view, so it cannot touch a widget. The second hands the result to apply(), which does all the
// screen work.
void NoodverlichtingDetailView::reload()
{
    load(
        [id = fittingId_] {
            DatabaseService& db = DatabaseService::instance();
            Data data;
            data.fitting = db.getNoodverlichtingInstallation(id);
            // Without the fitting the choice lists are of no use, so they are not read; apply()
            // recognises this case by the empty fitting.
            if (!data.fitting)
                return data;
            data.locations = LocationFields::readOptions(db);
            for (std::size_t i = 0; i < characteristicCategories.size(); ++i) {
                QStringList values;
                for (const Standard& s : db.getStandards(characteristicCategories[i]))
                    values << s.value;
                data.characteristics[i] = withoutDuplicates(values);
            }
            data.remarks = remarkSuggestions(db.getRapportConstateringen());
            return data;
        },
        [this](Data data) { apply(std::move(data)); });
}

// Creates the fields with empty labels, which retranslate() sets, and ties each bound field to a
// column name and a record member. The name and the member must refer to the same value.
void NoodverlichtingDetailView::build()
{
    form_ = new FormColumn;

    TextField::Options number;
    // These options are used again for the year of construction and the interval. Those two are
    // bound as text, while the component number is bound as an integer with its own message for
    // input that is not a whole number.
    number.keyboardType = TextField::KeyboardType::Number;
    componentNr_ = form_->addField(new TextField(QString(), number));
    binder_.integer(componentNr_, QStringLiteral("component_nr"), &Fitting::componentNr,
                    &AppLocalizations::lightingComponentNrWholeOnly);
    // Two fields of two columns, each on a line of its own: side by side,
    // "Naam / code" and "Naam code" read as one field shown twice.
    name_ = form_->addField(new TextField(QString()));
    binder_.text(name_, QStringLiteral("name"), &Fitting::name);
    nameCode_ = form_->addField(new TextField(QString()));
    binder_.text(nameCode_, QStringLiteral("name_code"), &Fitting::nameCode);

    // A location row takes its label once; these labels are Dutch in both languages.
    const AppLocalizations t = AppLocalizations::of(this);
    locations_ = form_->addField(
        new LocationFields({t.lightingLocation(), t.lightingLocationA(), t.lightingLocationB()}));
    locations_->bind(binder_);

    kenmerken_ = form_->addSection(QString());
    for (std::size_t i = 0; i < characteristics_.size(); ++i) {
        auto* field = new AutocompleteField(QString(), {});
        characteristics_[i] = field;
        binder_.autocomplete(field, QString::fromLatin1(characteristicColumns[i]), characteristicMembers[i]);
    }
    // Places the fields in pairs: 0 and 1, 2 and 3, up to 6 and 7. The step of two needs an even
    // number of characteristics, or the last pair would read past the end of the array.
    for (std::size_t i = 0; i < characteristics_.size(); i += 2)
        form_->addRow({characteristics_[i], characteristics_[i + 1]});
    chemie_ = form_->addField(new TextField(QString()));
    binder_.text(chemie_, QStringLiteral("chemie_van_de_accu"), &Fitting::chemieVanDeAccu);

    inspectie_ = form_->addSection(QString());
    typeInstallatie_ = form_->addField(new ChoiceField(QString()));
    typeInstallatie_->setItems({typeInstallatieChoice});
    binder_.choice(typeInstallatie_, QStringLiteral("type_installatie"), &Fitting::typeInstallatie);
    onderdeel_ = new ChoiceField(QString());
    onderdeel_->setItems({onderdeelChoice});
    binder_.choice(onderdeel_, QStringLiteral("installatie_onderdeel"), &Fitting::installatieOnderdeel);
    componentFunctie_ = new ChoiceField(QString());
    componentFunctie_->setItems({componentFunctieChoice});
    binder_.choice(componentFunctie_, QStringLiteral("component_functie"), &Fitting::componentFunctie);
    form_->addRow({onderdeel_, componentFunctie_});
    // A choice is saved as soon as it is made. The connection comes after the binding because Qt
    // calls slots in the order they were connected, so any handler the binder attached to this
    // signal runs before the save.
    for (ChoiceField* choice : {typeInstallatie_, onderdeel_, componentFunctie_})
        connect(choice, &ChoiceField::chosen, &binder_, [this] { binder_.save(); });

    jaarVanAanleg_ = new TextField(QString(), number);
    binder_.text(jaarVanAanleg_, QStringLiteral("jaar_van_aanleg"), &Fitting::jaarVanAanleg);
    interval_ = new TextField(QString(), number);
    binder_.text(interval_, QStringLiteral("inspectie_interval"), &Fitting::inspectieInterval);
    form_->addRow({jaarVanAanleg_, interval_});

    // Neither date can be typed. The inspection date comes from the picker and the reinspection
    // date is calculated, so both are left out of the binder and their text has to be set by hand
    // in apply() and the handlers.
    TextField::Options readOnly;
    readOnly.readOnly = true;
    inspectieDatum_ = new TextField(QString(), readOnly);
    inspectieDatum_->setObjectName(QStringLiteral("inspectie_datum"));
    connect(inspectieDatum_, &TextField::tapped, this, &NoodverlichtingDetailView::pickInspectieDatum);
    herinspectieDatum_ = new TextField(QString(), readOnly);
    herinspectieDatum_->setObjectName(QStringLiteral("herinspectie_datum"));
    form_->addRow({inspectieDatum_, herinspectieDatum_});

    statusHeader_ = form_->addSection(QString());
    std::vector<ColorCirclePicker::Entry> circles;
    // These codes are what the picker reports to setStatus() and what is stored as the fitting's
    // status; the colours only serve the display.
    for (const QString& code : {QStringLiteral("R"), QStringLiteral("O"), QStringLiteral("G")})
        circles.push_back({code, NoodverlichtingItems::statusColour(code)});
    status_ = form_->addWidget(new ColorCirclePicker(std::move(circles)));
    status_->setObjectName(QStringLiteral("status"));
    connect(status_, &ColorCirclePicker::chosen, this, &NoodverlichtingDetailView::setStatus);

    photosHeader_ = form_->addSection(QString());
    // Slots are added in the order of photoMembers. storePhoto() and removePhoto() address them by
    // number, so a change of order here also changes which photo a caller's index means.
    for (std::size_t i = 0; i < photos_.size(); ++i) {
        auto* slot = new PhotoSlot(QString());
        slot->setObjectName(QString::fromLatin1(photoColumns[i]));
        slot->setAspectRatio(4.0 / 3.0);
        slot->setFit(PhotoSlot::Fit::Cover);
        slot->setRemovable(true);
        photos_[i] = slot;
        photoFields_.add(slot, photoMembers[i]);
    }
    form_->addRow({photos_[0], photos_[1], photos_[2]});
    form_->addRow({photos_[3], photos_[4], photos_[5]});

    opmerkingHeader_ = form_->addSection(QString());
    // Not bound like the other choices, because one pick has to change two members; chooseRemark()
    // does both.
    opmerkingOptie_ = form_->addField(new ChoiceField(QString()));
    opmerkingOptie_->setObjectName(QStringLiteral("opmerking_optie"));
    connect(opmerkingOptie_, &ChoiceField::chosen, this, &NoodverlichtingDetailView::chooseRemark);
    TextField::Options lines;
    lines.maxLines = 4;
    opmerking_ = form_->addField(new TextField(QString(), lines));
    binder_.text(opmerking_, QStringLiteral("opmerking"), &Fitting::opmerking);

    saveButton_ = form_->addField(new QPushButton);
    saveButton_->setObjectName(QStringLiteral("LightingSaveButton"));
    saveButton_->setProperty("filled", true);
    saveButton_->setIcon(Icons::icon(IconKind::Save, Theme::colors().onPrimary, 20));
    connect(saveButton_, &QPushButton::clicked, this, &NoodverlichtingDetailView::saveAndClose);
    form_->addStretch();
    form_->addFloatingButtonClearance();
    setContent(form_);
}

// Sets every label and title that build() left empty. The location rows are absent because they
// received theirs on creation. The label arrays follow the field order, so a moved field needs its
// label moved too.
void NoodverlichtingDetailView::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    componentNr_->setLabel(t.lightingComponentNr());
    name_->setLabel(t.lightingName());
    nameCode_->setLabel(t.lightingNameCode());
    kenmerken_->setTitle(t.lightingSectionKenmerken());
    const std::array<QString, 8> labels = {
        t.lightingMerk(),       t.lightingLichtbron(), t.lightingAccuType(), t.lightingTypeNoodverlichting(),
        t.lightingTypeSteker(), t.lightingHoogte(),    t.lightingFunctie(),  t.lightingMontage()};
    for (std::size_t i = 0; i < labels.size(); ++i)
        characteristics_[i]->setLabel(labels[i]);
    chemie_->setLabel(t.lightingChemie());
    inspectie_->setTitle(t.lightingSectionInspectie());
    typeInstallatie_->setLabel(t.lightingTypeInstallatie());
    onderdeel_->setLabel(t.lightingInstallatieOnderdeel());
    componentFunctie_->setLabel(t.lightingComponentFunctie());
    jaarVanAanleg_->setLabel(t.lightingJaarVanAanleg());
    interval_->setLabel(t.lightingInterval());
    inspectieDatum_->setLabel(t.lightingInspectieDatum());
    herinspectieDatum_->setLabel(t.lightingHerinspectieDatum());
    statusHeader_->setTitle(t.lightingSectionStatus());
    photosHeader_->setTitle(t.lightingSectionPhotos());
    const std::array<QString, 6> photoLabels = {t.lightingPhotoAccu(),       t.lightingPhotoStekker(),
                                                t.lightingPhotoAfbeelding(), t.lightingPhotoTypePlaatje(),
                                                t.lightingPhotoPictogram(),  t.lightingPhotoDetail()};
    for (std::size_t i = 0; i < photoLabels.size(); ++i)
        photos_[i]->setLabel(photoLabels[i]);
    opmerkingHeader_->setTitle(t.lightingSectionOpmerking());
    opmerkingOptie_->setLabel(t.lightingOpmerkingOptie());
    opmerking_->setLabel(t.lightingOpmerking());
    saveButton_->setText(t.lightingSave());
}

// Shows a finished load. The binder is refreshed first, and the unbound widgets are then filled
// from its draft, so all parts of the form show the same record.
void NoodverlichtingDetailView::apply(Data data)
{
    // The record no longer exists. Returning here skips markLoaded(), so this load does not open
    // the form for editing.
    if (!data.fitting) {
        reportMissing();
        return;
    }
    remarks_ = std::move(data.remarks);
    for (std::size_t i = 0; i < characteristics_.size(); ++i)
        characteristics_[i]->setOptions(data.characteristics[i]);
    // Reads remarks_ and not data.remarks, which has just been moved from.
    opmerkingOptie_->setItems(remarks_);
    binder_.refresh(*data.fitting);
    const Fitting& shown = binder_.draft();
    locations_->setOptions(std::move(data.locations));
    inspectieDatum_->setText(shown.inspectieDatum);
    // An empty stored option means that nothing was chosen, so the field gets no value instead of
    // an empty one.
    opmerkingOptie_->setValue(shown.opmerkingOptie.isEmpty() ? std::nullopt
                                                             : std::optional<QString>(shown.opmerkingOptie));
    status_->setCurrent(shown.status);
    photoFields_.show(shown);
    showHerinspectie();
    // Comes last, so that the handlers that check isLoaded() ignore input until every widget holds
    // the record's values.
    markLoaded();
}

// The date is worked out by the draft each time and only displayed here; nothing is written back.
void NoodverlichtingDetailView::showHerinspectie()
{
    herinspectieDatum_->setText(binder_.draft().herinspectieDatum());
}

// The picker is updated by hand because it is not bound; the code then goes into the draft and is
// saved at once. Before loading there is no record to change, so the pick is ignored.
void NoodverlichtingDetailView::setStatus(const QString& code)
{
    if (!isLoaded())
        return;
    status_->setCurrent(code);
    binder_.edit(&Fitting::status, code);
    binder_.save();
}

void NoodverlichtingDetailView::pickInspectieDatum()
{
    if (!isLoaded())
        return;
    // The calendar opens on today, whatever date is stored, and accepts 1 January 2000 up to 1
    // January 2100.
    const std::optional<QDate> date = DatePickerDialog::pick(this, QDate::currentDate(), QDate(2000, 1, 1),
                                                             QDate(2100, 1, 1));
    // Cancelling the dialog leaves the text and the draft as they were.
    if (!date)
        return;
    // The date is stored as the text shown, day first with leading zeros: 5 March 2024 becomes
    // "05-03-2024".
    const QString text = date->toString(QStringLiteral("dd-MM-yyyy"));
    inspectieDatum_->setText(text);
    binder_.edit(&Fitting::inspectieDatum, text);
    binder_.save();
}

void NoodverlichtingDetailView::pickLocation(int level)
{
    locations_->pick(level);
}

// A picked suggestion is kept as the chosen option and also copied into the free remark, replacing
// what was there. The user can then change the remark without altering the option. Both edits are
// made before the single save, so they are stored together.
void NoodverlichtingDetailView::chooseRemark(const QString& remark)
{
    if (!isLoaded())
        return;
    opmerkingOptie_->setValue(remark);
    binder_.edit(&Fitting::opmerkingOptie, remark);
    opmerking_->setText(remark);
    binder_.edit(&Fitting::opmerking, remark);
    binder_.save();
}

void NoodverlichtingDetailView::storePhoto(int index, const QString& path)
{
    photoFields_.store(index, path);
}

void NoodverlichtingDetailView::removePhoto(int index)
{
    photoFields_.remove(index);
}

} // namespace dovalek
