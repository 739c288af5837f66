#include "app/db/database_service.h"
#include "app/db/sql_database.h"
#include "app/forms/form_binder.h"
#include "app/l10n/app_language.h"
#include "app/l10n/app_localizations.h"
#include "app/main.h"
#include "app/models/switchboard.h"
#include "app/platform/app_paths.h"
#include "app/platform/sqlite_library.h"
#include "app/single_instance.h"
#include "app/ui/leave_question.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/theme.h"
#include "app/utils/busy_deadline.h"
#include "app/veltrano.h"
#include "tests/support/held_database_lock.h"
#include "tests/support/pending_edit_page.h"
#include "tests/support/queue_settled.h"
#include "tests/support/temp_app_dirs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <vector>

using namespace dovalek;
using dovalek::test::PendingEditPage;

namespace {

// How late a 10 ms timer fires while it runs: the longest stretch in which
// the UI thread did not get back to its event loop.
class LatenessProbe {
public:
    LatenessProbe()
    {
        timer_.setInterval(kIntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            worst_ = std::max(worst_, now - last_ - kIntervalMs);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    qint64 worstMs() const { return worst_; }

private:
    static constexpr int kIntervalMs = 10;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

// A window (the root application shown on its own) with pages above the
// home page, each with an edit not yet saved.
struct DirtyPages {
    Veltrano root;
    std::vector<std::int64_t> ids;

    explicit DirtyPages(int count)
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t inspection = db.createInspection();
        root.setHomePage(new Page);
        for (int i = 0; i < count; ++i) {
            Switchboard s;
            s.inspectionId = inspection;
            s.name = QStringLiteral("Opgeslagen");
            ids.push_back(db.insertSwitchboard(s));
            root.navigator()->push(new PendingEditPage(db.getSwitchboard(ids.back()).value(), typed(i)));
        }
        root.show();
    }
    static QString typed(int i) { return QStringLiteral("Verdeler %1").arg(i + 1); }
    QString stored(int i) const { return DatabaseService::instance().getSwitchboard(ids[std::size_t(i)])->name; }
    QWidget* overlay() const { return root.findChild<QWidget*>(QStringLiteral("BusyOverlay")); }
};

// Another connection's trigger refuses every update of the switchboards.
class RefusedUpdates {
public:
    RefusedUpdates()
        : db_(SqlDatabase::open(DatabaseService::instance().path(), 0, {}))
    {
        db_->execute(QStringLiteral("CREATE TRIGGER refuse_switchboards BEFORE UPDATE ON switchboards "
                                    "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    }
    ~RefusedUpdates() { lift(); }
    void lift()
    {
        if (db_)
            db_->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_switchboards"));
        db_.reset();
    }

private:
    std::unique_ptr<SqlDatabase> db_;
};

} // namespace

class AppMainTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempAppDirs> dirs_;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SqliteLibrary::install(std::make_unique<SystemSqliteLibrary>());
        // The home screen reads the database as soon as it exists.
        dirs_ = std::make_unique<test::TempAppDirs>();
    }
    void cleanupTestCase()
    {
        QThreadPool::globalInstance()->waitForDone();
        dirs_.reset();
    }

    void startsInDutchWithTheFixedTheme()
    {
        std::unique_ptr<QWidget> root = runApp({QStringLiteral("ignored")});
        QVERIFY(qobject_cast<Veltrano*>(root.get()));
        QCOMPARE(AppLanguage::instance().code(), QStringLiteral("nl"));
        QCOMPARE(QLocale().language(), QLocale::Dutch);
        QCOMPARE(qApp->palette().color(QPalette::Window), Theme::colors().surface);
        QVERIFY(!qApp->styleSheet().isEmpty());
    }

    void switchesLanguageThroughAnyPageAndNeverStoresIt()
    {
        Veltrano root;
        auto* page = new Page;
        root.setHomePage(page);
        auto* deep = new QLabel(page);
        QSignalSpy spy(&root, &Veltrano::localeChanged);

        Veltrano::setLocale(deep, QStringLiteral("en"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(root.locale(), QStringLiteral("en"));
        QCOMPARE(QLocale().language(), QLocale::English);

        Veltrano::setLocale(deep, QStringLiteral("en"));
        QCOMPARE(spy.count(), 1);

        // A new root application (the next start) is Dutch again.
        Veltrano next;
        QCOMPARE(next.locale(), QStringLiteral("nl"));
    }

    void setLocaleOutsideTheRootChangesNothing()
    {
        Veltrano root;
        QLabel stray;
        Veltrano::setLocale(&stray, QStringLiteral("en"));
        QCOMPARE(root.locale(), QStringLiteral("nl"));
    }

    void init() { DatabaseService::resetInstance(); }

    // Five edits wait while another program holds the database. The close
    // never holds the UI thread up, shows that it waits, and the window goes
    // once the saves are stored: the lock released while it waits, or the
    // question after one shared time-out (not one per page) answered with
    // "Opnieuw proberen" once the lock is gone, which retries all five.
    void closingUnderAHeldLockNeverBlocksTheWindow_data()
    {
        QTest::addColumn<bool>("releaseWhileWaiting");
        QTest::newRow("released while the close waits") << true;
        QTest::newRow("held past the busy time-out") << false;
    }
    void closingUnderAHeldLockNeverBlocksTheWindow()
    {
        QFETCH(bool, releaseWhileWaiting);
        DirtyPages window(5);
        QVERIFY(QTest::qWaitForWindowExposed(&window.root));
        test::HeldDatabaseLock lock(DatabaseService::instance().path());
        const int asked = LeaveQuestion::askedCount();
        QElapsedTimer sinceClose;
        qint64 askedAfterMs = -1;
        if (!releaseWhileWaiting) {
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save, [&] {
                askedAfterMs = sinceClose.elapsed();
                lock.release();
            });
        }

        LatenessProbe probe;
        sinceClose.start();
        QVERIFY(!window.root.close());
        QWidget* overlay = window.overlay();
        QVERIFY(overlay && overlay->isVisible());
        auto* text = overlay->findChild<QLabel*>();
        QVERIFY(text);
        QCOMPARE(text->text(), AppLocalizations::of(&window.root).saveWaiting());
        if (releaseWhileWaiting) {
            QTest::qWait(1000);
            QVERIFY(window.root.isVisible());
            lock.release();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.root.isVisible(), 20000);

        // Never blocked for the lock's wait: a close that waited on the UI
        // thread would hold it for the busy time-out (bench_close_under_lock
        // measures how long the window is blocked at most).
        const qint64 timeoutMs = BusyDeadline::timeout.count();
        QVERIFY2(probe.worstMs() < timeoutMs / 2, qPrintable(QStringLiteral("blocked %1 ms").arg(probe.worstMs())));
        if (releaseWhileWaiting) {
            QCOMPARE(LeaveQuestion::askedCount(), asked);
        } else {
            QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
            QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
            QVERIFY2(askedAfterMs >= timeoutMs - 100 && askedAfterMs < 2 * timeoutMs,
                     qPrintable(QStringLiteral("asked after %1 ms").arg(askedAfterMs)));
        }
        for (int i = 0; i < 5; ++i)
            QCOMPARE(window.stored(i), DirtyPages::typed(i));
        QVERIFY(!window.overlay());
    }

    // The database refuses the save that the close starts: the question comes
    // once it has failed; "Annuleren" keeps the window with the text,
    // "Verwerpen" lets it go without storing anything.
    void aCloseWhosePendingSaveFailsAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Annuleren") << int(LeaveQuestion::Answer::Stay) << false;
        QTest::newRow("Verwerpen") << int(LeaveQuestion::Answer::Discard) << true;
    }
    void aCloseWhosePendingSaveFailsAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        DirtyPages window(1);
        RefusedUpdates refused;
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer(answer));
        QVERIFY(!window.root.close());
        QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        if (closes)
            QTRY_VERIFY(!window.root.isVisible());
        else
            QVERIFY(test::queueSettled(*window.root.queue()));
        QCOMPARE(window.root.isVisible(), !closes);
        QCOMPARE(window.root.isEnding(), false);
        auto* top = static_cast<PendingEditPage*>(window.root.navigator()->top());
        QCOMPARE(window.root.navigator()->depth(), 2);
        if (!closes) {
            QCOMPARE(top->binder.draft().name, DirtyPages::typed(0));
            QCOMPARE(top->unsavedChanges(), Page::Unsaved::SaveFailed);
        }
        refused.lift();
        QCOMPARE(window.stored(0), QStringLiteral("Opgeslagen"));
        if (!closes) {
            // Once the database takes it, the next close stores it and goes.
            QVERIFY(!window.root.close());
            QTRY_VERIFY_WITH_TIMEOUT(!window.root.isVisible(), 10000);
            QCOMPARE(window.stored(0), DirtyPages::typed(0));
        }
    }

