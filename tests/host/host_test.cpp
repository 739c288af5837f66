/*
 * Checks how the program starts, hands over to a copy already running and ends, partly in-process
 * through runHost and partly with real processes. The in-process tests fill a HostOptions with
 * callbacks that supply the content and catch the messages, then compare runHost's result. The
 * tests of signals, quits and the watchdog start this same test executable again with the argument
 * sigtermChild: environment variables carry the folder and the mode, and the child prints a
 * "shown" line with a record id and the database path once it is ready to be ended. The folder
 * override and the DatabaseService instance are shared by the whole process, so tests that store
 * records set the override, reset the instance, and undo both afterwards.
 */
#include "app/db/database_service.h"
#include "app/db/sql_database.h"
#include "app/forms/form_binder.h"
#include "app/models/switchboard.h"
#include "app/platform/app_paths.h"
#include "app/platform/sqlite_library.h"
#include "app/single_instance.h"
#include "app/ui/async_job.h"
#include "app/ui/document_jobs.h"
#include "app/ui/leave_question.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/save_state.h"
#include "app/utils/app_exception.h"
#include "app/veltrano.h"
#include "host/host_main.h"
#include "host/host_window.h"
#include "host/platform_registration.h"
#include "host/session_end.h"
#include "host/window_geometry.h"
#include "tests/support/held_database_lock.h"
#include "tests/support/refused_writes.h"
#include "tests/support/running_program.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMainWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace dovalek;

