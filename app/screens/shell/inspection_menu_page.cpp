/*
 * Shows one inspection as a column of cards and carries out its two kinds of change: choosing a
 * report type, and completing or reopening. reload() fetches a Data value in a background job, and
 * apply() stores it in data_ and passes it on to the widgets. Changes run as jobs on DbQueue, with
 * data_ and the widgets adjusted around them instead of reading everything again. cards_ follows
 * kMenuCards index for index, so the table drives the look, the target page, the texts and the
 * badge of a card.
 */
#include "app/screens/shell/inspection_menu_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/shell/report_type_card.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/scroll_column.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/widgets/menu_card.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

// Names the part of Data that decides a card's badge; updateCards() holds the mapping.
enum class Badge { None, Switchboards, Solar, Noodverlichting, Battery, Defects, Herstel };

using Text = QString (AppLocalizations::*)() const;

// One row of the menu. The texts are pointers to member functions, not strings, so the table can
// stay constant while retranslate() calls them for the current language.
struct CardEntry {
    IconKind icon;
    std::optional<PageEntry> page; // nothing: the battery card
    Badge badge;
    Text title;
    Text subtitle;
    // The default lets a row leave this out; true puts a line above the card.
    bool dividerBefore = false;
};

using L = AppLocalizations;
// Cards appear in this order. The constructor adds one card per row, and later code finds a card's
// row by its index, so a card added outside this table would shift the pairing.
const CardEntry kMenuCards[] = {
    {IconKind::Document, PageEntry::TitlePage, Badge::None, &L::titlePageTitle, &L::titlePageSubtitle},
    {IconKind::Article, PageEntry::Inleiding, Badge::None, &L::inleidingTitle, &L::inleidingSubtitle},
    {IconKind::Building, PageEntry::GeneralData, Badge::None, &L::generalData, &L::generalDataSubtitle},
    {IconKind::Clipboard, PageEntry::InspectionDetails, Badge::None, &L::inspectionDetails,
     &L::inspectionDetailsSubtitle},
    {IconKind::Review, PageEntry::Eindbeoordeling, Badge::None, &L::finalAssessment, &L::finalAssessmentSubtitle},
    {IconKind::Network, PageEntry::SwitchboardsList, Badge::Switchboards, &L::switchboardsMenu,
     &L::switchboardsMenuSubtitle, true},
    {IconKind::Solar, PageEntry::SolarInstallationsList, Badge::Solar, &L::solarInstallations,
     &L::solarInstallationsSubtitle},
    {IconKind::EmergencyExit, PageEntry::NoodverlichtingList, Badge::Noodverlichting, &L::menuNoodverlichting,
     &L::menuNoodverlichtingSubtitle},
    {IconKind::Battery, std::nullopt, Badge::Battery, &L::batteryInstallations, &L::comingSoon},
    {IconKind::Warning, PageEntry::DefectsList, Badge::Defects, &L::defects, &L::defectsSubtitle},
    {IconKind::Spanner, PageEntry::HerstelOverview, Badge::Herstel, &L::menuHerstel, &L::menuHerstelSubtitle},
    {IconKind::Map, PageEntry::TekeningenList, Badge::None, &L::menuTekeningen, &L::menuTekeningenSubtitle},
    {IconKind::Table, PageEntry::Meetgegevens, Badge::None, &L::menuMeetgegevens, &L::menuMeetgegevensSubtitle},
    {IconKind::PaperClip, PageEntry::BijlagenList, Badge::None, &L::menuBijlagen, &L::menuBijlagenSubtitle},
    {IconKind::Checklist, PageEntry::ChecklistsList, Badge::None, &L::menuChecklijsten, &L::menuChecklijstenSubtitle},
    {IconKind::ClipboardCheck, PageEntry::Herstelverklaring, Badge::None, &L::menuHerstelverklaring,
     &L::menuHerstelverklaringSubtitle},
    {IconKind::CloudDownload, PageEntry::Download, Badge::None, &L::menuDownload, &L::menuDownloadSubtitle},
};

// One text that is not empty is enough. Text made only of spaces counts too, because nothing is
// trimmed.
bool hasMethodTexts(const InspectionDetail& d)
{
    for (const QString* text :
         {&d.performedAccordingTo, &d.testedAgainst, &d.inleidingToelichting, &d.methodeVisueleInspectie,
          &d.methodeMetingen, &d.methodeAanvullendOnderzoek, &d.methodeCriteria, &d.herstelVerklaring})
        if (!text->isEmpty())
            return true;
    return false;
}