    // The desktop's commit request before a logout, with a save that the
    // database refuses: it asks when the desktop lets it, and otherwise (or
    // when the user stays, or a retry fails again) cancels the logout.
    void theCommitRequestWithAFailedSaveAsksOrCancels_data()
    {
        QTest::addColumn<bool>("interaction");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("liftOnAsk");
        QTest::addColumn<bool>("mayEnd");
        QTest::addColumn<bool>("stored");
        using A = LeaveQuestion::Answer;
        QTest::newRow("no interaction: cancels") << false << int(A::Stay) << false << false << false;
        QTest::newRow("Annuleren: cancels") << true << int(A::Stay) << false << false << false;
        QTest::newRow("Verwerpen: ends without it") << true << int(A::Discard) << false << true << false;
        QTest::newRow("Opnieuw proberen, stored: ends") << true << int(A::Save) << true << true << true;
        QTest::newRow("Opnieuw proberen, refused again: cancels") << true << int(A::Save) << false << false << false;
    }
    void theCommitRequestWithAFailedSaveAsksOrCancels()
    {
        QFETCH(bool, interaction);
        QFETCH(int, answer);
        QFETCH(bool, liftOnAsk);
        QFETCH(bool, mayEnd);
        QFETCH(bool, stored);
        DirtyPages window(1);
        RefusedUpdates refused;
        const int asked = LeaveQuestion::askedCount();
        if (interaction)
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer(answer), [&] {
                if (liftOnAsk)
                    refused.lift();
            });
        int interactionAsked = 0;
        const bool ended = window.root.commitData([&] {
            ++interactionAsked;
            return interaction;
        });
        QCOMPARE(ended, mayEnd);
        QCOMPARE(interactionAsked, 1);
        QCOMPARE(LeaveQuestion::askedCount(), asked + (interaction ? 1 : 0));
        if (interaction)
            QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(window.stored(0), stored ? DirtyPages::typed(0) : QStringLiteral("Opgeslagen"));
        // The window stays: the desktop decides whether the session ends.
        QVERIFY(window.root.isVisible());
        QVERIFY(!BusyDeadline::current());
        refused.lift();
    }

