/*
 * Checks how the defect register sorts, numbers and marks its cards, and how its page reacts to
 * opening, selecting, adding and deleting defects. The sorting and card tests call DefectItems on
 * defects built in memory, while the page tests store defects first and then open the page in a
 * shell window. Every test, and every data row, starts with a new fixture and an empty inspection.
 * The page works through the window's queue, so tests wait for its signals or settle the queue
 * before they compare it with the database.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defect_items.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/ui/card_delegate.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/screens/register_pane_support.h"
#include "tests/support/queue_settled.h"
#include <QAbstractItemModelTester>
#include <QListView>
#include <QPushButton>

namespace defects_register_test_unit {

using namespace dovalek;

namespace {

using Ids = std::vector<std::int64_t>;
using Codes = QStringList;

// Builds a defect in memory only, with an id chosen by the test. Without a number the optional
// stays empty, and the location "Hal 3" for id 3 keeps the title from falling back to the id.
Defect defect(std::int64_t id, const QString& code, std::optional<std::int64_t> number = {})
{
    Defect d;
    d.id = id;
    d.classification = code;
    d.defectNumber = number;
    d.location = QStringLiteral("Hal %1").arg(id);
    return d;
}

// Reduces a list to its ids so that an order can be compared at a glance. Each defect must have an
// id, as the optional is read without a check.
Ids idsOf(const std::vector<Defect>& list)
{
    Ids ids;
    for (const Defect& d : list)
        ids.push_back(*d.id);
    return ids;
}

} // namespace

class DefectsRegisterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // Made anew in init(), so no test sees the defects of another.
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Stores a defect in the test's inspection and returns its id. Defects inserted one after
    // another appear in that order under manual sorting.
    std::int64_t insert(const QString& code, const QString& location = {})
    {
        Defect d;
        d.inspectionId = insp_;
        d.classification = code;
        d.location = location;
        return db().insertDefect(d);
    }
    // Sizes the window before the page is made, then waits up to five seconds until the layout
    // agrees with the width: 600 means one column, 1200 means two panes. A timeout only prints a
    // warning; the test's own checks then decide.
    DefectsListPage* openPage(int width)
    {
        f_->root->resize(width, 720);
        auto* page = f_->open(new DefectsListPage(insp_));
        if (!QTest::qWaitFor([&] { return page->layoutView()->isWide() == (width >= 900); }, 5000))
            qWarning("the register did not take the window's width");
        return page;
    }
    void settle() { test::settleQueue(*f_->root->queue()); }

private Q_SLOTS:
    void init()
    {
        // The fixture comes before the inspection, so that the inspection is stored in the
        // database this test works with.
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
    }
    void cleanup() { f_.reset(); }

    // Beside the list at the narrowest two-pane width, the scope chips (ticked
    // ones with their check) keep room for their whole text.
    void scopeChipsStayWholeBesideTheList()
    {
        Defect d;
        d.inspectionId = insp_;
        d.classification = QStringLiteral("Ge");
        // Two scopes are ticked and the other two left alone, so chips with and without a check
        // are both measured.
        d.scope8 = true;
        d.scopeEos = true;
        const std::int64_t id = db().insertDefect(d);
        auto* page = openPage(MasterDetailLayout::wideWidth);
        QVERIFY(page->layoutView()->isWide());
        page->openRecord(id);
        auto* editor = qobject_cast<DefectDetailView*>(page->layoutView()->editor());
        QVERIFY(editor);
        // The chips are measured only after the record has loaded and the queue is empty, because
        // loading sets which of them are ticked.
        QTRY_VERIFY(editor->isLoaded());
        settle();
        for (const char* name : {"scope8", "scope10", "scope12", "scope_eos"}) {
            auto* chip = editor->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(chip);
            // A chip narrower than its size hint would cut its text; the message gives both
            // widths.
            QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(QStringLiteral("%1: %2 of %3 px")
                                                                               .arg(QLatin1String(name))
                                                                               .arg(chip->width())
                                                                               .arg(chip->sizeHint().width())));
        }
        // The window must still have the width asked for. Had its contents pushed it wider, the
        // chips would fit for the wrong reason.
        QCOMPARE(f_->root->width(), MasterDetailLayout::wideWidth);
    }

    // Codes get the ids 1, 2, 3 and so on by position, and the expected column lists those ids in
    // sorted order.
    void classificationOrderPutsUnknownCodesFirstAndKeepsTies_data()
    {
        QTest::addColumn<Codes>("codes");
        QTest::addColumn<Ids>("expected");
        // Xx is no known code and goes first (id 2), then Rd (3), then Ge (1).
        QTest::newRow("unknown first") << Codes{"Ge", "Xx", "Rd"} << Ids{2, 3, 1};
        // Both Rd defects (2 and 4) come before both Or defects (1 and 3), each pair in its
        // original order; an unstable sort could swap them.
        QTest::newRow("ties keep manual order") << Codes{"Or", "Rd", "Or", "Rd"} << Ids{2, 4, 1, 3};
        // The codes are given in exactly reversed order, which fixes the full ranking as Rd, Or,
        // Ge, Bl, Pa, Gr.
        QTest::newRow("all six") << Codes{"Gr", "Pa", "Bl", "Ge", "Or", "Rd"} << Ids{6, 5, 4, 3, 2, 1};
        // Lower-case "rd" counts as unknown and so comes before "Rd".
        QTest::newRow("case matters") << Codes{"Rd", "rd"} << Ids{2, 1};
    }
    void classificationOrderPutsUnknownCodesFirstAndKeepsTies()
    {
        QFETCH(Codes, codes);
        QFETCH(Ids, expected);
        std::vector<Defect> list;
        for (int i = 0; i < codes.size(); ++i)
            list.push_back(defect(i + 1, codes[i]));
        QCOMPARE(idsOf(DefectItems::sorted(list, DefectSortMode::Classification)), expected);
        // Manual sorting must hand the list back in the order it came.
        QCOMPARE(idsOf(DefectItems::sorted(list, DefectSortMode::Manual)), idsOf(list));
    }

    // Unnumbered defects show their displayed position; a frozen number stays.
    void numbersFollowTheSortModeAndFrozenNumbersStay()
    {
        const AppLocalizations t(QStringLiteral("nl"));
        const std::vector<Defect> list = {defect(1, "Ge"), defect(2, "Rd", 7), defect(3, "Rd"), defect(4, "Bl")};
        // Keeps the part of each title before the first full stop, so "7. Hal 2" gives "7".
        auto titles = [&](DefectSortMode mode) {
            QStringList out;
            for (const RegisterItem& it : DefectItems::items(DefectItems::sorted(list, mode), {}, t))
                out << it.title.section(QLatin1Char('.'), 0, 0);
            return out;
        };
        // Positions run 1 to 4, but the second defect shows its own 7 in place of 2.
        QCOMPARE(titles(DefectSortMode::Manual), (QStringList{"1", "7", "3", "4"}));
        // Sorted, the ids are 2, 3, 1, 4. The frozen 7 now stands first but still uses up position
        // 1, so the next defect shows 2.
        QCOMPARE(titles(DefectSortMode::Classification), (QStringList{"7", "2", "3", "4"}));

        // Without a location the title falls back to the defect's id, in the language of the
        // localizations passed in. The 5 in front is the position, not the id. heading() takes no
        // localizations and gives the Dutch text without a position.
        Defect unnamed = defect(42, "Ge");
        unnamed.location.clear();
        QCOMPARE(DefectItems::item(unnamed, 5, false, t).title, QStringLiteral("5. Gebrek #42"));
        QCOMPARE(DefectItems::item(unnamed, 5, false, AppLocalizations(QStringLiteral("en"))).title,
                 QStringLiteral("5. Defect #42"));
        QCOMPARE(DefectItems::heading(unnamed), QStringLiteral("Gebrek #42"));
    }

    void itemsCarryTheMarksAndButtons()
    {
        const AppLocalizations t(QStringLiteral("nl"));
        Defect d = defect(5, "Or");
        d.isGemarkeerd = true;
        d.description = QStringLiteral("Eerste regel\nTweede regel");
        const RegisterItem repaired = DefectItems::item(d, 1, true, t);
        // A card shows only the first line of a description.
        QCOMPARE(repaired.subtitle, QStringLiteral("Eerste regel"));
        QCOMPARE(repaired.marks.size(), std::size_t(1));
        QCOMPARE(repaired.marks[0].toolTip, t.defectDuplicateMark());
        // A repaired defect has its "Hersteld" button before the delete button; one that is not
        // repaired has delete alone.
        QCOMPARE(repaired.buttons.size(), std::size_t(2));
        QCOMPARE(repaired.buttons[0].key, DefectItems::repairedKey);
        QCOMPARE(repaired.buttons[0].text, QStringLiteral("Hersteld"));
        QCOMPARE(repaired.buttons[1].key, DefectItems::deleteKey);
        const RegisterItem plain = DefectItems::item(defect(6, "Ge"), 1, false, t);
        QVERIFY(plain.marks.empty());
        QCOMPARE(plain.buttons.size(), std::size_t(1));
    }

    // Only the first of the two defects has a stored repair, so its card must have two buttons and
    // the other card one.
    void repairedFlagsComeFromOneRead()
    {
        const auto a = insert("Rd", "Kelder");
        const auto b = insert("Ge", "Zolder");
        Herstel h;
        h.defectId = a;
        h.isHersteld = true;
        db().insertHerstel(h);
        auto* page = openPage(600);
        // From here on the tester checks the model for consistency and reports a violation as a
        // failure of this test.
        QAbstractItemModelTester tester(page->list()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const RegisterModel* model = page->list()->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->item(model->rowOf(a)).buttons.size(), std::size_t(2));
        QCOMPARE(model->item(model->rowOf(b)).buttons.size(), std::size_t(1));
    }

    // Dragging needs both manual sorting and no selection mode. Each condition is switched off and
    // on again by itself, so that neither can hide the other.
    void noHandlesWhileSortedByClassificationOrSelecting()
    {
        insert("Ge");
        insert("Rd");
        auto* page = openPage(600);
        CardDelegate* delegate = page->list()->delegate();
        QVERIFY(delegate->isReorderable());
        page->setSortMode(DefectSortMode::Classification);
        QVERIFY(!delegate->isReorderable());
        page->setSortMode(DefectSortMode::Manual);
        QVERIFY(delegate->isReorderable());
        page->enterSelectionMode();
        QVERIFY(!delegate->isReorderable());
        QVERIFY(page->floatingButton()->isHidden());
        page->exitSelectionMode();
        QVERIFY(delegate->isReorderable());
    }

    void selectAllAndDeleteEmptiesTheInspectionAndThePane()
    {
        const auto a = insert("Ge", "A");
        insert("Rd", "B");
        insert("Or", "C");
        // A defect in a second inspection shows that "select all" reaches no further than the
        // inspection on the page.
        const auto other = db().createInspection();
        Defect elsewhere;
        elsewhere.inspectionId = other;
        db().insertDefect(elsewhere);

        auto* page = openPage(1200);
        page->openRecord(a);
        QVERIFY(page->layoutView()->editor());
        QSignalSpy selection(page->list(), &RegisterView::selectionChanged);
        page->enterSelectionMode();
        QVERIFY(!page->layoutView()->editor()); // entering the mode empties the pane
        page->selectAll();
        // Ticking all three defects gives one signal, not one per row, and entering the mode
        // before it gave none.
        QCOMPARE(selection.count(), 1);
        QCOMPARE(page->list()->selectedIds().size(), std::size_t(3));

        // The spy and the prepared answer both have to be there before deleteSelected(), which
        // asks its question and then reloads the page.
        QSignalSpy loaded(page, &DataPage::loaded);
        test::answerNextQuestion(page, true);
        page->deleteSelected();
        QTRY_VERIFY(loaded.count() >= 1);
        settle();
        QVERIFY(db().getDefects(insp_).empty());
        QCOMPARE(db().getDefects(other).size(), std::size_t(1));
        QVERIFY(!page->inSelectionMode());
        QVERIFY(!page->shownId());
        QCOMPARE(page->list()->model()->rowCount(), 0);
        // Besides the signal from selectAll(), at least one more must report that the selection is
        // gone.
        QVERIFY(selection.count() >= 2);
    }

    // The mode is entered here by a right click on the second row. In manual order that row is the
    // defect inserted last, so only b may be ticked.
    void aLongPressEntersSelectionWithThatDefectTicked()
    {
        insert("Ge");
        const auto b = insert("Rd");
        auto* page = openPage(600);
        QListView* view = page->list()->listView();
        const QRect row = view->visualRect(page->list()->proxy()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, row.center());
        QVERIFY(page->inSelectionMode());
        QCOMPARE(page->list()->selectedIds(), Ids{b});
    }

    // Scrolled to its end at 1280, the pane's "Opslaan" lies clear of the
    // register's floating "new" button.
    void theNewButtonNeverCoversThePanesSaveButton()
    {
        const auto a = insert("A", "Meterkast");
        auto* page = openPage(1280);
        page->openRecord(a);
        auto* view = qobject_cast<DefectDetailView*>(page->layoutView()->editor());
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([view] { return view->isLoaded(); }, 10000));
        settle();
        // Returns an empty text when nothing covers the button; otherwise the text becomes the
        // failure message.
        const QString covered = test::saveButtonCoverage(page, view, QStringLiteral("DefectSaveButton"));
        QVERIFY2(covered.isEmpty(), qPrintable(covered));
    }

    void aNewDefectLandsLastAndOpensInThePane()
    {
        const auto a = insert("Rd");
        const auto b = insert("Ge");
        // After this a single defect is left, whose sort order need not match the row count. A new
        // position derived from the count could collide with it.
        db().deleteDefect(a); // a gap: the next one still goes after b
        auto* page = openPage(1200);
        QSignalSpy loaded(page, &DataPage::loaded);
        page->createDefect();
        QTRY_VERIFY(loaded.count() >= 1);
        settle();
        const auto defects = db().getDefects(insp_);
        QCOMPARE(defects.size(), std::size_t(2));
        QCOMPARE(*defects.front().id, b);
        QVERIFY(defects.back().sortOrder > defects.front().sortOrder);
        // A new defect starts out as Ge, and it is the one the pane shows.
        QCOMPARE(defects.back().classification, QStringLiteral("Ge"));
        QCOMPARE(page->shownId(), defects.back().id);
        QVERIFY(page->layoutView()->editor());
    }
};

DOVALEK_TEST_MAIN(DefectsRegisterTest)

} // namespace defects_register_test_unit
#include "defects_register_test.moc"
