/*
 * Shows the menu of one inspection: a choice of report type, cards that lead to its parts, and a
 * button that completes or reopens it. readData gathers everything in one job, apply stores it in
 * data_, and updateCards and updateCompletion draw from that copy. The page reloads when it is
 * uncovered again, so changes made on the pages above it appear. Choosing a report type changes
 * the display first and the database afterwards, and the display is put back if the choice cannot
 * be carried out.
 */
#include "app/screens/inspection_menu_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/page_navigation_bar.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/report_type_card.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

// Tells updateCards which figure in data_ decides the badge of a card. None means the card gets no
// badge at all.
enum class Badge { None, Switchboards, Solar, Noodverlichting, Battery, Defects, Herstel };

// The fixed part of a card. Its texts are kept apart in cardTexts because they depend on the
// language.
struct CardSpec {
    IconKind icon;
    std::optional<PageEntry> page; // nothing: the battery card
    Badge badge;
};

// The position in this table is the card's identity: cardTexts switches on it, and the constructor
// puts the divider before index 5, the switchboards. Adding or moving a row means adjusting both,
// or cards get the wrong title or the divider moves to another group.
const CardSpec kCards[] = {
    {IconKind::Document, PageEntry::TitlePage, Badge::None},
    {IconKind::Article, PageEntry::Inleiding, Badge::None},
    {IconKind::Building, PageEntry::GeneralData, Badge::None},
    {IconKind::Clipboard, PageEntry::InspectionDetails, Badge::None},
    {IconKind::Review, PageEntry::Eindbeoordeling, Badge::None},
    {IconKind::Network, PageEntry::SwitchboardsList, Badge::Switchboards},
    {IconKind::Solar, PageEntry::SolarInstallationsList, Badge::Solar},
    {IconKind::EmergencyExit, PageEntry::NoodverlichtingList, Badge::Noodverlichting},
    {IconKind::Battery, std::nullopt, Badge::Battery},
    {IconKind::Warning, PageEntry::DefectsList, Badge::Defects},
    {IconKind::Spanner, PageEntry::HerstelOverview, Badge::Herstel},
    {IconKind::Map, PageEntry::TekeningenList, Badge::None},
    {IconKind::Table, PageEntry::Meetgegevens, Badge::None},
    {IconKind::PaperClip, PageEntry::BijlagenList, Badge::None},
    {IconKind::Checklist, PageEntry::ChecklistsList, Badge::None},
    {IconKind::ClipboardCheck, PageEntry::Herstelverklaring, Badge::None},
    {IconKind::CloudDownload, PageEntry::Download, Badge::None},
};
constexpr int kCardCount = int(std::size(kCards));

// The index must follow the order of kCards. The pair is the title followed by the subtitle;
// entries given as literals read the same in each language.
std::pair<QString, QString> cardTexts(int index, const AppLocalizations& t)
{
    switch (index) {
    case 0: return {t.titlePageTitle(), t.titlePageSubtitle()};
    case 1: return {t.inleidingTitle(), t.inleidingSubtitle()};
    case 2: return {t.generalData(), t.generalDataSubtitle()};
    case 3: return {t.inspectionDetails(), t.inspectionDetailsSubtitle()};
    case 4: return {t.finalAssessment(), t.finalAssessmentSubtitle()};
    case 5: return {t.switchboardsMenu(), t.switchboardsMenuSubtitle()};
    case 6: return {t.solarInstallations(), t.solarInstallationsSubtitle()};
    case 7: return {QStringLiteral("Noodverlichting"), QStringLiteral("Inspecteer noodverlichtingsarmaturen")};
    case 8: return {t.batteryInstallations(), t.comingSoon()};
    case 9: return {t.defects(), t.defectsSubtitle()};
    case 10: return {QStringLiteral("Herstel"), QStringLiteral("Overzicht van gebreken en herstelstatus")};
    case 11: return {QStringLiteral("Tekening inspectie"), QStringLiteral("Inspecteer vanaf plattegrond of schema")};
    case 12: return {QStringLiteral("Meetgegevens"), QStringLiteral("Importeer meetgegevens uit Excel-bestanden")};
    case 13: return {QStringLiteral("Bijlagen"), QStringLiteral("Voeg PDF-documenten toe aan het rapport")};
    case 14: return {QStringLiteral("Checklijsten"), QStringLiteral("Maak eigen checklijsten voor deze inspectie")};
    case 15: return {QStringLiteral("Herstelverklaring"), QStringLiteral("Verklaring van uitgevoerde herstelwerkzaamheden")};
    case 16: return {QStringLiteral("Download"), QStringLiteral("Gegevens downloaden")};
    }
    // Not reached for the indexes 0 to 16 that kCards has now. A row added without a case here
    // would show a card without texts.
    return {};
}

