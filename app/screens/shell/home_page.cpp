/*
 * Shows the inspections as rows and runs actions on them by inspection id. reload() reads the
 * summaries and makes the rows in a job, and show() puts both in place; summaries_ then serves
 * later steps that rebuild a row, name an inspection or list the sources for a copy. The menu's
 * actions and a row's delete request meet in runTileAction(), which passes them to the method for
 * that kind of work. Record changes started here go through DbQueue, documents and the import
 * through runAsync(), and their callbacks update the page.
 */
#include "app/screens/shell/home_page.h"

#include "app/db/database_service.h"
#include "app/exchange/inspection_package.h"
#include "app/l10n/app_localizations.h"
#include "app/platform/file_reading.h"
#include "app/platform/photo_service.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/screens/shell/copy_sections_dialog.h"
#include "app/screens/shell/handleiding_page.h"
#include "app/screens/shell/inspection_items.h"
#include "app/screens/shell/privacy_screen.h"
#include "app/screens/shell/settings_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/busy_overlay.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/danger_menu.h"
#include "app/ui/db_queue.h"
#include "app/ui/document_jobs.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/load_state_view.h"
#include "app/ui/navigator.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/utils/app_exception.h"
#include "app/utils/log.h"
#include "app/veltrano.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace dovalek {

namespace {

using BusyHandle = std::shared_ptr<BusyOverlay::Handle>;

// The handle is shared because the success and the error callback of one job both hold it;
// whichever of them runs closes the overlay.
BusyHandle showBusy(QWidget* context)
{
    return std::make_shared<BusyOverlay::Handle>(BusyOverlay::show(context));
}

// Last step of exportDocument() and exportZip(), called once the busy overlay is closed.
// exportXml() does not come here: it only names the written file in a message.
void shareDocument(Page* page, const QString& path, const QStringList& leftOut, const QString& text)
{
    // The share sheet shows its own failures; one that escapes it must not
    // look like success either.
    try {
        ShareSheet::instance().share(page, path, leftOut, text);
    } catch (const std::exception& e) {
        page->showError(errorText(e));
    }
}

// Carries three results back from the job in exportZip(). With exportFailed set, the PDF or the
// XML could not be made; with only error filled, both were made but packing failed; otherwise path
// names the package.
struct ZipOutcome {
    QString path;
    bool exportFailed = false;
    QString error;
    QStringList notices;
    // Fields of the XML that lost characters XML cannot hold.
    QStringList lossyFields;
};

// Chooses the icon colour in menuFor(); Danger entries are also marked through DangerMenu.
enum class Tone { Plain, Warning, Danger };

using Text = QString (AppLocalizations::*)() const;

struct MenuEntry {
    TileAction action;
    IconKind icon;
    Text label;
    Tone tone = Tone::Plain;
    bool separatorBefore = false;
};

using L = AppLocalizations;
// The rows must stand in the order of TileAction, because menuAction() uses the enum value as an
// index into the actions made from this table. TileAction::Duplicate, for example, is 10 and has
// the eleventh row. retranslateMenu() likewise pairs action i with row i.
const MenuEntry kMenu[] = {
    {TileAction::Zip, IconKind::Folder, &L::exportZip},
    {TileAction::Xml, IconKind::Document, &L::exportXml},
    {TileAction::Pdf, IconKind::Document, &L::generatePdf},
    {TileAction::PdfConstatering, IconKind::Warning, &L::generateConstateriungPdf},
    {TileAction::PdfSchakelv, IconKind::Document, &L::generateSwitchboardConstateriungPdf},
    {TileAction::PdfHerstel, IconKind::Spanner, &L::generateHerstelPdf},
    {TileAction::PdfNoodverlichting, IconKind::EmergencyExit, &L::generateNoodverlichtingPdf},
    {TileAction::PdfNoodverlichtingIntern, IconKind::EmergencyExit, &L::generateNoodverlichtingInternPdf},
    {TileAction::SamplePdf, IconKind::Document, &L::samplePdf, Tone::Warning, true},
    {TileAction::CopySections, IconKind::Download, &L::copySectionsAction, Tone::Plain, true},
    {TileAction::Duplicate, IconKind::Copy, &L::duplicateInspection},
    {TileAction::Delete, IconKind::Delete, &L::deleteLabel, Tone::Danger},
};

} // namespace

