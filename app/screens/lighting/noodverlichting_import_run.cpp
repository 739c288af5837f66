/*
 * Carries one import through alternating steps: jobs on the thread pool talk to the server and
 * store the fittings, and short steps on the UI thread decide what comes next. start() logs in and
 * searches, searched() and confirm() put the question, a second job stores the records, and
 * applied() reports the result. The jobs and steps hand over to each other and never overlap,
 * which is why the shared session needs no lock. Each ending emits ended() and then calls
 * deleteLater(), so the object must be made with new and not used afterwards.
 */
#include "app/screens/lighting/noodverlichting_import_run.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/app_paths.h"
#include "app/remote/noodverlichting_remote_import.h"
#include "app/screens/lighting/noodverlichting_import_log_page.h"
#include "app/ui/confirm_dialog.h"
#include "app/utils/error_text.h"

#include <QThreadPool>
#include <QTimer>

namespace dovalek {

// What the jobs share: the client, the session token and the found records.
// The password is wiped as soon as the login has used it.
struct NoodverlichtingImportRun::Session {
    std::unique_ptr<FileMakerService> client;
    Login login;
    QString token;
    std::vector<FileMakerRecord> records;

    void wipePassword()
    {
        login.password.fill(QChar(0));
        login.password.clear();
    }
    // An empty token means that no session is open. After a failed login, or on a second call,
    // this therefore sends nothing to the server.
    void logout()
    {
        if (!token.isEmpty())
            client->logout(token);
        token.clear();
    }
};

// The session is held by a shared pointer because each job keeps its own reference to it. The page
// is held by a QPointer, which turns null when the page is destroyed during the run.
NoodverlichtingImportRun::NoodverlichtingImportRun(NoodverlichtingImportLogPage* page, std::int64_t inspectionId,
                                                   Login login, std::unique_ptr<FileMakerService> client,
                                                   std::function<void()> onImported)
    : page_(page)
    , inspectionId_(inspectionId)
    , session_(std::make_shared<Session>())
    , onImported_(std::move(onImported))
{
    session_->client = std::move(client);
    session_->login = std::move(login);
}

NoodverlichtingImportRun::~NoodverlichtingImportRun() = default;

// Call it once, with the signals already connected. The job may use the bare this, because the
// object is only deleted by a UI step that the job itself queues as its last act.
void NoodverlichtingImportRun::start()
{
    QThreadPool::globalInstance()->start([this, session = session_] {
        auto log = [this](const QString& line) { Q_EMIT logLine(line); };
        const Login& login = session->login;
        bool proceed = false;
        log(QStringLiteral("Verbinden met ") + login.server + QStringLiteral(" / ") + login.database
            + QStringLiteral("…"));
        log(QStringLiteral("Authenticeren als \"") + login.userName + QStringLiteral("\"…"));
        // Decides whether to search; it stays false when authenticate() throws, and the handlers
        // below have then logged the reason.
        bool loggedIn = false;
        try {
            session->token = session->client->authenticate(login.userName, login.password);
            loggedIn = true;
            log(QStringLiteral("✓ Ingelogd, token ontvangen"));
        } catch (const FileMakerException& e) {
            log(QStringLiteral("✗ Authenticatie mislukt: ") + e.message());
        } catch (const std::exception& e) {
            log(QStringLiteral("✗ Verbindingsfout tijdens authenticatie: ") + errorText(e));
        }
        // Runs after success and failure alike. The login's other fields stay filled, as the
        // search still reads idEigenaar and uuidObject.
        session->wipePassword();
        if (loggedIn) {
            try {
                session->records = NoodverlichtingRemoteImport::search(*session->client, session->token,
                                                                       login.idEigenaar, login.uuidObject, log);
                if (session->records.empty()) {
                    log(QStringLiteral(
                        "Geen componenten gevonden voor deze combinatie van ID_Eigenaar + UUID_Object."));
                    // The diagnosis uses the same token, so it has to come before the logout
                    // below.
                    NoodverlichtingRemoteImport::diagnoseEmptyResult(*session->client, session->token, login.idEigenaar,
                                                                     log);
                    log(QStringLiteral("Import gestopt."));
                } else {
                    proceed = true;
                }
            } catch (const FileMakerException& e) {
                log(QStringLiteral("✗ Fout bij ophalen componenten: ") + e.message());
            } catch (const std::exception& e) {
                log(QStringLiteral("✗ Verbindingsfout bij ophalen componenten: ") + errorText(e));
            }
        }
        // With records found the session stays open during the question, because storing them uses
        // the same token.
        if (!proceed)
            session->logout();
        const int found = int(session->records.size());
        // Queued to the thread of this object, so searched() runs on the UI thread and never
        // inside the job.
        QMetaObject::invokeMethod(
            this, [this, proceed, found] { searched(proceed, found); }, Qt::QueuedConnection);
    });
}

void NoodverlichtingImportRun::searched(bool proceed, int found)
{
    if (!proceed) {
        Q_EMIT ended(0);
        deleteLater();
        return;
    }
    // The question waits until this callback has returned.
    QTimer::singleShot(0, this, [this, found] { confirm(found); });
}

void NoodverlichtingImportRun::confirm(int found)
{
    bool yes = false;
    // When the page is gone there is nobody to ask, and that counts as a no: nothing is stored and
    // no cancel line is logged.
    if (page_ && !page_->isRemoved()) {
        yes = ConfirmDialog::ask(page_, [found] {
            const AppLocalizations t = AppLocalizations::of();
            return ConfirmDialog::Texts{t.lightingImportRemote(),
                                        QString::number(found) + t.lightingRemoteConfirmAfter(),
                                        t.lightingRemoteConfirmYes(), t.lightingCancel()};
        });
        if (!yes)
            Q_EMIT logLine(QStringLiteral("Import geannuleerd door gebruiker."));
    }
    if (!yes) {
        finishWithLogout(0);
        return;
    }
    QThreadPool::globalInstance()->start([this, session = session_, inspection = inspectionId_] {
        auto log = [this](const QString& line) { Q_EMIT logLine(line); };
        // Stays 0 when apply() throws; applied(0) then ends the run without calling onImported_.
        int imported = 0;
        try {
            imported = NoodverlichtingRemoteImport::apply(*session->client, session->token, session->records,
                                                          inspection, AppPaths::documentsDir(), log);
        } catch (const std::exception& e) {
            log(QStringLiteral("✗ Importeren mislukt: ") + errorText(e));
        }
        session->logout();
        QMetaObject::invokeMethod(
            this, [this, imported] { applied(imported); }, Qt::QueuedConnection);
    });
}

// The callback comes before ended(), so the caller's reload is requested before a listener hears
// that the run is over. With 0 stored fittings there is nothing to reload.
void NoodverlichtingImportRun::applied(int imported)
{
    if (imported > 0 && onImported_)
        onImported_();
    Q_EMIT ended(imported);
    deleteLater();
}

// The logout is a server call, so it must not block the UI thread. ended() waits for it, and the
// page stays busy until then.
void NoodverlichtingImportRun::finishWithLogout(int imported)
{
    QThreadPool::globalInstance()->start([this, session = session_, imported] {
        session->logout();
        QMetaObject::invokeMethod(
            this,
            [this, imported] {
                Q_EMIT ended(imported);
                deleteLater();
            },
            Qt::QueuedConnection);
    });
}

} // namespace dovalek