namespace {

// Fails the library check with a fixed message, so that a test can recognise that text in what
// runHost reports.
class FailingSqlite final : public SqliteLibrary {
public:
    void check() override { throw AppException(QStringLiteral("sqlite3.dll ontbreekt")); }
};

// Closes the main window once it is shown, as the user would.
void closeMainWindowWhenShown(QString* seenTitle, QSize* seenSize)
{
    // Polls, because this is called before runHost has made the window, and runHost does not
    // return until its event loop ends. The timer belongs to qApp and fires from within that loop.
    auto* timer = new QTimer(qApp);
    // The pointers are copied into the lambda, so the title and size they point to must outlive
    // the runHost call. With the timer as context object, deleting it drops the connection too.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<HostWindow*>(w) && w->isVisible()) {
                *seenTitle = w->windowTitle();
                *seenSize = w->size();
                w->close();
                // Deferred, since this runs inside the timer's own timeout signal and a direct
                // delete would destroy the sender during its emission.
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start(10);
}

// Keeps a started program away from the real home and the real screen. The quit variable is
// removed explicitly when it is not wanted, because the copied system environment may already
// carry it.
QProcessEnvironment programEnvironment(const QTemporaryDir& home, bool quitAfterFirstFrame)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (quitAfterFirstFrame)
        env.insert(QStringLiteral("DOVALEK_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("DOVALEK_QUIT_AFTER_FIRST_FRAME"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    return env;
}

// The program's own data folder below that home.
QString programDataFolder(const QTemporaryDir& home)
{
    // Must name the folder the program itself derives from the XDG_DATA_HOME set in
    // programEnvironment; the lock file is looked for here.
    return home.filePath(QStringLiteral("data/com.brasqet/veltrano"));
}

// Runs the real start in-process on a data folder of its own.
struct OwnDataFolder {
    QTemporaryDir root;
    OwnDataFolder()
    {
        AppPaths::overrideRoots(root.filePath(QStringLiteral("documents")), root.filePath(QStringLiteral("data")));
    }
    // The destructor body runs before the members are destroyed, so the override is gone before
    // root deletes the directory it points to.
    ~OwnDataFolder() { AppPaths::clearOverride(); }
    QString data() const { return root.filePath(QStringLiteral("data")); }
};

// A page with an edit that waits for its debounce; its leave hook saves it,
// as every editor's does.
class PendingEditPage : public Page {
public:
    explicit PendingEditPage(const Switchboard& record)
        : binder(this)
    {
        // 600000 ms is ten minutes, far longer than a test runs. The debounce therefore cannot
        // store the edit by itself, and a changed name in the database proves that an explicit
        // save took place. It is set before the edit so that it is in force when the edit is made.
        binder.setDebounceMs(600000);
        binder.replaceRecord(record);
        binder.edit(&Switchboard::name, QStringLiteral("Nog niet opgeslagen"));
    }
    // Saves at once instead of waiting for the debounce.
    void leave() override { binder.save(); }
    FormBinder<Switchboard> binder;
};

// The session manager as the commit request meets it: what it was asked.
class FakeSessionManager final : public SessionManagerCalls {
public:
    explicit FakeSessionManager(bool allows)
        : allows_(allows)
    {
    }
    // Counts the request before answering, so a refused request is counted as well. That lets the
    // test tell "not asked" from "asked and denied".
    bool allowsInteraction() override
    {
        ++interactionAsked;
        return allows_;
    }
    void cancel() override { ++cancelled; }
    void release() override { ++released; }

    // Read directly by the test after commitRequested; a fresh manager for each data row starts
    // them at zero.
    int interactionAsked = 0;
    int cancelled = 0;
    int released = 0;

private:
    bool allows_;
};

// A page whose save never returns: the UI thread is stuck in it.
class BlockingSave final : public SaveState {
public:
    using SaveState::SaveState;
    // Reports no failure, so that what holds up the end is the blocked saveNow and not a failed
    // save.
    bool lastSaveFailed() const override { return false; }
    // Sleeps on the calling thread. While the UI thread is in here its event loop stands still, so
    // a timer on that thread could not end the program either.
    void saveNow() override { std::this_thread::sleep_for(std::chrono::minutes(2)); }
    void discardUnsaved() override {}
};

// The parent tests set both variables and sigtermChild reads them. Without a folder sigtermChild
// skips itself, which is what happens in an ordinary run of the suite. The modes "edit" and
// "locked" have no branch of their own in the child: it just shows the pending edit, and for
// "locked" the parent takes the lock.
const char* const kSigtermChildFolder = "DOVALEK_SIGTERM_CHILD_FOLDER";
const char* const kSigtermChildMode = "DOVALEK_SIGTERM_CHILD_MODE";

} // namespace

// Qt Test calls the private slots one by one and feeds a test the rows of the slot with the same
// name plus _data. The tests share one process and one qApp, so what a test changes globally must
// be undone before the next one runs.
class HostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scalesTheFrameForTheMonitorDpi_data();
    void scalesTheFrameForTheMonitorDpi();
    void normalCloseExitsWithZero();
    void failingContentExitsWithOneAndReports();
    void failingSqliteCheckStopsTheStart();
    void programStartsPaintsAndExitsCleanly();
    void startOnAFolderInUseHandsOverAndExitsWithZero_data();
    void startOnAFolderInUseHandsOverAndExitsWithZero();
    void startOnAFolderInUseWithoutAnswerSaysSoAndExitsWithZero();
    void secondProgramOnTheSameFolderEndsAndALeftLockDoesNotBlock();
    void sigtermEndsWithinTenSeconds_data();
    void sigtermEndsWithinTenSeconds();
    // Has to be a slot, because the parent tests select it by name on the command line of the
    // second process.
    void sigtermChild();
    void quitAfterARefusedCommitEndsWithoutAsking();
    void commitDataWritesWhatWaitsForItsDebounce();
    void commitRequestCancelsTheLogoutWhenASaveFails_data();
    void commitRequestCancelsTheLogoutWhenASaveFails();
    void aBlockedEndIsCutOffByTheWatchdog();
};