// Runs inside the job, so it takes only the id and touches no widget. A missing detail or
// inspection record leaves the default value in Data, but an exception from any of these reads
// fails the load as a whole.
InspectionMenuPage::Data readData(std::int64_t id)
{
    DatabaseService& db = DatabaseService::instance();
    InspectionMenuPage::Data data;
    data.templates = db.getReportTemplates();
    // An empty report type counts as no choice, so reportType stays unset and no type is selected.
    if (const auto details = db.getInspectionDetail(id); details && !details->typeRapport.isEmpty())
        data.reportType = details->typeRapport;
    data.switchboards = int(db.getSwitchboards(id).size());
    data.solarInstallations = int(db.getSolarInstallations(id).size());
    const std::vector<Defect> defects = db.getDefects(id);
    data.defects = int(defects.size());
    // One defect with this classification is enough for the warning, whatever the number of
    // others.
    data.defectWarning = std::any_of(defects.begin(), defects.end(),
                                     [](const Defect& d) { return d.classification == QLatin1String("Rd"); });
    if (const auto inspection = db.getInspection(id))
        data.status = inspection->status;
    data.noodverlichting = int(db.getNoodverlichtingInstallations(id).size());
    return data;
}

// Whether applying a template would overwrite texts the user may have written.
bool hasMethodTexts(const InspectionDetail& d)
{
    // One filled field is enough, and a text of spaces counts as filled. The report type itself is
    // left out of the check, so an inspection that has a type but none of these texts is changed
    // without a question.
    for (const QString* text : {&d.performedAccordingTo, &d.testedAgainst, &d.inleidingToelichting,
                                &d.methodeVisueleInspectie, &d.methodeMetingen, &d.methodeAanvullendOnderzoek,
                                &d.methodeCriteria, &d.herstelVerklaring})
        if (!text->isEmpty())
            return true;
    return false;
}

} // namespace

// Creates the cards and the button before calling retranslate, which writes to them by index, and
// starts loading at the very end, when the pages of the stack exist.
InspectionMenuPage::InspectionMenuPage(std::int64_t inspectionId, QWidget* parent)
    : Page(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("InspectionMenuPage"));
    navBar_ = new PageNavigationBar(PageNavigationBar::Variant::Menu, inspectionId, this);
    setBelowAppBar(navBar_);

    // The pages are addressed by number elsewhere: 0 is the spinner, 1 the menu and 2 the load
    // error. They must therefore be added in this order.
    stack_ = new QStackedWidget(this);
    auto* loading = new QWidget(stack_);
    auto* loadingLayout = new QVBoxLayout(loading);
    spinner_ = new Spinner(36, loading);
    loadingLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    stack_->addWidget(loading);

    auto* scroll = new QScrollArea(stack_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    typeCard_ = new ReportTypeCard(list);
    connect(typeCard_, &ReportTypeCard::picked, this, &InspectionMenuPage::selectReportType);
    layout->addWidget(typeCard_);
    layout->addSpacing(8);
    for (int i = 0; i < kCardCount; ++i) {
        if (i == 5) {
            auto* divider = new QFrame(list);
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: #E0E2EC;"));
            layout->addSpacing(4);
            layout->addWidget(divider);
            layout->addSpacing(4);
        }
        auto* card = new MenuCard(kCards[i].icon, list);
        // Copied into a local so that the click handler captures the value by itself and does not
        // depend on the loop index.
        const std::optional<PageEntry> page = kCards[i].page;
        connect(card, &MenuCard::clicked, this, [this, page] {
            if (page) {
                EntryPoints::instance().openPage(this, *page, inspectionId_);
                return;
            }
            showSnack(AppLocalizations::of(this).batteryComingSoon());
        });
        layout->addWidget(card);
        cards_.push_back(card);
    }
    layout->addSpacing(16);
    completion_ = new QPushButton(list);
    completion_->setObjectName(QStringLiteral("CompletionButton"));
    completion_->setMinimumHeight(48);
    // The status is examined at the moment of the click, so the one connection serves both
    // directions and follows whatever updateCompletion last displayed.
    connect(completion_, &QPushButton::clicked, this, [this] {
        if (data_.status == QLatin1String("completed"))
            reopen();
        else
            complete();
    });
    layout->addWidget(completion_);
    layout->addStretch(1);
    scroll->setWidget(list);
    stack_->addWidget(scroll);

    auto* failed = new QWidget(stack_);
    auto* failedLayout = new QVBoxLayout(failed);
    failedLayout->setContentsMargins(24, 24, 24, 24);
    failedLayout->addStretch(1);
    loadError_ = new QLabel(failed);
    loadError_->setObjectName(QStringLiteral("MenuLoadError"));
    loadError_->setWordWrap(true);
    loadError_->setAlignment(Qt::AlignCenter);
    loadError_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failedLayout->addWidget(loadError_);
    auto* retry = new QPushButton(Icons::icon(IconKind::Refresh), QStringLiteral("Opnieuw proberen"), failed);
    connect(retry, &QPushButton::clicked, this, &InspectionMenuPage::reload);
    failedLayout->addWidget(retry, 0, Qt::AlignCenter);
    failedLayout->addStretch(1);
    stack_->addWidget(failed);

    setBody(stack_);
    retranslate();
    reload();
}

