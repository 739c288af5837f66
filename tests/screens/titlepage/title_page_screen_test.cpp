/*
 * Drives the title page screen through its widgets and compares three views of the same data: the
 * field texts, the page's draft and the stored record. Work on the database runs through the queue
 * of the fixture's root, so a test changes something, settles the queue and only then reads the
 * record back. Layouts are handled per block as fractions, while the position rows show
 * percentages. Where a signal or a message tells that a step is done, its spy or scripted answer
 * is set up before the step that triggers it.
 */
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/db_queue.h"
#include "app/ui/language_scope.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/position_size_row.h"
#include "app/widgets/section_card.h"
#include "app/widgets/segmented_selector.h"
#include "app/widgets/text_field.h"
#include "app/widgets/title_page_preview.h"
#include "app/widgets/toggle_switch.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/refused_writes.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>

namespace title_page_screen_test_unit {

using namespace dovalek;

namespace {
// The blocks that the layout tests loop over. A block missing here would not be noticed: those
// tests would pass without ever looking at it.
const TitleBlock kBlocks[] = {TitleBlock::Title,   TitleBlock::Subtitle, TitleBlock::Date,        TitleBlock::Code,
                              TitleBlock::Project, TitleBlock::Photo,    TitleBlock::AddressName, TitleBlock::Logo};
} // namespace

// Q_OBJECT in a .cpp file needs the generated .moc include at the end, or the slots below would
// not be found as tests. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row.
class TitlePageScreenTest : public QObject {
    Q_OBJECT
private:
    // Replaced by init() and released by cleanup(), so no page, queue or navigator carries over
    // from one test to the next.
    std::unique_ptr<test::ShellFixture> f_;

    TitlePageScreen* openPage(std::int64_t id) { return f_->open(new TitlePageScreen(id)); }
    // The queue is looked up through the current root each time, because init() builds a new root
    // for every test.
    void settleQueue() { test::settleQueue(DbQueue::of(f_->root.get())); }
    // Looks up by object name and type together. findChild gives null when either differs, so a
    // field renamed in the page has to be renamed here as well.
    static TextField* field(QWidget* page, const char* name) { return page->findChild<TextField*>(name); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each row of a data-driven one.
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        // Gives the navigator a page beneath the title page, so that pop() in the tests has
        // somewhere to go back to.
        f_->open(new HomePage);
    }
    // Runs after a failed check too, so a test that stops halfway still gives up its shell before
    // the next init().
    void cleanup() { f_.reset(); }

    void aNewInspectionOpensWithTheDefaults()
    {
        const std::int64_t id = DatabaseService::instance().createInspection();
        TitlePageScreen* page = openPage(id);
        QCOMPARE(page->states()->state(), LoadStateView::State::Content);

        const TitlePage& shown = page->draft();
        // The reference is a default-constructed TitlePage, so a changed default needs no new
        // numbers here.
        for (const TitleBlock block : kBlocks)
            QCOMPARE(LayoutBlock::of(shown, block), LayoutBlock::of(TitlePage{}, block));
        QVERIFY(shown.layoutLocked);
        QVERIFY(page->preview()->isLocked());
        // The lock has to reach the position rows as well as the preview: while it is closed, the
        // X field takes no input.
        QVERIFY(!page->row(TitleBlock::Title)->findChild<TextField*>("x")->isEnabled());
        for (const char* name : {"date_color_white", "code_color_white", "project_color_white"})
            QCOMPARE(page->findChild<SegmentedSelector*>(name)->currentIndex(), 0);
        QVERIFY(shown.showSciosLogo);
        // Without a certification-logo file there is nothing to switch.
        QVERIFY(page->certificationSwitch()->isHidden());
        // Dates are kept as text, so the format counts as much as the day: 5 March 2026 must read
        // 05-03-2026.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
        QCOMPARE(field(page, "inspection_date")->text(), today);
        // Opening alone has to store today's date, since nothing was typed or picked here.
        QCOMPARE(DatabaseService::instance().getTitlePage(id)->inspectionDate, today);
        QVERIFY(!page->rowsSection()->isExpanded());
    }