void HostTest::scalesTheFrameForTheMonitorDpi_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("expected");
    // The scale is dpi / 96. At 120 it is 1.25: the origin 10 becomes 12.5 and is cut to 12, while
    // 1280 x 720 becomes 1600 x 900. At 168 it is 1.75: 17.5 is cut to 17 and the size becomes
    // 2240 x 1260. Rounding would give 13 and 18, so these two rows guard the truncation.
    QTest::newRow("96") << 96.0 << QRect(10, 10, 1280, 720);
    QTest::newRow("120 truncates 12.5") << 120.0 << QRect(12, 12, 1600, 900);
    QTest::newRow("144") << 144.0 << QRect(15, 15, 1920, 1080);
    QTest::newRow("168 truncates 17.5") << 168.0 << QRect(17, 17, 2240, 1260);
}

void HostTest::scalesTheFrameForTheMonitorDpi()
{
    QFETCH(double, dpi);
    QFETCH(QRect, expected);
    // Uses the program's own defaults against literal expectations, so the row for 96 dpi also
    // pins the default frame at (10, 10) and 1280 x 720.
    QCOMPARE(scaleFrameForDpi(HostWindowDefaults::origin, HostWindowDefaults::size, dpi), expected);
}

void HostTest::normalCloseExitsWithZero()
{
    QString title;
    QSize size;
    // Must come before runHost, which blocks until the window is closed; without this timer nobody
    // would close it.
    closeMainWindowWhenShown(&title, &size);
    HostOptions options;
    options.registerPlatform = [] {};
    options.makeContent = [](const QStringList&) { return std::make_unique<QLabel>(QStringLiteral("content")); };
    // QFAIL returns from the lambda and not from the test, but the failure is recorded, so the
    // test fails even if the comparisons below hold.
    options.reportFatal = [](const QString& m) { QFAIL(qPrintable(m)); };
    QCOMPARE(runHost(*qApp, {}, options), 0);
    QCOMPARE(title, QStringLiteral("veltrano"));
    QCOMPARE(size, QSize(1280, 720));
}

void HostTest::failingContentExitsWithOneAndReports()
{
    QString reported;
    HostOptions options;
    options.registerPlatform = [] {};
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void and not fit makeContent.
    options.makeContent = [](const QStringList&) -> std::unique_ptr<QWidget> {
        throw AppException(QStringLiteral("kapot"));
    };
    options.reportFatal = [&](const QString& m) { reported = m; };
    // The exception must not leave runHost: it is turned into exit code 1, and its message reaches
    // reportFatal unchanged.
    QCOMPARE(runHost(*qApp, {}, options), 1);
    QCOMPARE(reported, QStringLiteral("kapot"));
}

void HostTest::failingSqliteCheckStopsTheStart()
{
    QString reported;
    HostOptions options;
    // Installs the failing library last, after the real platform objects, so that it is the one in
    // place when the start checks it.
    options.registerPlatform = [] {
        registerPlatformObjects();
        SqliteLibrary::install(std::make_unique<FailingSqlite>());
    };
    options.reportFatal = [&](const QString& m) { reported = m; };
    QCOMPARE(runHost(*qApp, {}, options), 1);
    // Looks for the message inside the report, which leaves room for other text around it.
    QVERIFY(reported.contains(QStringLiteral("sqlite3.dll ontbreekt")));
    // No window was left behind.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void HostTest::programStartsPaintsAndExitsCleanly()
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DOVALEK_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    // The extra arguments are unknown to the program and must not stop the start.
    process.start(QStringLiteral(VELTRANO_EXE), {QStringLiteral("--ignored"), QStringLiteral("argument")});
    // Also returns false when the executable could not be started, so no separate check of the
    // start is needed.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Exit code 0 alone would not prove a window: a start that hands over to a running program
    // ends with 0 as well. The printed first-frame line makes the difference.
    QVERIFY2(process.readAllStandardOutput().contains("first-frame-ms"), "no frame was painted");
}

// A second start on a folder in use ends with 0 and brings the running
// program's window up; while that program is busy ending it says so.
void HostTest::startOnAFolderInUseHandsOverAndExitsWithZero_data()
{
    QTest::addColumn<bool>("busy");
    // Text the message must contain; empty means that no message may be given.
    QTest::addColumn<QString>("told");
    QTest::newRow("running") << false << QString();
    QTest::newRow("busy ending") << true << QStringLiteral("nog afgesloten");
}