// Asks of a template what hasMethodTexts() asks of an inspection. selectReportType() uses the
// answer to update its flag after a template is applied without reading the inspection again, so
// the two lists of fields should change together.
bool templateFillsMethodTexts(const ReportTemplate& t)
{
    for (const QString* text :
         {&t.inspectieUitgevoerdVolgens, &t.elektrischMaterieelGetoetst, &t.inleidingToelichting, &t.visueleInspectie,
          &t.metingen, &t.aanvullendOnderzoek, &t.vinklijstAfkeuringscriteria, &t.herstelVerklaring})
        if (!text->isEmpty())
            return true;
    return false;
}

} // namespace

// Static and free of page state, so it can run in a job while the page goes on living. Records
// that are not found leave the defaults of Data standing: no report type, no method texts, status
// "draft".
InspectionMenuPage::Data InspectionMenuPage::read(DatabaseService& db, std::int64_t id)
{
    Data data;
    data.templates = db.getReportTemplates();
    if (const auto details = db.getInspectionDetail(id)) {
        // An empty stored type is treated as no type, which makes the card select its first entry.
        if (!details->typeRapport.isEmpty())
            data.reportType = details->typeRapport;
        data.hasMethodTexts = hasMethodTexts(*details);
    }
    // Counts only: the badges never need the records with their photos and signatures.
    const InspectionCounts counts = db.countInspectionSections(id);
    data.switchboards = int(counts.switchboards);
    data.solarInstallations = int(counts.solar);
    data.noodverlichting = int(counts.noodverlichting);
    data.defects = int(counts.defects);
    // With three defects of which none is red, the card shows neither warning nor empty; one red
    // defect among them turns the warning on.
    data.defectWarning = counts.redDefects > 0;
    if (const auto inspection = db.getInspection(id))
        data.status = inspection->status;
    return data;
}

// Builds all widgets first. retranslate() and the result of reload() both reach into the card, the
// menu cards and the button, so those calls have to stay at the end.
InspectionMenuPage::InspectionMenuPage(std::int64_t inspectionId, QWidget* parent)
    : DataPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("InspectionMenuPage"));
    navBar_ = new PageNavigationBar(PageNavigationBar::Variant::Menu, inspectionId, this);
    setBelowAppBar(navBar_);

    auto* scroll = new ScrollColumn(QMargins(16, 16, 16, 16), 8);
    QWidget* list = scroll->column();
    QVBoxLayout* layout = scroll->columnLayout();
    typeCard_ = new ReportTypeCard(list);
    connect(typeCard_, &ReportTypeCard::picked, this, &InspectionMenuPage::selectReportType);
    layout->addWidget(typeCard_);
    layout->addSpacing(8);
    for (const CardEntry& entry : kMenuCards) {
        if (entry.dividerBefore) {
            auto* divider = new QFrame(list);
            divider->setProperty("divider", true);
            divider->setFrameShape(QFrame::HLine);
            layout->addSpacing(4);
            layout->addWidget(divider);
            layout->addSpacing(4);
        }
        auto* card = new MenuCard(entry.icon, list);
        // Copied so that the click handler owns its value and does not refer to the loop variable.
        const std::optional<PageEntry> page = entry.page;
        connect(card, &MenuCard::clicked, this, [this, page] {
            // Only the battery row has no page; a click there shows a message instead of opening
            // something.
            if (page)
                EntryPoints::instance().openPage(this, *page, inspectionId_);
            else
                showSnack(AppLocalizations::of(this).batteryComingSoon());
        });
        layout->addWidget(card);
        cards_.push_back(card);
    }
    layout->addSpacing(16);
    completion_ = new QPushButton(list);
    completion_->setObjectName(QStringLiteral("CompletionButton"));
    completion_->setProperty("completionButton", true);
    completion_->setMinimumHeight(48);
    // The status is read at the moment of the click, so one connection serves both directions. Any
    // status other than "completed", "exported" included, leads to complete().
    connect(completion_, &QPushButton::clicked, this, [this] {
        if (data_.status == QLatin1String("completed"))
            reopen();
        else
            complete();
    });
    layout->addWidget(completion_);
    layout->addStretch(1);
    setContent(scroll);
    // Given as a function so that the prefix is looked up in the language in use when the function
    // is called.
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).menuLoadFailed() + error; });

    // Gives the page its texts before any data has arrived; the button then follows the default
    // status "draft".
    retranslate();
    reload();
}

