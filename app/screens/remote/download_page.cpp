#include "app/screens/remote/download_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/platform/app_paths.h"
#include "app/remote/downloaded_photos.h"
#include "app/remote/filemaker_service.h"
#include "app/remote/remote_report_import.h"
#include "app/screens/remote/remote_clients.h"
#include "app/screens/remote/remote_message_dialog.h"
#include "app/screens/remote/report_picker_dialog.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/scroll_column.h"
#include "app/utils/error_text.h"
#include "app/widgets/credentials_dialog.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// What one step of a run gives back: its value, or the text to show.
template <typename T>
struct Step {
    std::optional<T> value;
    QString error;
};

// A refusal of the remote system shows its own message, and so does a
// download that this computer could not keep (a full disk, the photos' cap);
// anything else is a connection failure.
template <typename Work>
auto runStep(Work work, const QString& connectionError) -> Step<std::invoke_result_t<Work&>>
{
    Step<std::invoke_result_t<Work&>> step;
    try {
        step.value.emplace(work());
    } catch (const FileMakerException& e) {
        step.error = e.message();
    } catch (const DownloadStorageException& e) {
        step.error = e.message();
    } catch (const AppException& e) {
        step.error = connectionError + e.message();
    } catch (const std::exception& e) {
        step.error = connectionError + QString::fromUtf8(e.what());
    }
    return step;
}

struct Applied {
    QString recordText;
    QStringList containerLog;
};

} // namespace

// One run: the client, the session and what the dialog gave, without the
// password. Whoever lets go of it last ends the session, off the UI thread,
// however the run ended and whether or not the page is still there.
struct DownloadPage::Run {
    std::shared_ptr<FileMakerService> client;
    QString token;
    QString owner;
    QString report;
    bool useContainer = true;
    std::vector<FileMakerRecord> reports;
    std::optional<FileMakerRecord> chosen;

    ~Run()
    {
        if (token.isEmpty())
            return;
        QThreadPool::globalInstance()->start([client = client, token = token] { client->logout(token); });
    }
};

QString DownloadPage::readRecordFile(std::int64_t inspectionId)
{
    QFile file(AppPaths::documentsDir() + QStringLiteral("/download_%1.json").arg(inspectionId));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

DownloadPage::DownloadPage(std::int64_t inspectionId, QWidget* parent)
    : DataPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("DownloadPage"));
    import_ = appBar()->addAction(IconKind::CloudDownload, QString(), [this] { startRun(); });
    import_->setObjectName(QStringLiteral("DownloadImportButton"));

    auto* column = new ScrollColumn(QMargins(16, 16, 16, 16), 12, 960);
    QVBoxLayout* layout = column->columnLayout();
    section_ = new SectionHeader(QString());
    layout->addWidget(section_);
    TextField::Options options;
    options.maxLines = 30;
    record_ = new TextField(QString(), options);
    record_->setObjectName(QStringLiteral("DownloadRecordField"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(12);
    record_->textEdit()->setFont(mono);
    layout->addWidget(record_);
    logHeading_ = new QLabel;
    logHeading_->setObjectName(QStringLiteral("DownloadPhotoLogHeading"));
    QFont bold = logHeading_->font();
    bold.setBold(true);
    logHeading_->setFont(bold);
    layout->addWidget(logHeading_);
    log_ = new QLabel;
    log_->setObjectName(QStringLiteral("DownloadPhotoLog"));
    log_->setProperty("downloadPhotoLog", true);
    log_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    log_->setWordWrap(true);
    QFont logFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    logFont.setPointSize(11);
    log_->setFont(logFont);
    layout->addWidget(log_);
    layout->addStretch(1);
    showLog({});
    setContent(column);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).remoteLoadFailed() + error; });
    retranslate();
    reload();
}

void DownloadPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.downloadTitle());
    import_->setToolTip(t.downloadImportTip());
    section_->setTitle(t.downloadTitle());
    record_->setLabel(t.downloadTitle());
    logHeading_->setText(t.downloadPhotoLog());
}

void DownloadPage::reload()
{
    // Only the first opening reads the file: later, the field keeps what the
    // last run put there (and what the user typed into it).
    if (loader()->hasShownContent())
        return;
    load([id = inspectionId_] { return readRecordFile(id); }, [this](const QString& text) { record_->setText(text); });
}

void DownloadPage::showLog(const QStringList& lines)
{
    log_->setText(lines.join(QLatin1Char('\n')));
    logHeading_->setVisible(!lines.isEmpty());
    log_->setVisible(!lines.isEmpty());
}