void HostTest::startOnAFolderInUseHandsOverAndExitsWithZero()
{
    QFETCH(bool, busy);
    QFETCH(QString, told);
    OwnDataFolder folder;
    // Plays the program that is already running on this folder. It has to hold the claim before
    // runHost is called, or runHost would itself be the first and open a window.
    test::RunningProgram running(folder.data());
    QCOMPARE(running.claim(), SingleInstance::Claim::First);
    running.setBusy(busy);

    HostOptions options;
    options.registerPlatform = registerPlatformObjects;
    options.reportFatal = [](const QString& m) { QFAIL(qPrintable(m)); };
    QStringList messages;
    options.reportAlreadyRunning = [&](const QString& m) { messages << m; };
    QCOMPARE(runHost(*qApp, {}, options), 0);
    // Waits with the event loop running, since the activation may be counted after runHost has
    // returned. The busy row expects it too: the request arrives even though the program is
    // ending.
    QTRY_COMPARE(running.activations(), 1);
    if (told.isEmpty()) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(told), qPrintable(messages.first()));
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

// Holds the lock file without anything behind it that could answer, so the hand-over fails. The
// start must then tell the user, once, and still end with 0.
void HostTest::startOnAFolderInUseWithoutAnswerSaysSoAndExitsWithZero()
{
    OwnDataFolder folder;
    // QLockFile does not create missing directories, so without this the lock below could not be
    // taken.
    QVERIFY(QDir().mkpath(folder.data()));
    QLockFile held(SingleInstance::lockFilePath(folder.data()));
    QVERIFY(held.tryLock(0));

    HostOptions options;
    options.registerPlatform = registerPlatformObjects;
    options.reportFatal = [](const QString& m) { QFAIL(qPrintable(m)); };
    QStringList told;
    options.reportAlreadyRunning = [&](const QString& m) { told << m; };
    QCOMPARE(runHost(*qApp, {}, options), 0);
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().contains(QStringLiteral("al gestart")));
}

// Two real programs on one home: the second ends with 0 while the first runs
// on; after the first was killed (its lock file stays), a new start works.
void HostTest::secondProgramOnTheSameFolderEndsAndALeftLockDoesNotBlock()
{
    QTemporaryDir home;
    QProcess first;
    first.setProcessEnvironment(programEnvironment(home, false));
    first.start(QStringLiteral(VELTRANO_EXE), {});
    QVERIFY(first.waitForStarted(30000));
    const QString lockPath = SingleInstance::lockFilePath(programDataFolder(home));
    // The lock file shows that the first program has claimed the folder. Starting the second one
    // earlier could let it win the claim and turn the roles round.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockPath), 60000);

    QProcess second;
    // Set to quit after its first frame, so that if it wrongly opened a window it would still end,
    // and the output check below would name the error instead of a timeout.
    second.setProcessEnvironment(programEnvironment(home, true));
    second.start(QStringLiteral(VELTRANO_EXE), {});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(!second.readAllStandardOutput().contains("first-frame-ms"), "the second start showed a window");
    QCOMPARE(first.state(), QProcess::Running);

    // On Unix this is SIGKILL, which the program cannot catch, so it gets no chance to remove its
    // lock file. The check after it makes sure the lock was really left behind, as otherwise the
    // third start would prove nothing.
    first.kill();
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(QFile::exists(lockPath));

    QProcess next;
    next.setProcessEnvironment(programEnvironment(home, true));
    next.start(QStringLiteral(VELTRANO_EXE), {});
    QVERIFY(next.waitForFinished(60000));
    QCOMPARE(next.exitCode(), 0);
    QVERIFY2(next.readAllStandardOutput().contains("first-frame-ms"), "a dead program's lock blocked the start");
}

