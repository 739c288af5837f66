/*
 * Edits one defect: a single job reads the record with its choice lists, a binder holds the draft,
 * and changes are saved through that draft. Bound fields are tied to the draft by the binder,
 * while the classification, the scope chips and the photos are filled by apply() and have handlers
 * of their own. Writes to the marks share the queue with the record's saves, so the order of calls
 * counts. The pages opened from here, and a follow-up defect, take their values from the draft.
 */
#include "app/screens/defects/defect_detail_view.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/forms/location_fields.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/models/option_lists.h"
#include "app/screens/defects/annotatable_photo.h"
#include "app/screens/defects/constateringen_picker.h"
#include "app/screens/defects/defect_items.h"
#include "app/screens/defects/switchboard_picker_dialog.h"
#include "app/screens/entry_points.h"
#include "app/screens/page_navigation_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/widgets/chip.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/text_field.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// Photo numbers count from 1 here. Anything other than 1 gives the second photo, so callers must
// keep to 1 and 2.
std::optional<QString> Defect::*photoMember(int n)
{
    return n == 1 ? &Defect::photo1Path : &Defect::photo2Path;
}

} // namespace

// photoFields_ is built on binder_, so binder_ has to be declared first in the class. build()
// comes before retranslate(), which writes to the widgets it makes, and reload() is last so that
// the data meets a finished form.
DefectDetailView::DefectDetailView(std::int64_t defectId, std::int64_t inspectionId, QWidget* parent)
    : RecordEditor(parent)
    , defectId_(defectId)
    , inspectionId_(inspectionId)
    , binder_(this)
    , photoFields_(
          this, binder_, [this] { return isLoaded(); },
          [this] {
              // Built when the question is asked, so the texts follow the language of that moment.
              const AppLocalizations t = AppLocalizations::of(this);
              return ConfirmDialog::Texts{t.removePhoto(), t.removePhotoConfirm(), t.deleteLabel(), {}};
          })
{
    setObjectName(QStringLiteral("DefectDetailView"));
    setBinder(&binder_);
    build();
    retranslate();
    reload();
}

// The successor callback calls this method again, so a follow-up opens in the same kind of page:
// from defect 7 of inspection 3, a new defect 8 leads to makePage(8, 3). It captures the
// inspection id and nothing of the view.
RecordPage* DefectDetailView::makePage(std::int64_t defectId, std::int64_t inspectionId)
{
    auto* page = new RecordPage(recordOf(defectId), new DefectDetailView(defectId, inspectionId),
                                &AppLocalizations::defect,
                                new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId));
    page->setObjectName(QStringLiteral("DefectDetailPage"));
    page->setSuccessor([inspectionId](std::int64_t id) { return makePage(id, inspectionId); });
    return page;
}

void DefectDetailView::reload()
{
    load(
        [id = defectId_, inspection = inspectionId_] {
            DatabaseService& db = DatabaseService::instance();
            Data data;
            data.defect = db.getDefect(id);
            // The empty defect is itself the answer: apply() takes it as the sign that the record
            // is missing, and the lists would have no use.
            if (!data.defect)
                return data;
            data.library = db.getRapportConstateringen();
            data.locations = LocationFields::readOptions(db);
            for (const Switchboard& board : db.getSwitchboards(inspection)) {
                // The name is what applyBoard() writes into the draft, so a board without one
                // offers nothing to pick.
                if (!board.name.isEmpty())
                    data.boards.push_back({board.installationComponent, board.name});
            }
            // The number depends on the place within the inspection, so all its defects are read.
            // The third in the list is passed on with place 3, and shownNumber() settles the
            // number from that and the defect itself.
            const std::vector<Defect> all = db.getDefects(inspection);
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (all[i].id == id)
                    data.displayNumber = DefectItems::shownNumber(all[i], int(i) + 1);
            }
            return data;
        },
        [this](Data data) { apply(std::move(data)); });
}

