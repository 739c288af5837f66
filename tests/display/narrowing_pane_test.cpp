#include "app/ui/leave_question.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/save_state.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/screens/record_editor_support.h"
#include "tests/support/held_database_lock.h"
#include "tests/support/held_queue.h"
#include "tests/support/real_display_widgets.h"
#include "tests/support/refused_writes.h"

#include <QListView>

namespace narrowing_pane_test_unit {

using namespace dovalek;
using test::RecordKind;

namespace {

enum class Fault { RefusedWrite, HeldLock, SaveWaiting };

bool anySaveFailed(const QWidget* editor)
{
    const auto states = editor->findChildren<SaveState*>();
    return std::any_of(states.begin(), states.end(), [](const SaveState* s) { return s->lastSaveFailed(); });
}

} // namespace

// The window narrowed below the register's wide width, by its edge as the
// window manager hands it over, while the editor beside the list holds what
// it could not store yet: the editor and its text stay, Back, a row tapped
// and closing the window ask about it, and widening shows it again as it was.
class NarrowingPaneTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            f_->root->queue()->waitForIdle();
            QCoreApplication::processEvents();
        }
    }

    void resizeTo(QSize size)
    {
        test::xinput::resizeWindow(f_->root->winId(), size);
        QTRY_COMPARE(f_->root->size(), size);
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init()
    {
        insp_ = test::openOnANewInspection(f_);
        f_->root->resize(1200, 720);
        QVERIFY(test::showOnDisplay(f_->root.get()));
    }
    void cleanup() { f_.reset(); }

    void narrowingKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<int>("fault");
        QTest::newRow("defects") << int(RecordKind::Defect) << int(Fault::RefusedWrite);
        QTest::newRow("switchboards") << int(RecordKind::Switchboard) << int(Fault::RefusedWrite);
        QTest::newRow("solar installations") << int(RecordKind::SolarInstallation) << int(Fault::RefusedWrite);
        QTest::newRow("inverters") << int(RecordKind::Inverter) << int(Fault::RefusedWrite);
        QTest::newRow("fittings") << int(RecordKind::Fitting) << int(Fault::RefusedWrite);
        QTest::newRow("defects, held lock") << int(RecordKind::Defect) << int(Fault::HeldLock);
        QTest::newRow("switchboards, save still waiting") << int(RecordKind::Switchboard) << int(Fault::SaveWaiting);
    }
    void narrowingKeepsWhatWasTyped()
    {
        QFETCH(int, kindNumber);
        QFETCH(int, fault);
        const auto kind = RecordKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const std::int64_t id = test::insertRecord(kind, insp_);
        const std::int64_t key = test::registerKeyOf(kind, id);
        RegisterPage* page = f_->open(test::makeRegister(kind, insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        page->openRecord(key);
        const QPointer<DetailView> editor(page->layoutView()->editor());
        QVERIFY(editor);
        QTRY_VERIFY(static_cast<RecordEditor*>(editor.data())->isLoaded());
        settle();
        auto* field = editor->findChild<TextField*>(QLatin1String(c.column));
        QVERIFY(field);

        auto refused = std::make_unique<test::RefusedWrites>(db(), Fault(fault) == Fault::RefusedWrite);
        std::unique_ptr<test::HeldDatabaseLock> lock;
        if (Fault(fault) == Fault::HeldLock)
            lock = std::make_unique<test::HeldDatabaseLock>(db().path());
        std::unique_ptr<test::HeldQueue> held;
        if (Fault(fault) == Fault::SaveWaiting)
            held = std::make_unique<test::HeldQueue>(*f_->root->queue(), f_->root.get());
        test::typeAtEnd(field, QStringLiteral("Getypt"));
        if (held)
            QTest::qWait(FormBinderBase::defaultDebounceMs + 100);
        else
            QTRY_VERIFY_WITH_TIMEOUT(anySaveFailed(editor), 20000);

        resizeTo(QSize(600, 720));
        QTRY_VERIFY(!page->layoutView()->isWide());
        // A held queue is never idle: the narrowing has run by now.
        if (!held)
            settle();
        QVERIFY(editor && !editor->isFinished());
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QCOMPARE(field->text(), QStringLiteral("Getypt"));

        const int asked = LeaveQuestion::askedCount();
        if (held) {
            // Its save lands: the editor goes as a clean one would, and
            // widening reads the record afresh, with what was typed. The hold
            // goes only once its job has left the queue.
            held->release();
            settle();
            held.reset();
            QCOMPARE(test::storedText(c, id), QStringLiteral("Getypt"));
            QTRY_VERIFY(!editor);
            resizeTo(QSize(1200, 720));
            QTRY_VERIFY(page->layoutView()->editor());
            auto* fresh = static_cast<RecordEditor*>(page->layoutView()->editor());
            QTRY_VERIFY(fresh->isLoaded());
            QCOMPARE(fresh->findChild<TextField*>(QLatin1String(c.column))->text(), QStringLiteral("Getypt"));
            return;
        } else {
            if (!lock)
                QCOMPARE(test::storedText(c, id), QString());
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
            test::xinput::key(QStringLiteral("Escape"));
            QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
            QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
            f_->root->close();
            QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 2);
            settle();
            QVERIFY(f_->root->isVisible());
            QCOMPARE(f_->nav()->top(), page);
            // A narrow window opens a record as a page: not beside an editor
            // of it that still holds text.
            if (kind == RecordKind::Defect || kind == RecordKind::Switchboard || kind == RecordKind::Fitting) {
                QListView* rows = page->list()->listView();
                const QModelIndex index = rows->model()->index(0, 0);
                QCOMPARE(index.data(RegisterModel::IdRole).toLongLong(), key);
                LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
                // Never where the pointer already is: xdotool waits for it to move.
                test::clickOn(rows->viewport(), 1, rows->visualRect(index).center() + QPoint(kindNumber * 7, 0));
                QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 3);
                settle();
                QCOMPARE(f_->nav()->top(), page);
            }
            QCOMPARE(page->layoutView()->editor(), editor.data());
        }

        resizeTo(QSize(1200, 720));
        QTRY_VERIFY(page->layoutView()->isWide());
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QTRY_VERIFY(editor->isVisible());
        QCOMPARE(field->text(), QStringLiteral("Getypt"));
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(key));

        if (Fault(fault) != Fault::SaveWaiting) {
            lock.reset();
            refused.reset();
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
            const int before = LeaveQuestion::askedCount();
            f_->nav()->back();
            QTRY_COMPARE(LeaveQuestion::askedCount(), before + 1);
            QTRY_COMPARE(f_->nav()->depth(), 1);
            settle();
            QCOMPARE(test::storedText(c, id), QStringLiteral("Getypt"));
        }
    }

    // A row tapped while narrow beside an editor kept from the wide window
    // (its save refused): the question comes first; after "Verwerpen" the
    // record opens as its page and the kept editor goes with its key, so
    // widening builds no second editor of it.
    void aRowTappedWhileNarrowAsksAboutTheKeptEditor()
    {
        const std::int64_t id = test::insertRecord(RecordKind::Switchboard, insp_);
        RegisterPage* page = f_->open(test::makeRegister(RecordKind::Switchboard, insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        page->openRecord(id);
        const QPointer<DetailView> editor(page->layoutView()->editor());
        QVERIFY(editor);
        QTRY_VERIFY(static_cast<RecordEditor*>(editor.data())->isLoaded());
        settle();
        auto* field = editor->findChild<TextField*>(QStringLiteral("name"));
        QVERIFY(field);
        auto refused = std::make_unique<test::RefusedWrites>(db());
        test::typeAtEnd(field, QStringLiteral("Getypt"));
        QTRY_VERIFY_WITH_TIMEOUT(anySaveFailed(editor), 20000);
        resizeTo(QSize(600, 720));
        QTRY_VERIFY(!page->layoutView()->isWide());
        settle();
        QCOMPARE(page->layoutView()->editor(), editor.data());

        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        QListView* rows = page->list()->listView();
        const QModelIndex index = rows->model()->index(0, 0);
        test::clickOn(rows->viewport(), 1, rows->visualRect(index).center() + QPoint(3, 2));
        QTRY_COMPARE(f_->nav()->depth(), 3);
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QTRY_VERIFY(!editor);
        QCOMPARE(page->shownId(), std::nullopt);

        refused.reset();
        resizeTo(QSize(1200, 720));
        f_->nav()->back();
        QTRY_COMPARE(f_->nav()->top(), page);
        QTRY_VERIFY(page->layoutView()->isWide());
        settle();
        QCOMPARE(page->layoutView()->editor(), nullptr);
        QCOMPARE(test::storedText({"switchboards", "name"}, id), QString());
    }

    // At 600 px an editor that holds nothing unsaved goes with the pane, and
    // widening opens the same record again, read afresh.
    void narrowingDropsACleanEditorAndWideningBringsItsRecordBack()
    {
        const std::int64_t id = test::insertRecord(RecordKind::Defect, insp_);
        RegisterPage* page = f_->open(test::makeRegister(RecordKind::Defect, insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        page->openRecord(id);
        const QPointer<DetailView> editor(page->layoutView()->editor());
        QVERIFY(editor);
        QTRY_VERIFY(static_cast<RecordEditor*>(editor.data())->isLoaded());
        settle();

        resizeTo(QSize(600, 720));
        QTRY_VERIFY(!page->layoutView()->isWide());
        QTRY_VERIFY(!editor);
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(id));
        resizeTo(QSize(1200, 720));
        QTRY_VERIFY(page->layoutView()->editor());
        QVERIFY(page->layoutView()->editor()->isVisible());
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(NarrowingPaneTest)

} // namespace narrowing_pane_test_unit
#include "narrowing_pane_test.moc"