// The program in a child process (this test program again, running
// sigtermChild) with an edit not yet saved. SIGTERM ends it within ten
// seconds with a clean 0, whatever it is doing: the edit is stored when the
// database takes it, and never waits for an answer or a document.
void HostTest::sigtermEndsWithinTenSeconds_data()
{
    QTest::addColumn<QString>("mode");
    // Whether the pending edit must be found in the database afterwards. False also means that the
    // child must report the loss on standard error.
    QTest::addColumn<bool>("stored");
    QTest::newRow("an edit waits for its debounce") << "edit" << true;
    QTest::newRow("another program holds the database") << "locked" << false;
    QTest::newRow("the close's question is open") << "question" << false;
    QTest::newRow("a document is being made") << "document" << true;
}

// Starts the child, waits for its "shown" line, sends SIGTERM, then checks the duration, the exit,
// the error output and finally the record in the database the child left behind.
void HostTest::sigtermEndsWithinTenSeconds()
{
    QFETCH(QString, mode);
    QFETCH(bool, stored);
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QString::fromLatin1(kSigtermChildFolder), folder.path());
    env.insert(QString::fromLatin1(kSigtermChildMode), mode);
    child.setProcessEnvironment(env);
    // The argument makes Qt Test run just that one function in the new process.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("sigtermChild")});
    QVERIFY(child.waitForStarted(30000));
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Collects the output in short waits, because it arrives in pieces and Qt Test writes
            // lines of its own around it. The wait also ends when the child stops, so an early
            // death is reported with its output and not after a full minute.
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
            return output.contains("shown ") || child.state() != QProcess::Running;
        },
        60000));
    const qsizetype at = output.indexOf("shown ");
    QVERIFY2(at >= 0, output.constData());
    // "shown " is six characters long. From "shown 7 /tmp/a/b.db" the cut leaves "7 /tmp/a/b.db",
    // which splits into the id 7 and the path. A path with a space would give more than two parts
    // and fail the size check.
    const QList<QByteArray> shown = output.mid(at + 6).split('\n').value(0).trimmed().split(' ');
    QCOMPARE(shown.size(), 2);
    const std::int64_t id = shown[0].toLongLong();
    // Taken after the child has reported, because the child must first be able to store its
    // record. From here on its save meets a locked database.
    std::unique_ptr<test::HeldDatabaseLock> lock;
    if (mode == QLatin1String("locked"))
        lock = std::make_unique<test::HeldDatabaseLock>(QString::fromUtf8(shown[1]));

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    child.terminate(); // SIGTERM
    // Waits longer than the ten seconds allowed, so that a late end is reported with its measured
    // time.
    QVERIFY(child.waitForFinished(15000));
    const qint64 tookMs = sinceSignal.elapsed();
    QVERIFY2(tookMs < 10000, qPrintable(QStringLiteral("ended after %1 ms").arg(tookMs)));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QByteArray errors = child.readAllStandardError();
    QCOMPARE(errors.contains("could not be stored"), !stored);
    // Released before this process opens the same database to read the record.
    lock.reset();

    // Points this process at the child's folders. The instance is reset after the override, so
    // that the next instance() opens the child's database and not one left from an earlier test.
    AppPaths::overrideRoots(folder.filePath(QStringLiteral("documents")), folder.filePath(QStringLiteral("data")));
    DatabaseService::resetInstance();
    const std::optional<Switchboard> record = DatabaseService::instance().getSwitchboard(id);
    DatabaseService::resetInstance();
    AppPaths::clearOverride();
    // Checked after the clean-up, because a failing check returns from the test at once and would
    // leave the override in place for the tests that follow.
    QVERIFY(record);
    QCOMPARE(record->name, stored ? QStringLiteral("Nog niet opgeslagen") : QStringLiteral("Opgeslagen"));
}

