/*
 * Edits one solar installation on a form bound to its record, with its photos, inverters and
 * bonding table. The constructor builds the widgets, labels them and starts a read; apply then
 * fills everything from that one result and marks the editor loaded. Field edits go through the
 * binder, and a choice is saved at once. Adding, copying or deleting an inverter is a database
 * write of its own, after which the new inverter's page opens or the cards are read again.
 */
#include "app/screens/solar/solar_installation_detail_view.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/forms/location_fields.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/models/option_lists.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_vereffening_table.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/page.h"
#include "app/ui/pane_gate.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/widgets/card_list_row.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

using PhotoMember = std::optional<QString> SolarInstallation::*;
// Slot n of the form is index n - 1 in both arrays, so their order must match: slot 3 is
// photoInverter1Path here and photo_inverter1_path below.
const std::array<PhotoMember, 4> kPhotoMembers = {
    &SolarInstallation::photoRoof1Path, &SolarInstallation::photoRoof2Path, &SolarInstallation::photoInverter1Path,
    &SolarInstallation::photoInverter2Path};
const std::array<const char*, 4> kPhotoColumns = {"photo_roof1_path", "photo_roof2_path", "photo_inverter1_path",
                                                  "photo_inverter2_path"};

} // namespace

// The order matters: photoFields_ is built on binder_, retranslate reaches through the widget
// pointers that build sets, and reload comes last so its result finds a complete form.
SolarInstallationDetailView::SolarInstallationDetailView(std::int64_t installationId, std::int64_t inspectionId,
                                                         QWidget* parent)
    : RecordEditor(parent)
    , installationId_(installationId)
    , inspectionId_(inspectionId)
    , binder_(this)
    , photoFields_(this, binder_, [this] { return isLoaded(); })
{
    setObjectName(QStringLiteral("SolarInstallationDetailView"));
    setBinder(&binder_);
    build();
    retranslate();
    reload();
}

// The title goes in as a pointer to the text function and not as a text, so the page can look it
// up itself.
RecordPage* SolarInstallationDetailView::makePage(std::int64_t installationId, std::int64_t inspectionId)
{
    auto* page = new RecordPage(recordOf(installationId), new SolarInstallationDetailView(installationId, inspectionId),
                                &AppLocalizations::solarInstallation,
                                new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId));
    page->setObjectName(QStringLiteral("SolarInstallationDetailPage"));
    return page;
}

