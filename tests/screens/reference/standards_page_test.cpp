/*
 * Tests the standards page: adding, editing and deleting entries per category, clearing the whole
 * table, and sending entries out to a workbook and back. Dialogs do not wait for a user; a test
 * sets the next answer first, triggers the action and then reads which question was asked. Tests
 * wait for the database queue, or for the workbook's finished signal, before they compare the
 * table with the page's list models. The table is emptied before each test, so the counts and
 * texts expected are exact. Categories are addressed by position on the page and by key in the
 * database, and a test has to use the pair that belongs together.
 */
#include "app/db/database_service.h"
#include "app/screens/reference/report_templates_page.h"
#include "app/screens/reference/standard_dialog.h"
#include "app/screens/reference/standards_page.h"
#include "app/screens/reference/workbook_actions.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/register_model.h"
#include "app/widgets/file_drop_overlay.h"
#include "tests/screens/reference/reference_test_support.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/sheet_notation.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace standards_page_test_unit {

using namespace dovalek;

class StandardsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // The recording share sheet writes here through a pointer, so the list is a member that
    // outlives the single test and is emptied in init().
    QStringList shared_;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Two rounds: a read's result queues the table count behind it.
    void idle() { test::settleQueue(DbQueue::of(f_->root.get())); }
    StandardsPage* open()
    {
        auto* page = f_->open(new StandardsPage);
        idle();
        return page;
    }
    // Gives the entries of one category as "value|display name", such as "TN-S|Net". They stay in
    // the order in which the database returns them, so comparisons cover the order as well.
    QStringList stored(const QString& category)
    {
        QStringList out;
        for (const Standard& s : db().getStandards(category))
            out << s.value + u'|' + s.displayName;
        return out;
    }
    // Builds an entry that is not stored yet; its id comes from insertStandard.
    Standard standard(const QString& category, const QString& value, const QString& name)
    {
        Standard s;
        s.category = category;
        s.value = value;
        s.displayName = name;
        return s;
    }
    // Clicks the row of `id` in the list of `category`: on its button `key`, or beside the buttons.
    void clickRow(StandardsPage* page, int category, std::int64_t id, const QString& key = {})
    {
        QListView* list = page->listView(category);
        // Searches by id because the row's position depends on how the list is sorted. An id that
        // is not listed gives an invalid index, and the check below then ends the helper without a
        // click.
        const QModelIndex index = [&] {
            for (int r = 0; r < page->model(category)->rowCount(); ++r)
                if (page->model(category)->index(r).data(RegisterModel::IdRole).toLongLong() == id)
                    return page->model(category)->index(r);
            return QModelIndex();
        }();
        QVERIFY(index.isValid());
        const QRect rect = list->visualRect(index);
        // 40 pixels from the left edge at half height, which is on the card but away from its
        // buttons.
        QPoint at(rect.left() + 40, rect.center().y());
        if (!key.isEmpty()) {
            // The buttons are not widgets that could be clicked directly, so the delegate is asked
            // where it places the one called key. The cast relies on the list using a
            // CardRowDelegate.
            auto* delegate = static_cast<CardRowDelegate*>(list->itemDelegate());
            at = delegate->buttonRect(rect, index.data(RegisterModel::ItemRole).value<RegisterItem>(), key).center();
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
        // Removes whatever entries the new shell came with; the tests below count on starting from
        // nothing.
        db().deleteAllStandardsEverywhere();
        shared_.clear();
        ShareSheet::install(std::make_unique<test::RecordingShareSheet>(&shared_));
    }
    void cleanup()
    {
        f_.reset();
        ShareSheet::uninstall();
        FileDialogs::uninstall();
    }

    // The drop cover speaks the window's language here; the report templates
    // page keeps its Dutch line in both.
    void theDropCoverSpeaksThePagesLanguage()
    {
        // Set before the page is opened, so its texts are made in English.
        f_->root->setLocale(QStringLiteral("en"));
        QCOMPARE(open()->dropOverlay()->text(), QStringLiteral("Drop the file here to import"));
        auto* templates = f_->open(new ReportTemplatesPage);
        idle();
        QCOMPARE(templates->dropOverlay()->text(), QStringLiteral("Laat het bestand los om te importeren"));
        // The other tests compare Dutch texts, so the language is put back.
        f_->root->setLocale(QStringLiteral("nl"));
    }

    void addAndEdit_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("displayName");
        // What the category should hold afterwards. It starts with "A|Naam A", so a list that
        // still has this pair means the first entry was not touched.
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("add") << false << "TN-S"
                             << "Net" << QStringList{"A|Naam A", "TN-S|Net"};
        // An empty display name takes over the value: TT is stored as "TT|TT".
        QTest::newRow("add, empty display name") << false << "TT"
                                                 << "" << QStringList{"A|Naam A", "TT|TT"};
        QTest::newRow("add, surrounding blanks") << false << "  IT "
                                                 << "  Geïsoleerd  " << QStringList{"A|Naam A", "IT|Geïsoleerd"};
        // A blank value cancels the whole entry, even though a display name was given.
        QTest::newRow("add, blank value") << false << "   "
                                          << "x" << QStringList{"A|Naam A"};
        // Blanks are trimmed before the test for empty, so three spaces act like no name and B
        // becomes "B|B".
        QTest::newRow("add, blank display name") << false << "B"
                                                 << "   " << QStringList{"A|Naam A", "B|B"};
        // One pair is expected, not two: an edit changes the row of A and adds none.
        QTest::newRow("edit, empty display name") << true << "A2"
                                                  << "" << QStringList{"A2|A2"};
        // The edit is dropped as a whole, so the new display name is not stored either.
        QTest::newRow("edit, blank value") << true << "  "
                                           << "Nieuw" << QStringList{"A|Naam A"};
        QTest::newRow("edit, surrounding blanks") << true << " B "
                                                  << " Bee " << QStringList{"B|Bee"};
    }
    void addAndEdit()
    {
        QFETCH(bool, edit);
        QFETCH(QString, value);
        QFETCH(QString, displayName);
        QFETCH(QStringList, stored);
        // Inserted before the page opens, so its first read already contains the entry.
        const std::int64_t id = db().insertStandard(standard(QStringLiteral("protection"), "A", "Naam A"));
        StandardsPage* page = open();
        // Position 1 is the category "protection", which the page's dialogs call Voorbeveiliging.
        page->selectCategory(1);
        QCOMPARE(page->listStack()->currentIndex(), 1);
        // Has to be set before the click or press below, which opens the dialog and takes this
        // answer.
        StandardDialog::setNextAnswer(StandardDialog::Answer{value, displayName});
        if (edit) {
            // A click on the card edits it, with the stored texts in the dialog.
            clickRow(page, 1, id);
            // The question may come a little after the mouse click, so this retries. The add
            // button's question is there as soon as click() returns.
            QTRY_COMPARE(StandardDialog::lastAsked().title, QStringLiteral("Voorbeveiliging wijzigen"));
            QCOMPARE(StandardDialog::lastAsked().value, QStringLiteral("A"));
            QCOMPARE(StandardDialog::lastAsked().displayName, QStringLiteral("Naam A"));
        } else {
            page->addButton()->click();
            QCOMPARE(StandardDialog::lastAsked().title, QStringLiteral("Voorbeveiliging toevoegen"));
        }
        idle();
        // The fetched variable hides the method of the same name, hence this->.
        QCOMPARE(this->stored(QStringLiteral("protection")), stored);
        QCOMPARE(page->model(1)->rowCount(), int(stored.size()));
        // Takes the part before the bar, so "B|Bee" must show as "Waarde: B" on the first card.
        QCOMPARE(page->model(1)->index(0).data(RegisterModel::SubtitleRole).toString(),
                 QStringLiteral("Waarde: ") + stored.front().section(u'|', 0, 0));
    }

    // The numbers are padded to two digits, B00 to B39, so their text order is their number order
    // and the added Z comes after them.
    void anAddedEntryIsScrolledIntoView()
    {
        // Longer than the list shows: the new entry lands below the last visible card.
        for (int i = 0; i < 40; ++i)
            db().insertStandard(standard(QStringLiteral("protection"),
                                         QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')),
                                         QStringLiteral("Bestaand %1").arg(i)));
        StandardsPage* page = open();
        page->selectCategory(1);
        QListView* list = page->listView(1);
        // The list starts at the top, so the new card can only come into view if the page scrolls.
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        StandardDialog::setNextAnswer(StandardDialog::Answer{QStringLiteral("Z"), QStringLiteral("Nieuw")});
        page->addButton()->click();
        idle();
        const QModelIndex added = page->model(1)->index(page->model(1)->rowCount() - 1);
        QCOMPARE(added.data(RegisterModel::SubtitleRole).toString(), QStringLiteral("Waarde: Z"));
        // The card must lie within the viewport as a whole; one that is partly cut off does not
        // count.
        QVERIFY(list->viewport()->rect().contains(list->visualRect(added)));
    }

    void deleteButtonAsksAndDeletesOneEntry()
    {
        // A second entry in the same category shows whether the delete takes just the clicked one.
        db().insertStandard(standard(QStringLiteral("system"), "TN", "TN-stelsel"));
        const std::int64_t id = db().insertStandard(standard(QStringLiteral("system"), "TT", "TT-stelsel"));
        StandardsPage* page = open();
        ConfirmDialog::setNextAnswer(true);
        clickRow(page, 0, id, QStringLiteral("delete"));
        // The question names the entry by its display name, not by its value TT.
        QTRY_COMPARE(ConfirmDialog::lastAskedText(),
                     QStringLiteral("Weet u zeker dat u \"TT-stelsel\" wilt verwijderen?"));
        idle();
        QCOMPARE(stored(QStringLiteral("system")), QStringList{"TN|TN-stelsel"});
        QCOMPARE(page->model(0)->rowCount(), 1);
    }

    void clearAllAsksOnlyWhenThereIsSomething()
    {
        StandardsPage* page = open();
        // With an empty table the page's own button is disabled, but the toolbar action can still
        // be clicked and has to stay silent by itself.
        QVERIFY(!page->deleteAllButton()->isEnabled());
        QVERIFY(page->emptyLabel()->isVisible());
        bool asked = false;
        // The callback runs when the question is asked, which is how a question that should not
        // come is noticed.
        ConfirmDialog::setNextAnswer(true, [&asked] { asked = true; });
        page->findChild<QToolButton*>(QStringLiteral("StandardsClearAllAction"))->click();
        QVERIFY(!asked);
        // Takes the answer no question used, so it reaches no later test.
        QVERIFY(ConfirmDialog::ask(page, ConfirmDialog::Texts{}));

        // The two entries lie in different categories, at positions 0 and 25, so the total of 2 in
        // the question spans more than the list on show.
        db().insertStandard(standard(QStringLiteral("system"), "TN", "TN"));
        db().insertStandard(standard(QStringLiteral("noodverlichting_montage"), "Plafond", "Plafond"));
        // The rows went into the table directly, so the page has to read again before its lists
        // hold them.
        page->reload();
        idle();
        ConfirmDialog::setNextAnswer(true);
        page->findChild<QToolButton*>(QStringLiteral("StandardsClearAllAction"))->click();
        QCOMPARE(ConfirmDialog::lastAskedText(),
                 QStringLiteral("Weet u zeker dat u alle 2 standaarden in alle categorieën wilt verwijderen? Dit kan "
                                "niet ongedaan worden gemaakt."));
        idle();
        QCOMPARE(db().getStandardsCount(), 0);
        // The lists must be emptied along with the table, the one that is not selected included.
        QCOMPARE(page->model(0)->rowCount(), 0);
        QCOMPARE(page->model(25)->rowCount(), 0);
    }

    // The question counts the table, not the page's lists: a row of a category
    // the page does not list is counted and deleted with the rest, and rows of
    // such categories alone can still be cleared.
    void clearAllCountsAndDeletesWhatTheTableHolds_data()
    {
        QTest::addColumn<bool>("withListed");
        QTest::newRow("a listed and an unlisted row") << true;
        QTest::newRow("only an unlisted row") << false;
    }
    void clearAllCountsAndDeletesWhatTheTableHolds()
    {
        QFETCH(bool, withListed);
        if (withListed)
            db().insertStandard(standard(QStringLiteral("system"), "TN", "TN"));
        // This key is on none of the page's lists, so the row can be seen only through the table's
        // count.
        db().insertStandard(standard(QStringLiteral("oude_categorie"), "x", "x"));
        StandardsPage* page = open();
        // Two rows with the listed entry and one without it; the question must name this number
        // even when the lists are empty.
        const int rows = withListed ? 2 : 1;
        QCOMPARE(db().getStandardsCount(), rows);
        ConfirmDialog::setNextAnswer(true);
        page->findChild<QToolButton*>(QStringLiteral("StandardsClearAllAction"))->click();
        QCOMPARE(ConfirmDialog::lastAskedText(),
                 QStringLiteral("Weet u zeker dat u alle %1 standaarden in alle categorieën wilt verwijderen? Dit kan "
                                "niet ongedaan worden gemaakt.")
                     .arg(rows));
        idle();
        QCOMPARE(db().getStandardsCount(), 0);
        // Now nothing is left, and the button asks nothing.
        bool asked = false;
        // The table is empty now, so the count the page goes by must have been refreshed after the
        // delete.
        ConfirmDialog::setNextAnswer(true, [&asked] { asked = true; });
        page->findChild<QToolButton*>(QStringLiteral("StandardsClearAllAction"))->click();
        QVERIFY(!asked);
        QVERIFY(ConfirmDialog::ask(page, ConfirmDialog::Texts{}));
    }

    void anImportReloadsEveryList()
    {
        StandardsPage* page = open();
        // The ending is in capitals on purpose: it must be accepted like .xlsx.
        const QString path = f_->dirs->documents() + QStringLiteral("/standaarden.XLSX");
        // Cells are split by bars and rows by line ends. The display name column comes before the
        // value column, and the categories are given once by shown name (Stelsel), once by key
        // (location_b) and once as an unknown word.
        test::writeWorkbook(path, {{QStringLiteral("Standaarden"),
                                    "Categorie|Weergavenaam|Waarde\nStelsel|TN-S|TN-S\nlocation_b|Kelder|Kelder\n"
                                    "Onbekend|x|y"}});
        // Replaces the open-file dialog, so the import action gets this path without a user.
        FileDialogs::install(std::make_unique<test::ChosenFile>(path));
        ImportResultDialog::setNextAnswer();
        QSignalSpy finished(page->workbook(), &WorkbookActions::importFinished);
        page->findChild<QToolButton*>(QStringLiteral("StandardsImportAction"))->click();
        // The import must already count as running when the click returns, otherwise the drop
        // below would start a second one.
        QVERIFY(page->workbook()->isImporting());
        // A second file while the import runs is refused.
        page->dropOverlay()->drop({path});
        QVERIFY(f_->messenger()->currentText().startsWith(QStringLiteral("Import mislukt: ")));
        QVERIFY(finished.wait(10000));
        // The refused drop sends no finished signal of its own, so the count stays at one.
        QCOMPARE(finished.count(), 1);
        idle();
        // Stelsel ends up in list 0 and location_b in list 11; neither is selected by the test, so
        // the reload reaches more than one list.
        QCOMPARE(page->model(0)->rowCount(), 1);
        QCOMPARE(page->model(11)->rowCount(), 1);
        // Three data rows make 2 added, 0 updated and 1 skipped for its unknown category.
        QTRY_COMPARE(ImportResultDialog::lastShownText(),
                     QStringLiteral("2 nieuw toegevoegd\n0 bijgewerkt\n1 overgeslagen (onbekende categorie)"));
    }

    void anExportReadBackAddsNothing()
    {
        StandardsPage* page = open();
        page->selectCategory(9);
        // Stored as "Meterkast|Kast" and "Zolder|Zolder": blanks are trimmed and the empty name
        // takes the value. Waiting inside the loop completes one add before the next answer is
        // set.
        for (const auto& [value, name] : {std::pair{" Meterkast ", " Kast "}, std::pair{"Zolder  ", ""}}) {
            StandardDialog::setNextAnswer(StandardDialog::Answer{QString::fromUtf8(value), QString::fromUtf8(name)});
            page->addButton()->click();
            idle();
        }
        // Position 9 on the page is the category "location" in the table. This copy is what the
        // import must leave unchanged.
        const QStringList before = stored(QStringLiteral("location"));
        QSignalSpy exported(page->workbook(), &WorkbookActions::exportFinished);
        page->exportToExcel();
        QVERIFY(exported.wait(10000));
        QCOMPARE(shared_.size(), 1);
        ImportResultDialog::setNextAnswer();
        QSignalSpy imported(page->workbook(), &WorkbookActions::importFinished);
        // Starts the import with a path, past the file dialog, using the very file the export
        // handed to the share sheet.
        page->runImport(shared_.front());
        QVERIFY(imported.wait(10000));
        QCOMPARE(imported.count(), 1);
        // Both rows are matched to existing entries, so 2 count as updated and 0 as new. With
        // nothing skipped, the text has no third line.
        QTRY_COMPARE(ImportResultDialog::lastShownText(), QStringLiteral("0 nieuw toegevoegd\n2 bijgewerkt"));
        QCOMPARE(stored(QStringLiteral("location")), before);
    }

    void aFailedImportSaysImport()
    {
        StandardsPage* page = open();
        const QString path = f_->dirs->documents() + QStringLiteral("/kapot.xlsx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The ending is right but the content is no workbook, so this file passes the check on its
        // name and fails when it is read.
        file.write("geen werkmap");
        file.close();
        // Refused for its ending before any reading, with a message of its own; that is why the
        // spy is made after this call.
        page->runImport(QStringLiteral("/tmp/oud.xls"));
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Selecteer een .xlsx-bestand."));
        // Removes the first message, so the text checked at the end must come from the second
        // import.
        f_->messenger()->dismiss();
        QSignalSpy finished(page->workbook(), &WorkbookActions::importFinished);
        page->runImport(path);
        // The finished signal comes after a failed import too, so a caller can wait for it either
        // way.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(f_->messenger()->currentText().startsWith(QStringLiteral("Import mislukt: ")));
        // The running flag must drop after a failure, or later imports would be refused as a
        // second one.
        QVERIFY(!page->workbook()->isImporting());
    }
};

DOVALEK_TEST_MAIN(StandardsPageTest)

} // namespace standards_page_test_unit
#include "standards_page_test.moc"
