/*
 * Fills the home screen with inspection tiles and carries out what the user starts from a tile or
 * the app bar. Database reads, exports and imports go through runAsync as lambdas that do not
 * capture the page, while the callbacks that do capture it update the widgets. A load runs from
 * loadInspections through readTiles to rebuildList, and showState picks the page of the stack that
 * is visible. Tile clicks come back through runTileAction, which hands them to the export, copy,
 * duplicate or delete method. The inspections behind the tiles stay in infos_, so copySections can
 * work from them without another read.
 */
#include "app/screens/home_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/screens/copy_sections_dialog.h"
#include "app/screens/handleiding_page.h"
#include "app/screens/inspection_menu_page.h"
#include "app/screens/privacy_screen.h"
#include "app/screens/settings_page.h"
#include "app/services/inspection_package.h"
#include "app/services/photo_service.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/busy_overlay.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/error_text.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"
#include "app/utils/app_exception.h"
#include "app/veltrano.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace dovalek {

namespace {

using BusyHandle = std::shared_ptr<BusyOverlay::Handle>;

// The handle is shared because the success and the failure callback of a job each hold a copy.
// Whichever one runs closes the overlay first and only then shows a message, reloads or opens a
// page.
BusyHandle showBusy(QWidget* context)
{
    return std::make_shared<BusyOverlay::Handle>(BusyOverlay::show(context));
}

// Called once a document exists, after the busy overlay is closed. A standard exception ends as an
// error message on the page, so the export itself still counts as done.
void shareDocument(Page* page, const QString& path)
{
    // The share sheet shows its own failures; one that escapes it must not
    // look like success either.
    try {
        ShareSheet::instance().share(page, path);
    } catch (const std::exception& e) {
        page->showError(errorText(e));
    }
}

// Collects what the tiles show, in the order in which the database returns the inspections. A
// failure of getInspections itself is not caught here and fails the whole load, whereas a failure
// in the records of one inspection costs just that tile some of its texts.
std::vector<InspectionTileInfo> readTiles(DatabaseService& db)
{
    std::vector<InspectionTileInfo> infos;
    for (Inspection& inspection : db.getInspections()) {
        InspectionTileInfo info;
        info.inspection = std::move(inspection);
        // The id is taken from info because the loop variable has been moved from by now.
        const std::int64_t id = info.inspection.id.value_or(0);
        // A tile whose records cannot be read still shows the inspection.
        try {
            // The title page is read before the general data, so if the second read throws, the
            // project number, title and date already filled in are kept and the address alone
            // stays blank.
            if (const auto page = db.getTitlePage(id)) {
                info.projectNumber = page->projectNumber;
                info.title = page->title;
                info.inspectionDate = page->inspectionDate;
            }
            if (const auto general = db.getGeneralData(id))
                info.addressName = general->inspectionAddressName;
        } catch (const std::exception&) {
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

// Carries the result of the ZIP job back to the page. When exportFailed is set, the PDF or XML
// step failed; when it is false but error has text, the packing step failed; otherwise path names
// the finished package. Notices come from the PDF report.
struct ZipOutcome {
    QString path;
    bool exportFailed = false;
    QString error;
    QStringList notices;
};

} // namespace

// Builds the widgets first, then calls retranslate, which needs the buttons, the empty text and
// the floating button to exist, and starts the first load last. Most texts are passed as empty
// strings here because retranslate fills them in.
HomePage::HomePage(QWidget* parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("HomePage"));
    appBar()->setHomeStyle(QString());
    importButton_ = appBar()->addAction(IconKind::Upload, QString(), [this] { importZip(); });
    importButton_->setObjectName(QStringLiteral("ImportZipButton"));
    guideButton_ = appBar()->addAction(IconKind::Help, QString(), [this] {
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
    languageButton_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    settingsButton_ = appBar()->addAction(IconKind::Settings, QString(), [this] {
        if (Navigator* nav = navigator())
            nav->push(new SettingsPage);
    });
    settingsButton_->setObjectName(QStringLiteral("SettingsButton"));

    // The four pages must be added in the order of the State enum: loading 0, error 1, empty 2,
    // list 3. showState uses the enum value as the index, so inserting or moving a page here means
    // changing the enum in the same way.
    stack_ = new QStackedWidget(this);

    auto* loading = new QWidget(stack_);
    auto* loadingLayout = new QVBoxLayout(loading);
    spinner_ = new Spinner(36, loading);
    loadingLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    stack_->addWidget(loading);

    auto* error = new QWidget(stack_);
    auto* errorLayout = new QVBoxLayout(error);
    errorLayout->setContentsMargins(24, 24, 24, 24);
    errorLayout->addStretch(1);
    auto* errorIcon = new QLabel(error);
    errorIcon->setPixmap(Icons::pixmap(IconKind::Warning, Theme::colors().error, 48, devicePixelRatioF()));
    errorIcon->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(errorIcon);
    errorText_ = new QLabel(error);
    errorText_->setObjectName(QStringLiteral("HomeErrorText"));
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorLayout->addWidget(errorText_);
    auto* errorButtons = new QHBoxLayout;
    errorButtons->addStretch(1);
    retryButton_ = new QPushButton(Icons::icon(IconKind::Refresh), QStringLiteral("Opnieuw proberen"), error);
    retryButton_->setObjectName(QStringLiteral("RetryButton"));
    connect(retryButton_, &QPushButton::clicked, this, &HomePage::loadInspections);
    copyErrorButton_ = new QPushButton(Icons::icon(IconKind::Copy), QStringLiteral("Foutmelding kopiëren"), error);
    copyErrorButton_->setObjectName(QStringLiteral("CopyErrorButton"));
    connect(copyErrorButton_, &QPushButton::clicked, this, &HomePage::copyError);
    errorButtons->addWidget(retryButton_);
    errorButtons->addSpacing(12);
    errorButtons->addWidget(copyErrorButton_);
    errorButtons->addStretch(1);
    errorLayout->addSpacing(16);
    errorLayout->addLayout(errorButtons);
    errorLayout->addStretch(1);
    stack_->addWidget(error);

    emptyText_ = new QLabel(stack_);
    emptyText_->setObjectName(QStringLiteral("HomeEmptyText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setStyleSheet(QStringLiteral("color: #74777F; font-size: 16px;"));
    stack_->addWidget(emptyText_);

    scroll_ = new QScrollArea(stack_);
    scroll_->setObjectName(QStringLiteral("HomeList"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    listBody_ = new QWidget(scroll_);
    listBody_->setStyleSheet(InspectionTile::tileStyleSheet());
    listLayout_ = new QVBoxLayout(listBody_);
    listLayout_->setContentsMargins(16, 8, 16, floatingButtonClearance);
    listLayout_->setSpacing(8);
    // This stretch stays the last item of the layout. It pushes the tiles to the top when there
    // are few of them, and rebuildList relies on it when computing the insert position.
    listLayout_->addStretch(1);
    scroll_->setWidget(listBody_);
    stack_->addWidget(scroll_);

    setBody(stack_);
    setFloatingButton(IconKind::Add, QString(), [this] { createInspection(); });
    // A virtual call inside a constructor runs this class's own version, which is the one wanted
    // here.
    retranslate();

    version_ = versionLabel(QCoreApplication::applicationVersion());
    appBar()->setSubtitle(version_);
    loadInspections();
}

// Splits at the plus signs and puts the first two pieces back together, so \"2.3.0+14\" gives the
// pieces \"2.3.0\" and \"14\" and the label \"v2.3.0+14\". Any further piece is dropped.
QString HomePage::versionLabel(const QString& programVersion)
{
    if (programVersion.isEmpty())
        return {};
    const QStringList pieces = programVersion.split(QLatin1Char('+'));
    return QStringLiteral("v") + pieces.value(0) + QLatin1Char('+') + pieces.value(1);
}

// Returns null when no tile has the id. The pointer should not be kept across a reload, because
// rebuildList schedules the old tiles for deletion.
InspectionTile* HomePage::tileOf(std::int64_t inspectionId) const
{
    for (InspectionTile* tile : tiles_)
        if (tile->inspectionId() == inspectionId)
            return tile;
    return nullptr;
}

// Sets the texts that depend on the language. It reads nothing from the database, so a change of
// language leaves the tiles and the current state as they are.
void HomePage::retranslate()
{
    const auto l10n = AppLocalizations::of(this);
    appBar()->setTitle(l10n.inspections());
    importButton_->setToolTip(QStringLiteral("ZIP importeren"));
    guideButton_->setToolTip(l10n.userGuide());
    privacyButton_->setToolTip(l10n.privacyPolicyMenuItem());
    // The button names the language it switches to: with Dutch active it reads EN, otherwise NL.
    languageButton_->setText(l10n.isNl() ? QStringLiteral("EN") : QStringLiteral("NL"));
    emptyText_->setText(l10n.noInspections());
    if (floatingButton())
        floatingButton()->setLabel(l10n.newInspection());
    if (state_ == State::Error)
        errorText_->setText(error_);
}

// Changes the stored state and the visible page together, so that state() and the screen agree.
// The cast depends on the page order set up in the constructor.
void HomePage::showState(State state)
{
    state_ = state;
    stack_->setCurrentIndex(int(state));
}

// Can be called again while an earlier load is still running, for example by pressing F5 twice.
// Each call takes the next generation number, and a result is used only if its number is still the
// current one. With loads 4 and 5 under way, the outcome of 4 is dropped without touching the list
// or emitting loaded, whichever finishes first.
void HomePage::loadInspections()
{
    const int generation = ++loadGeneration_;
    error_.clear();
    showState(State::Loading);
    runAsync(
        this, [] { return readTiles(DatabaseService::instance()); },
        [this, generation](const std::vector<InspectionTileInfo>& infos) {
            if (generation != loadGeneration_)
                return;
            rebuildList(infos);
            // The list is rebuilt before it becomes visible, so the old tiles are not shown as if
            // they were the new result.
            showState(infos.empty() ? State::Empty : State::List);
            Q_EMIT loaded();
        },
        [this, generation](const QString& error) {
            if (generation != loadGeneration_)
                return;
            // The full message is kept in error_ as well as in the label, because copyError and
            // errorMessage read it from there. The next load clears it.
            error_ = QStringLiteral("Database openen mislukt: ") + error;
            errorText_->setText(error_);
            showState(State::Error);
            Q_EMIT loaded();
        });
}

// Replaces the whole set of tiles instead of comparing old and new. The parameter is taken by
// value, so the page gets its own copy to move into infos_.
void HomePage::rebuildList(std::vector<InspectionTileInfo> infos)
{
    // deleteLater postpones the destruction until control is back in the event loop, so a tile is
    // not destroyed in the middle of handling one of its own events.
    for (InspectionTile* tile : tiles_)
        tile->deleteLater();
    tiles_.clear();
    infos_ = std::move(infos);
    for (const InspectionTileInfo& info : infos_) {
        auto* tile = new InspectionTile(info, [this](TileAction action, std::int64_t id) { runTileAction(action, id); },
                                        listBody_);
        connect(tile, &InspectionTile::opened, this, &HomePage::openMenu);
        // The index count() - 1 is that of the closing stretch, so a new tile lands just above it
        // and the order of infos_ is kept. Old tiles awaiting deletion may still be counted, but
        // they sit before the stretch and do not disturb this.
        listLayout_->insertWidget(listLayout_->count() - 1, tile);
        tiles_.push_back(tile);
    }
}

// Maps a tile's action to the method that performs it. The sample PDF is built with id 0 instead
// of the tile's inspection.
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
    case TileAction::PdfNoodverlichtingIntern: exportDocument(DocumentEntry::NoodverlichtingInternPdf, inspectionId); break;
    case TileAction::SamplePdf: exportDocument(DocumentEntry::SamplePdf, 0); break;
    case TileAction::CopySections: copySections(inspectionId); break;
    case TileAction::Duplicate: duplicateInspection(inspectionId); break;
    case TileAction::Delete: deleteInspection(inspectionId); break;
    }
}

// Used for existing, new and imported inspections alike. Does nothing when the page has no
// navigator.
void HomePage::openMenu(std::int64_t inspectionId)
{
    Navigator* nav = navigator();
    if (!nav)
        return;
    // The callback may run after this page is gone, so it holds a guarded pointer, which turns
    // null on destruction, and also skips a page that has been removed.
    QPointer<HomePage> self(this);
    nav->push(new InspectionMenuPage(inspectionId), [self] {
        if (self && !self->isRemoved())
            self->loadInspections();
    });
}

// Goes straight to the menu of the new inspection. The list is not reloaded here; the callback in
// openMenu does that.
void HomePage::createInspection()
{
    runAsync(
        this, [] { return DatabaseService::instance().createInspection(); },
        [this](std::int64_t id) { openMenu(id); },
        [this](const QString& error) { showError(QStringLiteral("Aanmaken mislukt: ") + error); });
}

// The question is asked before the job starts, and declining leaves everything unchanged. After a
// successful delete the list is read again instead of removing the single tile.
void HomePage::deleteInspection(std::int64_t inspectionId)
{
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const auto l10n = AppLocalizations::of(this);
            return ConfirmDialog::Texts{l10n.deleteInspection(), l10n.deleteInspectionConfirm(), l10n.deleteLabel(),
                                        l10n.cancel()};
        },
        true);
    if (!yes)
        return;
    runAsync(
        this, [inspectionId] { DatabaseService::instance().deleteInspection(inspectionId); },
        [this] { loadInspections(); },
        [this](const QString& error) { showError(AppLocalizations::of(this).deleteFailed() + error); });
}

void HomePage::duplicateInspection(std::int64_t inspectionId)
{
    auto busy = showBusy(this);
    // The suffix is looked up from the page before the job starts, so that the job needs just two
    // plain values and no widget.
    const QString suffix = AppLocalizations::of(this).copySuffix();
    runAsync(
        this,
        
            [inspectionId, suffix] { return DatabaseService::instance().duplicateInspection(inspectionId, suffix); },
        [this, busy](std::int64_t) {
            busy->close();
            loadInspections();
        },
        [this, busy](const QString& error) {
            busy->close();
            showError(AppLocalizations::of(this).duplicateInspectionFailed() + QStringLiteral(": ") + error);
        });
}

// Offers the other inspections as sources for the one whose tile was used. With inspections 1, 2
// and 3 loaded and id 2 given, the sources are 1 and 3. If the id is no longer in infos_, nothing
// happens.
void HomePage::copySections(std::int64_t inspectionId)
{
    std::vector<CopySectionsDialog::CopySource> sources;
    bool found = false;
    for (const InspectionTileInfo& info : infos_) {
        if (info.inspection.id == inspectionId)
            found = true;
        else
            sources.push_back({info.inspection.id.value_or(0), info.projectNumber, info.addressName, info.title});
    }
    if (!found)
        return;
    if (sources.empty()) {
        showSnack(QStringLiteral("Er is geen andere inspectie om onderdelen van over te nemen"));
        return;
    }
    // The page can be destroyed while the dialog is open, so the summary is shown only if the
    // guarded pointer is still set. No summary means there is nothing to report.
    QPointer<HomePage> self(this);
    const std::optional<QString> summary = CopySectionsDialog::run(this, inspectionId, sources);
    if (summary && self)
        showSnack(*summary);
}

// Runs one document builder and shares its result. The builder and the id are copied into the job;
// the sample flag affects nothing but the wording of a failure.
void HomePage::exportDocument(DocumentEntry entry, std::int64_t inspectionId)
{
    auto busy = showBusy(this);
    const EntryPoints::DocumentBuilder build = EntryPoints::instance().document(entry);
    const bool sample = entry == DocumentEntry::SamplePdf;
    runAsync(
        this, [build, inspectionId] { return build(inspectionId); },
        [this, busy](const BuiltDocument& document) {
            busy->close();
            // An empty path is a regular outcome, not an exception: no document was made, and
            // reason tells the user why.
            if (document.path.isEmpty()) {
                showSnack(document.reason);
                return;
            }
            // Notices do not stop the sharing. They tell the user what the document leaves out,
            // and the file is offered all the same.
            if (!document.notices.isEmpty())
                showError(AppLocalizations::of(this).documentLeftOut(document.notices));
            shareDocument(this, document.path);
        },
        [this, busy, sample](const QString& error) {
            busy->close();
            const auto l10n = AppLocalizations::of(this);
            showError(sample ? l10n.samplePdfFailed(error) : l10n.pdfFailed(error));
        });
}

// Unlike exportDocument, this reports the path of the written file and does not open the share
// sheet.
void HomePage::exportXml(std::int64_t inspectionId)
{
    auto busy = showBusy(this);
    const EntryPoints::DocumentBuilder build = EntryPoints::instance().document(DocumentEntry::XmlExport);
    runAsync(
        this, [build, inspectionId] { return build(inspectionId); },
        [this, busy](const BuiltDocument& document) {
            busy->close();
            showSnack(AppLocalizations::of(this).xmlExported(document.path));
        },
        [this, busy](const QString& error) {
            busy->close();
            showError(AppLocalizations::of(this).exportFailed(error));
        });
}

// Builds the PDF, then the XML, then packs both. The job catches its own exceptions and returns
// them in the outcome, so no failure callback is passed, and the page can tell a failed export
// from failed packing.
void HomePage::exportZip(std::int64_t inspectionId)
{
    auto busy = showBusy(this);
    const EntryPoints::DocumentBuilder pdf = EntryPoints::instance().document(DocumentEntry::ReportPdf);
    const EntryPoints::DocumentBuilder xml = EntryPoints::instance().document(DocumentEntry::XmlExport);
    runAsync(
        this,
        [pdf, xml, inspectionId] {
            ZipOutcome outcome;
            QString pdfPath;
            QString xmlPath;
            try {
                const BuiltDocument report = pdf(inspectionId);
                pdfPath = report.path;
                outcome.notices = report.notices;
                xmlPath = xml(inspectionId).path;
            } catch (...) {
                outcome.exportFailed = true;
                outcome.error = errorText(std::current_exception());
                return outcome;
            }
            // Packing failures are reported too; the PDF and XML already written stay.
            try {
                // An inspection without a title page is packed as well; fileName then receives an
                // empty title along with the id. An exception while reading the title counts as a
                // packing failure.
                QString title;
                if (const auto page = DatabaseService::instance().getTitlePage(inspectionId))
                    title = page->title;
                outcome.path = InspectionPackage::write(pdfPath, xmlPath, PhotoService::instance().getExportsDir(),
                                                        InspectionPackage::fileName(title, inspectionId));
            } catch (...) {
                outcome.error = errorText(std::current_exception());
            }
            return outcome;
        },
        [this, busy](const ZipOutcome& outcome) {
            busy->close();
            if (outcome.exportFailed) {
                showError(AppLocalizations::of(this).exportFailed(outcome.error));
                return;
            }
            if (!outcome.error.isEmpty()) {
                showError(QStringLiteral("ZIP aanmaken mislukt: ") + outcome.error);
                return;
            }
            if (!outcome.notices.isEmpty())
                showError(AppLocalizations::of(this).documentLeftOut(outcome.notices));
            shareDocument(this, outcome.path);
        });
}

// Three stages: choose a file, read and import it in a job, then open the menu of the imported
// inspection. The chooser can throw, which is reported before any overlay is shown.
void HomePage::importZip()
{
    std::optional<QString> chosen;
    try {
        chosen = FileDialogs::instance().openFile(this, QStringLiteral("ZIP importeren"), {QStringLiteral("ZIP (*.zip)")});
    } catch (const std::exception& e) {
        showError(QStringLiteral("Importeren mislukt: ") + errorText(e));
        return;
    }
    // Besides a cancelled choice, this covers a page that was removed from the navigator while the
    // file dialog was open.
    if (!chosen || isRemoved())
        return;
    auto busy = showBusy(this);
    const QString path = *chosen;
    const EntryPoints::ZipImporter importer = EntryPoints::instance().zipImporter();
    runAsync(
        this,
        [path, importer] {
            // Opening and reading happen inside the job, so an unreadable file takes the same
            // failure path as a rejected package, and the overlay is closed in both cases.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw AppException(QStringLiteral("Bestand kan niet worden gelezen: ") + path);
            return importer(file.readAll());
        },
        [this, busy](std::int64_t id) {
            busy->close();
            openMenu(id);
        },
        [this, busy](const QString& error) {
            busy->close();
            showError(QStringLiteral("Importeren mislukt: ") + error);
        });
}

void HomePage::toggleLanguage()
{
    const bool nl = AppLocalizations::of(this).isNl();
    Veltrano::setLocale(this, nl ? QStringLiteral("en") : QStringLiteral("nl"));
}

void HomePage::copyError()
{
    QApplication::clipboard()->setText(error_);
    showSnack(QStringLiteral("Foutmelding gekopieerd"));
}

// F5 is handled here and not passed on; other keys go to the base class.
void HomePage::keyPressEvent(QKeyEvent* event)
{
    // The desktop's counterpart of pulling the list down.
    if (event->key() == Qt::Key_F5) {
        loadInspections();
        return;
    }
    Page::keyPressEvent(event);
}

} // namespace dovalek