// Makes the form from top to bottom. A bound field gets a column name and a record member, and the
// two must stand for the same value. Fields made with an empty label get theirs from retranslate.
void SolarInstallationDetailView::build()
{
    const AppLocalizations t = AppLocalizations::of(this);
    form_ = new FormColumn;
    locations_ = form_->addField(new LocationFields({t.solarLocation(), t.solarLocationA(), t.solarLocationB()}));
    locations_->bind(binder_);

    sublocation_ = form_->addField(new TextField(QString()));
    binder_.text(sublocation_, QStringLiteral("panel_sublocation"), &SolarInstallation::panelSublocation);
    TextField::Options numeric;
    numeric.keyboardType = TextField::KeyboardType::Number;
    panelCount_ = form_->addField(new TextField(QString(), numeric));
    binder_.integer(panelCount_, QStringLiteral("panel_count"), &SolarInstallation::panelCount);
    inverterCount_ = form_->addField(new TextField(QString(), numeric));
    binder_.integer(inverterCount_, QStringLiteral("inverter_count"), &SolarInstallation::inverterCount);
    wattPeak_ = form_->addField(new TextField(QString(), numeric));
    binder_.integer(wattPeak_, QStringLiteral("watt_peak"), &SolarInstallation::wattPeak);
    constructionType_ = form_->addField(new TextField(QString()));
    binder_.text(constructionType_, QStringLiteral("construction_type"), &SolarInstallation::constructionType);

    // A choice is written at once, as a photo or a picked location is.
    auto choice = [this](const QString& label, const QStringList& items, const QString& column,
                         std::optional<QString> SolarInstallation::*member) {
        auto* field = form_->addField(new ChoiceField(label));
        field->setItems(items);
        binder_.choice(field, column, member);
        connect(field, &ChoiceField::chosen, this, [this] { binder_.save(); });
    };
    // The labels of the descriptive questions are Dutch in both languages.
    form_->addSection(t.solarSetup());
    choice(t.solarBuildingType(), option_lists::solarBuildingTypes(), QStringLiteral("building_type"),
           &SolarInstallation::buildingType);
    choice(t.solarRoofType(), option_lists::solarRoofTypes(), QStringLiteral("roof_type"),
           &SolarInstallation::roofType);
    choice(t.solarOrientation(), option_lists::solarOrientations(), QStringLiteral("orientation"),
           &SolarInstallation::orientation);
    // The number keyboard is only a help for typing: the angle is bound as optional text, not as
    // an integer like the counts above.
    binder_.optionalText(form_->addField(new TextField(t.solarTiltAngle(), numeric)), QStringLiteral("tilt_angle"),
                         &SolarInstallation::tiltAngle);
    choice(t.solarFrame(), option_lists::solarFrames(), QStringLiteral("frame"), &SolarInstallation::frame);
    form_->addSection(t.solarWeather());
    choice(t.solarCloudCover(), option_lists::solarCloudCovers(), QStringLiteral("cloud_cover"),
           &SolarInstallation::cloudCover);
    choice(t.solarTemperature(), option_lists::solarTemperatures(), QStringLiteral("temperature"),
           &SolarInstallation::temperature);
    form_->addSection(t.solarDocumentation());
    choice(t.solarLayoutPlan(), option_lists::solarYesNo(), QStringLiteral("layout_plan"),
           &SolarInstallation::layoutPlan);
    choice(t.solarBallastPlan(), option_lists::solarYesNo(), QStringLiteral("ballast_plan"),
           &SolarInstallation::ballastPlan);
    choice(t.solarCablePlan(), option_lists::solarYesNo(), QStringLiteral("cable_plan"), &SolarInstallation::cablePlan);
    choice(t.solarConstructionDeclaration(), option_lists::solarYesNo(), QStringLiteral("construction_declaration"),
           &SolarInstallation::constructionDeclaration);
    choice(t.solarInstallationData(), option_lists::solarYesNo(), QStringLiteral("installation_data"),
           &SolarInstallation::installationData);

    form_->addSection(t.solarInverters());
    // The cards get a host of their own inside the form, so showInverters can empty and refill
    // this layout without touching the fields around it.
    invertersHost_ = new QWidget;
    invertersLayout_ = new QVBoxLayout(invertersHost_);
    invertersLayout_->setContentsMargins(0, 0, 0, 0);
    invertersLayout_->setSpacing(8);
    form_->addField(invertersHost_);
    auto* add = new QPushButton(Icons::icon(IconKind::Add, {}, 20), t.solarAddInverter());
    add->setObjectName(QStringLiteral("AddInverterButton"));
    // Each call of addInverter inserts a row, so a double click must count as one.
    takeSingleClicksOnly(add);
    connect(add, &QPushButton::clicked, this, &SolarInstallationDetailView::addInverter);
    form_->addWidget(add);

    photosHeader_ = form_->addSection(QString());
    // Slots count from 1 and the arrays from 0: the last pass, slot 4, fills photos_[3] and adds
    // photoInverter2Path. The add calls must keep this order, because storePhoto and removePhoto
    // later name a photo by slot - 1.
    for (int slot = 1; slot <= 4; ++slot) {
        auto* photo = new PhotoSlot(QString());
        photo->setObjectName(QString::fromLatin1(kPhotoColumns[std::size_t(slot - 1)]));
        photo->setAspectRatio(4.0 / 3.0);
        photo->setFit(PhotoSlot::Fit::Cover);
        photo->setRemovable(true);
        photos_[std::size_t(slot - 1)] = photo;
        photoFields_.add(photo, kPhotoMembers[std::size_t(slot - 1)]);
    }
    form_->addRow({photos_[0], photos_[1]});
    form_->addRow({photos_[2], photos_[3]});

    form_->addSection(t.solarVereffening());
    vereffening_ = form_->addField(new SolarVereffeningTable(installationId_, core()));

    saveButton_ = new QPushButton(Icons::icon(IconKind::Save, Theme::colors().onPrimary, 20), QString());
    saveButton_->setObjectName(QStringLiteral("SolarInstallationSaveButton"));
    saveButton_->setProperty("filled", true);
    connect(saveButton_, &QPushButton::clicked, this, &SolarInstallationDetailView::saveAndClose);
    form_->addField(saveButton_);
    form_->addStretch();
    form_->addFloatingButtonClearance();
    setContent(form_);
}