// Most widgets are made with empty labels, which retranslate() fills in. The location labels are
// set here once.
void DefectDetailView::build()
{
    form_ = new FormColumn;
    // The labels are Dutch in both languages.
    const AppLocalizations t = AppLocalizations::of(this);
    locations_ = form_->addField(new LocationFields({t.defectLocation(), t.defectLocationA(), t.defectLocationB()}));
    locations_->bind(binder_);

    component_ = new ChoiceField(QString());
    component_->setItems(option_lists::defectComponents());
    binder_.choice(component_, QStringLiteral("installation_component"), &Defect::installationComponent);
    naamCode_ = new TextField(QString());
    binder_.text(naamCode_, QStringLiteral("naam_code"), &Defect::naamCode);
    boardButton_ = new QToolButton;
    boardButton_->setObjectName(QStringLiteral("PickNaamCodeButton"));
    boardButton_->setProperty("pickNaamCodeButton", true);
    boardButton_->setIcon(Icons::icon(IconKind::List, {}, 20));
    connect(boardButton_, &QToolButton::clicked, this, &DefectDetailView::pickBoard);
    auto* naamRow = new QWidget;
    auto* naamLayout = new QHBoxLayout(naamRow);
    naamLayout->setContentsMargins(0, 0, 0, 0);
    naamLayout->addWidget(naamCode_, 1);
    naamLayout->addWidget(boardButton_);
    form_->addRow({component_, naamRow});

    classification_ = new ChoiceField(QString());
    classification_->setItems(Classification::codes());
    classification_->setObjectName(QStringLiteral("classification"));
    // Not bound through the binder like the component field: a new classification also recolours
    // the marks and shows or hides the red card, and setClassification() keeps those steps in
    // order.
    connect(classification_, &ChoiceField::chosen, this, &DefectDetailView::setClassification);
    findingButton_ = new QToolButton;
    findingButton_->setObjectName(QStringLiteral("PickFindingButton"));
    findingButton_->setProperty("pickFindingButton", true);
    findingButton_->setIcon(Icons::icon(IconKind::Search, {}, 20));
    connect(findingButton_, &QToolButton::clicked, this, &DefectDetailView::pickFinding);
    auto* scopeBox = new QWidget;
    auto* scopeLayout = new QVBoxLayout(scopeBox);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    scopeLayout->setSpacing(2);
    scopeLabel_ = new QLabel;
    scopeLabel_->setObjectName(QStringLiteral("ScopeCaption"));
    scopeLabel_->setProperty("scopeCaption", true);
    scopeLayout->addWidget(scopeLabel_);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(4);
    const std::array<std::pair<const char*, bool Defect::*>, 4> scopes = {
        {{"S8", &Defect::scope8}, {"S10", &Defect::scope10}, {"S12", &Defect::scope12}, {"EOS", &Defect::scopeEos}}};
    const std::array<const char*, 4> columns = {"scope8", "scope10", "scope12", "scope_eos"};
    // One index links this table, the column names, scopes_ and the array in fillChips(). A new
    // scope or another order has to be carried through all of them.
    for (std::size_t i = 0; i < scopes.size(); ++i) {
        auto* chip = new Chip(Chip::Kind::Filter, QString::fromLatin1(scopes[i].first));
        chip->setObjectName(QString::fromLatin1(columns[i]));
        chip->setProperty("scopeChip", true);
        scopes_[i] = chip;
        chips->addWidget(chip);
        connect(chip, &Chip::clicked, this, [this, member = scopes[i].second](bool on) {
            binder_.edit(member, on);
            binder_.save();
        });
    }
    chips->addStretch(1);
    scopeLayout->addLayout(chips);
    auto* classRow = new QWidget;
    auto* classLayout = new QHBoxLayout(classRow);
    classLayout->setContentsMargins(0, 0, 0, 0);
    classLayout->addWidget(classification_, 1);
    classLayout->addWidget(findingButton_);
    form_->addRow({classRow, scopeBox});
    // The chips keep their whole text (a cut "S1" reads as another scope):
    // in a narrow pane the classification gives up the room instead.
    scopeBox->setSizePolicy(QSizePolicy::Minimum, scopeBox->sizePolicy().verticalPolicy());

    TextField::Options lines;
    lines.maxLines = 5;
    description_ = form_->addField(new TextField(QString(), lines));
    binder_.text(description_, QStringLiteral("description"), &Defect::description);
    lines.maxLines = 3;
    toelichting_ = form_->addField(new TextField(QString(), lines));
    binder_.text(toelichting_, QStringLiteral("toelichting"), &Defect::toelichting);

    for (int n = 1; n <= 2; ++n) {
        auto* photo = new AnnotatablePhoto(n);
        // Photo numbers run from 1 and array places from 0, so photo 2 sits in photos_[1].
        photos_[std::size_t(n - 1)] = photo;
        // The classification goes along with the path, which is why setClassification() has the
        // photos shown again after it edits the draft.
        photoFields_.add(photo, photoMember(n), [this, photo](const std::optional<QString>& path) {
            photo->setPhoto(defectId_, path, binder_.draft().classification);
        });
        connect(photo, &AnnotatablePhoto::annotateRequested, this, [this, n] { openAnnotations(n); });
    }
    form_->addRow({photos_[0], photos_[1]});
    // Marks of a photo whose file has gone belong to no photo any more.
    photoFields_.setBeforeStore([this](int index, PhotoFields<Defect>::Member member) {
        const std::optional<QString> old = binder_.draft().*member;
        // Marks are cleared here only if the draft names an old photo and its file no longer
        // exists; while the file is there they are left alone. Index 0 becomes photo number 1 for
        // the database.
        if (old && !old->isEmpty() && !QFileInfo::exists(*old)) {
            write([id = defectId_, photoNumber = index + 1] {
                DatabaseService::instance().deleteAnnotationsForPhoto(id, photoNumber);
            });
        }
    });
    // Marks and path go in one transaction, the file after it when no row
    // refers to it; the draft's save after it then finds nothing left to write.
    photoFields_.setRemoval([this](int index, PhotoFields<Defect>::Member member) {
        write([id = defectId_, photoNumber = index + 1] {
            DatabaseService::instance().removeDefectPhoto(id, photoNumber);
        });
        // Without this the draft would go on naming the removed photo, and openAnnotations() would
        // still try to open it.
        binder_.edit(member, std::optional<QString>());
    });

    herstelCard_ = form_->addField(new MenuCard(IconKind::Spanner));
    herstelCard_->setProperty("defectCard", QStringLiteral("herstel"));
    connect(herstelCard_, &MenuCard::clicked, this, [this] {
        Page* page = EntryPoints::instance().makeHerstelPage(defectId_, inspectionId_,
                                                             DefectItems::heading(binder_.draft()));
        // Pushing hands the page to the navigator. Without a navigator nobody takes the page, so
        // it is deleted here.
        if (Navigator* nav = Navigator::of(this))
            nav->push(page);
        else
            delete page;
    });
    meldingCard_ = form_->addField(new MenuCard(IconKind::Warning));
    meldingCard_->setObjectName(QStringLiteral("MeldingCard"));
    meldingCard_->setProperty("meldingCard", true);
    meldingCard_->setProperty("defectCard", QStringLiteral("melding"));
    meldingCard_->setIconColour(Theme::colors().attention);
    connect(meldingCard_, &MenuCard::clicked, this, [this] {
        // The page is made from the draft, so edits not yet saved are sent off first and the
        // stored record can agree with it.
        binder_.save();
        Page* page = EntryPoints::instance().makeMeldingPage(inspectionId_, binder_.draft(),
                                                             QString::number(displayNumber_));
        if (Navigator* nav = Navigator::of(this))
            nav->push(page);
        else
            delete page;
    });

    similarButton_ = new QPushButton;
    similarButton_->setObjectName(QStringLiteral("DefectSimilarButton"));
    similarButton_->setProperty("warning", true);
    similarButton_->setIcon(Icons::icon(IconKind::Add, Theme::colors().onPrimary, 20));
    // createSimilar() asks for a new defect at every call, so a double click must not count as
    // two.
    takeSingleClicksOnly(similarButton_);
    connect(similarButton_, &QPushButton::clicked, this, &DefectDetailView::createSimilar);
    saveButton_ = new QPushButton;
    saveButton_->setObjectName(QStringLiteral("DefectSaveButton"));
    saveButton_->setProperty("filled", true);
    saveButton_->setIcon(Icons::icon(IconKind::Save, Theme::colors().onPrimary, 20));
    connect(saveButton_, &QPushButton::clicked, this, &DefectDetailView::saveAndClose);
    form_->addField(similarButton_);
    form_->addField(saveButton_);
    form_->addStretch();
    form_->addFloatingButtonClearance();
    setContent(form_);
}