// Needs no new data: the card texts depend on the language alone, and updateCompletion uses the
// status already in data_.
void InspectionMenuPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.inspection());
    for (int i = 0; i < kCardCount; ++i) {
        const auto [title, subtitle] = cardTexts(i, t);
        cards_[std::size_t(i)]->setTexts(title, subtitle);
    }
    updateCompletion();
}

// Used for the first load, for the retry button and after a page above has closed. The generation
// number makes the latest call win: a result that belongs to an earlier call is ignored and emits
// nothing.
void InspectionMenuPage::reload()
{
    const int generation = ++loadGeneration_;
    // loading_ stays true until a load has succeeded. The spinner therefore shows for the first
    // attempt and for a retry after it failed, while a later reload leaves the menu in view until
    // the new data arrives.
    if (loading_)
        stack_->setCurrentIndex(0);
    const std::int64_t id = inspectionId_;
    runAsync(
        this, [id] { return readData(id); },
        [this, generation](const Data& data) {
            if (generation != loadGeneration_)
                return;
            apply(data);
            Q_EMIT loaded();
        },
        [this, generation](const QString& error) {
            if (generation != loadGeneration_)
                return;
            showLoadError(error);
            Q_EMIT loaded();
        });
}

// The one place where loaded data enters the page. Clearing loading_ also changes how later
// failures are shown: from now on showLoadError leaves the menu visible.
void InspectionMenuPage::apply(const Data& data)
{
    data_ = data;
    loading_ = false;
    typeCard_->setTemplates(data_.templates);
    typeCard_->setSelected(data_.reportType);
    updateCards();
    updateCompletion();
    stack_->setCurrentIndex(1);
}

void InspectionMenuPage::showLoadError(const QString& error)
{
    const QString text = AppLocalizations::of(this).menuLoadFailed() + error;
    // Without a successful load there is no menu to fall back on, so the error takes the whole
    // page, with its retry button.
    if (loading_) {
        loadError_->setText(text);
        stack_->setCurrentIndex(2);
    } else {
        // What is shown stays usable; the user still learns that it may be stale.
        showError(text);
    }
}

// Turns the counts into badges. With three defects, one of them raising the warning, the defects
// card gets warning true and empty false. The repair card depends on the same count, so without
// defects both are marked empty. The battery card has no count and is marked empty in every case.
void InspectionMenuPage::updateCards()
{
    for (int i = 0; i < kCardCount; ++i) {
        bool empty = false;
        bool warning = false;
        switch (kCards[i].badge) {
        case Badge::None: break;
        case Badge::Switchboards: empty = data_.switchboards == 0; break;
        case Badge::Solar: empty = data_.solarInstallations == 0; break;
        case Badge::Noodverlichting: empty = data_.noodverlichting == 0; break;
        case Badge::Battery: empty = true; break;
        case Badge::Defects:
            warning = data_.defectWarning;
            empty = data_.defects == 0;
            break;
        case Badge::Herstel: empty = data_.defects == 0; break;
        }
        cards_[std::size_t(i)]->setBadges(empty, warning);
    }
}