HomePage::HomePage(QWidget* parent)
    : DataPage(parent)
{
    setObjectName(QStringLiteral("HomePage"));
    states()->setDutchInBothLanguages(true);
    appBar()->setHomeStyle(QString());
    importButton_ = appBar()->addAction(IconKind::Upload, QString(), [this] { importZip(); });
    importButton_->setObjectName(QStringLiteral("ImportZipButton"));
    guideButton_ = appBar()->addAction(IconKind::Help, QString(), [this] {
        // Without a navigator the click does nothing, and no page is created that nobody would
        // own.
        if (Navigator* nav = navigator())
            nav->push(new HandleidingPage);
    });
    guideButton_->setObjectName(QStringLiteral("GuideButton"));
    privacyButton_ = appBar()->addAction(IconKind::Shield, QString(), [this] {
        if (Navigator* nav = navigator())
            nav->push(new PrivacyScreen);
    });
    privacyButton_->setObjectName(QStringLiteral("PrivacyButton"));
    languageButton_ = appBar()->addTextAction(QString(), [this] { toggleLanguage(); });
    languageButton_->setObjectName(QStringLiteral("LanguageButton"));
    languageButton_->setProperty("languageButton", true);
    settingsButton_ = appBar()->addAction(IconKind::Settings, QString(), [this] {
        if (Navigator* nav = navigator())
            nav->push(new SettingsPage);
    });
    settingsButton_->setObjectName(QStringLiteral("SettingsButton"));

    list_ = new RegisterView;
    list_->setObjectName(QStringLiteral("HomeList"));
    list_->setRowMenuEnabled(true);
    list_->setBottomClearance(floatingButtonClearance);
    connect(list_, &RegisterView::opened, this, &HomePage::openMenu);
    // popup() returns at once, so the choice arrives later through the action's triggered signal,
    // which reads the id that menuFor() stored.
    connect(list_, &RegisterView::menuRequested, this,
            [this](std::int64_t id, QPoint globalPos) { menuFor(id)->popup(globalPos); });
    // Takes the same route as the menu's delete entry, so the confirmation is asked here too.
    connect(list_, &RegisterView::deleteRequested, this,
            [this](std::int64_t id) { runTileAction(TileAction::Delete, id); });
    setContent(list_);
    // The text is put together when a load fails, and so in the language of that moment.
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).homeLoadFailed() + error; });

    setFloatingButton(IconKind::Add, QString(), [this] { createInspection(); });
    version_ = versionLabel(QCoreApplication::applicationVersion());
    appBar()->setSubtitle(version_);
    // The buttons and the list were made without texts and must all exist before this call. The
    // load comes after it, since its result goes into list_.
    retranslate();
    reload();
}

// value() gives an empty string where a piece is missing, so a version without a plus causes no
// out-of-range access. A second plus and whatever follows it are dropped.
QString HomePage::versionLabel(const QString& programVersion)
{
    if (programVersion.isEmpty())
        return {};
    const QStringList pieces = programVersion.split(QLatin1Char('+'));
    return QStringLiteral("v") + pieces.value(0) + QLatin1Char('+') + pieces.value(1);
}

// Rows are made again from summaries_, without reading the database. During the constructor's call
// summaries_ is still empty, so the list is left alone until the first load arrives.
void HomePage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.inspections());
    importButton_->setToolTip(t.importZipTooltip());
    guideButton_->setToolTip(t.userGuide());
    privacyButton_->setToolTip(t.privacyPolicyMenuItem());
    // The button offers the other language: while the page is in Dutch it shows the text for
    // switching to English.
    languageButton_->setText(t.isNl() ? t.languageToEnglish() : t.languageToDutch());
    list_->setEmptyText(t.noInspections());
    if (floatingButton())
        floatingButton()->setLabel(t.newInspection());
    // The numbered titles and the status chips are texts of the language.
    if (!summaries_.empty())
        list_->model()->setItems(inspectionItems(summaries_, t));
    retranslateMenu();
}

void HomePage::reload()
{
    // The rows are made beside the read, off the window's thread: at 10,000
    // inspections making them there blocked the window for about 12 ms.
    const AppLocalizations texts = AppLocalizations::of(this);
    // The texts are fetched on the page's own thread and copied into the job, so the work itself
    // never touches the widget. Both the summaries and the finished rows travel back in one
    // Listed.
    load(
        [texts] {
            Listed listed;
            listed.summaries = DatabaseService::instance().getInspectionSummaries();
            listed.items = inspectionItems(listed.summaries, texts);
            listed.nl = texts.isNl();
            return listed;
        },
        [this](Listed listed) { show(std::move(listed)); });
}