// Calls the text functions of each row on the current localizations. The button is refreshed as
// well, because its label depends on the language and on the status.
void InspectionMenuPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.inspection());
    for (std::size_t i = 0; i < cards_.size(); ++i)
        cards_[i]->setTexts((t.*kMenuCards[i].title)(), (t.*kMenuCards[i].subtitle)());
    updateCompletion();
}

void InspectionMenuPage::reload()
{
    // The reading half captures only the id, not the page. The second half receives the result and
    // is the one that touches widgets.
    load([id = inspectionId_] { return read(DatabaseService::instance(), id); },
         [this](Data data) { apply(std::move(data)); });
}

// Replaces all of data_ at once, so values set in memory by an earlier choice give way to what was
// read. Both calls on the card rebuild its list; with the templates set first, the selection is
// matched against the new ones.
void InspectionMenuPage::apply(Data data)
{
    data_ = std::move(data);
    typeCard_->setTemplates(data_.templates);
    typeCard_->setSelected(data_.reportType);
    updateCards();
    updateCompletion();
}

// Sets both flags on every card each time, so a badge from an earlier read cannot linger. With two
// defects, one of them red, the Defects card gets a warning and the Herstel card gets no badge;
// with no defects both are marked empty.
void InspectionMenuPage::updateCards()
{
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        bool empty = false;
        bool warning = false;
        switch (kMenuCards[i].badge) {
        case Badge::None: break;
        case Badge::Switchboards: empty = data_.switchboards == 0; break;
        case Badge::Solar: empty = data_.solarInstallations == 0; break;
        case Badge::Noodverlichting: empty = data_.noodverlichting == 0; break;
        // No count exists for this section, so its card is marked empty whatever was read.
        case Badge::Battery: empty = true; break;
        case Badge::Defects:
            warning = data_.defectWarning;
            empty = data_.defects == 0;
            break;
        case Badge::Herstel: empty = data_.defects == 0; break;
        }
        cards_[i]->setBadges(empty, warning);
    }
}

// Derives text, icon and style from data_.status alone, so it must be called after each change to
// the status or the language.
void InspectionMenuPage::updateCompletion()
{
    const auto t = AppLocalizations::of(this);
    const bool completed = data_.status == QLatin1String("completed");
    completion_->setText(completed ? t.reopenInspectionButton() : t.completeInspectionButton());
    completion_->setIcon(Icons::icon(completed ? IconKind::Undo : IconKind::Check,
                                     completed ? Theme::colors().warningStrong : Theme::colors().onPrimary, 20));
    // The property has to be set before the repolish, since style rules that depend on a property
    // are not evaluated again by themselves.
    completion_->setProperty("completed", completed);
    Theme::repolish(completion_);
}

// Runs in stages: confirm, let the pages above be left, write, then go back to the root. Stopping
// at any stage before the write leaves the inspection as it was.
void InspectionMenuPage::complete()
{
    const bool yes = ConfirmDialog::ask(this, [this] {
        const auto t = AppLocalizations::of(this);
        return ConfirmDialog::Texts{t.completeInspectionButton(), t.completeInspectionConfirm(), t.complete(),
                                    t.cancel()};
    });
    if (!yes)
        return;
    // Without a navigator there are no pages to ask or remove, so nothing is written either.
    Navigator* nav = navigator();
    if (!nav)
        return;
    // Every page that will go is asked about first: a completed inspection
    // never leaves an unsaved edit behind on a page it then removes.
    const QPointer<InspectionMenuPage> self(this);
    // The callback may run later, when this page could already be gone; the QPointer is null by
    // then and the completion is dropped.
    nav->leaveAbove(1, [self] {
        if (!self)
            return;
        DbQueue::of(self).run(
            self, [id = self->inspectionId_] { DatabaseService::instance().completeInspection(id); },
            [self] {
                // Looked up afresh instead of reusing the earlier pointer, since the page may have
                // lost its navigator while the job ran.
                if (Navigator* n = self->navigator())
                    n->popToRoot();
            },
            [self](const QString& error) { self->showError(AppLocalizations::of(self).completeFailed() + error); });
    });
}