    void takingTheDefaultLayoutChangesOnlyTheLayout()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        TitlePageScreen* page = openPage(id);
        // Held as a separate copy, because the draft itself is expected to change further down.
        const TitlePage before = page->draft();

        // First round, with no default layout saved yet: the page has to say so and leave both the
        // draft and the record as they were.
        page->takeDefaultLayout();
        QTRY_COMPARE_WITH_TIMEOUT(f_->messenger()->currentText(),
                                  QStringLiteral("Geen standaardlayout gevonden in bedrijfsgegevens"), 10000);
        settleQueue();
        QCOMPARE(page->draft(), before);
        QCOMPARE(*db.getTitlePage(id), before);

        TitlePage stored;
        // Gives every number its own value: blocks start 0.05 apart and the four values in a block
        // span only 0.03. Title gets 0.11 to 0.14, Subtitle 0.16 to 0.19, and Logo, the eighth,
        // 0.46 to 0.49. Swapped blocks or swapped edges therefore show up in the comparison.
        double v = 0.11;
        for (const TitleBlock block : kBlocks) {
            LayoutBlock{v, v + 0.01, v + 0.02, v + 0.03}.storeIn(stored, block);
            v += 0.05;
        }
        db.saveTitlePageLayoutDefaults(stored);
        page->takeDefaultLayout();
        QTRY_COMPARE_WITH_TIMEOUT(f_->messenger()->currentText(),
                                  QStringLiteral("Positie & afmetingen opgehaald uit bedrijfsgegevens"), 10000);
        settleQueue();
        // Starts from the old page and replaces only the blocks, so a title, date or colour that
        // changed along with the layout fails the comparison as well.
        TitlePage expected = before;
        for (const TitleBlock block : kBlocks) {
            // Guards the test itself: if a stored block equalled the old one, a block that was
            // never taken over would go unnoticed.
            QVERIFY(!(LayoutBlock::of(before, block) == LayoutBlock::of(stored, block)));
            LayoutBlock::of(stored, block).storeIn(expected, block);
        }
        QCOMPARE(page->draft(), expected);
        QCOMPARE(*db.getTitlePage(id), expected);
        // Logo's third value is 0.46 + 0.02 = 0.48, which the row shows as a percentage with one
        // decimal.
        QCOMPARE(page->row(TitleBlock::Logo)->findChild<TextField*>("b")->text(), QStringLiteral("48.0"));
    }

