#include "app/forms/record_editor.h"
#include "app/forms/record_page.h"
#include "app/screens/content/inleiding_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/defects/melding_gevaarlijke_situatie_page.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/remote/herstel_form.h"
#include "app/screens/remote/herstel_page.h"
#include "app/screens/remote/herstelverklaring_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_installations_list_page.h"
#include "app/screens/solar/solar_items.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/leave_question.h"
#include "app/ui/load_state_view.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_page.h"
#include "app/ui/register_proxy.h"
#include "app/ui/save_state.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/text_field.h"
#include "tests/screens/record_editor_support.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/held_database_lock.h"
#include "tests/support/held_queue.h"
#include "tests/support/refused_writes.h"

#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"

namespace editing_routes_test_unit {

using namespace dovalek;
using test::executeSql;
using test::RecordKind;
using test::storedText;
using test::typeAtEnd;

namespace {

DatabaseService& db()
{
    return DatabaseService::instance();
}

int rowsOf(const char* table)
{
    int count = 0;
    DatabaseServiceTestAccess::transaction(db(), [&](SqlDatabase& sql) {
        count = int(sql.rawQuery(QStringLiteral("SELECT id FROM %1").arg(QLatin1String(table)), {}).size());
    });
    return count;
}

// The mouse as Qt hands a double click to a widget: press, release, then the
// second press as a double-click event, and its release.
void secondClickOfADoubleClick(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// The stored value of a column as SQL writes it (NULL, 12, 'text').
QString storedValue(const char* table, const QString& column, std::int64_t id)
{
    QString value;
    DatabaseServiceTestAccess::transaction(db(), [&](SqlDatabase& sql) {
        const auto rows = sql.rawQuery(
            QStringLiteral("SELECT quote(%1) AS v FROM %2 WHERE id = ?").arg(column, QLatin1String(table)),
            {SqlValue(id)});
        if (rows.size() == 1)
            value = std::get<QString>(rows.front().value(QStringLiteral("v")));
    });
    return value;
}

bool anySaveFailed(const QWidget* editor)
{
    const auto states = editor->findChildren<SaveState*>();
    return std::any_of(states.begin(), states.end(), [](const SaveState* s) { return s->lastSaveFailed(); });
}

// How a record's page is opened while the register's pane holds the record.
enum class PageRoute { EditBesidePane, EditOnNarrowTile, InverterFromInstallationPage };

// The editor below that a register is opened over: the record's own page, or
// the pane of the same register below.
enum class Below { RecordPage, RegisterPane };

// How the lower editor's save fails: a refusing trigger, or another program
// holding the database until its save has failed.
enum class Fault { Refused, HeldLock };

// The buttons of the navigation bar pressed on the way to the register.
QStringList buttonsTo(const QString& last, bool byMenu)
{
    return byMenu ? QStringList{QStringLiteral("Inspectie"), last} : QStringList{last};
}

} // namespace

class EditingRoutesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    void settle() { test::settleQueue(*f_->root->queue()); }

    // A record of the kind and the key its row has in its register.
    std::pair<std::int64_t, std::int64_t> insert(RecordKind kind)
    {
        const std::int64_t id = test::insertRecord(kind, insp_);
        return {id, test::registerKeyOf(kind, id)};
    }

    // The record of `key` picked in the wide register and loaded in its pane;
    // null when the pane did not show it.
    DetailView* openInPane(RegisterPage* page, std::int64_t key)
    {
        if (!QTest::qWaitFor([page] { return page->layoutView()->isWide(); }))
            return nullptr;
        pick(page, key);
        QPointer<DetailView> editor(page->layoutView()->editor());
        if (!editor
            || !QTest::qWaitFor([editor] { return !editor || static_cast<RecordEditor*>(editor.data())->isLoaded(); })
            || !editor)
            return nullptr;
        settle();
        return editor;
    }

    // A click on the record's row where the list shows it (an inverter's row
    // may lie in a closed tile: then as the tile's own click would open it).
    static void pick(RegisterPage* page, std::int64_t key)
    {
        QListView* rows = page->list()->listView();
        for (int row = 0; row < rows->model()->rowCount(); ++row) {
            const QModelIndex index = rows->model()->index(row, 0);
            if (index.data(RegisterModel::IdRole).toLongLong() != key)
                continue;
            const QRect rect = rows->visualRect(index);
            if (rect.isValid() && rows->viewport()->rect().contains(rect.center())) {
                QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(rect.width() / 4, 0));
                return;
            }
        }
        page->openRecord(key);
    }

    static QString titleOf(RegisterPage* page, std::int64_t key)
    {
        RegisterModel* model = page->list()->model();
        return model->index(model->rowOf(key), 0).data(RegisterModel::TitleRole).toString();
    }

private Q_SLOTS:
    void init() { insp_ = test::openOnANewInspection(f_); }
    void cleanup() { f_.reset(); }