// The child's side. It stores a record, shows it in a page with a pending edit, brings the program
// into the state the mode asks for, and then prints the line the parent waits for.
void HostTest::sigtermChild()
{
    const QString folder = qEnvironmentVariable(kSigtermChildFolder);
    if (folder.isEmpty())
        QSKIP("The child of sigtermEndsWithinTenSeconds");
    const QString mode = qEnvironmentVariable(kSigtermChildMode);
    AppPaths::overrideRoots(folder + QStringLiteral("/documents"), folder + QStringLiteral("/data"));
    DatabaseService& db = DatabaseService::instance();
    Switchboard s;
    s.inspectionId = db.createInspection();
    s.name = QStringLiteral("Opgeslagen");
    const std::int64_t id = db.insertSwitchboard(s);
    // Read back after the insert, so that the page edits the record as stored, under its new id.
    const Switchboard record = db.getSwitchboard(id).value();
    // The trigger is part of the database file, so it also hits updates made through the service's
    // own connection. It acts on updates alone and is created after the insert, so the first name
    // stays stored.
    if (mode == QLatin1String("question") || mode == QLatin1String("quit")) {
        // Every save of the record is refused, so the close asks.
        SqlDatabase::open(db.path(), 0, {})
            ->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON switchboards "
                                     "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    }

    HostOptions options;
    options.registerPlatform = [] {};
    options.reportFatal = [](const QString& m) { QFAIL(qPrintable(m)); };
    options.makeContent = [record, mode](const QStringList&) {
        auto root = std::make_unique<Veltrano>();
        root->setHomePage(new Page);
        auto* page = new PendingEditPage(record);
        root->navigator()->push(page);
        if (mode == QLatin1String("blocked"))
            new BlockingSave(page);
        // The ticket is held by the work's closure, so the document counts as being made while the
        // work sleeps. Two minutes outlast the 15 seconds the parent waits: an end in time shows
        // that the program did not wait for it.
        if (mode == QLatin1String("document")) {
            // Never ends by itself.
            runAsync(
                root.get(),
                [ticket = DocumentJobs::instance().start()] { std::this_thread::sleep_for(std::chrono::minutes(2)); },
                [] {}, ignoreFailure());
        }
        return root;
    };
    const QString path = db.path();
    auto tell = [id, path] {
        std::printf("shown %lld %s\n", static_cast<long long>(id), qPrintable(path));
        // Standard output is a pipe here and therefore buffered; without the flush the line could
        // stay in the buffer until the program ends, and the parent would wait in vain.
        std::fflush(stdout);
    };
    if (mode == QLatin1String("question")) {
        QTimer::singleShot(0, qApp, [tell] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<HostWindow*>(w))
                    w->close();
            }
            // Once the refused save has been asked about.
            auto* poll = new QTimer(qApp);
            // Started after close() has returned, so it relies on the question being shown without
            // blocking that call. The parent is told once the question is visible, so the signal
            // arrives while it is open.
            QObject::connect(poll, &QTimer::timeout, poll, [poll, tell] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (qobject_cast<LeaveQuestion*>(w) && w->isVisible()) {
                        tell();
                        poll->deleteLater();
                        return;
                    }
                }
            });
            poll->start(20);
        });
    } else if (mode == QLatin1String("quit")) {
        // The desktop's commit request, refused (nobody may be asked), then
        // its quit all the same.
        auto* poll = new QTimer(qApp);
        // Waits until the window is visible and holds a Veltrano, since neither exists before
        // runHost has started.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, tell] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<HostWindow*>(w);
                auto* root = window ? qobject_cast<Veltrano*>(window->centralWidget()) : nullptr;
                if (!root || !window->isVisible())
                    continue;
                poll->deleteLater();
                // The callback denies asking the user, so a refused save makes this false. If the
                // commit succeeded, nothing would be printed and the parent would run into its
                // time limit. The line goes out before the quit, so that the parent's clock starts
                // close to it.
                if (!root->commitData([] { return false; })) {
                    tell();
                    QCoreApplication::quit();
                }
                return;
            }
        });
        poll->start(20);
    } else {
        // Runs from runHost's event loop, so the line is printed once the program is handling
        // events.
        QTimer::singleShot(0, qApp, tell);
    }
    // After a clean end no check has failed, so Qt Test lets this process exit with 0; that is the
    // exit code the parent compares.
    QCOMPARE(runHost(*qApp, {}, options), 0);
}