    // A second start while the first waits for its saves to close: the first
    // still answers, and says that it is busy ending.
    void aSecondStartWhileTheCloseWaitsIsToldSo()
    {
        std::unique_ptr<QWidget> content = runApp({});
        auto* root = qobject_cast<Veltrano*>(content.get());
        QVERIFY(root);
        DatabaseService& db = DatabaseService::instance();
        Switchboard s;
        s.inspectionId = db.createInspection();
        s.name = QStringLiteral("Opgeslagen");
        const std::int64_t id = db.insertSwitchboard(s);
        root->navigator()->push(new PendingEditPage(db.getSwitchboard(id).value(), QStringLiteral("Nieuw")));
        root->show();
        test::HeldDatabaseLock lock(db.path());
        QVERIFY(!root->close());
        QVERIFY(root->isEnding());

        const QString folder = AppPaths::appDataDir();
        QFuture<SingleInstance::Claim> second = QtConcurrent::run([folder] { return SingleInstance(folder).claim(); });
        QTRY_VERIFY_WITH_TIMEOUT(second.isFinished(), 10000);
        QCOMPARE(second.result(), SingleInstance::Claim::Busy);

        lock.release();
        QTRY_VERIFY_WITH_TIMEOUT(!root->isVisible(), 10000);
        QCOMPARE(db.getSwitchboard(id)->name, QStringLiteral("Nieuw"));
    }

    void themeIsLightAndSeededBlue()
    {
        const ThemeColors& c = Theme::colors();
        QVERIFY(c.surface.lightness() > 240);
        QVERIFY(c.onSurface.lightness() < 40);
        QCOMPARE(c.primary.hslHue(), QColor::fromRgb(ThemeColors::seed).hslHue());
        QVERIFY(!Theme::styleSheet().contains(QLatin1Char('@')));
    }
};

QTEST_MAIN(AppMainTest)
#include "app_main_test.moc"