// Needs the widgets of build. A field made there with an empty label stays without one until it is
// named here.
void SolarInstallationDetailView::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    sublocation_->setLabel(t.panelSublocation());
    panelCount_->setLabel(t.numberOfPanels());
    inverterCount_->setLabel(t.numberOfInverters());
    wattPeak_->setLabel(t.wattPeak());
    constructionType_->setLabel(t.constructionType());
    photosHeader_->setTitle(t.photos());
    photos_[0]->setLabel(t.roofSetup1());
    photos_[1]->setLabel(t.roofSetup2());
    photos_[2]->setLabel(t.inverter1());
    photos_[3]->setLabel(t.inverter2());
    saveButton_->setText(t.save());
}

// The first function holds a copy of the id and touches no widget; the second hands its result to
// apply. The inverters come along, so a reload refreshes their cards too.
void SolarInstallationDetailView::reload()
{
    load(
        [id = installationId_] {
            DatabaseService& db = DatabaseService::instance();
            Data data;
            data.installation = db.getSolarInstallation(id);
            // With no such record the result goes back with installation empty and the other reads
            // are skipped; apply takes that as missing.
            if (!data.installation)
                return data;
            data.inverters = db.getSolarInverters(id);
            data.vereffening = db.getSolarVereffeningsrijen(id);
            data.locations = LocationFields::readOptions(db);
            return data;
        },
        [this](Data data) { apply(std::move(data)); });
}

// When the read found no installation this only reports it: the fields, the cards and the loaded
// mark stay as they were.
void SolarInstallationDetailView::apply(Data data)
{
    if (!data.installation) {
        reportMissing();
        return;
    }
    // The binder takes the record first, because the photos below are shown from its draft and
    // would otherwise show the one from before this read.
    binder_.refresh(*data.installation);
    locations_->setOptions(std::move(data.locations));
    photoFields_.show(binder_.draft());
    inverters_ = std::move(data.inverters);
    showInverters();
    vereffening_->setRows(std::move(data.vereffening));
    // Comes last, because addInverter and photoFields_ both ask isLoaded, and by now the form
    // holds the values that were read.
    markLoaded();
}

// slot runs from 1 to 4 and photoFields_ counts from 0, so slot 1 becomes index 0. The caller must
// keep to that range.
void SolarInstallationDetailView::storePhoto(int slot, const QString& path)
{
    photoFields_.store(slot - 1, path);
}

void SolarInstallationDetailView::removePhoto(int slot)
{
    photoFields_.remove(slot - 1);
}

// --- Inverters --------------------------------------------------------------

void SolarInstallationDetailView::readInverters()
{
    // Only the inverters are read, so the fields and the edits in them are left alone. The pointer
    // turns null when the editor is destroyed, and a later result is dropped.
    QPointer<SolarInstallationDetailView> self(this);
    write([id = installationId_] { return DatabaseService::instance().getSolarInverters(id); },
          [self](std::vector<SolarInverter> inverters) {
              if (!self)
                  return;
              self->inverters_ = std::move(inverters);
              self->showInverters();
          });
}

