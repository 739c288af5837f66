/*
 * Drives a switchboard's measurement groups end to end: records go straight into the database, the
 * shell page shows them, and keys sent through the X server change them. Each step is checked on
 * two sides, in the view by its key part and row counts, and in the database by reading the
 * records again. The steps form one chain, since every key acts on whatever holds the keyboard
 * after the step before, so a step added or dropped shifts all that follow. Results that arrive
 * through the event loop are waited for with the QTRY macros before the next key goes out.
 */
#include "app/db/database_service.h"
#include "app/screens/measurements/measurement_list_model.h"
#include "app/screens/measurements/measurement_list_view.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/screens/measurements/switchboard_measurements_section.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/theme.h"
#include "app/widgets/section_card.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/queue_settled.h"
#include "tests/support/real_display_widgets.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QTreeView>

namespace measurement_groups_by_keys_test_unit {

using namespace dovalek;
using Hit = MeasurementListDelegate::Hit;

// A switchboard's measurement groups by keys alone, through the X server and
// the switchboard editor of its register: the group opens, its menu comes by
// Space, the Menu key and Shift+F10, a reading is added with two values, and
// a reading is copied and deleted.
class MeasurementGroupsByKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // Filled by init() together with the fixture; the board and the group are stored under this
    // inspection, which the page is opened for.
    std::int64_t insp_ = 0;