    // Another row picked a moment after typing, while the database refuses
    // what was typed (a refused write, or another program holding the file):
    // the pane's editor is asked about as on Back once its save has failed,
    // and stays with the text when the user stays. "Opnieuw proberen" with the
    // fault gone stores the text and shows the row picked; "Verwerpen" shows
    // it without the text, and the row of the first record shows what is stored.
    void aRowPickedWhileTheSaveFailsAsks_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<bool>("heldLock");
        QTest::addColumn<int>("answer");
        using A = LeaveQuestion::Answer;
        QTest::newRow("defects") << int(RecordKind::Defect) << false << int(A::Save);
        QTest::newRow("switchboards") << int(RecordKind::Switchboard) << false << int(A::Save);
        QTest::newRow("solar installations") << int(RecordKind::SolarInstallation) << false << int(A::Save);
        QTest::newRow("inverters") << int(RecordKind::Inverter) << false << int(A::Save);
        QTest::newRow("fittings") << int(RecordKind::Fitting) << false << int(A::Save);
        QTest::newRow("switchboards, held lock") << int(RecordKind::Switchboard) << true << int(A::Save);
        QTest::newRow("switchboards, Verwerpen") << int(RecordKind::Switchboard) << false << int(A::Discard);
    }
    void aRowPickedWhileTheSaveFailsAsks()
    {
        QFETCH(int, kindNumber);
        QFETCH(bool, heldLock);
        QFETCH(int, answer);
        const auto kind = RecordKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const auto [first, firstKey] = insert(kind);
        const auto [second, secondKey] = insert(kind);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(kind, insp_));
        QPointer<DetailView> editor(openInPane(page, firstKey));
        QVERIFY(editor);
        auto* field = editor->findChild<TextField*>(QLatin1String(c.column));
        QVERIFY(field);
        const QString titleBefore = titleOf(page, firstKey);

        auto refused = std::make_unique<test::RefusedWrites>(db(), !heldLock);
        std::unique_ptr<test::HeldDatabaseLock> lock;
        if (heldLock)
            lock = std::make_unique<test::HeldDatabaseLock>(db().path());
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        typeAtEnd(field, QStringLiteral("Getypt"));
        pick(page, secondKey);
        QTRY_COMPARE_WITH_TIMEOUT(LeaveQuestion::askedCount(), asked + 1, 20000);
        settle();
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(firstKey));
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(firstKey));
        QCOMPARE(field->text(), QStringLiteral("Getypt"));
        lock.reset();
        refused.reset();
        QCOMPARE(storedText(c, first), QString());

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer(answer));
        pick(page, secondKey);
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 2);
        QTRY_COMPARE(page->shownId(), std::optional<std::int64_t>(secondKey));
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(secondKey));
        QVERIFY(!editor || editor->isFinished());
        if (LeaveQuestion::Answer(answer) == LeaveQuestion::Answer::Save) {
            QCOMPARE(storedText(c, first), QStringLiteral("Getypt"));
        } else {
            QCOMPARE(storedText(c, first), QString());
            QTRY_COMPARE(titleOf(page, firstKey), titleBefore);
        }
        QCOMPARE(storedText(c, second), QString());
    }

    // A follow-up defect asked for in the pane's editor a moment after typing,
    // while the database refuses the record's updates but would take the
    // insert: the question comes before any defect is made, and "Annuleren"
    // keeps the editor and the text in the pane with no new defect. With the
    // refusal gone, "Opnieuw proberen" stores the text, then makes the defect.
    void aFollowUpFromThePaneWaitsForItsSaves_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("button");
        QTest::newRow("defect: Nieuw gebrek") << int(RecordKind::Defect) << QStringLiteral("DefectSimilarButton");
        QTest::newRow("switchboard: Gebrek aanmaken")
            << int(RecordKind::Switchboard) << QStringLiteral("SwitchboardDefectButton");
        QTest::newRow("inverter: Gebrek aanmaken") << int(RecordKind::Inverter) << QStringLiteral("CreateDefectButton");
    }
    void aFollowUpFromThePaneWaitsForItsSaves()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, button);
        const auto kind = RecordKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const auto [id, key] = insert(kind);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(kind, insp_));
        QPointer<DetailView> editor(openInPane(page, key));
        QVERIFY(editor);
        auto* field = editor->findChild<TextField*>(QLatin1String(c.column));
        auto* followUp = editor->findChild<QPushButton*>(button);
        QVERIFY(field && followUp);
        const int defects = rowsOf("defects");
        const int depth = f_->nav()->depth();

        executeSql(QStringLiteral("CREATE TRIGGER refuse_updates BEFORE UPDATE ON %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                       .arg(QLatin1String(c.table)));
        typeAtEnd(field, QStringLiteral("Getypt"));
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        QTest::mouseClick(followUp, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(LeaveQuestion::askedCount(), asked + 1, 20000);
        settle();
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(rowsOf("defects"), defects);
        QCOMPARE(f_->nav()->depth(), depth);
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(key));
        QCOMPARE(field->text(), QStringLiteral("Getypt"));
        QCOMPARE(storedText(c, id), QString());

        executeSql(QStringLiteral("DROP TRIGGER refuse_updates"));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        QTest::mouseClick(followUp, Qt::LeftButton);
        QTRY_COMPARE(rowsOf("defects"), defects + 1);
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 2);
        QCOMPARE(storedText(c, id), QStringLiteral("Getypt"));
        if (kind == RecordKind::Defect)
            QTRY_VERIFY(page->shownId() && *page->shownId() != key);
        else
            QTRY_COMPARE(f_->nav()->depth(), depth + 1);
    }

    // Two clicks on "Nieuw gebrek", far enough apart to be two, while the
    // first one's insert still waits in the queue: one defect, in the pane and
    // on the defect's own page.
    void twoClicksWhileTheFollowUpWaitsMakeOneDefect_data()
    {
        QTest::addColumn<bool>("inPane");
        QTest::newRow("in the pane") << true;
        QTest::newRow("on its page") << false;
    }
    void twoClicksWhileTheFollowUpWaitsMakeOneDefect()
    {
        QFETCH(bool, inPane);
        const auto [id, key] = insert(RecordKind::Defect);
        QPointer<DetailView> editor;
        if (inPane) {
            f_->root->resize(1200, 720);
            RegisterPage* page = f_->open(test::makeRegister(RecordKind::Defect, insp_));
            QTRY_VERIFY(page->layoutView()->isWide());
            pick(page, key);
            editor = page->layoutView()->editor();
        } else {
            editor = f_->open(DefectDetailView::makePage(id, insp_))->editor();
        }
        QVERIFY(editor);
        QTRY_VERIFY(static_cast<RecordEditor*>(editor.data())->isLoaded());
        settle();
        auto* followUp = editor->findChild<QPushButton*>(QStringLiteral("DefectSimilarButton"));
        QVERIFY(followUp);
        const int defects = rowsOf("defects");
        {
            test::HeldQueue held(*f_->root->queue(), f_->root.get());
            QTest::mouseClick(followUp, Qt::LeftButton);
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            if (editor)
                QTest::mouseClick(followUp, Qt::LeftButton);
        }
        settle();
        QCOMPARE(rowsOf("defects"), defects + 1);
    }

    // Selection mode empties the pane: entered a moment after typing while
    // the save is refused, by a long press or by "Gebreken selecteren", it
    // asks first, and staying keeps the editor, its text and the list as it was.
    void selectionModeUnderARefusedSaveAsks_data()
    {
        QTest::addColumn<bool>("longPress");
        QTest::newRow("long press") << true;
        QTest::newRow("Gebreken selecteren") << false;
    }
    void selectionModeUnderARefusedSaveAsks()
    {
        QFETCH(bool, longPress);
        const auto [first, firstKey] = insert(RecordKind::Defect);
        const auto [second, secondKey] = insert(RecordKind::Defect);
        f_->root->resize(1200, 720);
        auto* page = static_cast<DefectsListPage*>(f_->open(test::makeRegister(RecordKind::Defect, insp_)));
        QPointer<DetailView> editor(openInPane(page, firstKey));
        QVERIFY(editor);
        auto* field = editor->findChild<TextField*>(QStringLiteral("description"));
        QVERIFY(field);
        const auto enter = [&] {
            if (longPress) {
                QListView* rows = page->list()->listView();
                const QRect rect = rows->visualRect(rows->model()->index(1, 0));
                QTest::mouseClick(rows->viewport(), Qt::RightButton, {}, rect.center() - QPoint(rect.width() / 4, 0));
            } else {
                QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("SelectDefectsButton")), Qt::LeftButton);
            }
        };

        auto refused = std::make_unique<test::RefusedWrites>(db());
        typeAtEnd(field, QStringLiteral("Getypt"));
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        enter();
        QTRY_COMPARE_WITH_TIMEOUT(LeaveQuestion::askedCount(), asked + 1, 20000);
        settle();
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QVERIFY(!page->inSelectionMode());
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(firstKey));
        QCOMPARE(field->text(), QStringLiteral("Getypt"));

        refused.reset();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        enter();
        QTRY_VERIFY(page->inSelectionMode());
        QCOMPARE(LeaveQuestion::askedCount(), asked + 2);
        QCOMPARE(page->shownId(), std::nullopt);
        QCOMPARE(storedText({"defects", "description"}, first), QStringLiteral("Getypt"));
        if (longPress)
            QCOMPARE(page->list()->selectedIds(), std::vector<std::int64_t>{secondKey});
    }

    // The record still in the pane chosen again while a pick of another one
    // waits for the editor's save: that pick is dropped, and the editor stays
    // once the save has landed.
    void choosingTheShownRecordAgainDropsAWaitingPick()
    {
        const auto [first, firstKey] = insert(RecordKind::Switchboard);
        const auto [second, secondKey] = insert(RecordKind::Switchboard);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(RecordKind::Switchboard, insp_));
        QPointer<DetailView> editor(openInPane(page, firstKey));
        QVERIFY(editor);
        auto* field = editor->findChild<TextField*>(QStringLiteral("name"));
        QVERIFY(field);
        const int asked = LeaveQuestion::askedCount();
        {
            test::HeldQueue held(*f_->root->queue(), f_->root.get());
            typeAtEnd(field, QStringLiteral("Getypt"));
            pick(page, secondKey);
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            pick(page, firstKey);
        }
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked);
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(firstKey));
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QVERIFY(!editor->isFinished());
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(firstKey));
        QCOMPARE(storedText({"switchboards", "name"}, first), QStringLiteral("Getypt"));
    }

    // "+ Nieuw …" a moment after typing while the record's updates are
    // refused (an insert would go through): the question comes first, and
    // "Annuleren" adds no row and keeps the editor with the text.
    void newUnderARefusedSaveAsksBeforeItsInsert_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::newRow("defects: + Nieuw gebrek") << int(RecordKind::Defect);
        QTest::newRow("switchboards") << int(RecordKind::Switchboard);
        QTest::newRow("solar installations") << int(RecordKind::SolarInstallation);
        QTest::newRow("fittings") << int(RecordKind::Fitting);
    }
    void newUnderARefusedSaveAsksBeforeItsInsert()
    {
        QFETCH(int, kindNumber);
        const auto kind = RecordKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const auto [id, key] = insert(kind);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(kind, insp_));
        QPointer<DetailView> editor(openInPane(page, key));
        QVERIFY(editor);
        auto* field = editor->findChild<TextField*>(QLatin1String(c.column));
        QVERIFY(field);
        const int rows = rowsOf(c.table);
        const int listed = page->list()->model()->rowCount();

        executeSql(QStringLiteral("CREATE TRIGGER refuse_updates BEFORE UPDATE ON %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                       .arg(QLatin1String(c.table)));
        typeAtEnd(field, QStringLiteral("Getypt"));
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        QTest::mouseClick(page->floatingButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(LeaveQuestion::askedCount(), asked + 1, 20000);
        settle();
        QCOMPARE(rowsOf(c.table), rows);
        QCOMPARE(page->list()->model()->rowCount(), listed);
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QCOMPARE(field->text(), QStringLiteral("Getypt"));
        executeSql(QStringLiteral("DROP TRIGGER refuse_updates"));
    }

    // "Nieuw gebrek" a moment after typing into a defect whose save is
    // refused: the follow-up replaces the page only once the question allows
    // it, and staying keeps the editor and the text, still to be stored.
    void aFollowUpReplacingAFailedEditorAsks()
    {
        Defect d;
        d.inspectionId = insp_;
        d.classification = QStringLiteral("Ge");
        const std::int64_t id = db().insertDefect(d);
        QPointer<RecordPage> page(f_->open(DefectDetailView::makePage(id, insp_)));
        QTRY_VERIFY(page->editor()->isLoaded());
        settle();
        // Updates only: the follow-up's insert goes through, the typed text does not.
        executeSql(QStringLiteral("CREATE TRIGGER refuse_updates BEFORE UPDATE ON defects "
                                  "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        auto* field = page->findChild<TextField*>(QStringLiteral("description"));
        typeAtEnd(field, QStringLiteral("Niet kwijt"));
        auto* followUp = page->findChild<QPushButton*>(QStringLiteral("DefectSimilarButton"));
        QVERIFY(followUp);
        const int asked = LeaveQuestion::askedCount();

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        QTest::mouseClick(followUp, Qt::LeftButton);
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(f_->nav()->top(), page.data());
        QCOMPARE(field->text(), QStringLiteral("Niet kwijt"));
        QCOMPARE(storedText({"defects", "description"}, id), QString());

        executeSql(QStringLiteral("DROP TRIGGER refuse_updates"));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->back();
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 2);
        QTRY_VERIFY(!page || page->isRemoved());
        QCOMPARE(storedText({"defects", "description"}, id), QStringLiteral("Niet kwijt"));
        QCOMPARE(f_->nav()->depth(), 1);
    }

    // A second way out (Esc, "Inspecties") while Back waits for a save: it
    // changes nothing. The one question comes once the save failed, and
    // staying keeps the page with what was typed.
    void aSecondLeaveRouteWhileOneWaitsDoesNothing()
    {
        Switchboard s;
        s.inspectionId = insp_;
        const std::int64_t id = db().insertSwitchboard(s);
        QPointer<RecordPage> page(f_->open(SwitchboardDetailView::makePage(id, insp_)));
        QTRY_VERIFY(page->editor()->isLoaded());
        settle();
        test::RefusedWrites refused(db());
        auto* field = page->findChild<TextField*>(QStringLiteral("name"));
        typeAtEnd(field, QStringLiteral("Verdeler"));
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        {
            test::HeldQueue held(*f_->root->queue(), f_->root.get());
            QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("AppBarLeading")), Qt::LeftButton);
            QVERIFY(f_->nav()->isLeaving());
            QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
            f_->nav()->replaceAll(new Page);
            f_->nav()->popToRoot();
            QCoreApplication::sendPostedEvents();
            QCOMPARE(LeaveQuestion::askedCount(), asked);
            QCOMPARE(f_->nav()->top(), page.data());
        }
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(f_->nav()->top(), page.data());
        QCOMPARE(f_->nav()->depth(), 2);
        QVERIFY(!f_->nav()->isLeaving());
        QCOMPARE(field->text(), QStringLiteral("Verdeler"));
        QCOMPARE(storedText({"switchboards", "name"}, id), QString());
    }

    // The desktop's request to commit before a logout, with a real editor
    // whose save the database refuses: staying cancels the logout and keeps
    // the text; "Opnieuw proberen" once the refusal is lifted stores it and
    // lets the session end, the window staying as it is.
    void theCommitRequestAsksAboutARefusedEditor()
    {
        Switchboard s;
        s.inspectionId = insp_;
        const std::int64_t id = db().insertSwitchboard(s);
        QPointer<RecordPage> page(f_->open(SwitchboardDetailView::makePage(id, insp_)));
        QTRY_VERIFY(page->editor()->isLoaded());
        settle();
        auto refused = std::make_unique<test::RefusedWrites>(db());
        auto* field = page->findChild<TextField*>(QStringLiteral("name"));
        typeAtEnd(field, QStringLiteral("Uitloggen"));
        const int asked = LeaveQuestion::askedCount();

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        QVERIFY(!f_->root->commitData([] { return true; }));
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(f_->nav()->top(), page.data());
        QCOMPARE(field->text(), QStringLiteral("Uitloggen"));
        QCOMPARE(storedText({"switchboards", "name"}, id), QString());

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save, [&refused] { refused.reset(); });
        QVERIFY(f_->root->commitData([] { return true; }));
        QCOMPARE(LeaveQuestion::askedCount(), asked + 2);
        QCOMPARE(storedText({"switchboards", "name"}, id), QStringLiteral("Uitloggen"));
        QCOMPARE(f_->nav()->top(), page.data());
        QCOMPARE(page->unsavedChanges(), Page::Unsaved::None);
    }

    // The pages that once wrote at every key save as every form does: a
    // pause's worth of typing is one write, refused once, and leaving asks.
    void typingIsOneWritePerPause_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::newRow("Melding gevaarlijke situatie") << QStringLiteral("melding");
        QTest::newRow("Herstelverklaring") << QStringLiteral("herstelverklaring");
        QTest::newRow("a defect's repair page") << QStringLiteral("herstel");
    }
    void typingIsOneWritePerPause()
    {
        QFETCH(QString, pageName);
        Defect d;
        d.inspectionId = insp_;
        d.classification = QStringLiteral("Ge");
        const std::int64_t defect = db().insertDefect(d);
        Page* made = nullptr;
        if (pageName == u"melding")
            made = new MeldingGevaarlijkeSituatiePage(insp_, *db().getDefect(defect), QStringLiteral("1"));
        else if (pageName == u"herstelverklaring")
            made = new HerstelverklaringPage(insp_);
        else
            made = new HerstelPage(defect, insp_, QStringLiteral("1. Gebrek"));
        QPointer<Page> page(f_->open(made));
        settle();
        TextField* field = nullptr;
        const FormBinderBase* binder = nullptr;
        if (auto* melding = qobject_cast<MeldingGevaarlijkeSituatiePage*>(made)) {
            field = melding->customerName();
            binder = &melding->customer();
        } else if (auto* statement = qobject_cast<HerstelverklaringPage*>(made)) {
            field = statement->textField();
            binder = &statement->binder();
        } else {
            auto* repair = static_cast<HerstelPage*>(made);
            field = repair->form()->remarkField();
            binder = &repair->form()->binder();
        }
        QVERIFY(field && field->isEnabled());

        test::RefusedWrites refused(db());
        const QString before = test::RefusedWrites::dump(db());
        typeAtEnd(field, QStringLiteral("abcdef"));
        QTRY_COMPARE_WITH_TIMEOUT(binder->failureCount(), 1, 5000);
        QTest::qWait(FormBinderBase::defaultDebounceMs + 200);
        settle();
        QCOMPARE(binder->failureCount(), 1);
        QCOMPARE(test::RefusedWrites::dump(db()), before);

        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        f_->nav()->back();
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(f_->nav()->top(), page.data());
        QVERIFY(field->text().endsWith(QStringLiteral("abcdef")));
    }

    // A form page opened while the database refuses what its read needs
    // shows its failure and takes no typing; once the fault is gone, "Opnieuw
    // proberen" reads the record, and what is typed then is stored.
    void aPageThatHasNotLoadedTakesNoInput()
    {
        auto refused = std::make_unique<test::RefusedWrites>(db());
        auto* page = f_->open(new InleidingPage(insp_));
        QCOMPARE(page->states()->state(), LoadStateView::State::Error);
        auto* field = page->findChild<TextField*>(QStringLiteral("inleiding"));
        QVERIFY(field);
        QTest::keyClicks(field->isMultiLine() ? static_cast<QWidget*>(field->textEdit())
                                              : static_cast<QWidget*>(field->lineEdit()),
                         QStringLiteral("Te vroeg"));
        QCOMPARE(field->text(), QString());

        refused.reset();
        QTest::mouseClick(page->states()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(page->states()->state(), LoadStateView::State::Content);
        typeAtEnd(field, QStringLiteral("Op tijd"));
        f_->nav()->back();
        settle();
        QCOMPARE(f_->nav()->depth(), 1);
        const std::optional<InspectionDetail> stored = db().getInspectionDetail(insp_);
        QVERIFY(stored);
        QVERIFY2(stored->inleiding.endsWith(QStringLiteral("Op tijd")), qPrintable(stored->inleiding));
        QVERIFY(!stored->inleiding.contains(QStringLiteral("Te vroeg")));
    }

    // A record's page opened while the pane beside the list holds the record
    // goes through the pane's gate first: a save still waiting is stored, a
    // refused one is asked about ("Opnieuw proberen" stores it), and the
    // page shows what was typed in the pane. What is typed on the page then
    // adds to it, and no later save of the pane writes over it.
    void aRecordsPageOpensAfterThePanesEditorOfIt_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("Bewerken beside the pane, a moment after typing") << int(PageRoute::EditBesidePane);
        QTest::newRow("Bewerken on a narrow tile, the pane's save refused") << int(PageRoute::EditOnNarrowTile);
        QTest::newRow("an inverter from its installation's page, the pane's save refused")
            << int(PageRoute::InverterFromInstallationPage);
    }
    void aRecordsPageOpensAfterThePanesEditorOfIt()
    {
        QFETCH(int, route);
        const auto way = PageRoute(route);
        const RecordKind kind = way == PageRoute::InverterFromInstallationPage ? RecordKind::Inverter
                                                                               : RecordKind::SolarInstallation;
        const test::RecordColumn c = test::textColumnOf(kind);
        const auto [id, key] = insert(kind);
        const std::int64_t installation = kind == RecordKind::Inverter ? db().getSolarInverter(id)->solarInstallationId
                                                                       : id;
        f_->root->resize(1200, 720);
        auto* page = f_->open(new SolarInstallationsListPage(insp_));
        QPointer<DetailView> editor(openInPane(page, key));
        QVERIFY(editor);
        auto* field = editor->findChild<TextField*>(QLatin1String(c.column));
        QVERIFY(field);

        const bool refusing = way != PageRoute::EditBesidePane;
        auto refused = std::make_unique<test::RefusedWrites>(db(), refusing);
        const int asked = LeaveQuestion::askedCount();
        typeAtEnd(field, QStringLiteral("Getypt"));
        if (refusing) {
            QTRY_VERIFY_WITH_TIMEOUT(anySaveFailed(editor), 20000);
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        }
        QString opens = QStringLiteral("SolarInstallationDetailPage");
        switch (way) {
        case PageRoute::EditBesidePane: page->editInstallation(id); break;
        case PageRoute::EditOnNarrowTile: {
            f_->root->resize(600, 720);
            QTRY_VERIFY(!page->layoutView()->isWide());
            settle();
            refused.reset();
            const std::int64_t tile = SolarItems::itemId(SolarItems::Kind::Installation, id);
            const std::int64_t actions = SolarItems::itemId(SolarItems::Kind::Actions, id);
            page->list()->setExpanded(tile, true);
            QListView* rows = page->list()->listView();
            const QModelIndex index = page->list()->proxy()->index(1, 0);
            QCOMPARE(page->list()->proxy()->idAt(1), actions);
            const RegisterItem item = page->list()->model()->item(page->list()->model()->rowOf(actions));
            const QRect edit = page->list()->rowDelegate()->buttonRect(rows->visualRect(index), item,
                                                                       SolarItems::editKey);
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, edit.center());
            break;
        }
        case PageRoute::InverterFromInstallationPage: {
            // The pane holds the inverter, not its installation: that page opens at once.
            page->editInstallation(installation);
            QTRY_COMPARE(f_->nav()->top()->objectName(), opens);
            auto* view = static_cast<RecordPage*>(f_->nav()->top())->editorAs<SolarInstallationDetailView>();
            QVERIFY(view);
            QTRY_VERIFY(view->isLoaded());
            settle();
            refused.reset();
            view->openInverter(id);
            opens = QStringLiteral("SolarInverterDetailPage");
            break;
        }
        }
        QTRY_COMPARE(f_->nav()->top()->objectName(), opens);
        QCOMPARE(LeaveQuestion::askedCount(), asked + (refusing ? 1 : 0));
        if (refusing)
            QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QVERIFY(!editor || editor->isFinished());
        auto* record = static_cast<RecordPage*>(f_->nav()->top());
        QTRY_VERIFY(record->editor()->isLoaded());
        auto* onPage = record->editor()->findChild<TextField*>(QLatin1String(c.column));
        QVERIFY(onPage);
        QCOMPARE(onPage->text(), QStringLiteral("Getypt"));

        typeAtEnd(onPage, QStringLiteral(" meer"));
        while (f_->nav()->top() != page) {
            f_->nav()->back();
            settle();
        }
        QCOMPARE(LeaveQuestion::askedCount(), asked + (refusing ? 1 : 0));
        QCOMPARE(storedText(c, id), QStringLiteral("Getypt meer"));
    }

    // A number whose text does not read cannot be stored, so it counts as
    // unsaved: another row picked and Back both ask, naming the field, and
    // "Annuleren" keeps the editor with the text; "Verwerpen" lets it go.
    void anUnreadNumberIsAskedAbout_data()
    {
        QTest::addColumn<bool>("leaving");
        QTest::newRow("another row picked") << false;
        QTest::newRow("Back") << true;
    }
    void anUnreadNumberIsAskedAbout()
    {
        QFETCH(bool, leaving);
        const auto [first, firstKey] = insert(RecordKind::Switchboard);
        const auto [second, secondKey] = insert(RecordKind::Switchboard);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(RecordKind::Switchboard, insp_));
        QPointer<DetailView> editor(openInPane(page, firstKey));
        QVERIFY(editor);
        auto* number = editor->findChild<TextField*>(QStringLiteral("short_circuit_current"));
        QVERIFY(number);
        typeAtEnd(number, QStringLiteral("12a"));
        settle();
        const int depth = f_->nav()->depth();
        const int asked = LeaveQuestion::askedCount();
        const auto go = [&] {
            if (leaving)
                f_->nav()->back();
            else
                pick(page, secondKey);
        };
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        go();
        QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
        settle();
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::Unread);
        QCOMPARE(f_->nav()->depth(), depth);
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(firstKey));
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(firstKey));
        QCOMPARE(number->text(), QStringLiteral("12a"));

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        go();
        QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 2);
        if (leaving)
            QTRY_COMPARE(f_->nav()->depth(), depth - 1);
        else
            QTRY_COMPARE(page->shownId(), std::optional<std::int64_t>(secondKey));
        settle();
        QCOMPARE(storedText({"switchboards", "short_circuit_current"}, first), QString());
    }

    // The window narrowed a moment after typing, before the typing pause's
    // save: the narrowing starts that save itself. Refused when it lands, the
    // editor stays hidden with its text and comes back on widening; stored,
    // the editor goes; widened before it lands, the same editor stays with
    // its text, stored once the save lands.
    void theNarrowingSavesWhatWasTyped_data()
    {
        QTest::addColumn<int>("landing");
        QTest::newRow("refused when it lands") << 0;
        QTest::newRow("stored within the typing pause") << 1;
        QTest::newRow("widened before it lands") << 2;
    }
    void theNarrowingSavesWhatWasTyped()
    {
        QFETCH(int, landing);
        const auto [id, key] = insert(RecordKind::Switchboard);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(RecordKind::Switchboard, insp_));
        QPointer<DetailView> editor(openInPane(page, key));
        QVERIFY(editor);
        // Only the narrowing saves: the typing pause would take a minute.
        for (FormBinderBase* binder : editor->findChildren<FormBinderBase*>())
            binder->setDebounceMs(60000);
        auto* field = editor->findChild<TextField*>(QStringLiteral("name"));
        QVERIFY(field);
        auto refused = std::make_unique<test::RefusedWrites>(db(), landing == 0);
        // A hold of the queue of its own, let go and waited for before it goes.
        struct Hold {
            Hold(DbQueue* q, bool on)
                : queue(q)
                , held(on)
            {
            }
            DbQueue* queue;
            QSemaphore gate;
            bool held = false;
            void release()
            {
                if (std::exchange(held, false))
                    gate.release();
            }
            ~Hold()
            {
                release();
                queue->waitForIdle();
            }
        } hold(f_->root->queue(), landing == 2);
        if (hold.held)
            hold.queue->run(
                f_->root.get(), [&hold] { hold.gate.acquire(); }, [] {}, ignoreFailure());
        typeAtEnd(field, QStringLiteral("Getypt"));
        f_->root->resize(700, 720);
        QTRY_VERIFY(!page->layoutView()->isWide());
        if (landing == 2) {
            QCOMPARE(page->layoutView()->editor(), editor.data());
            f_->root->resize(1200, 720);
            QTRY_VERIFY(page->layoutView()->isWide());
            hold.release();
        }
        settle();
        switch (landing) {
        case 0:
            QVERIFY(editor && anySaveFailed(editor));
            QCOMPARE(page->layoutView()->editor(), editor.data());
            QVERIFY(!editor->isFinished());
            QCOMPARE(storedText({"switchboards", "name"}, id), QString());
            f_->root->resize(1200, 720);
            QTRY_VERIFY(page->layoutView()->isWide());
            QTRY_VERIFY(editor->isVisible());
            QCOMPARE(field->text(), QStringLiteral("Getypt"));
            break;
        case 1:
            QCOMPARE(storedText({"switchboards", "name"}, id), QStringLiteral("Getypt"));
            QTRY_VERIFY(!editor);
            QCOMPARE(page->shownId(), std::optional<std::int64_t>(key));
            break;
        default:
            QCOMPARE(storedText({"switchboards", "name"}, id), QStringLiteral("Getypt"));
            QVERIFY(editor);
            QCOMPARE(page->layoutView()->editor(), editor.data());
            QVERIFY(!editor->isFinished());
            QVERIFY(editor->isVisible());
            QCOMPARE(field->text(), QStringLiteral("Getypt"));
            break;
        }
    }

    // The list marks exactly the record the pane shows: after the window
    // narrowed and widened again, and after "Annuleren" on a row tapped while
    // narrow beside an editor kept with a refused save.
    void theListMarksTheRecordThePaneShows_data()
    {
        QTest::addColumn<bool>("tapWhileNarrow");
        QTest::newRow("narrowed to 700 px and widened") << false;
        QTest::newRow("Annuleren on a row tapped while narrow") << true;
    }
    void theListMarksTheRecordThePaneShows()
    {
        QFETCH(bool, tapWhileNarrow);
        const auto [first, firstKey] = insert(RecordKind::Switchboard);
        const auto [second, secondKey] = insert(RecordKind::Switchboard);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(RecordKind::Switchboard, insp_));
        QPointer<DetailView> editor(openInPane(page, firstKey));
        QVERIFY(editor);
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(firstKey));
        std::unique_ptr<test::RefusedWrites> refused;
        if (tapWhileNarrow) {
            refused = std::make_unique<test::RefusedWrites>(db());
            typeAtEnd(editor->findChild<TextField*>(QStringLiteral("name")), QStringLiteral("Getypt"));
            QTRY_VERIFY_WITH_TIMEOUT(anySaveFailed(editor), 20000);
        }
        f_->root->resize(700, 720);
        QTRY_VERIFY(!page->layoutView()->isWide());
        settle();
        if (tapWhileNarrow) {
            const int asked = LeaveQuestion::askedCount();
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
            pick(page, secondKey);
            QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
            settle();
            QCOMPARE(f_->nav()->top(), page);
            // Narrow, the list stands alone: it marks no row.
            QCOMPARE(page->list()->currentId(), std::nullopt);
        }
        f_->root->resize(1200, 720);
        QTRY_VERIFY(page->layoutView()->isWide());
        settle();
        QTRY_VERIFY(page->layoutView()->editor());
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(firstKey));
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(firstKey));
        const QModelIndexList marked = page->list()->listView()->selectionModel()->selectedIndexes();
        QCOMPARE(marked.size(), 1);
        QCOMPARE(marked.front().data(RegisterModel::IdRole).toLongLong(), firstKey);
        QCOMPARE(page->list()->listView()->currentIndex().data(RegisterModel::IdRole).toLongLong(), firstKey);
    }

    // One click, one record: the second click of a double click on a
    // register's "+ Nieuwe …" makes nothing, also when the first insert
    // ended before it came.
    void aDoubleClickOnNewMakesOneRecord_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::newRow("defects") << int(RecordKind::Defect);
        QTest::newRow("switchboards") << int(RecordKind::Switchboard);
        QTest::newRow("solar installations") << int(RecordKind::SolarInstallation);
        QTest::newRow("fittings") << int(RecordKind::Fitting);
    }
    void aDoubleClickOnNewMakesOneRecord()
    {
        QFETCH(int, kindNumber);
        const auto kind = RecordKind(kindNumber);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(kind, insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        settle();
        QWidget* button = page->floatingButton();
        QVERIFY(button && button->isVisible());
        const int before = rowsOf(test::textColumnOf(kind).table);

        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        QCOMPARE(rowsOf(test::textColumnOf(kind).table), before + 1);
        QTRY_VERIFY(button->isEnabled());
        secondClickOfADoubleClick(button);
        settle();
        QCOMPARE(rowsOf(test::textColumnOf(kind).table), before + 1);

        // A click of its own after the double click makes the next one.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        QCOMPARE(rowsOf(test::textColumnOf(kind).table), before + 2);
    }

    // A register opened over an editor of one of its records (by the
    // navigation bar of the record's own page, of a register over itself, or
    // through the inspection's menu) shows that record in its pane only once
    // the editor below passed its gate: its refused save is asked about.
    // "Opnieuw proberen" stores what was typed below and the pane shows it;
    // "Verwerpen" lets it go and the pane shows what is stored; "Annuleren"
    // opens nothing. What is typed in the pane then stays: going back asks
    // nothing more and no retry below writes over it.
    void aRegisterOverAnEditorOfTheRecordShowsItAfterThatEditor_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<int>("below");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("narrow");
        using A = LeaveQuestion::Answer;
        const int page = int(Below::RecordPage);
        const int pane = int(Below::RegisterPane);
        const int refused = int(Fault::Refused);
        QTest::newRow("defect page, Gebreken") << int(RecordKind::Defect) << page << QStringLiteral("Gebreken") << false
                                               << refused << int(A::Save) << false;
        QTest::newRow("switchboard page, Verdelers")
            << int(RecordKind::Switchboard) << page << QStringLiteral("Verdelers") << false << refused << int(A::Save)
            << false;
        QTest::newRow("fitting page, Noodverlichting")
            << int(RecordKind::Fitting) << page << QStringLiteral("Noodverlichting") << false << refused << int(A::Save)
            << false;
        QTest::newRow("inverter page, Zonnestroom")
            << int(RecordKind::Inverter) << page << QStringLiteral("Zonnestroom") << false << refused << int(A::Save)
            << false;
        QTest::newRow("solar installation page, Zonnestroom")
            << int(RecordKind::SolarInstallation) << page << QStringLiteral("Zonnestroom") << false << refused
            << int(A::Save) << false;
        QTest::newRow("defect page under a held lock, Gebreken")
            << int(RecordKind::Defect) << page << QStringLiteral("Gebreken") << false << int(Fault::HeldLock)
            << int(A::Save) << false;
        QTest::newRow("defect page, Inspectie then the menu's Gebreken")
            << int(RecordKind::Defect) << page << QStringLiteral("Gebreken") << true << refused << int(A::Save)
            << false;
        QTest::newRow("defects register over itself") << int(RecordKind::Defect) << pane << QStringLiteral("Gebreken")
                                                      << false << refused << int(A::Save) << false;
        QTest::newRow("switchboards register over itself")
            << int(RecordKind::Switchboard) << pane << QStringLiteral("Verdelers") << false << refused << int(A::Save)
            << false;
        QTest::newRow("fittings register over itself")
            << int(RecordKind::Fitting) << pane << QStringLiteral("Noodverlichting") << false << refused << int(A::Save)
            << false;
        QTest::newRow("inverters register over itself")
            << int(RecordKind::Inverter) << pane << QStringLiteral("Zonnestroom") << false << refused << int(A::Save)
            << false;
        QTest::newRow("defect page, Gebreken, the row tapped while narrow")
            << int(RecordKind::Defect) << page << QStringLiteral("Gebreken") << false << refused << int(A::Save)
            << true;
        QTest::newRow("inverter page, Zonnestroom, the row tapped while narrow")
            << int(RecordKind::Inverter) << page << QStringLiteral("Zonnestroom") << false << refused << int(A::Save)
            << true;
        QTest::newRow("defect page, Gebreken, Verwerpen")
            << int(RecordKind::Defect) << page << QStringLiteral("Gebreken") << false << refused << int(A::Discard)
            << false;
        QTest::newRow("switchboards register over itself, Annuleren")
            << int(RecordKind::Switchboard) << pane << QStringLiteral("Verdelers") << false << refused << int(A::Stay)
            << false;
        QTest::newRow("defect page, Gebreken, Annuleren")
            << int(RecordKind::Defect) << page << QStringLiteral("Gebreken") << false << refused << int(A::Stay)
            << false;
    }
    void aRegisterOverAnEditorOfTheRecordShowsItAfterThatEditor()
    {
        QFETCH(int, kindNumber);
        QFETCH(int, below);
        QFETCH(QString, button);
        QFETCH(bool, byMenu);
        QFETCH(int, fault);
        QFETCH(int, answer);
        QFETCH(bool, narrow);
        const auto kind = RecordKind(kindNumber);
        const auto reply = LeaveQuestion::Answer(answer);
        const test::RecordColumn c = test::textColumnOf(kind);
        const auto [id, key] = insert(kind);
        f_->root->resize(1200, 720);
        Page* lower = nullptr;
        QPointer<DetailView> lowerEditor;
        if (Below(below) == Below::RecordPage) {
            RecordPage* page = test::makeRecordPage(kind, id, insp_);
            lowerEditor = test::openLoadedEditor(*f_, page);
            lower = page;
        } else {
            RegisterPage* page = f_->open(test::makeRegister(kind, insp_));
            lowerEditor = openInPane(page, key);
            lower = page;
        }
        QVERIFY(lowerEditor);
        auto* typedBelow = lowerEditor->findChild<TextField*>(QLatin1String(c.column));
        QVERIFY(typedBelow);
        settle();

        auto refused = std::make_unique<test::RefusedWrites>(db(), Fault(fault) == Fault::Refused);
        std::unique_ptr<test::HeldDatabaseLock> lock;
        if (Fault(fault) == Fault::HeldLock)
            lock = std::make_unique<test::HeldDatabaseLock>(db().path());
        typeAtEnd(typedBelow, QStringLiteral("Pagina"));
        QTRY_VERIFY_WITH_TIMEOUT(anySaveFailed(lowerEditor), 20000);
        lock.reset();
        settle();
        if (narrow)
            f_->root->resize(700, 720);

        for (const QString& label : buttonsTo(button, byMenu)) {
            Page* from = f_->nav()->top();
            auto* bar = from->findChild<PageNavigationBar*>();
            QVERIFY(bar);
            QToolButton* pressed = bar->button(label);
            QVERIFY2(pressed, qPrintable(label));
            QTest::mouseClick(pressed, Qt::LeftButton);
            QTRY_VERIFY(f_->nav()->top() != from);
            settle();
            // A page that has just come takes no click for a double-click interval.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
        auto* upper = qobject_cast<RegisterPage*>(f_->nav()->top());
        QVERIFY(upper && upper != lower);
        QTRY_COMPARE(upper->layoutView()->isWide(), !narrow);
        QTRY_VERIFY(upper->list()->model()->rowOf(key) >= 0);
        settle();
        QCOMPARE(storedText(c, id), QString());

        // The fault goes once the question is asked: nothing below is written before.
        const int asked = LeaveQuestion::askedCount();
        test::RefusedWrites* lifting = refused.get();
        LeaveQuestion::setNextAnswer(reply, [lifting] { lifting->lift(); });
        pick(upper, key);
        QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        settle();
        refused.reset();

        if (reply == LeaveQuestion::Answer::Stay) {
            QCOMPARE(f_->nav()->top(), static_cast<Page*>(upper));
            QCOMPARE(upper->shownId(), std::optional<std::int64_t>());
            QCOMPARE(upper->list()->currentId(), std::optional<std::int64_t>());
            QCOMPARE(typedBelow->text(), QStringLiteral("Pagina"));
            QCOMPARE(storedText(c, id), QString());
            return;
        }
        const QString kept = reply == LeaveQuestion::Answer::Save ? QStringLiteral("Pagina") : QString();
        QCOMPARE(storedText(c, id), kept);
        // Wide the pane shows the record, narrow a page of its own.
        QPointer<DetailView> pane;
        if (narrow) {
            QTRY_VERIFY(f_->nav()->top() != upper);
            auto* opened = qobject_cast<RecordPage*>(f_->nav()->top());
            QVERIFY(opened && opened != lower);
            pane = opened->editor();
        } else {
            QTRY_COMPARE(upper->shownId(), std::optional<std::int64_t>(key));
            pane = upper->layoutView()->editor();
        }
        QVERIFY(pane && pane != lowerEditor);
        QTRY_VERIFY(static_cast<RecordEditor*>(pane.data())->isLoaded());
        auto* typedInPane = pane->findChild<TextField*>(QLatin1String(c.column));
        QVERIFY(typedInPane);
        QCOMPARE(typedInPane->text(), kept);

        typeAtEnd(typedInPane, QStringLiteral("Paneel"));
        while (f_->nav()->top() != lower) {
            f_->nav()->back();
            settle();
        }
        QCOMPARE(storedText(c, id), kept + QStringLiteral("Paneel"));
        if (lowerEditor && !lowerEditor->isFinished())
            QTRY_COMPARE(typedBelow->text(), kept + QStringLiteral("Paneel"));
        f_->nav()->back();
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(storedText(c, id), kept + QStringLiteral("Paneel"));
    }

    // A number typed into the pane's editor that does not read is never
    // dropped by what the window does around it: narrowed, the editor stays
    // hidden with its text (Back asks about it, naming the field, and
    // "Annuleren" keeps it) and widening shows the same editor with the text
    // still marked; the register read again when the page above it ends
    // keeps the text too. The stored value stays as it was throughout.
    void anUnreadNumberOutlivesWhatTheWindowDoes_data()
    {
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("narrowing");
        QTest::newRow("switchboard, narrowed")
            << int(RecordKind::Switchboard) << QStringLiteral("short_circuit_current") << true;
        QTest::newRow("solar installation, narrowed")
            << int(RecordKind::SolarInstallation) << QStringLiteral("panel_count") << true;
        QTest::newRow("fitting, narrowed") << int(RecordKind::Fitting) << QStringLiteral("component_nr") << true;
        QTest::newRow("switchboard, a page above ended")
            << int(RecordKind::Switchboard) << QStringLiteral("short_circuit_current") << false;
        QTest::newRow("fitting, a page above ended")
            << int(RecordKind::Fitting) << QStringLiteral("component_nr") << false;
    }
    void anUnreadNumberOutlivesWhatTheWindowDoes()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, column);
        QFETCH(bool, narrowing);
        const auto kind = RecordKind(kindNumber);
        const auto [id, key] = insert(kind);
        f_->root->resize(1200, 720);
        RegisterPage* page = f_->open(test::makeRegister(kind, insp_));
        QPointer<DetailView> editor(openInPane(page, key));
        QVERIFY(editor);
        auto* number = editor->findChild<TextField*>(column);
        QVERIFY(number);
        const char* table = test::textColumnOf(kind).table;
        const QString stored = storedValue(table, column, id);
        typeAtEnd(number, QStringLiteral("12a"));
        settle();
        QVERIFY(number->isInvalid());
        const int depth = f_->nav()->depth();
        const int asked = LeaveQuestion::askedCount();

        if (narrowing) {
            f_->root->resize(700, 720);
            QTRY_VERIFY(!page->layoutView()->isWide());
            settle();
            QCOMPARE(page->layoutView()->editor(), editor.data());
            QVERIFY(editor && !editor->isFinished());
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
            f_->nav()->back();
            QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
            settle();
            QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::Unread);
            QCOMPARE(LeaveQuestion::lastAskedFields().size(), 1);
            QCOMPARE(f_->nav()->depth(), depth);
            f_->root->resize(1200, 720);
            QTRY_VERIFY(page->layoutView()->isWide());
            QTRY_VERIFY(editor && editor->isVisible());
        } else {
            f_->nav()->push(new Page);
            settle();
            f_->nav()->back();
            QTRY_COMPARE(f_->nav()->top(), static_cast<Page*>(page));
            settle();
            QCOMPARE(LeaveQuestion::askedCount(), asked);
        }
        QCOMPARE(page->layoutView()->editor(), editor.data());
        QCOMPARE(number->text(), QStringLiteral("12a"));
        QVERIFY(number->isInvalid());
        QCOMPARE(storedValue(table, column, id), stored);
    }

    // The inspection's details opened again from the inspection menu, which
    // the page's own navigation bar opened over it while its save was
    // refused: the page below is asked about first, and "Opnieuw proberen"
    // stores what it held, so the new page shows it; what is typed there then
    // stays, and going back asks nothing more.
    void theDetailsPageOpenedAgainFromTheMenuAsksThePageBelowFirst()
    {
        const auto storedScope = [this] {
            QString value;
            DatabaseServiceTestAccess::transaction(db(), [&](SqlDatabase& sql) {
                const auto rows = sql.rawQuery(
                    QStringLiteral("SELECT scope_description FROM inspection_details WHERE inspection_id = ?"),
                    {SqlValue(insp_)});
                if (rows.size() != 1)
                    return;
                const SqlValue stored = rows.front().value(QStringLiteral("scope_description"));
                if (const auto* text = std::get_if<QString>(&stored))
                    value = *text;
            });
            return value;
        };
        auto* lower = f_->open(new InspectionDetailsPage(insp_));
        auto* typedBelow = lower->findChild<TextField*>(QStringLiteral("scope_description"));
        QVERIFY(typedBelow);
        settle();
        auto refused = std::make_unique<test::RefusedWrites>(db());
        typeAtEnd(typedBelow, QStringLiteral("Pagina"));
        QTRY_VERIFY_WITH_TIMEOUT(anySaveFailed(lower), 20000);
        settle();

        QToolButton* inspection = lower->findChild<PageNavigationBar*>()->button(QStringLiteral("Inspectie"));
        QVERIFY(inspection);
        QTest::mouseClick(inspection, Qt::LeftButton);
        QTRY_COMPARE(f_->nav()->top()->objectName(), QStringLiteral("InspectionMenuPage"));
        Page* menu = f_->nav()->top();
        settle();
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        MenuCard* details = nullptr;
        for (MenuCard* card : menu->findChildren<MenuCard*>())
            if (card->title() == QStringLiteral("Inspectie Details"))
                details = card;
        QVERIFY(details);

        const int asked = LeaveQuestion::askedCount();
        test::RefusedWrites* lifting = refused.get();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save, [lifting] { lifting->lift(); });
        QTest::mouseClick(details, Qt::LeftButton);
        QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QTRY_VERIFY(f_->nav()->top() != menu);
        auto* upper = qobject_cast<InspectionDetailsPage*>(f_->nav()->top());
        QVERIFY(upper && upper != lower);
        QTRY_VERIFY(upper->states()->state() != LoadStateView::State::Loading);
        settle();
        refused.reset();
        QCOMPARE(storedScope(), QStringLiteral("Pagina"));
        auto* typedAbove = upper->findChild<TextField*>(QStringLiteral("scope_description"));
        QVERIFY(typedAbove);
        QCOMPARE(typedAbove->text(), QStringLiteral("Pagina"));

        typeAtEnd(typedAbove, QStringLiteral("Paneel"));
        while (f_->nav()->top() != lower) {
            f_->nav()->back();
            settle();
        }
        QTRY_COMPARE(typedBelow->text(), QStringLiteral("PaginaPaneel"));
        f_->nav()->back();
        settle();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(storedScope(), QStringLiteral("PaginaPaneel"));
    }
};

DOVALEK_TEST_MAIN(EditingRoutesTest)

} // namespace editing_routes_test_unit
#include "editing_routes_test.moc"