// Any status other than \"completed\", including an empty one, gives the button for completing.
// The click handler makes the same comparison, so label and action match.
void InspectionMenuPage::updateCompletion()
{
    const auto t = AppLocalizations::of(this);
    const bool completed = data_.status == QLatin1String("completed");
    completion_->setText(completed ? t.reopenInspectionButton() : t.completeInspectionButton());
    completion_->setIcon(Icons::icon(completed ? IconKind::Undo : IconKind::Check,
                                     completed ? QColor(0xEF, 0x6C, 0x00) : QColor(Qt::white), 20));
    completion_->setStyleSheet(
        completed ? QStringLiteral("QPushButton { background: white; color: #EF6C00; border: 1px solid #EF6C00;"
                                   " border-radius: 20px; font-size: 16px; padding: 12px 24px; }"
                                   "QPushButton:hover { background: #FFF3E0; }")
                  : QStringLiteral("QPushButton { background: #2E7D32; color: white; border: none; border-radius: 20px;"
                                   " font-size: 16px; padding: 12px 24px; }"
                                   "QPushButton:hover { background: #388E3C; }"));
}

// After success it returns to the root page, so the status in data_ is not updated here. On
// failure the page stays open with its button unchanged.
void InspectionMenuPage::complete()
{
    const bool yes = ConfirmDialog::ask(this, [this] {
        const auto t = AppLocalizations::of(this);
        return ConfirmDialog::Texts{t.completeInspectionButton(), t.completeInspectionConfirm(), t.complete(), t.cancel()};
    });
    if (!yes)
        return;
    const std::int64_t id = inspectionId_;
    runAsync(
        this, [id] { DatabaseService::instance().completeInspection(id); },
        [this] {
            if (Navigator* nav = navigator())
                nav->popToRoot();
        },
        [this](const QString& error) { showError(AppLocalizations::of(this).completeFailed() + error); });
}

// Unlike complete, this stays on the page, so the new status is entered in data_ by hand and the
// button redrawn without a full reload. That happens after the database call succeeds, not before.
void InspectionMenuPage::reopen()
{
    const bool yes = ConfirmDialog::ask(this, [this] {
        const auto t = AppLocalizations::of(this);
        return ConfirmDialog::Texts{t.reopenInspectionButton(), t.reopenInspectionConfirm(), t.reopen(), t.cancel()};
    });
    if (!yes)
        return;
    const std::int64_t id = inspectionId_;
    runAsync(
        this, [id] { DatabaseService::instance().updateInspectionStatus(id, QStringLiteral("draft")); },
        [this] {
            data_.status = QStringLiteral("draft");
            updateCompletion();
        },
        [this](const QString& error) { showError(AppLocalizations::of(this).reopenFailed() + error); });
}

// Puts an earlier report type back on the card and in data_ without writing to the database. It
// also emits reportTypeSettled, so callers must not emit it again.
void InspectionMenuPage::revertReportType(const std::optional<QString>& stored)
{
    data_.reportType = stored;
    typeCard_->setSelected(stored);
    Q_EMIT reportTypeSettled();
}

