/*
 * Shows the measurement groups of one inspection and lets the user import, add or delete them.
 * Every change ends in reload(), which reads the groups in a job and hands them to apply(); that
 * passes them to the list, and only then do showFace() and updateActions() look at the list to
 * pick the visible face and the usable actions. The importing_ flag is shared by all of them: it
 * picks progress over the empty state, blocks a second import and disables the other changes until
 * the import's success or failure handler clears it.
 */
#include "app/screens/measurements/meetgegevens_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/screens/measurements/measurement_list_view.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"
#include "app/workbooks/measurement_import_service.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

// Builds the actions, then the three faces, then fills in texts and data. retranslate() writes to
// widgets made by both build functions, so it must come after them, and reload() comes last
// because its result goes to list_ and faces_.
MeetgegevensPage::MeetgegevensPage(std::int64_t inspectionId, QWidget* parent)
    : DataPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("MeetgegevensPage"));
    importAction_ = appBar()->addAction(IconKind::Upload, QString(), [this] { pickAndImport(); });
    importAction_->setObjectName(QStringLiteral("ImportAction"));
    // The lambda reads list_ when the action is triggered, not now, so the action may be created
    // before the list exists.
    addAction_ = appBar()->addAction(IconKind::Playlist, QString(), [this] { list_->addGroup(); });
    addAction_->setObjectName(QStringLiteral("AddGroupAction"));
    deleteAllAction_ = appBar()->addAction(IconKind::Sweep, QString(), [this] { deleteAll(); });
    deleteAllAction_->setObjectName(QStringLiteral("DeleteAllAction"));
    // Hidden until updateActions() finds at least one group, so an inspection that is still
    // loading offers nothing to delete.
    deleteAllAction_->hide();

    faces_ = new QStackedWidget(this);
    // With no switchboard in the scope, the list covers the groups that hang directly under the
    // inspection; reload() must read with the same scope.
    list_ = new MeasurementListView({inspectionId, std::nullopt}, MeasurementListView::Mode::Page, faces_);
    connect(list_, &MeasurementListView::changed, this, &MeetgegevensPage::reload);
    faces_->addWidget(list_);
    empty_ = buildEmptyState();
    faces_->addWidget(empty_);
    progress_ = buildImportProgress();
    faces_->addWidget(progress_);
    setContent(faces_);
    // A failed reload leaves the face it had; once the import is over that
    // must not be its progress.
    connect(this, &DataPage::loaded, this, &MeetgegevensPage::showFace);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).measLoadFailed() + error; });
    retranslate();
    reload();
}