// The desktop quits the program after a commit request that could not store
// an edit: the program ends within the session's bound instead of asking a
// question nobody answers, and says on standard error what it could not store.
void HostTest::quitAfterARefusedCommitEndsWithoutAsking()
{
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QString::fromLatin1(kSigtermChildFolder), folder.path());
    // This mode makes the child quit by itself, so no signal is sent here.
    env.insert(QString::fromLatin1(kSigtermChildMode), QStringLiteral("quit"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("sigtermChild")});
    QVERIFY(child.waitForStarted(30000));
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
            return output.contains("shown ") || child.state() != QProcess::Running;
        },
        60000));
    QVERIFY2(output.contains("shown "), output.constData());
    QElapsedTimer sinceQuit;
    sinceQuit.start();
    // It quits by itself, so it may already have ended while its output was read.
    QVERIFY2(child.state() == QProcess::NotRunning || child.waitForFinished(int(SessionEnd::endWithin.count()) + 5000),
             "the program never ended");
    // The wait above allows five extra seconds and this check one, so an end that is somewhat late
    // is reported with its time.
    QVERIFY2(sinceQuit.elapsed() < SessionEnd::endWithin.count() + 1000,
             qPrintable(QStringLiteral("ended after %1 ms").arg(sinceQuit.elapsed())));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(child.readAllStandardError().contains("could not be stored"));
}

// What the session manager's commitDataRequest runs: the edit waiting for its
// debounce is stored at once, and the window stays as it is.
void HostTest::commitDataWritesWhatWaitsForItsDebounce()
{
    OwnDataFolder folder;
    // Drops an instance that an earlier test may have opened on another folder; the next one uses
    // the override set above.
    DatabaseService::resetInstance();
    DatabaseService& db = DatabaseService::instance();
    Switchboard s;
    s.inspectionId = db.createInspection();
    s.name = QStringLiteral("Opgeslagen");
    const std::int64_t id = db.insertSwitchboard(s);
    {
        // Lives in an inner scope, so that the window content and its pages are gone before the
        // database instance is reset.
        Veltrano root;
        root.setHomePage(new Page);
        auto* page = new PendingEditPage(db.getSwitchboard(id).value());
        root.navigator()->push(page);
        // The callback says that nobody may be asked. The result is still true, because the save
        // succeeds and no question comes up.
        QVERIFY(root.commitData([] { return false; }));
        // Read without returning to the event loop first, which shows that the edit was stored
        // during commitData and not later.
        QCOMPARE(db.getSwitchboard(id)->name, QStringLiteral("Nog niet opgeslagen"));
        QCOMPARE(root.navigator()->top(), page);
        // Waits, since the page may learn of the finished save through the event loop.
        QTRY_VERIFY(!page->binder.isDirty());
    }
    DatabaseService::resetInstance();
}

// The session manager's commit request, through the program's own handler:
// a save that fails cancels the logout, also after the user was asked and
// stayed or the retried save failed again; the user is asked only where the
// manager allows it, and the interaction it granted is ended.
void HostTest::commitRequestCancelsTheLogoutWhenASaveFails_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("allows");
    // Used just in the rows where the save is refused and asking is allowed; in the other two rows
    // no question comes and the value has no effect.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("stored: nothing to ask") << false << true << int(LeaveQuestion::Answer::Stay) << false;
    QTest::newRow("refused, nobody may be asked") << true << false << int(LeaveQuestion::Answer::Save) << true;
    QTest::newRow("refused, the user stays") << true << true << int(LeaveQuestion::Answer::Stay) << true;
    QTest::newRow("refused, the retried save fails again") << true << true << int(LeaveQuestion::Answer::Save) << true;
    QTest::newRow("refused, the user lets it go") << true << true << int(LeaveQuestion::Answer::Discard) << false;
}