void HomePage::resumed()
{
    // Only the inspection menu changes what the list shows; the guide, the
    // privacy statement and the settings do not.
    if (reloadWhenBack_) {
        // Cleared before the reload, so one visit to an inspection causes one reload and a later
        // return from the guide or the settings causes none.
        reloadWhenBack_ = false;
        reload();
    }
}

void HomePage::show(Listed listed)
{
    // The summaries move into the member first, because the rows may have to be made again from
    // them. If a load began in Dutch and the language was switched meanwhile, nl is true while
    // isNl() is false, and the Dutch rows are replaced.
    summaries_ = std::move(listed.summaries);
    const AppLocalizations texts = AppLocalizations::of(this);
    // The language may have changed while the rows were made.
    if (listed.nl != texts.isNl())
        listed.items = inspectionItems(summaries_, texts);
    // An empty list shows the list's own empty text, with the floating button.
    list_->model()->setItems(std::move(listed.items));
}

// Callers may pass 0 for a document that belongs to no inspection, as the sample does; nothing is
// read then.
void HomePage::refreshRow(std::int64_t inspectionId)
{
    // A document sets the status "exported": the row shows it at once, without
    // reloading the list.
    if (inspectionId <= 0)
        return;
    DbQueue::of(this).run(
        this, [inspectionId] { return DatabaseService::instance().getInspection(inspectionId); },
        [this, inspectionId](const std::optional<Inspection>& inspection) {
            // The inspection can have been deleted between the request and the read; its row is
            // then left to the next reload.
            if (!inspection)
                return;
            for (InspectionSummary& summary : summaries_) {
                // The id is optional, and an empty one is unequal to any number, so a summary
                // without an id is passed over.
                if (summary.inspection.id != inspectionId)
                    continue;
                // Only the inspection record is replaced. The other fields of the summary, such as
                // the address name, keep the values of the last load.
                summary.inspection = *inspection;
                list_->model()->updateItem(inspectionId, inspectionItem(summary, AppLocalizations::of(this)));
            }
        },
        [this](const QString& error) { showError(error); });
}

// The first call builds the actions from kMenu; later calls only change the id they act on. The
// returned menu is therefore shared: calling this for another inspection redirects a menu obtained
// earlier.
QMenu* HomePage::menuFor(std::int64_t inspectionId)
{
    if (!menu_) {
        menu_ = new DangerMenu(this);
        menu_->setObjectName(QStringLiteral("InspectionMenu"));
        const ThemeColors& colors = Theme::colors();
        for (const MenuEntry& entry : kMenu) {
            const QColor colour = entry.tone == Tone::Warning  ? colors.warningStrong
                                  : entry.tone == Tone::Danger ? colors.danger
                                                               : QColor();
            if (entry.separatorBefore)
                menu_->addSeparator();
            QAction* action = menu_->addAction(Icons::icon(entry.icon, colour, 20), QString());
            // The name ends in the enum value, so the delete action is called TileAction11.
            action->setObjectName(QStringLiteral("TileAction%1").arg(int(entry.action)));
            if (entry.tone == Tone::Danger)
                DangerMenu::markDanger(action);
            const TileAction kind = entry.action;
            // The inspection is the one the menu was opened for, by id.
            connect(action, &QAction::triggered, this, [this, kind] { runTileAction(kind, menuInspection_); });
            // Separators are not stored, which keeps the position in menuActions_ equal to the row
            // in kMenu.
            menuActions_.push_back(action);
        }
        // The actions were added with empty texts, and retranslate() skips a menu that does not
        // exist yet, so the labels are set here.
        retranslateMenu();
    }
    menuInspection_ = inspectionId;
    return menu_;
}

// Calling menuFor() first makes sure the actions exist and ties them to this inspection, so
// triggering the returned action works on that id.
QAction* HomePage::menuAction(std::int64_t inspectionId, TileAction action)
{
    menuFor(inspectionId);
    return menuActions_.at(std::size_t(action));
}

void HomePage::retranslateMenu()
{
    if (!menu_)
        return;
    const auto t = AppLocalizations::of(this);
    for (std::size_t i = 0; i < menuActions_.size(); ++i)
        menuActions_[i]->setText((t.*kMenu[i].label)());
}