// Shows the new type at once, then reads the stored details to decide what to do: clear the type,
// apply a template, or go back. Each of these paths ends in one reportTypeSettled, sent directly,
// by revertReportType or by applyTemplate.
void InspectionMenuPage::selectReportType(const std::optional<QString>& type)
{
    // The fallback for when the details cannot be read. Once they are available, the type found in
    // the database is used for going back instead, since it is more reliable than what the screen
    // showed.
    const std::optional<QString> shownBefore = data_.reportType;
    data_.reportType = type;
    typeCard_->setSelected(type);
    const std::int64_t id = inspectionId_;
    runAsync(
        this, [id] {
            DatabaseService& db = DatabaseService::instance();
            auto details = db.getInspectionDetail(id);
            // An inspection may not have a detail record yet. One is inserted and then read back,
            // so that the rest works with the record as stored.
            if (!details) {
                InspectionDetail empty;
                empty.inspectionId = id;
                db.insertInspectionDetail(empty);
                details = db.getInspectionDetail(id);
            }
            return details;
        },
        [this, type, shownBefore](const std::optional<InspectionDetail>& details) {
            if (!details) {
                revertReportType(shownBefore);
                return;
            }
            const std::optional<QString> stored =
                details->typeRapport.isEmpty() ? std::nullopt : std::optional<QString>(details->typeRapport);
            // No type means the choice was cleared. Just the type is emptied; the method texts in
            // the record are carried over as they are, which is why no confirmation is asked. The
            // record is passed in its state before and after the change.
            if (!type) {
                InspectionDetail cleared = *details;
                cleared.typeRapport.clear();
                const InspectionDetail before = *details;
                runAsync(
                    this, [before, cleared] { DatabaseService::instance().saveChanges(before, cleared); },
                    [this] { Q_EMIT reportTypeSettled(); },
                    [this, stored](const QString& error) {
                        revertReportType(stored);
                        showError(AppLocalizations::of(this).reportTypeFailed() + error);
                    });
                return;
            }
            const auto chosen = std::find_if(data_.templates.begin(), data_.templates.end(),
                                             [&](const ReportTemplate& t) { return t.typeRapport == *type; });
            // A type without a matching template has no texts to apply, so the choice is undone
            // without a message.
            if (chosen == data_.templates.end()) {
                revertReportType(stored);
                return;
            }
            // Asked only when there is something to lose. Declining restores the stored type,
            // because the card already shows the new one.
            if (hasMethodTexts(*details)) {
                const bool yes = ConfirmDialog::ask(
                    this, ConfirmDialog::Texts{QStringLiteral("Rapport type wijzigen"),
                                               QStringLiteral("Het selecteren van een rapport type overschrijft de "
                                                              "bestaande gegevens in de methode- en "
                                                              "uitgangspuntenvelden. Weet u het zeker?"),
                                               QStringLiteral("Ja, overschrijven"), QStringLiteral("Annuleren")});
                if (!yes) {
                    revertReportType(stored);
                    return;
                }
            }
            applyTemplate(*chosen, stored);
        },
        [this, shownBefore](const QString& error) {
            revertReportType(shownBefore);
            showError(AppLocalizations::of(this).reportTypeFailed() + error);
        });
}

// Expects any question about overwriting to have been answered already. The stored type is passed
// along so that a failure can restore the display. On success nothing is set here, as
// selectReportType has already put the chosen type on the card.
void InspectionMenuPage::applyTemplate(const ReportTemplate& chosen, const std::optional<QString>& stored)
{
    const std::int64_t id = inspectionId_;
    runAsync(
        this, [id, chosen] { DatabaseService::instance().applyReportTemplate(id, chosen); },
        [this, type = chosen.typeRapport] {
            SnackMessage message(AppLocalizations::of(this).reportTextsLoadedPrefix() + type);
            message.duration = SnackMessage::short2s;
            showSnack(message);
            Q_EMIT reportTypeSettled();
        },
        [this, stored](const QString& error) {
            revertReportType(stored);
            showError(AppLocalizations::of(this).reportTypeFailed() + error);
        });
}

// Reacts to the change from covered to uncovered, not to being on top as such. Opening a card's
// page sets coveredByPage_; when that page closes, the flag is still true while covered is false,
// and the menu reloads once. Further changes with this page on top do nothing.
void InspectionMenuPage::onNavigatorChanged()
{
    Navigator* nav = navigator();
    if (!nav || isRemoved())
        return;
    const bool covered = nav->top() != this;
    // Back on top after a page above closed: what that page changed shows now.
    if (coveredByPage_ && !covered && !loading_)
        reload();
    coveredByPage_ = covered;
}

// The connection is made here and not in the constructor, because a navigator may not be known yet
// at that point. Show events can come repeatedly, and the flag prevents a second connection, which
// would run the handler twice per change. If there is still no navigator, the next show event
// tries again.
void InspectionMenuPage::showEvent(QShowEvent* event)
{
    Page::showEvent(event);
    if (!navigatorConnected_) {
        if (Navigator* nav = navigator()) {
            connect(nav, &Navigator::changed, this, &InspectionMenuPage::onNavigatorChanged);
            navigatorConnected_ = true;
        }
    }
}

} // namespace dovalek