void DownloadPage::startRun()
{
    if (running_)
        return;
    std::optional<FmCredentials> credentials = CredentialsDialog::askDownload(this);
    if (!credentials)
        return;
    running_ = true;
    import_->setEnabled(false);
    auto run = std::make_shared<Run>();
    run->client = RemoteClients::fileMaker(credentials->server, credentials->database);
    run->owner = credentials->idEigenaar;
    run->report = credentials->idRapport;
    run->useContainer = credentials->useContainer;
    const auto t = AppLocalizations::of(this);
    busy_ = BusyOverlay::show(this, t.downloadAuthenticating());
    // The password goes with the login job and no further; the client keeps
    // only its encoded form for this run.
    QString password = std::exchange(credentials->password, QString());
    runAsync(
        this,
        [run, user = credentials->userName, password = std::move(password),
         connectionError = t.downloadConnectionError()]() mutable {
            Step<QString> step = runStep([&] { return run->client->authenticate(user, password); }, connectionError);
            password.fill(QLatin1Char(' '));
            password.clear();
            // Kept by the run at once, so that the session ends even when the
            // page has gone before this step's result arrives.
            if (step.value)
                run->token = *step.value;
            return step;
        },
        [this, run](const Step<QString>& step) {
            busy_.close();
            if (!step.value)
                return fail(step.error);
            search(run);
        },
        [this](const QString& error) {
            busy_.close();
            fail(error);
        });
}

void DownloadPage::search(std::shared_ptr<Run> run)
{
    const auto t = AppLocalizations::of(this);
    busy_ = BusyOverlay::show(this, t.downloadSearching());
    runAsync(
        this,
        [client = run->client, token = run->token, owner = run->owner, report = run->report,
         connectionError = t.downloadConnectionError()] {
            return runStep([&] { return client->findByEigenaar(token, owner, report); }, connectionError);
        },
        [this, run](const Step<std::vector<FileMakerRecord>>& step) {
            busy_.close();
            if (!step.value)
                return fail(step.error);
            if (step.value->empty())
                return fail(AppLocalizations::of(this).downloadNoReports().arg(run->owner));
            run->reports = *step.value;
            // The picker waits until this callback has returned.
            QTimer::singleShot(0, this, [this, run] { pick(run); });
        },
        [this](const QString& error) {
            busy_.close();
            fail(error);
        });
}

void DownloadPage::pick(std::shared_ptr<Run> run)
{
    const std::optional<int> chosen = ReportPickerDialog::choose(this, run->reports);
    if (!chosen || *chosen < 0 || *chosen >= int(run->reports.size()))
        return endRun();
    run->chosen = run->reports[std::size_t(*chosen)];
    fetch(run);
}

void DownloadPage::fetch(std::shared_ptr<Run> run)
{
    const auto t = AppLocalizations::of(this);
    busy_ = BusyOverlay::show(this, t.downloadFetching());
    runAsync(
        this,
        [run, inspectionId = inspectionId_, connectionError = t.downloadConnectionError()] {
            Step<FileMakerImportResult> fetched = runStep(
                [&] { return run->client->fetchImportData(run->token, *run->chosen, run->useContainer); },
                connectionError);
            Step<Applied> step;
            if (!fetched.value) {
                step.error = fetched.error;
                return step;
            }
            // The apply is one transaction: a failure leaves the inspection as it was.
            try {
                const QString text = RemoteReportImport::apply(DatabaseService::instance(), inspectionId,
                                                               *fetched.value);
                step.value = Applied{text, fetched.value->containerLog};
            } catch (const AppException& e) {
                step.error = e.message();
            } catch (const std::exception& e) {
                step.error = QString::fromUtf8(e.what());
            }
            return step;
        },
        [this](const Step<Applied>& step) {
            busy_.close();
            if (!step.value)
                return fail(step.error);
            record_->setText(step.value->recordText);
            showLog(step.value->containerLog);
            showSnack(AppLocalizations::of(this).downloadDone());
            endRun();
        },
        [this](const QString& error) {
            busy_.close();
            fail(error);
        });
}

void DownloadPage::fail(const QString& message)
{
    endRun(false);
    const RemoteMessageDialog::Message error{AppLocalizations::of(this).downloadErrorTitle(), message, true};
    // Not inside the job's callback: the dialog opens once it has returned.
    QTimer::singleShot(0, this, [this, error] {
        RemoteMessageDialog::inform(this, error);
        Q_EMIT runEnded();
    });
}

void DownloadPage::endRun(bool announce)
{
    running_ = false;
    import_->setEnabled(true);
    if (announce)
        Q_EMIT runEnded();
}

} // namespace dovalek