// There is no default case, so a compiler that checks switches over enums can point out a new
// action that has no branch.
void HomePage::runTileAction(TileAction action, std::int64_t inspectionId)
{
    switch (action) {
    case TileAction::Zip: exportZip(inspectionId); break;
    case TileAction::Xml: exportXml(inspectionId); break;
    case TileAction::Pdf: exportDocument(DocumentEntry::ReportPdf, inspectionId); break;
    case TileAction::PdfConstatering: exportDocument(DocumentEntry::ConstateringPdf, inspectionId); break;
    case TileAction::PdfSchakelv: exportDocument(DocumentEntry::SwitchboardsConstateringPdf, inspectionId); break;
    case TileAction::PdfHerstel: exportDocument(DocumentEntry::HerstelPdf, inspectionId); break;
    case TileAction::PdfNoodverlichting: exportDocument(DocumentEntry::NoodverlichtingPdf, inspectionId); break;
    case TileAction::PdfNoodverlichtingIntern:
        exportDocument(DocumentEntry::NoodverlichtingInternPdf, inspectionId);
        break;
    // The sample is built from no inspection: the id is replaced by 0, and refreshRow() then does
    // nothing afterwards.
    case TileAction::SamplePdf: exportDocument(DocumentEntry::SamplePdf, 0); break;
    case TileAction::CopySections: copySections(inspectionId); break;
    case TileAction::Duplicate: duplicateInspection(inspectionId); break;
    case TileAction::Delete: deleteInspection(inspectionId); break;
    }
}

void HomePage::openMenu(std::int64_t inspectionId)
{
    Navigator* nav = navigator();
    if (!nav)
        return;
    // Set before the push and only when there is a navigator, so resumed() finds it when the user
    // comes back and reads the list again with the changes made there.
    reloadWhenBack_ = true;
    nav->push(EntryPoints::instance().makePage(PageEntry::InspectionMenu, inspectionId));
}

// A new inspection is opened straight away. The list is not reloaded here, because openMenu()
// arranges that for the return.
void HomePage::createInspection()
{
    DbQueue::of(this).run(
        this, [] { return DatabaseService::instance().createInspection(); },
        [this, hold = holdFloatingButton()](std::int64_t id) { openMenu(id); },
        [this](const QString& error) { showError(AppLocalizations::of(this).createFailed() + error); });
}

void HomePage::deleteInspection(std::int64_t inspectionId)
{
    // The question names the inspection it is about, as its row shows it.
    QStringList naming;
    // An id that is not among the loaded summaries leaves naming empty, and the question is then
    // asked without a name.
    for (const InspectionSummary& summary : summaries_) {
        if (summary.inspection.id != inspectionId)
            continue;
        const RegisterItem item = inspectionItem(summary, AppLocalizations::of(this));
        naming << item.title << summary.addressName;
    }
    // Drops an empty title or address, so that an inspection without an address does not leave a
    // blank line in the question.
    naming.removeAll(QString());
    const bool yes = ConfirmDialog::ask(
        this,
        [this, naming] {
            // The dialog gets a function instead of finished texts, so the wording follows the
            // language in force when it is called.
            const auto t = AppLocalizations::of(this);
            QString text = t.deleteInspectionConfirm();
            if (!naming.isEmpty())
                text += QStringLiteral("\n\n") + naming.join(QLatin1Char('\n'));
            return ConfirmDialog::Texts{t.deleteInspection(), text, t.deleteLabel(), t.cancel()};
        },
        true);
    if (!yes)
        return;
    // The list is read again only after the deletion has succeeded; on an error the rows stay as
    // they are.
    DbQueue::of(this).run(
        this, [inspectionId] { DatabaseService::instance().deleteInspection(inspectionId); }, [this] { reload(); },
        [this](const QString& error) { showError(AppLocalizations::of(this).deleteFailed() + error); });
}

void HomePage::duplicateInspection(std::int64_t inspectionId)
{
    auto busy = showBusy(this);
    // Fetched before the job starts, because the language is looked up through the widget and the
    // job should not touch it.
    const QString suffix = AppLocalizations::of(this).copySuffix();
    DbQueue::of(this).run(
        this, [inspectionId, suffix] { return DatabaseService::instance().duplicateInspection(inspectionId, suffix); },
        [this, busy](std::int64_t) {
            busy->close();
            // The id of the copy is not needed: the reload brings in its row, and the user stays
            // on the list.
            reload();
        },
        [this, busy](const QString& error) {
            busy->close();
            showError(AppLocalizations::of(this).duplicateInspectionFailed() + QStringLiteral(": ") + error);
        });
}