void DefectDetailView::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    component_->setLabel(t.defectComponent());
    naamCode_->setLabel(t.defectNaamCode());
    boardButton_->setToolTip(t.defectPickNaamCode());
    classification_->setLabel(t.classification());
    findingButton_->setToolTip(t.defectSearchFindings());
    scopeLabel_->setText(t.defectScope());
    description_->setLabel(t.defectDescription());
    toelichting_->setLabel(t.defectToelichting());
    photos_[0]->setLabel(t.photo1());
    photos_[1]->setLabel(t.photo2());
    herstelCard_->setTexts(t.defectHerstel(), t.defectHerstelSubtitle());
    meldingCard_->setTexts(t.defectMelding(), t.defectMeldingSubtitle());
    similarButton_->setText(t.defectSimilar());
    saveButton_->setText(t.save());
}

// The binder is refreshed first, and the unbound widgets then take their values from the draft,
// not from data.defect, so the whole form shows one state. markLoaded() comes last because
// setClassification() ignores input until then. A missing record returns before any of this.
void DefectDetailView::apply(Data data)
{
    if (!data.defect) {
        reportMissing();
        return;
    }
    library_ = std::move(data.library);
    boards_ = std::move(data.boards);
    displayNumber_ = data.displayNumber;
    binder_.refresh(*data.defect);
    const Defect& shown = binder_.draft();
    classification_->setValue(shown.classification);
    locations_->setOptions(std::move(data.locations));
    // The pickers choose from these two lists, so with an empty list the button has nothing to
    // open.
    boardButton_->setEnabled(!boards_.empty());
    findingButton_->setEnabled(!library_.empty());
    fillChips();
    photoFields_.show(shown);
    updateRedCard();
    markLoaded();
}