// Creates the widgets without their texts, which retranslate() sets. The two buttons lead to the
// same import and add steps as the app bar actions.
QWidget* MeetgegevensPage::buildEmptyState()
{
    const ThemeColors& c = Theme::colors();
    auto* box = new QWidget(faces_);
    box->setObjectName(QStringLiteral("MeasurementsEmptyState"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(12);
    // Spare height is split 1 to 2 with the stretch at the end: with 300 pixels left over, 100 go
    // above the icon and 200 below the buttons, so the block sits above the middle.
    layout->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setPixmap(Icons::icon(IconKind::Table, c.outlineVariant, 72).pixmap(72, 72));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    emptyTitle_ = new QLabel(box);
    emptyTitle_->setObjectName(QStringLiteral("EmptyText"));
    emptyTitle_->setProperty("emptyText", true);
    emptyTitle_->setAlignment(Qt::AlignCenter);
    layout->addWidget(emptyTitle_);
    emptyText_ = new QLabel(box);
    emptyText_->setWordWrap(true);
    emptyText_->setAlignment(Qt::AlignCenter);
    QPalette grey = emptyText_->palette();
    grey.setColor(QPalette::WindowText, c.mutedText);
    emptyText_->setPalette(grey);
    QFont small = emptyText_->font();
    small.setPixelSize(13);
    emptyText_->setFont(small);
    // Full width, so the wrapped text gets the height it needs.
    layout->addWidget(emptyText_);
    layout->addSpacing(8);
    emptyImport_ = new QPushButton(Icons::icon(IconKind::Upload, c.onPrimary, 20), QString(), box);
    emptyImport_->setObjectName(QStringLiteral("EmptyImportButton"));
    emptyImport_->setProperty("filled", true);
    connect(emptyImport_, &QPushButton::clicked, this, &MeetgegevensPage::pickAndImport);
    // Aligned in its cell, the button keeps its own width instead of stretching across the page.
    layout->addWidget(emptyImport_, 0, Qt::AlignHCenter);
    emptyAdd_ = new QPushButton(Icons::icon(IconKind::Playlist, c.primary, 20), QString(), box);
    emptyAdd_->setObjectName(QStringLiteral("EmptyAddButton"));
    connect(emptyAdd_, &QPushButton::clicked, this, [this] { list_->addGroup(); });
    layout->addWidget(emptyAdd_, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return box;
}

QWidget* MeetgegevensPage::buildImportProgress()
{
    auto* box = new QWidget(faces_);
    box->setObjectName(QStringLiteral("MeasurementsImportProgress"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    layout->addStretch(1);
    auto* spinner = new Spinner(40, box);
    spinner->setColor(Theme::colors().primary);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    progressText_ = new QLabel(box);
    progressText_->setAlignment(Qt::AlignCenter);
    progressText_->setWordWrap(true);
    layout->addWidget(progressText_);
    layout->addStretch(2);
    return box;
}

// Sets every text of the page itself, so it needs all three faces to have been built. It can run
// again at any time, as it only overwrites texts.
void MeetgegevensPage::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    appBar()->setTitle(t.measPageTitle());
    importAction_->setToolTip(t.measImportFile());
    addAction_->setToolTip(t.measAddGroupManually());
    deleteAllAction_->setToolTip(t.measDeleteAll());
    emptyTitle_->setText(t.measEmptyTitle());
    emptyText_->setText(t.measEmptyText());
    emptyImport_->setText(t.measImportFile());
    emptyAdd_->setText(t.measAddGroupManually());
    progressText_->setText(t.measImporting());
}

void MeetgegevensPage::reload()
{
    // The job holds a copy of the scope and not the page, so reading touches no widget; only the
    // second function, which receives the data, does.
    load(
        [scope = MeasurementListScope{inspectionId_, std::nullopt}] {
            return MeasurementListData::read(DatabaseService::instance(), scope);
        },
        [this](MeasurementListData data) { apply(std::move(data)); });
}

void MeetgegevensPage::apply(MeasurementListData data)
{
    // The data must be in the list first: both calls below decide by whether listData() has
    // groups.
    list_->setListData(std::move(data));
    showFace();
    updateActions();
}

// The list when there are groups; else, while an import runs, its progress
// rather than "Nog geen meetgegevens."; else the empty state.
void MeetgegevensPage::showFace()
{
    // Groups win over a running import: with two groups already stored, the list stays in view
    // during an import, and only the app bar shows that it is busy.
    if (!list_->listData().groups.empty())
        faces_->setCurrentWidget(list_);
    else
        faces_->setCurrentWidget(importing_ ? progress_ : empty_);
}

// Asks the stack and not importing_, because an import into a list that already has groups never
// brings up the progress face.
bool MeetgegevensPage::showsImportProgress() const
{
    return faces_->currentWidget() == progress_;
}

bool MeetgegevensPage::showsEmptyState() const
{
    return faces_->currentWidget() == empty_;
}

// Has to run after each change of importing_ and after new data arrives, since it derives
// everything from those two.
void MeetgegevensPage::updateActions()
{
    const bool hasGroups = !list_->listData().groups.empty();
    deleteAllAction_->setVisible(hasGroups);
    // One import at a time, and nothing else changes the list while it runs.
    deleteAllAction_->setEnabled(!importing_);
    addAction_->setEnabled(!importing_);
    emptyImport_->setEnabled(!importing_);
    emptyAdd_->setEnabled(!importing_);
    appBar()->setActionBusy(importAction_, importing_);
}

void MeetgegevensPage::pickAndImport()
{
    // Needed beside the busy action, because this method is public and the empty state's button
    // calls it too.
    if (importing_)
        return;
    const AppLocalizations t = AppLocalizations::of(this);
    const auto path = FileDialogs::instance().openFile(this, t.fileDialogExcelTitle(), {t.measFileFilter()});
    // A cancelled file dialog returns before importing_ is set, so there is nothing to undo.
    if (!path)
        return;
    // The flag is set before the two calls that read it, and before the job starts, so no second
    // import can slip in between.
    importing_ = true;
    updateActions();
    showFace();
    const QString fileName = QFileInfo(*path).fileName();
    // The job gets copies of the path and the id and reads nothing from the page while it runs.
    runAsync(
        this,
        [path = *path, id = inspectionId_] {
            return MeasurementImportService(DatabaseService::instance()).importFile(path, id);
        },
        [this, fileName](int groups) {
            // Cleared before reload(), so that showFace() falls back to the empty state if there
            // are still no groups. showFace() is not called here: the progress stays up until the
            // reload ends, instead of the empty state flashing by.
            importing_ = false;
            updateActions();
            // The count and file name are joined around the translated text, which has to bring
            // its own spaces: 3 groups from a.xlsx give "3", the text, then "a.xlsx".
            showSnack(QString::number(groups) + AppLocalizations::of(this).measImportedFrom() + fileName);
            reload();
            Q_EMIT importFinished();
        },
        [this](const QString& error) {
            // Failure takes the same steps as success, reload included, so the list shows what is
            // stored and the signal fires either way.
            importing_ = false;
            updateActions();
            showSnack(SnackMessage::failure(AppLocalizations::of(this).measImportFailed() + error));
            reload();
            Q_EMIT importFinished();
        });
}

// Asks first and then deletes on the page's queue. The list is not emptied by hand: it changes
// when the reload delivers what the database holds.
void MeetgegevensPage::deleteAll()
{
    if (importing_)
        return;
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.measDeleteAll(), t.measDeleteAllConfirm(), t.measDelete(), t.measCancel()};
        },
        true);
    if (!yes)
        return;
    DbQueue::of(this).run(
        this, [id = inspectionId_] { DatabaseService::instance().deleteMeasurementGroupsForInspection(id); },
        [this] { reload(); },
        [this](const QString& error) {
            showSnack(SnackMessage::failure(AppLocalizations::of(this).measFailed() + error));
            // Reads the list again after a failure too, so the page does not rely on what it
            // showed before.
            reload();
        });
}

} // namespace dovalek
