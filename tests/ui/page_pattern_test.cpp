// The page lifecycle: one database queue per window, loads whose stale results
// are dropped, and last saves that survive leaving and closing the window.
#include "app/db/database_service.h"
#include "app/ui/async_job.h"
#include "app/ui/data_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/app_exception.h"
#include "app/veltrano.h"
#include "tests/support/temp_app_dirs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include "tests/support/thread_gate.h"

namespace page_pattern_test_unit {

using namespace dovalek;

namespace {

// Writes straight to the database on the calling thread, past any queue, so the row is there when
// this returns.
std::int64_t inspectionWithTitle(const QString& title)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t id = db.createInspection();
    TitlePage page;
    page.inspectionId = id;
    page.title = title;
    db.insertTitlePage(page);
    return id;
}

QString storedTitle(std::int64_t id)
{
    // A missing title page gives an empty string, which then fails the comparison with the
    // expected title.
    const auto page = DatabaseService::instance().getTitlePage(id);
    return page ? page->title : QString();
}

// A slow save of the title, as an editor's leave hook queues it.
void queueTitleSave(QWidget* context, std::int64_t id, const QString& title)
{
    // The work holds copies of the id and title and nothing of the widget, so it can still run
    // when the page that queued it is gone.
    DbQueue::of(context).run(
        context,
        [id, title] {
            // The delay makes a wrong order visible: a read that did not wait for this save would
            // still find the old title.
            QThread::msleep(150);
            DatabaseService& db = DatabaseService::instance();
            // Dereferenced without a check: the title page must exist, as it does after
            // inspectionWithTitle().
            const TitlePage before = *db.getTitlePage(id);
            TitlePage after = before;
            after.title = title;
            db.saveChanges(before, after);
        },
        [] {}, ignoreFailure());
}

// Shows the stored title; it reloads whenever it is on top again.
class TitleListPage : public DataPage {
public:
    // Starts loading at once, before the page has a place in a window; one test below depends on
    // that. The label is made first because the load's result is written to it.
    explicit TitleListPage(std::int64_t id)
        : id_(id)
    {
        label_ = new QLabel;
        setContent(label_);
        reload();
    }
    void reload() override
    {
        // The read gets a copy of the id and touches no member of the page; only the second
        // function does.
        load([id = id_] { return storedTitle(id); },
             [this](const QString& title) {
                 label_->setText(title);
                 ++applied;
             });
    }
    QString shown() const { return label_->text(); }
    int applied = 0;

private:
    std::int64_t id_;
    QLabel* label_;
};

// An editor whose leave hook saves a new title.
class TitleEditorPage : public Page {
public:
    TitleEditorPage(std::int64_t id, QString title)
        : id_(id)
        , title_(std::move(title))
    {
    }
    // Just queues the save and returns; the 150 ms of work follow while the page is already on its
    // way out.
    void leave() override { queueTitleSave(this, id_, title_); }

private:
    std::int64_t id_;
    QString title_;
};

// A page whose reads are scripted: each load takes the next answer.
class ScriptedPage : public DataPage {
public:
    // One read: wait delayMs, then return the value, or throw it as the exception's message if
    // `fail` is set.
    struct Answer {
        int delayMs;
        QString value;
        bool fail = false;
    };
    void reload() override
    {
        // Taken when reload() is called, not when the read runs, so the nth call gets the nth
        // answer however long the reads take. at() throws when the script has run out.
        const Answer answer = answers.at(next++);
        load(
            [answer] {
                QThread::msleep(answer.delayMs);
                if (answer.fail)
                    throw AppException(answer.value);
                return answer.value;
            },
            [this](const QString& value) { shown << value; });
    }
    // To be filled before the first reload(); that is why this page, unlike TitleListPage, does
    // not load in its constructor.
    std::vector<Answer> answers;
    std::size_t next = 0;
    // The delivered values in order of arrival; a dropped result leaves nothing here.
    QStringList shown;
};

} // namespace

class PagePatternTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempAppDirs> dirs_;
    std::unique_ptr<Veltrano> root_;