void HomePage::copySections(std::int64_t inspectionId)
{
    std::vector<CopySectionsDialog::CopySource> sources;
    bool found = false;
    for (const InspectionSummary& summary : summaries_) {
        // A summary without an id counts as 0 here, since the list of sources needs a plain
        // number.
        const std::int64_t id = summary.inspection.id.value_or(0);
        if (id == inspectionId)
            found = true;
        else
            sources.push_back({id, summary.projectNumber, summary.addressName, summary.title});
    }
    // The target must be among the loaded summaries; an id that has left the list opens no dialog.
    if (!found)
        return;
    // With one inspection in the list there is nothing to copy from, so a message takes the place
    // of an empty dialog.
    if (sources.empty()) {
        showSnack(AppLocalizations::of(this).noOtherInspection());
        return;
    }
    // The page can be destroyed while the dialog is open. The pointer then becomes null, and the
    // message is skipped instead of being shown on a deleted page.
    QPointer<HomePage> self(this);
    const std::optional<QString> summary = CopySectionsDialog::run(this, inspectionId, sources);
    if (summary && self)
        showSnack(*summary);
}

// Serves the PDF entries of the menu; entry selects the builder, and only the sample gets its own
// texts for sharing and failure.
void HomePage::exportDocument(DocumentEntry entry, std::int64_t inspectionId)
{
    auto busy = showBusy(this);
    const EntryPoints::DocumentBuilder build = EntryPoints::instance().document(entry);
    const bool sample = entry == DocumentEntry::SamplePdf;
    // The ticket is taken before the job starts and lives inside the lambda, so it lasts as long
    // as the work does. The builder is copied in as well, which leaves the job independent of the
    // page.
    runAsync(
        this, [build, inspectionId, ticket = DocumentJobs::instance().start()] { return build(inspectionId); },
        [this, busy, inspectionId, sample](const BuiltDocument& document) {
            busy->close();
            // A builder can decline without throwing: the path is then empty and reason says why.
            // That is logged and shown as a message, and neither the row nor the share sheet is
            // touched.
            if (document.path.isEmpty()) {
                logShownFailure(lcScreens(), document.reason);
                showSnack(document.reason);
                return;
            }
            refreshRow(inspectionId);
            const auto t = AppLocalizations::of(this);
            shareDocument(this, document.path, document.notices, sample ? t.shareSampleText() : t.shareText());
        },
        [this, busy, sample](const QString& error) {
            busy->close();
            const auto t = AppLocalizations::of(this);
            showError(sample ? t.samplePdfFailed(error) : t.pdfFailed(error));
        });
}

void HomePage::exportXml(std::int64_t inspectionId)
{
    auto busy = showBusy(this);
    const EntryPoints::DocumentBuilder build = EntryPoints::instance().document(DocumentEntry::XmlExport);
    runAsync(
        this, [build, inspectionId, ticket = DocumentJobs::instance().start()] { return build(inspectionId); },
        [this, busy, inspectionId](const BuiltDocument& document) {
            busy->close();
            refreshRow(inspectionId);
            // The XML builder's notices name the fields that lost characters.
            const auto t = AppLocalizations::of(this);
            QString text = t.xmlExported(document.path);
            // The field names are joined into one sentence: two notices A and B fill the
            // placeholder as "A, B", on a line below the path.
            if (!document.notices.isEmpty())
                text += QLatin1Char('\n') + t.xmlCharactersLeftOut().arg(document.notices.join(QStringLiteral(", ")));
            showSnack(text);
        },
        [this, busy](const QString& error) {
            busy->close();
            showError(AppLocalizations::of(this).exportFailed(error));
        });
}