    // The taken-over layout is announced only once it is stored.
    void aRefusedLayoutWriteIsNotAnnounced()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        TitlePageScreen* page = openPage(id);
        TitlePage defaults;
        LayoutBlock{0.3, 0.3, 0.3, 0.3}.storeIn(defaults, TitleBlock::Title);
        // Saved before writes are refused, so the page finds a default layout and gets as far as
        // trying to store it.
        db.saveTitlePageLayoutDefaults(defaults);
        const TitlePage before = *db.getTitlePage(id);
        QStringList shown;
        // Collects every message instead of reading the current one, so that a success text shown
        // briefly and then replaced is still caught.
        connect(f_->messenger(), &SnackMessenger::messageShown, this, [&](const QString& text) { shown << text; });
        {
            // Refusal lasts until the end of this block. The queue is settled inside it, so that
            // the page's write is tried while writes are still refused.
            test::RefusedWrites refused(db);
            page->takeDefaultLayout();
            settleQueue();
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
        }
        // The failure has to be the first message, and the next check makes sure the success text
        // did not come at any later point either.
        QVERIFY2(shown.first().startsWith(QStringLiteral("Opslaan mislukt: ")), qPrintable(shown.join(u'|')));
        QVERIFY(!shown.contains(QStringLiteral("Positie & afmetingen opgehaald uit bedrijfsgegevens")));
        QCOMPARE(*db.getTitlePage(id), before);
    }

    // A gesture saves at once; typing right after it and leaving must keep both.
    void aDragThenTypingThenLeavingKeepsBoth()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        TitlePageScreen* page = openPage(id);
        TitlePagePreview* preview = page->preview();
        // A new inspection opens locked, so the lock has to be opened before a block can be
        // dragged.
        QTest::mouseClick(preview->lockButton(), Qt::LeftButton);
        QVERIFY(!preview->isLocked());

        // Created after the unlocking, so it counts only what the drag emits.
        QSignalSpy changed(preview, &TitlePagePreview::layoutChanged);
        const QPointF start = preview->blockRect(TitleBlock::Photo).center();
        // Press, move and release make up one gesture of 30 pixels straight down from the middle
        // of the photo block. However many moves it has, it should report one layout change.
        QTest::mousePress(preview->canvas(), Qt::LeftButton, {}, start.toPoint());
        QTest::mouseMove(preview->canvas(), (start + QPointF(0, 30)).toPoint());
        QTest::mouseRelease(preview->canvas(), Qt::LeftButton, {}, (start + QPointF(0, 30)).toPoint());
        QCOMPARE(changed.count(), 1);
        // How far 30 pixels reach as a fraction depends on the size of the preview, so the test
        // only asks for a larger y than the default and keeps the value to compare with the stored
        // one.
        const double movedY = page->draft().photoY;
        QVERIFY(movedY > TitlePage{}.photoY);

        // No settling between the drag, the typing and the pop: the write for the drag may still
        // be under way when the text comes in, and neither may overwrite the other.
        QTest::keyClicks(field(page, "title")->lineEdit(), QStringLiteral("Keuring"));
        f_->nav()->pop();
        settleQueue();
        const TitlePage stored = *db.getTitlePage(id);
        QCOMPARE(stored.title, QStringLiteral("Keuring"));
        QCOMPARE(stored.photoY, movedY);
        // Opening the lock is part of the saved page too, not just a state of the preview.
        QVERIFY(!stored.layoutLocked);
    }

    // The page saves every keystroke of a position row and hands the block
    // back: the field must keep what is being typed and the stored edge must
    // be the typed one.
    void typedPositionsAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("edgeField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("edge"); // the typed edge or size, as a fraction
        QTest::addColumn<QString>("after");
        // A decimal comma is accepted while typing, and the tidied text uses a point: 12,5 becomes
        // 0.125 in the record and 12.5 in the field.
        QTest::newRow("12,5 into X %") << "x"
                                       << "12,5" << 0.125 << "12.5";
        QTest::newRow("45 into B %") << "b"
                                     << "45" << 0.45 << "45.0";
    }
    void typedPositionsAreStoredAsTyped()
    {
        QFETCH(QString, edgeField);
        QFETCH(QString, typed);
        QFETCH(double, edge);
        QFETCH(QString, after);
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        TitlePageScreen* page = openPage(id);
        // The rows are disabled while the layout is locked, so this comes before any typing.
        QTest::mouseClick(page->preview()->lockButton(), Qt::LeftButton);
        // A field in a collapsed section is not visible and could not take the focus that the next
        // steps wait for.
        page->rowsSection()->setExpanded(true);
        PositionSizeRow* row = page->row(TitleBlock::Title);
        QLineEdit* line = row->findChild<TextField*>(edgeField)->lineEdit();
        line->setFocus();
        QTRY_VERIFY(line->hasFocus());
        // With the old text selected, the first key replaces it; otherwise the digits would be
        // added to the default value.
        line->selectAll();
        QTest::keyClicks(line, typed);
        // Still focused, so the text must be exactly what was typed. A block handed back after a
        // keystroke must not turn 12,5 into 12.5 under the cursor.
        QCOMPARE(line->text(), typed);
        settleQueue();
        const LayoutBlock stored = LayoutBlock::of(*db.getTitlePage(id), TitleBlock::Title);
        // The X field holds the left edge, but the record holds the centre, so half the width is
        // taken off again. With a width of 0.40, a typed 12,5 is stored as x = 0.125 + 0.20 =
        // 0.325. B is the width itself and needs no conversion.
        const double got = edgeField == u"x" ? stored.x - stored.w / 2 : stored.w;
        // Going from edge to centre and back can leave a rounding error in the last digits, hence
        // a tolerance instead of an exact match.
        QVERIFY2(std::abs(got - edge) < 1e-9, qPrintable(QString::number(got)));
        // Moving the focus away is what lets the row tidy its text, so the formatted value can be
        // checked only from here on.
        field(page, "title")->lineEdit()->setFocus();
        QCOMPARE(line->text(), after);
    }

    // The menu above applies a report type (title and subtitle); coming back
    // shows its texts, and leaving writes only what was changed here.
    void aReportTypeFromTheMenuAboveKeepsItsTitle()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        TitlePageScreen* page = openPage(id);
        // Typed and not settled before the menu opens on top, so this text has to survive both the
        // other page's write and the reload.
        QTest::keyClicks(field(page, "project_number")->lineEdit(), QStringLiteral("P-12"));

        auto* menu = f_->open(new InspectionMenuPage(id));
        const ReportTemplate chosen = menu->data().templates.front();
        // With an empty title the comparisons below could pass without a report type having been
        // applied.
        QVERIFY(!chosen.rapporttitel.isEmpty());
        // The spy exists before the choice is made, so a signal that comes early is still counted.
        // The count of one also rules out applying the type twice.
        QSignalSpy settled(menu, &InspectionMenuPage::reportTypeSettled);
        menu->selectReportType(chosen.typeRapport);
        QVERIFY(settled.wait(10000));
        QCOMPARE(settled.count(), 1);

        QSignalSpy loaded(page, &DataPage::loaded);
        f_->nav()->pop(); // back on the title page: it reloads
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.count(), 1);
        // The two fields have different sources: the title was written by the menu, the project
        // number by this page. The reload has to show both.
        QCOMPARE(field(page, "title")->text(), chosen.rapporttitel);
        QCOMPARE(field(page, "project_number")->text(), QStringLiteral("P-12"));

        // Leaving the title page must not put its older, empty title back over the one the menu
        // stored.
        f_->nav()->pop();
        settleQueue();
        const TitlePage stored = *db.getTitlePage(id);
        QCOMPARE(stored.title, chosen.rapporttitel);
        QCOMPARE(stored.subtitle, chosen.subtitel);
        QCOMPARE(stored.projectNumber, QStringLiteral("P-12"));
    }

    // Both date fields are wide enough for their resting labels ("Inspection
    // Date Until" too), side by side or one under the other, in either language.
    void theDateLabelsShowWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        // Makes four rows, nl_1280, nl_800, en_1280 and en_800, so each language is tried at both
        // widths.
        for (const char* language : {"nl", "en"}) {
            for (const int width : {1280, 800})
                QTest::addRow("%s_%d", language, width) << QString::fromLatin1(language) << width;
        }
    }
    void theDateLabelsShowWhole()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // Language and width are set before the page is opened, so its labels and layout are built
        // with them from the start.
        LanguageScope::apply(language);
        // A failed check returns from the test at once. The guard puts Dutch back in that case
        // too, since other tests compare with Dutch texts.
        const auto dutch = qScopeGuard([] { LanguageScope::apply(QStringLiteral("nl")); });
        f_->root->resize(width, 720);
        TitlePageScreen* page = openPage(DatabaseService::instance().createInspection());
        for (const char* name : {"inspection_date", "inspection_date_end"}) {
            TextField* date = field(page, name);
            QVERIFY(date);
            // The layout may reach its final widths only after some events have run, so the check
            // is repeated until it holds or times out.
            QTRY_VERIFY2(date->width() >= date->labelWidth(), qPrintable(QStringLiteral("%1: %2 px for a label of %3")
                                                                             .arg(QLatin1String(name))
                                                                             .arg(date->width())
                                                                             .arg(date->labelWidth())));
        }
    }

    // The dates are picked within 2020 to 2030 and cleared with "Wissen"; the
    // date's colour row names a period while an end date is set.
    void datesArePickedAndCleared()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        TitlePageScreen* page = openPage(id);
        TextField* end = field(page, "inspection_date_end");
        // The label has no name of its own here: it is found as the first QLabel under the
        // selector's parent. Another label placed before it in that row would be picked up
        // instead.
        auto* colourLabel =
            page->findChild<SegmentedSelector*>("date_color_white")->parentWidget()->findChild<QLabel*>();
        QCOMPARE(colourLabel->text(), QStringLiteral("Tekstkleur Inspectiedatum"));

        // The dialog's answer is laid ready before the tap that asks for it, so no one has to
        // operate the dialog.
        DatePickerDialog::setNextAnswer(QDate(2026, 3, 5));
        Q_EMIT end->tapped();
        // Shows that the dialog was really asked, and with which limits: 1 January 2020 up to 1
        // January 2030.
        QCOMPARE(DatePickerDialog::lastAskedFirst(), QDate(2020, 1, 1));
        QCOMPARE(DatePickerDialog::lastAskedLast(), QDate(2030, 1, 1));
        QCOMPARE(end->text(), QStringLiteral("05-03-2026"));
        QCOMPARE(page->draft().inspectionDateEnd, QStringLiteral("05-03-2026"));
        // The label follows the end date at once: with one set, it speaks of a period instead of a
        // single date.
        QCOMPARE(colourLabel->text(), QStringLiteral("Tekstkleur Inspectieperiode"));
        // Stored at once, not a second later or on leaving.
        settleQueue();
        QCOMPARE(db.getTitlePage(id)->inspectionDateEnd, QStringLiteral("05-03-2026"));

        // A cancelled pick changes nothing.
        DatePickerDialog::setNextAnswer(std::nullopt);
        Q_EMIT end->tapped();
        QCOMPARE(end->text(), QStringLiteral("05-03-2026"));

        TextField* date = field(page, "inspection_date");
        QVERIFY(date->clearButton()->isVisible());
        QTest::mouseClick(date->clearButton(), Qt::LeftButton);
        QCOMPARE(date->text(), QString());
        settleQueue();
        QCOMPARE(db.getTitlePage(id)->inspectionDate, QString());
        // Back on top after a page above: still empty, on screen and stored.
        QSignalSpy reloaded(page, &DataPage::loaded);
        page->resumed();
        QVERIFY(reloaded.wait(10000));
        settleQueue();
        // Today's date is filled in on opening, not on every load. A reload that did so would undo
        // the clearing.
        QCOMPARE(date->text(), QString());
        QCOMPARE(db.getTitlePage(id)->inspectionDate, QString());
        f_->nav()->pop();
        settleQueue();
        const TitlePage stored = *db.getTitlePage(id);
        QCOMPARE(stored.inspectionDate, QString());
        // Clearing the first date leaves the end date alone.
        QCOMPARE(stored.inspectionDateEnd, QStringLiteral("05-03-2026"));

        // A cleared date is today's again at the next opening.
        TitlePageScreen* again = openPage(id);
        QCOMPARE(field(again, "inspection_date")->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    }

    void nextSavesAndOpensTheGeneralData()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        TitlePageScreen* page = openPage(id);
        QTest::keyClicks(field(page, "identification_code")->lineEdit(), QStringLiteral("ID-7"));
        page->findChild<QPushButton*>("NextButton")->click();
        // Checked before the queue is settled: the click itself has to change the page on top,
        // without the test waiting for the write.
        QVERIFY(f_->nav()->top() != page);
        settleQueue();
        QCOMPARE(db.getTitlePage(id)->identificationCode, QStringLiteral("ID-7"));
    }
};

DOVALEK_TEST_MAIN(TitlePageScreenTest)

} // namespace title_page_screen_test_unit
#include "title_page_screen_test.moc"