    // Climbs from the focused widget through its parents, so a named field also counts when an
    // inner child of it holds the keyboard. With no focused widget the loop does not run and the
    // answer is false.
    static bool focusInside(const QString& objectName)
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() == objectName)
                return true;
        return false;
    }
    // The condition is tested before each key, so nothing is sent when the target is already
    // reached. The limit of 80 Tabs ends the search if focus merely circles; the condition is then
    // asked once more for the result.
    static bool tabUntil(const std::function<bool()>& reached)
    {
        for (int i = 0; i < 80 && !reached(); ++i)
            test::xinput::key(QStringLiteral("Tab"));
        return reached();
    }
    // Queries the database on every call, which lets a QTRY macro around it see a change as soon
    // as it is stored.
    std::vector<MeasurementReading> readings(std::int64_t groupId)
    {
        return DatabaseService::instance().getMeasurementReadings(groupId);
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void theGroupsAnswerTheKeys()
    {
        DatabaseService& db = DatabaseService::instance();
        Switchboard board;
        board.inspectionId = insp_;
        board.name = QStringLiteral("V1");
        // Board, group and reading are inserted in this order because each needs the id that the
        // insert before it returned.
        const std::int64_t boardId = db.insertSwitchboard(board);
        MeasurementGroup group;
        group.inspectionId = insp_;
        group.switchboardId = boardId;
        group.omschrijving = QStringLiteral("Keuken");
        const std::int64_t groupId = db.insertMeasurementGroup(group);
        MeasurementReading first;
        first.groupId = groupId;
        first.puntNummer = QStringLiteral("1");
        first.metingType = QStringLiteral("Riso");
        first.waarden = {{QStringLiteral("R"), QStringLiteral("200"), QStringLiteral("MΩ")}};
        const std::int64_t firstId = db.insertMeasurementReading(first);

        // The switchboard opens from its register.
        auto* page = f_->open(new SwitchboardsListPage(insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        QListView* rows = page->list()->listView();
        QTRY_COMPARE(rows->model()->rowCount(), 1);
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list view itself.
        test::clickOn(rows->viewport(), 1, rows->visualRect(rows->model()->index(0, 0)).center());
        QTRY_VERIFY(qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor()));
        auto* editor = qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor());
        QTRY_VERIFY(editor->isLoaded());

        // Tab to the measurement data, Space opens it; Tab reaches the groups.
        auto* card = editor->findChild<SectionCard*>(QStringLiteral("MeasurementDataCard"));
        QVERIFY(card);
        QVERIFY(tabUntil([card] { return card->isAncestorOf(QApplication::focusWidget()); }));
        test::xinput::key(QStringLiteral("space"));
        SwitchboardMeasurementsSection* section = nullptr;
        // The assignment sits inside the condition so that every retry searches again and the
        // pointer found last is kept for the lines below.
        QTRY_VERIFY((section = editor->findChild<SwitchboardMeasurementsSection*>()) != nullptr);
        MeasurementListView* list = section->listView();
        QTreeView* tree = list->tree();
        QTRY_COMPARE(list->model()->rowCount(), 1);
        QVERIFY(tabUntil([tree] { return tree->hasFocus(); }));
        QVERIFY(tree->property("focusRing").toBool());
        // The tree is a single widget for Qt's focus; keyPart() tells which part inside it the
        // next key will act on.
        QCOMPARE(list->keyPart(), Hit::GroupToggle);

        // Space opens the group; Tab goes to its menu, which each menu key opens.
        test::xinput::key(QStringLiteral("space"));
        QTRY_VERIFY(list->isGroupOpen(groupId));
        test::xinput::key(QStringLiteral("Tab"));
        QCOMPARE(list->keyPart(), Hit::GroupMenu);
        for (const QString& menuKey : {QStringLiteral("Return"), QStringLiteral("Menu"), QStringLiteral("shift+F10")}) {
            test::xinput::key(menuKey);
            QWidget* popup = test::waitForPopup();
            QVERIFY2(qobject_cast<QMenu*>(popup), qPrintable(menuKey));
            test::xinput::key(QStringLiteral("Escape"));
            // The popup must be gone and the tree focused again before the next round, or the next
            // menu key would go to the wrong widget.
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTRY_VERIFY(tree->hasFocus());
        }

        // The reading, its copy button: Space copies it.
        test::xinput::key({QStringLiteral("Tab"), QStringLiteral("Tab")});
        QCOMPARE(list->keyPart(), Hit::Duplicate);
        test::xinput::key(QStringLiteral("space"));
        QTRY_COMPARE(int(readings(groupId).size()), 2);
        // Two readings give three rows under the group: the group holds one row besides its
        // readings.
        QTRY_COMPARE(list->model()->rowCount(list->model()->groupIndex(groupId)), 3);
        QTRY_COMPARE(list->keyPart(), Hit::Duplicate);

        // Its delete button: Return deletes the first, the copy stays.
        test::xinput::key(QStringLiteral("Tab"));
        QCOMPARE(list->keyPart(), Hit::Delete);
        test::xinput::key(QStringLiteral("Return"));
        QTRY_COMPARE(int(readings(groupId).size()), 1);
        // The one reading left has another id than the first, so the original was deleted and the
        // copy remains.
        QVERIFY(readings(groupId).front().id != firstId);

        // "Meting toevoegen": a reading with two values, typed.
        QVERIFY(tabUntil([list] { return list->keyPart() == Hit::AddReading; }));
        bool answered = false;
        // Set up before Return opens the dialog. A QVERIFY that fails in here leaves only the
        // lambda, so `answered` stays false and the check after Return fails the test.
        test::whenModalShows<ReadingEditDialog>(list, [&answered](ReadingEditDialog*) {
            // Typed without a Tab first: the dialog has to open with the keyboard in the field
            // that is stored as puntNummer.
            test::xinput::type(QStringLiteral("7"));
            QVERIFY(tabUntil([] { return focusInside(QStringLiteral("FreeTypeField")); }));
            test::xinput::type(QStringLiteral("Zs"));
            QVERIFY(tabUntil([] { return focusInside(QStringLiteral("FreeLabelField")); }));
            test::xinput::type(QStringLiteral("Zs"));
            QVERIFY(tabUntil([] { return focusInside(QStringLiteral("FreeValueField")); }));
            test::xinput::type(QStringLiteral("0.4"));
            QVERIFY(tabUntil([] { return focusInside(QStringLiteral("AddValueButton")); }));
            test::xinput::key(QStringLiteral("space"));
            // After the button takes Zs=0.4, the keyboard must come back to the label field, where
            // the second value starts. That one, Ik=1.2, is saved straight from the fields without
            // pressing the button again.
            QTRY_VERIFY(focusInside(QStringLiteral("FreeLabelField")));
            test::xinput::type(QStringLiteral("Ik"));
            QVERIFY(tabUntil([] { return focusInside(QStringLiteral("FreeValueField")); }));
            test::xinput::type(QStringLiteral("1.2"));
            QVERIFY(tabUntil([] { return focusInside(QStringLiteral("SaveButton")); }));
            test::xinput::key(QStringLiteral("space"));
            answered = true;
        });
        test::xinput::key(QStringLiteral("Return"));
        QTRY_VERIFY(answered);
        // `answered` only says that the keys were sent; the stored count going from 1 to 2 shows
        // that the save arrived.
        QTRY_COMPARE(int(readings(groupId).size()), 2);
        const MeasurementReading added = readings(groupId).back();
        QCOMPARE(added.puntNummer, QStringLiteral("7"));
        QCOMPARE(added.metingType, QStringLiteral("Zs"));
        QStringList values;
        for (const MeasurementValue& v : added.waarden)
            values << v.label + u'=' + v.value;
        // Compares labels, values and their order, but not the units.
        QCOMPARE(values, (QStringList{QStringLiteral("Zs=0.4"), QStringLiteral("Ik=1.2")}));
        // Waits for the shell's queue while the fixture still exists, as cleanup() destroys it
        // next.
        QTRY_VERIFY(test::queueSettled(*f_->root->queue()));
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(MeasurementGroupsByKeysTest)

} // namespace measurement_groups_by_keys_test_unit
#include "measurement_groups_by_keys_test.moc"