void HomePage::exportZip(std::int64_t inspectionId)
{
    auto busy = showBusy(this);
    const EntryPoints::DocumentBuilder pdf = EntryPoints::instance().document(DocumentEntry::ReportPdf);
    const EntryPoints::DocumentBuilder xml = EntryPoints::instance().document(DocumentEntry::XmlExport);
    // One job makes the PDF, then the XML, then the package, under a single ticket. Failures
    // inside it are caught and returned in the outcome, so the page can tell which stage went
    // wrong.
    runAsync(
        this,
        [pdf, xml, inspectionId, ticket = DocumentJobs::instance().start()] {
            ZipOutcome outcome;
            QString pdfPath;
            QString xmlPath;
            // This block stands apart from the packing below because its failure ends the job:
            // without both files there is nothing to pack. An error in the PDF also means the XML
            // is not attempted.
            try {
                const BuiltDocument report = pdf(inspectionId);
                pdfPath = report.path;
                outcome.notices = report.notices;
                const BuiltDocument exported = xml(inspectionId);
                xmlPath = exported.path;
                outcome.lossyFields = exported.notices;
            } catch (...) {
                outcome.exportFailed = true;
                outcome.error = errorText(std::current_exception());
                return outcome;
            }
            // Packing failures are reported too; the PDF and XML already written stay.
            try {
                // An inspection without a title page leaves the title empty; the file name is
                // still requested with the id.
                QString title;
                if (const auto page = DatabaseService::instance().getTitlePage(inspectionId))
                    title = page->title;
                const QString folder = PhotoService::instance().getExportsDir();
                outcome.path = InspectionPackage::write(
                    pdfPath, xmlPath, folder, InspectionPackage::availableFileName(folder, title, inspectionId));
            } catch (...) {
                outcome.error = errorText(std::current_exception());
            }
            return outcome;
        },
        [this, busy, inspectionId](const ZipOutcome& outcome) {
            // The overlay is closed before the outcome is examined, so the early returns below
            // cannot leave it on the page.
            busy->close();
            const auto t = AppLocalizations::of(this);
            if (outcome.exportFailed) {
                showError(t.exportFailed(outcome.error));
                return;
            }
            if (!outcome.error.isEmpty()) {
                showError(t.zipPackageFailed() + outcome.error);
                return;
            }
            refreshRow(inspectionId);
            QStringList notices = outcome.notices;
            // Lost XML fields become one extra notice after those of the PDF, so the share sheet
            // receives both kinds in one list.
            if (!outcome.lossyFields.isEmpty())
                notices.append(t.xmlCharactersLeftOut().arg(outcome.lossyFields.join(QStringLiteral(", "))));
            shareDocument(this, outcome.path, notices, t.shareText());
        },
        [this, busy](const QString& error) {
            busy->close();
            showError(AppLocalizations::of(this).exportFailed(error));
        });
}

void HomePage::importZip()
{
    const auto t = AppLocalizations::of(this);
    std::optional<QString> chosen;
    try {
        // Only the dialog is covered by this try block; errors from reading or importing the file
        // reach the error callback of the job below.
        chosen = FileDialogs::instance().openFile(this, t.fileDialogZipTitle(), {t.zipFilter()});
    } catch (const std::exception& e) {
        showError(t.importFailed() + errorText(e));
        return;
    }
    // No choice means the dialog was cancelled. The page may also have been removed while the
    // dialog was open, and then no import is started for it.
    if (!chosen || isRemoved())
        return;
    // Shown only after a file has been chosen, so the overlay covers the import and not the time
    // spent in the dialog.
    auto busy = showBusy(this);
    const QString path = *chosen;
    const EntryPoints::ZipImporter importer = EntryPoints::instance().zipImporter();
    runAsync(
        this,
        // A file that cannot be read names its cause in the window's language.
        [path, importer] { return importer(readWholeFile(path)); },
        [this, busy](std::int64_t id) {
            busy->close();
            // Opens the imported inspection at once; openMenu() also sets the reload flag, so its
            // row appears when the user returns to the list.
            openMenu(id);
        },
        [this, busy](const QString& error) {
            busy->close();
            showError(AppLocalizations::of(this).importFailed() + error);
        });
}

// Only passes on the other language. The labels of this page change in retranslate(), not here.
void HomePage::toggleLanguage()
{
    const bool nl = AppLocalizations::of(this).isNl();
    Veltrano::setLocale(this, nl ? QStringLiteral("en") : QStringLiteral("nl"));
}

void HomePage::keyPressEvent(QKeyEvent* event)
{
    // The desktop's counterpart of pulling the list down.
    if (event->key() == Qt::Key_F5) {
        // F5 is used up here and not passed on; other keys keep the handling of DataPage.
        reload();
        return;
    }
    DataPage::keyPressEvent(event);
}

} // namespace dovalek