// The page stays open here, unlike after complete(), so the new status is set in data_ by hand.
// That happens only once the write has succeeded; after an error the button still offers to
// reopen.
void InspectionMenuPage::reopen()
{
    const bool yes = ConfirmDialog::ask(this, [this] {
        const auto t = AppLocalizations::of(this);
        return ConfirmDialog::Texts{t.reopenInspectionButton(), t.reopenInspectionConfirm(), t.reopen(), t.cancel()};
    });
    if (!yes)
        return;
    DbQueue::of(this).run(
        this, [id = inspectionId_] { DatabaseService::instance().updateInspectionStatus(id, QStringLiteral("draft")); },
        [this] {
            data_.status = QStringLiteral("draft");
            updateCompletion();
        },
        [this](const QString& error) { showError(AppLocalizations::of(this).reopenFailed() + error); });
}

// Changes only memory and the card; writing is left to the caller. setSelected() does not emit
// picked(), so this cannot start another choice.
void InspectionMenuPage::showReportType(const std::optional<QString>& type)
{
    data_.reportType = type;
    typeCard_->setSelected(type);
}

// Puts back the type from before the choice, both in data_ and on the card. The signal goes last,
// so listeners find the old type already restored.
void InspectionMenuPage::reportTypeFailed(const std::optional<QString>& stored, const QString& error)
{
    showReportType(stored);
    showError(AppLocalizations::of(this).reportTypeFailed() + error);
    Q_EMIT reportTypeSettled();
}

void InspectionMenuPage::selectReportType(const std::optional<QString>& type)
{
    // Ask first, then write: the question needs only what the menu has read,
    // and no dialog ever opens from inside a finished job.
    const std::optional<QString> stored = data_.reportType;
    // No template is applied on this path, so there is no question and hasMethodTexts keeps its
    // value. The card changes at once, and `stored` is kept for the case that the write fails.
    if (!type) {
        showReportType(std::nullopt);
        DbQueue::of(this).run(
            this, [id = inspectionId_] { DatabaseService::instance().clearReportType(id); },
            [this] { Q_EMIT reportTypeSettled(); },
            [this, stored](const QString& error) { reportTypeFailed(stored, error); });
        return;
    }
    // A template is identified by its type, not by its place in the list. With two templates of
    // one type the first is used, the same one the card marks as selected.
    const auto chosen = std::find_if(data_.templates.begin(), data_.templates.end(),
                                     [&](const ReportTemplate& t) { return t.typeRapport == *type; });
    // The card also lists a stored type that no template has. Picking that entry ends here: there
    // are no texts to apply, so the stored type stays.
    if (chosen == data_.templates.end()) {
        showReportType(stored);
        Q_EMIT reportTypeSettled();
        return;
    }
    // Shown before the question so that data_ agrees with the entry the list already displays.
    // With "A" stored and "B" picked, the card shows "B" during the dialog and returns to "A" when
    // the answer is no.
    showReportType(type);
    if (data_.hasMethodTexts) {
        const bool yes = ConfirmDialog::ask(this, [this] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.reportTypeOverwriteTitle(), t.reportTypeOverwriteText(),
                                        t.reportTypeOverwriteConfirm(), t.reportTypeCancel()};
        });
        if (!yes) {
            showReportType(stored);
            Q_EMIT reportTypeSettled();
            return;
        }
    }
    // The job and its callback carry copies of the template, its type and the flag. `chosen`
    // points into data_.templates, which a reload may replace before the job runs or finishes.
    DbQueue::of(this).run(
        this,
        [id = inspectionId_, template_ = *chosen] { DatabaseService::instance().applyReportTemplate(id, template_); },
        [this, typeName = chosen->typeRapport, filled = templateFillsMethodTexts(*chosen)] {
            // What the template wrote decides whether a later choice asks first.
            data_.hasMethodTexts = filled;
            SnackMessage message(AppLocalizations::of(this).reportTextsLoadedPrefix() + typeName);
            message.duration = SnackMessage::short2s;
            showSnack(message);
            Q_EMIT reportTypeSettled();
        },
        [this, stored](const QString& error) { reportTypeFailed(stored, error); });
}

} // namespace dovalek