// Makes all cards anew from inverters_, in its order. The callers fill inverters_ first; the
// signal at the end says that the cards now match it.
void SolarInstallationDetailView::showInverters()
{
    // takeAt hands over the layout item but leaves the card with its parent widget, so both are
    // deleted. At an empty layout it returns null and the loop ends.
    while (QLayoutItem* item = invertersLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppLocalizations t = AppLocalizations::of(this);
    for (const SolarInverter& inverter : inverters_) {
        // The handlers below capture this number and not the inverter itself, which is gone once
        // inverters_ is replaced. An inverter without an id counts as 0.
        const std::int64_t id = inverter.id.value_or(0);
        auto* card = new CardListRow;
        card->setObjectName(QStringLiteral("SolarInverterCard"));
        card->setProperty("inverterId", QVariant::fromValue<qlonglong>(id));
        auto* icon = new QLabel;
        icon->setPixmap(Icons::pixmap(IconKind::Solar, Theme::colors().primary, 24, devicePixelRatioF()));
        card->setLeadingWidget(icon);
        card->setTitle(inverter.displayName());
        card->setSubtitle(inverter.location);
        card->addTrailingChevron();
        card->addTrailingButton(IconKind::Copy, t.solarCopyInverter(), [this, id] { copyInverter(id); })
            ->setObjectName(QStringLiteral("CopyInverterButton"));
        card->addTrailingButton(
                IconKind::Delete, t.solarDelete(), [this, id] { deleteInverter(id); }, Theme::colors().danger)
            ->setObjectName(QStringLiteral("DeleteInverterButton"));
        connect(card, &CardListRow::clicked, this, [this, id] { openInverter(id); });
        invertersLayout_->addWidget(card);
    }
    Q_EMIT invertersShown();
}

void SolarInstallationDetailView::pushInverterPage(std::int64_t id, std::optional<FocusIntent> firstField)
{
    // The edits go first, so the inverter page and the register read them.
    // Back on top, the editor reads its inverters again with its record. A
    // register below that holds the inverter in its pane lets it go first.
    binder_.save();
    openRecordPage(this, SolarInverterDetailView::recordOf(id), [id, inspection = inspectionId_, firstField] {
        Page* page = SolarInverterDetailView::makePage(id, inspection);
        if (firstField)
            page->focusFirstFieldWhenShown(*firstField);
        return page;
    });
}

void SolarInstallationDetailView::openInverter(std::int64_t id)
{
    pushInverterPage(id);
}

void SolarInstallationDetailView::addInverter()
{
    // The location below is read from the form, which has nothing to give before the first load.
    if (!isLoaded())
        return;
    SolarInverter fresh;
    fresh.solarInstallationId = installationId_;
    // The new inverter starts with the first of the location texts as the form shows it now, saved
    // or not.
    fresh.location = locations_->text(0);
    fresh.showInverterFields = true;
    fresh.showPanelFields = true;
    QPointer<SolarInstallationDetailView> self(this);
    write([fresh] { return DatabaseService::instance().insertSolarInverter(fresh); },
          [self, asked = FocusIntent::now()](std::int64_t id) {
              if (self)
                  self->pushInverterPage(id, asked);
          });
}

// An id that is not among the cards does nothing. That includes the 0 of a card without an id,
// since an empty optional is not equal to a number.
void SolarInstallationDetailView::copyInverter(std::int64_t id)
{
    const auto it = std::find_if(inverters_.begin(), inverters_.end(), [id](const auto& i) { return i.id == id; });
    if (it == inverters_.end())
        return;
    QPointer<SolarInstallationDetailView> self(this);
    // Read back from the database: the copy takes what is stored, not this list's older view.
    write(
        [id] {
            DatabaseService& db = DatabaseService::instance();
            // The row may be gone by the time this runs. Nothing is inserted then, and the reread
            // drops its card.
            std::optional<SolarInverter> source = db.getSolarInverter(id);
            if (!source)
                return;
            // Without an id the record goes in as a new row, as addInverter's does, still under
            // the same installation.
            source->id.reset();
            db.insertSolarInverter(*source);
        },
        [self] {
            if (self)
                self->readInverters();
        });
}

// The card stays until the delete is done and readInverters has its answer, so the list follows
// what is stored.
void SolarInstallationDetailView::deleteInverter(std::int64_t id)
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
    QPointer<SolarInstallationDetailView> self(this);
    write([id] { DatabaseService::instance().deleteSolarInverter(id); },
          [self] {
              if (self)
                  self->readInverters();
          });
}

} // namespace dovalek