void HostTest::commitRequestCancelsTheLogoutWhenASaveFails()
{
    QFETCH(bool, refused);
    QFETCH(bool, allows);
    QFETCH(int, answer);
    QFETCH(bool, cancelled);
    OwnDataFolder folder;
    DatabaseService::resetInstance();
    DatabaseService& db = DatabaseService::instance();
    Switchboard s;
    s.inspectionId = db.createInspection();
    s.name = QStringLiteral("Opgeslagen");
    const std::int64_t id = db.insertSwitchboard(s);
    {
        // Made after the insert, so that the record itself could be stored. Being declared before
        // root it is destroyed after it, so the refusal still holds while the pages are torn down.
        test::RefusedWrites refusal(db, refused);
        Veltrano root;
        root.setHomePage(new Page);
        root.navigator()->push(new PendingEditPage(db.getSwitchboard(id).value()));
        // Declared after root and so destroyed before it, which keeps its pointer to root valid
        // for as long as it exists.
        SessionEnd end(&root, &root);
        FakeSessionManager manager(allows);
        // The count runs on through the whole process, so the test compares the difference and not
        // the value itself.
        const int asked = LeaveQuestion::askedCount();
        // Set just where a question is expected, so that no prepared answer is left over for a
        // later one.
        if (refused && allows)
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer(answer));
        end.commitRequested(manager);
        QCOMPARE(manager.cancelled, cancelled ? 1 : 0);
        // Asked for the interaction only when something is not stored, and
        // it is ended once granted.
        QCOMPARE(manager.interactionAsked, refused ? 1 : 0);
        QCOMPARE(manager.released, refused && allows ? 1 : 0);
        QCOMPARE(LeaveQuestion::askedCount() - asked, refused && allows ? 1 : 0);
        // In the refused rows the old name stays, also when the user lets the edit go: that answer
        // allows the logout but stores nothing.
        QCOMPARE(db.getSwitchboard(id)->name,
                 refused ? QStringLiteral("Opgeslagen") : QStringLiteral("Nog niet opgeslagen"));
        // The window stays as it is: the desktop ends it, or not.
        QVERIFY(!root.isEnding());
    }
    DatabaseService::resetInstance();
}

// A page that blocks the end of the session (its save never returns) does
// not keep the program: the watchdog ends it with 1 and says why.
void HostTest::aBlockedEndIsCutOffByTheWatchdog()
{
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QString::fromLatin1(kSigtermChildFolder), folder.path());
    // In this mode the page gets a BlockingSave, so the end that SIGTERM starts gets stuck in its
    // saveNow.
    env.insert(QString::fromLatin1(kSigtermChildMode), QStringLiteral("blocked"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("sigtermChild")});
    QVERIFY(child.waitForStarted(30000));
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
            return output.contains("shown ") || child.state() != QProcess::Running;
        },
        60000));
    QVERIFY2(output.contains("shown "), output.constData());
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    child.terminate(); // SIGTERM
    QVERIFY2(child.waitForFinished(int(SessionEnd::endWithin.count()) + 5000), "the watchdog never ended it");
    // The lower bound shows that the program used its full time before it was cut off; 100 ms are
    // allowed for differences between the two clocks.
    QVERIFY2(sinceSignal.elapsed() >= SessionEnd::endWithin.count() - 100,
             qPrintable(QStringLiteral("ended after %1 ms").arg(sinceSignal.elapsed())));
    // A normal exit with code 1: the watchdog ends the process by an exit of its own, not through
    // the signal.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QVERIFY(child.readAllStandardError().contains("did not finish in time"));
}

// Creates the QApplication that runHost receives as qApp, in the child process as well, and
// handles the function name given on the command line.
QTEST_MAIN(HostTest)
#include "host_test.moc"