void DefectDetailView::fillChips()
{
    const Defect& d = binder_.draft();
    const std::array<bool, 4> on = {d.scope8, d.scope10, d.scope12, d.scopeEos};
    for (std::size_t i = 0; i < scopes_.size(); ++i)
        scopes_[i]->setChecked(on[i]);
}

void DefectDetailView::updateRedCard()
{
    // Goes by the draft and not by the field, so it has to run after the draft has changed, as
    // apply() and setClassification() see to.
    meldingCard_->setVisible(binder_.draft().classification == Classification::danger());
}

// applyFinding() calls this too, without a choice made in the field, which is why the field is set
// here. Before the record has been read the call does nothing.
void DefectDetailView::setClassification(const QString& code)
{
    if (!isLoaded())
        return;
    classification_->setValue(code);
    // The marks take the new colour first; the queue keeps the record's save after it.
    write([id = defectId_, code] { DatabaseService::instance().updateAnnotationsColorForDefect(id, code); },
          [self = QPointer<DefectDetailView>(this)] {
              // The write can end after the view has gone; the QPointer is then null and there is
              // nothing to refresh.
              if (!self)
                  return;
              // Done only after the write, since a read before it would still find the old
              // colours.
              for (AnnotatablePhoto* photo : self->photos_)
                  photo->reloadAnnotations();
          });
    binder_.edit(&Defect::classification, code);
    binder_.save();
    // Has to follow the edit, because the photo callback takes the classification from the draft.
    photoFields_.show(binder_.draft());
    updateRedCard();
}

void DefectDetailView::storePhoto(int photoNumber, const QString& path)
{
    photoFields_.store(photoNumber - 1, path);
}

void DefectDetailView::removePhoto(int photoNumber)
{
    photoFields_.remove(photoNumber - 1);
}

void DefectDetailView::openAnnotations(int photoNumber)
{
    const std::optional<QString> path = binder_.draft().*photoMember(photoNumber);
    // Both an unset and an empty path mean that there is no photo to draw on.
    if (!path || path->isEmpty())
        return;
    binder_.save();
    Page* page = EntryPoints::instance().makeDefectAnnotationScreen(defectId_, photoNumber, *path,
                                                                    binder_.draft().classification);
    Navigator* nav = Navigator::of(this);
    if (!nav) {
        delete page;
        return;
    }
    // The marks of this one photo may have changed on the pushed page, so its thumbnail reads them
    // again. The view may have been destroyed meanwhile, hence the QPointer.
    nav->push(page, [self = QPointer<DefectDetailView>(this), photoNumber] {
        if (self)
            self->photos_[std::size_t(photoNumber - 1)]->reloadAnnotations();
    });
}

// Replaces both texts, also when they were already filled in, and derives the classification from
// the finding's kwalificatie. setClassification() goes last because its save also takes in the two
// texts edited here; there is no other save in this method.
void DefectDetailView::applyFinding(const RapportConstatering& entry)
{
    const QString code = Kwalificatie::classificationFor(entry.kwalificatie);
    description_->setText(entry.tekst);
    toelichting_->setText(entry.toelichting);
    binder_.edit(&Defect::description, entry.tekst);
    binder_.edit(&Defect::toelichting, entry.toelichting);
    setClassification(code);
}

void DefectDetailView::applyBoard(const BoardChoice& choice)
{
    naamCode_->setText(choice.name);
    binder_.edit(&Defect::naamCode, choice.name);
    // A board without a component changes the name code alone and leaves the component that was
    // chosen before.
    if (!choice.component.isEmpty()) {
        binder_.edit(&Defect::installationComponent, choice.component);
        component_->setValue(choice.component);
    }
    binder_.save();
}

void DefectDetailView::pickBoard()
{
    // Closing the dialog without a choice gives an empty optional, and the draft stays as it was.
    if (const auto choice = SwitchboardPickerDialog::pick(this, boards_))
        applyBoard(*choice);
}

void DefectDetailView::pickFinding()
{
    if (const auto entry = ConstateringenPicker::pick(this, library_))
        applyFinding(*entry);
}

// Carries over the place, the component and the name code. Description, classification, scopes and
// photos are not copied and start from the defaults of a new Defect. The values come from the
// draft, so edits that have not been saved yet are included.
void DefectDetailView::createSimilar()
{
    const Defect& held = binder_.draft();
    Defect next;
    next.inspectionId = inspectionId_;
    next.location = held.location;
    next.locationA = held.locationA;
    next.locationB = held.locationB;
    next.installationComponent = held.installationComponent;
    next.naamCode = held.naamCode;
    createFollowUpDefect(next);
}

} // namespace dovalek