private Q_SLOTS:
    void init()
    {
        // Each test gets its own directories. The service is reset after they are made and before
        // the window exists, so no instance from an earlier test is used.
        dirs_ = std::make_unique<test::TempAppDirs>();
        DatabaseService::resetInstance();
        root_ = std::make_unique<Veltrano>();
        root_->resize(800, 600);
        root_->show();
    }
    void cleanup()
    {
        // The reverse of init(): the window goes first, as its last saves still need the database,
        // and the directories go last. After the test that closes the window itself, root_ is
        // already null and this does nothing.
        root_.reset();
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void saveOnLeaveLandsBeforeTheReloadBelow()
    {
        const std::int64_t id = inspectionWithTitle(QStringLiteral("oud"));
        auto* list = new TitleListPage(id);
        // Made before the event loop runs again, so it is there when the load begun in the
        // constructor reports.
        QSignalSpy loaded(list, &DataPage::loaded);
        root_->setHomePage(list);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(list->shown(), QStringLiteral("oud"));

        root_->navigator()->push(new TitleEditorPage(id, QStringLiteral("nieuw")));
        // The slow save is queued by the pop, the reload right behind it.
        root_->navigator()->pop();
        // wait() needs a new signal, so this is the second load. Had it read ahead of the save it
        // would show "oud".
        QVERIFY(loaded.wait(5000));
        QCOMPARE(list->shown(), QStringLiteral("nieuw"));
    }

    void pageLoadingBeforeItIsPushedQueuesBehindTheWindowsSaves()
    {
        const std::int64_t id = inspectionWithTitle(QStringLiteral("oud"));
        root_->setHomePage(new TitleListPage(id));
        // Takes the window itself as context, so the save depends on no page.
        queueTitleSave(root_.get(), id, QStringLiteral("nieuw"));
        // Made (and loading) first, placed in the window after.
        auto* page = new TitleListPage(id);
        QSignalSpy loaded(page, &DataPage::loaded);
        root_->navigator()->push(page);
        // A page that read on its own before being placed would find "oud" while the save still
        // sleeps.
        QVERIFY(loaded.wait(5000));
        QCOMPARE(page->shown(), QStringLiteral("nieuw"));
    }

    void lastSaveSurvivesClosingTheWindow()
    {
        const std::int64_t id = inspectionWithTitle(QStringLiteral("oud"));
        root_->setHomePage(new TitleListPage(id));
        root_->navigator()->push(new TitleEditorPage(id, QStringLiteral("bewaard")));
        // No pop and no event loop: destroying the window must by itself run the editor's leave
        // hook and see the save through.
        root_.reset();
        QCOMPARE(storedTitle(id), QStringLiteral("bewaard"));
    }

    void staleLoadResultIsDropped()
    {
        auto* page = new ScriptedPage;
        // The first read is the slow one. The second reload() comes while it is still outstanding
        // and makes its result stale.
        page->answers = {{200, QStringLiteral("eerste")}, {0, QStringLiteral("tweede")}};
        QSignalSpy loaded(page, &DataPage::loaded);
        root_->setHomePage(page);
        page->reload();
        page->reload();
        QVERIFY(loaded.wait(5000));
        // Gives "eerste" the chance to arrive late; without this the checks could pass too early.
        test::settleQueue(DbQueue::of(page));
        QCOMPARE(page->shown, QStringList{QStringLiteral("tweede")});
        // One signal for two loads: a dropped load does not report either.
        QCOMPARE(loaded.count(), 1);
    }

    void firstFailureShowsTheErrorLaterOnesASnack()
    {
        auto* page = new ScriptedPage;
        // Used up in this order: by the first reload(), by the retry button and by the last
        // reload().
        page->answers = {
            {0, QStringLiteral("kapot"), true}, {0, QStringLiteral("gelukt")}, {0, QStringLiteral("weer kapot"), true}};
        QSignalSpy loaded(page, &DataPage::loaded);
        root_->setHomePage(page);
        page->reload();
        // A failed load emits loaded too, so this wait ends on "kapot".
        QVERIFY(loaded.wait(5000));
        QCOMPARE(page->states()->state(), LoadStateView::State::Error);
        QCOMPARE(page->states()->errorText(), QStringLiteral("Exception: kapot"));

        page->states()->findChild<QPushButton*>(QStringLiteral("RetryButton"))->click();
        QVERIFY(loaded.wait(5000));
        QCOMPARE(page->states()->state(), LoadStateView::State::Content);
        QCOMPARE(page->shown, QStringList{QStringLiteral("gelukt")});

        page->reload();
        QVERIFY(loaded.wait(5000));
        // What is shown stays; the failure comes as a message.
        QCOMPARE(page->states()->state(), LoadStateView::State::Content);
        // Polled, since the message need not be up yet when loaded is emitted.
        QTRY_COMPARE(root_->messenger()->currentText(), QStringLiteral("Exception: weer kapot"));
    }

    void resultForAWidgetOfARemovedPageIsDropped()
    {
        root_->setHomePage(new TitleListPage(inspectionWithTitle(QStringLiteral("x"))));
        auto* page = new Page;
        auto* button = new QPushButton(page);
        root_->navigator()->push(page);
        test::ThreadGate release;
        bool delivered = false;
        // The receiver is the button, a child of the page, so the result must be dropped although
        // only its parent was popped.
        runAsync(
            button,
            [wait = release.waiter()] {
                wait();
                return 1;
            },
            [&delivered](int) { delivered = true; }, ignoreFailure());
        root_->navigator()->pop();
        // Opened only after the pop, so the job cannot finish while the page is still there.
        release.open();
        // Without waiting for the pool, `delivered` being false could just mean not yet. The
        // callback also refers to this local.
        test::poolSettled();
        QVERIFY(!delivered);
    }

    void aPagePushedByAClickIgnoresTheRestOfTheDoubleClick()
    {
        auto* first = new Page;
        auto* open = new QPushButton(QStringLiteral("open"), first);
        open->resize(200, 40);
        root_->setHomePage(first);
        auto* second = new Page;
        auto* under = new QPushButton(QStringLiteral("under"), second);
        // The same size and position as `open` on its page, so both clicks, made at a button's
        // centre, hit the same spot.
        under->resize(200, 40);
        connect(open, &QPushButton::clicked, this, [&] { root_->navigator()->push(second); });
        QSignalSpy clicked(under, &QPushButton::clicked);

        QTest::mouseClick(open, Qt::LeftButton);
        // No wait needed: the push happens inside the click's own signal.
        QCOMPARE(root_->navigator()->top(), second);
        // The second click of the double click lands on the new page: ignored.
        QTest::mouseClick(under, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        // A click of its own, later, counts.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(under, Qt::LeftButton);
        // Still one in all: the earlier click was dropped, not held back.
        QCOMPARE(clicked.count(), 1);
    }

    void queueRunsFirstInFirstOut()
    {
        root_->setHomePage(new TitleListPage(inspectionWithTitle(QStringLiteral("x"))));
        QStringList order;
        // Guards the list should jobs ever overlap, so that a broken queue shows as a wrong order
        // and not as a data race.
        QMutex mutex;
        DbQueue& queue = DbQueue::of(root_.get());
        for (int i = 0; i < 5; ++i)
            queue.run(
                root_.get(),
                [i, &order, &mutex] {
                    // Later jobs are shorter, 5 ms down to 1, so jobs run side by side would tend
                    // to finish in reverse.
                    QThread::msleep(5 - i);
                    QMutexLocker lock(&mutex);
                    order << QString::number(i);
                },
                [] {}, ignoreFailure());
        // Needed before the list is read without the lock, and before the locals the jobs refer to
        // go away.
        queue.waitForIdle();
        QCOMPARE(order.join(QLatin1Char(',')), QStringLiteral("0,1,2,3,4"));
    }
};

DOVALEK_TEST_MAIN(PagePatternTest)

} // namespace page_pattern_test_unit
#include "page_pattern_test.moc"
