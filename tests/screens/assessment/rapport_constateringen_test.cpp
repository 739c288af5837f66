/*
 * Tests the library of reusable findings, from the static functions that filter and group entries
 * up to the page that searches, edits, exports, imports and deletes them. Tests seed the database
 * directly, then open or reload the page, since it does not see such writes by itself. File
 * picking and sharing go through globally installed replacements, which cleanup() removes after
 * the shell is gone. Export and import run on after the click, so those tests wait for a finished
 * signal before checking the result.
 */
#include "app/l10n/app_localizations.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/screens/assessment/constatering_dialog.h"
#include "app/screens/assessment/library_row_delegate.h"
#include "app/screens/assessment/rapport_constateringen_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/register_model.h"
#include "app/ui/text_value_dialog.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/widgets/text_field.h"
#include "app/workbooks/import_lock.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/sheet_notation.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>

namespace rapport_constateringen_test_unit {

using namespace dovalek;

namespace {

// The qualification defaults to "Ge", which is why entries made from just a group and a
// description show up as ":Ge" in stored().
RapportConstatering entry(const QString& groep, const QString& beschrijving, const QString& tekst = {},
                          const QString& kwalificatie = QStringLiteral("Ge"), const QString& norm = {})
{
    RapportConstatering e;
    e.groep = groep;
    e.beschrijving = beschrijving;
    e.tekst = tekst;
    e.kwalificatie = kwalificatie;
    e.norm = norm;
    return e;
}

// Notes each shared path in a list that belongs to the test object. That list has to outlive the
// installed sheet, which holds a bare pointer to it.
class RecordingShareSheet : public ShareSheet {
public:
    explicit RecordingShareSheet(QStringList* shared)
        : shared_(shared)
    {
    }
    void share(QWidget*, const QString& filePath, const QStringList&) override { *shared_ << filePath; }

private:
    QStringList* shared_;
};

// Answers an open request with a fixed path and a save request with nullopt, as if the user had
// cancelled.
class ChosenFile : public FileDialogs {
public:
    explicit ChosenFile(QString path)
        : path_(std::move(path))
    {
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList& filters) override
    {
        lastFilters = filters;
        return path_;
    }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }
    // Static because install() takes over the object, leaving the test no pointer to ask. The
    // value carries over between tests until the next openFile().
    static inline QStringList lastFilters;

private:
    QString path_;
};

// "group/description" of every item row, and "[key n]" for a header.
QStringList rows(const std::vector<RegisterItem>& items)
{
    QStringList out;
    // Headers and entries share one list and are told apart by id. The two-argument arg() fills
    // both places in one pass, so a marker inside a title is not replaced.
    for (const RegisterItem& item : items)
        out << (LibraryRowDelegate::isHeader(item.id) ? QStringLiteral("[%1 %2]").arg(item.title, item.aside)
                                                      : item.title);
    return out;
}

} // namespace

class RapportConstateringenTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    // One test object serves all tests, so init() has to empty this list.
    QStringList shared_;

    DatabaseService& db() { return DatabaseService::instance(); }
    void idle() { test::settleQueue(DbQueue::of(f_->root.get())); }
    RapportConstateringenPage* open()
    {
        auto* page = f_->open(new RapportConstateringenPage);
        idle();
        return page;
    }
    // Gives "group/description:qualification" in the database's own order. That order differs from
    // the page's: an entry without a group comes first here and last on the page.
    QStringList stored()
    {
        QStringList out;
        for (const RapportConstatering& e : db().getRapportConstateringen())
            out << e.groep + QLatin1Char('/') + e.beschrijving + QLatin1Char(':') + e.kwalificatie;
        return out;
    }
    // Writes a workbook with one sheet. In the notation the first line holds the column names, "|"
    // separates cells and a line break starts a new row.
    QString workbook(const QString& name, const QString& notation)
    {
        const QString path = f_->dirs->documents() + QLatin1Char('/') + name;
        test::writeWorkbook(path, {{QStringLiteral("Blad"), notation}});
        return path;
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
        shared_.clear();
        ShareSheet::install(std::make_unique<RecordingShareSheet>(&shared_));
    }
    // The shell goes first, so no page is left that could still call the share sheet or file
    // dialogs when they are removed.
    void cleanup()
    {
        f_.reset();
        ShareSheet::uninstall();
        FileDialogs::uninstall();
    }

    // "Zeta" comes before "alpha" because an upper-case Z has a lower code unit than a lower-case
    // a; a locale-aware sort would turn them round. The two "alpha" entries are apart in the input
    // but must share one header with count 2.
    void groupsSortByCodeUnitWithNoGroupLast()
    {
        const auto t = AppLocalizations::of(nullptr);
        const auto items = RapportConstateringenPage::libraryItems(
            {entry(QStringLiteral("alpha"), QStringLiteral("a1")), entry(QString(), QStringLiteral("geen")),
             entry(QStringLiteral("Zeta"), QStringLiteral("z1")), entry(QStringLiteral("alpha"), QStringLiteral("a2"))},
            t);
        QCOMPARE(rows(items), QStringList({"[Zeta 1]", "z1", "[alpha 2]", "a1", "a2", "[— 1]", "geen"}));
    }

    void searchLooksInGroupDescriptionAndTextOnly_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        // The group name "Aarding" matches for both its entries, even though "PE" itself does not.
        // "Kabel" is found through "hard" in its text.
        QTest::newRow("inside a word, any case")
            << "ARD" << QStringList({"[Aarding 2]", "Geen aarde", "PE", "[Kabels 1]", "Kabel"});
        QTest::newRow("the text") << "beschadigd" << QStringList({"[Kabels 1]", "Kabel"});
        // Two entries have "NEN" in their norm, yet the list stays empty, without any headers.
        QTest::newRow("not the norm") << "NEN" << QStringList();
        QTest::newRow("not trimmed") << " aarde" << QStringList({"[Aarding 1]", "Geen aarde"});
    }
    void searchLooksInGroupDescriptionAndTextOnly()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        const std::vector<RapportConstatering> all{
            entry(QStringLiteral("Aarding"), QStringLiteral("Geen aarde"), {}, QStringLiteral("Er"),
                  QStringLiteral("NEN 1010")),
            entry(QStringLiteral("Aarding"), QStringLiteral("PE"), QStringLiteral("los"), QStringLiteral("Ge"),
                  QStringLiteral("NEN 3140")),
            entry(QStringLiteral("Kabels"), QStringLiteral("Kabel"), QStringLiteral("Beschadigd, hard getrokken"),
                  QStringLiteral("Or"))};
        const auto t = AppLocalizations::of(nullptr);
        // Filtering comes before grouping, so a header counts only the matches and a group without
        // matches loses its header.
        QCOMPARE(rows(RapportConstateringenPage::libraryItems(RapportConstateringenPage::filtered(all, search), t)),
                 shown);
    }

    void thePageListsSearchesAndSaysWhenNothingMatches()
    {
        RapportConstateringenPage* page = open();
        // Checks the model's signals and indexes while the rest of the test fills, filters and
        // restores the rows.
        QAbstractItemModelTester tester(page->model());
        QCOMPARE(page->emptyLabel()->text(),
                 QStringLiteral("Geen constateringen.\nVoeg er een toe of importeer een Excel-bestand."));
        QVERIFY(!page->exportButton()->isEnabled());
        QVERIFY(!page->deleteAllAction()->isEnabled());
        db().insertRapportConstatering(entry(QStringLiteral("Aarding"), QStringLiteral("Geen aarde")));
        db().insertRapportConstatering(entry(QStringLiteral("Kabels"), QStringLiteral("Kabel")));
        page->reload();
        idle();
        // Two headers plus two entries make 4 rows. The check is repeated for a while, so it does
        // not depend on the model being filled at the moment the queue is idle.
        QTRY_COMPARE(page->model()->rowCount(), 4);
        QVERIFY(page->exportButton()->isEnabled());
        QVERIFY(page->deleteAllAction()->isEnabled());
        page->appBar()->enterSearch();
        QTest::keyClicks(page->appBar()->searchField(), QStringLiteral("kab"));
        QCOMPARE(rows(page->model()->items()), QStringList({"[Kabels 1]", "Kabel"}));
        // The field still holds "kab", so this makes the search "kabx", the text quoted in the
        // message.
        QTest::keyClicks(page->appBar()->searchField(), QStringLiteral("x"));
        QCOMPARE(page->emptyLabel()->text(), QStringLiteral("Geen resultaten voor \"kabx\"."));
        page->appBar()->exitSearch();
        // Leaving the search also drops the filter, so all 4 rows return without a reload.
        QCOMPARE(page->model()->rowCount(), 4);
    }

    void theEntryDialogTrimsAndKeepsAnUnknownQualification()
    {
        RapportConstatering e = entry(QStringLiteral("G"), QStringLiteral("B"), {}, QStringLiteral("Xx"));
        ConstateringDialog dialog(nullptr, e, false, {QStringLiteral("G")});
        // "Xx" is not among the choices, so the field shows nothing selected. result() must still
        // return "Xx", or opening and confirming an entry would silently change its code.
        QCOMPARE(dialog.qualificationField()->shownValue(), std::nullopt);
        QCOMPARE(dialog.qualificationField()->items().first(), QStringLiteral("Ge — Gering"));
        QVERIFY(dialog.groupPickButton());
        dialog.groupField()->setText(QStringLiteral("  Groep  "));
        dialog.descriptionField()->setText(QStringLiteral(" Beschrijving\t"));
        dialog.normField()->setText(QStringLiteral(" NEN 1010 "));
        // Trimming happens when the result is taken and removes tabs as well as spaces.
        const RapportConstatering r = dialog.result();
        QCOMPARE(r.groep, QStringLiteral("Groep"));
        QCOMPARE(r.beschrijving, QStringLiteral("Beschrijving"));
        QCOMPARE(r.norm, QStringLiteral("NEN 1010"));
        QCOMPARE(r.kwalificatie, QStringLiteral("Xx"));
        // Without entries there is no group to pick.
        ConstateringDialog fresh(nullptr, RapportConstatering{}, true, {});
        QVERIFY(!fresh.groupPickButton());
        // A new entry, unlike one with an unknown code, starts with a choice already selected.
        QCOMPARE(fresh.qualificationField()->shownValue(), std::optional<QString>(QStringLiteral("Ge — Gering")));
    }

    // The page knows the entry with an empty text, while the database has "van elders" by the time
    // of the edit. The answer differs from the loaded entry only in its description, so only that
    // column may be written; saving the whole entry would empty the text again.
    void editingWritesOnlyWhatChanged()
    {
        const std::int64_t id = db().insertRapportConstatering(entry(QStringLiteral("G"), QStringLiteral("B")));
        RapportConstateringenPage* page = open();
        // An import changes the text behind the page's back.
        RapportConstatering behind = *db().findRapportConstatering(QStringLiteral("G"), QStringLiteral("B"));
        RapportConstatering changed = behind;
        changed.tekst = QStringLiteral("van elders");
        // Takes the entry before and after the change, so only the text is written here.
        db().saveChanges(behind, changed);
        RapportConstatering answer = entry(QStringLiteral("G"), QStringLiteral("Nieuw"));
        ConstateringDialog::setNextAnswer(answer);
        page->openEditDialog(id);
        idle();
        // The dialog is filled with the stored entry, before the answer is applied.
        QCOMPARE(ConstateringDialog::lastAskedEntry().beschrijving, QStringLiteral("B"));
        const RapportConstatering now = *db().findRapportConstatering(QStringLiteral("G"), QStringLiteral("Nieuw"));
        QCOMPARE(now.tekst, QStringLiteral("van elders"));
        QTRY_COMPARE(rows(page->model()->items()), QStringList({"[G 1]", "Nieuw"}));
    }

    // Two dialogs follow each other: the first asks for the name, which is trimmed, and the second
    // opens with it as the group. Cancelling the second stores nothing, since a group exists only
    // as a field of its entries.
    void aNewGroupOpensTheEntryDialogWithIt()
    {
        RapportConstateringenPage* page = open();
        TextValueDialog::setNextAnswer(QStringLiteral("  Verlichting "));
        ConstateringDialog::setNextAnswer(std::nullopt);
        page->newGroup();
        QCOMPARE(ConstateringDialog::lastAskedEntry().groep, QStringLiteral("Verlichting"));
        idle();
        QVERIFY(stored().isEmpty());
    }

    void exportSharesTheWorkbook()
    {
        db().insertRapportConstatering(entry(QStringLiteral("G"), QStringLiteral("B")));
        RapportConstateringenPage* page = open();
        // The spy is connected before the click so that the signal cannot be missed.
        QSignalSpy finished(page, &RapportConstateringenPage::exportFinished);
        page->exportButton()->click();
        // The click returns while the export is still running; the button is checked again only
        // after the signal.
        QVERIFY(page->isExporting());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(shared_.size(), 1);
        QVERIFY(shared_.first().endsWith(QStringLiteral(".xlsx")));
        QVERIFY(page->exportButton()->isEnabled());
    }

    void importRefusesOtherFilesAndShowsTheResult()
    {
        db().insertRapportConstatering(entry(QStringLiteral("Aarding"), QStringLiteral("PE")));
        RapportConstateringenPage* page = open();
        // The usable .xlsx in the same drop does not help: the drop is refused and no import
        // starts.
        page->importDropped({QStringLiteral("/tmp/oud.xls"), QStringLiteral("/tmp/b.xlsx")});
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Selecteer een .xlsx-bestand."));
        QVERIFY(!page->isImporting());

        // Row 1 matches the existing Aarding/PE by group and description and changes it from Ge to
        // Er. Row 2 has no qualification and gets Ge; row 3 is accepted without a group. That
        // makes 2 added and 1 updated. The upper-case extension must be accepted too.
        const QString path = workbook(
            QStringLiteral("bib.XLSX"),
            "Groep|Beschrijving|Kwalificatie\nAarding|PE|Er\nKabels|Kabel|\n|Zonder groep|Or");
        FileDialogs::install(std::make_unique<ChosenFile>(path));
        // Set before the import starts, because the result dialog opens by itself at the end.
        ImportResultDialog::setNextAnswer();
        QSignalSpy finished(page, &RapportConstateringenPage::importFinished);
        page->importButton()->click();
        QCOMPARE(ChosenFile::lastFilters, QStringList{QStringLiteral("Excel (*.xlsx)")});
        QVERIFY(page->isImporting());
        // A drop while the import runs is refused.
        f_->messenger()->dismiss();
        page->dropOverlay()->drop({path});
        // The earlier message was dismissed first, so this text can only come from the drop.
        QCOMPARE(f_->messenger()->currentText(), ImportLock::busyText());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(ImportResultDialog::lastShownTitle(), QStringLiteral("Import voltooid"));
        QCOMPARE(ImportResultDialog::lastShownText(),
                 QStringLiteral("2 nieuwe constatering(en) toegevoegd\n1 constatering(en) bijgewerkt"));
        QVERIFY(!page->isImporting());
        QCOMPARE(stored(), QStringList({"/Zonder groep:Or", "Aarding/PE:Er", "Kabels/Kabel:Ge"}));
        // Three entries in three groups, counting the one for entries without a group, give 3 + 3
        // = 6 rows.
        QTRY_COMPARE(page->model()->rowCount(), 6);
    }

    void aFailedImportChangesNothing()
    {
        db().insertRapportConstatering(entry(QStringLiteral("Aarding"), QStringLiteral("PE")));
        RapportConstateringenPage* page = open();
        // The trigger lets B1 in and aborts at B2, the last row, so the failure comes after work
        // has already been done. That B1 is gone afterwards shows that the import is undone as a
        // whole.
        DatabaseServiceTestAccess::database(db()).execute(QStringLiteral(
            "CREATE TRIGGER fail_import BEFORE INSERT ON rapport_constateringen WHEN NEW.beschrijving = 'B2' "
            "BEGIN SELECT RAISE(ABORT, 'schijf vol'); END"));
        const QString path = workbook(QStringLiteral("bib.xlsx"), "Groep|Beschrijving\nG|B1\nAarding|PE\nG|B2");
        QSignalSpy finished(page, &RapportConstateringenPage::importFinished);
        page->runImport(path);
        QVERIFY(finished.wait(10000));
        // The finished signal is sent after a failure too, and just once.
        QCOMPARE(finished.count(), 1);
        QVERIFY(f_->messenger()->currentText().startsWith(QStringLiteral("Import mislukt: ")));
        QVERIFY(f_->messenger()->currentText().contains(QStringLiteral("schijf vol")));
        QCOMPARE(stored(), QStringList({"Aarding/PE:Ge"}));
    }

    void deleteAllAsksWithTheCount()
    {
        db().insertRapportConstatering(entry(QStringLiteral("G"), QStringLiteral("B1")));
        db().insertRapportConstatering(entry(QStringLiteral("G"), QStringLiteral("B2")));
        RapportConstateringenPage* page = open();
        // The answer is arranged before the action is triggered, because the question comes up
        // during the trigger.
        test::answerNextQuestion(page, true);
        page->deleteAllAction()->trigger();
        idle();
        // The count is that of the entries, 2, and not of the list rows, which would be 3 with the
        // header.
        QCOMPARE(ConfirmDialog::lastAskedText(),
                 QStringLiteral("Wil je alle 2 constateringen verwijderen? Dit kan niet ongedaan worden gemaakt."));
        QVERIFY(stored().isEmpty());
        QTRY_VERIFY(!page->exportButton()->isEnabled());
    }
};

DOVALEK_TEST_MAIN(RapportConstateringenTest)

} // namespace rapport_constateringen_test_unit
#include "rapport_constateringen_test.moc"
