/*
 * Checks how the general data page fills a new row from the company details, and how it turns the
 * inspector and instrument columns into chips and back into text. Each test starts with its own
 * shell and inspection, seeds the database directly, and then either calls the page's static
 * read() or opens the page. Edits sit in the binder's draft until the page is left or the next
 * button is clicked, after which the write passes through a queue. A test therefore has to let
 * that queue finish before it compares the stored record.
 */
#include "app/screens/content/general_data_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/load_state_view.h"
#include "app/utils/app_exception.h"
#include "app/widgets/chip.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace general_data_page_test_unit {

using namespace dovalek;

namespace {

// The values all differ, so a value copied into the wrong column makes a comparison fail.
CompanyDetails company()
{
    CompanyDetails c;
    c.companyName = QStringLiteral("Keur BV");
    c.address = QStringLiteral("Keurweg 1");
    c.postalCity = QStringLiteral("1000 AA Amsterdam");
    c.phone = QStringLiteral("020-1234567");
    c.email = QStringLiteral("info@keur.nl");
    c.contactPerson = QStringLiteral("Els");
    c.finalResponsible = QStringLiteral("Bas");
    return c;
}

void addInspector(const QString& name)
{
    CompanyInspector i;
    i.name = name;
    DatabaseService::instance().insertCompanyInspector(i);
}

// Returns the new row's id, since the instrument column stores ids and not names.
std::int64_t addInstrument(const QString& maker, const QString& model, const QString& serial)
{
    MeasurementInstrument m;
    m.fabrikant = maker;
    m.model = model;
    m.serienummer = serial;
    return DatabaseService::instance().insertMeasurementInstrument(m);
}

// Keeps the order of the chips. Comparing two string lists is sensitive to order, so the tests
// check the sequence as well as the names.
QStringList texts(const std::vector<Chip*>& chips)
{
    QStringList list;
    for (const Chip* chip : chips)
        list << chip->text();
    return list;
}

} // namespace

class GeneralDataPageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t id_ = 0;

    GeneralDataPage* openPage()
    {
        auto* page = f_->open(new GeneralDataPage(id_));
        // One minute outlasts the steps of a test, so the timed save stays out of play and a
        // stored edit must come from leaving or from the next button. Set it before the first
        // edit.
        page->binder().setDebounceMs(60000);
        return page;
    }
    // Calls value() without a check, so use it where the row must exist. The test for a deleted
    // inspection asks getGeneralData() itself.
    GeneralData stored() { return DatabaseService::instance().getGeneralData(id_).value(); }
    // Popping the page hands its draft to the queue, and settling the queue makes the result
    // readable through stored(). The tests do not touch their page pointer after this.
    void leave()
    {
        f_->nav()->pop();
        test::settleQueue(DbQueue::of(f_->root.get()));
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        // The home page lies at the bottom, so that pop() in leave() has a page to return to.
        f_->open(new HomePage);
        id_ = DatabaseService::instance().createInspection();
    }
    // Qt Test runs this after a failed test too, so the next one does not inherit the shell.
    void cleanup() { f_.reset(); }

    void newRowWithCompanyDetails()
    {
        // Company details and inspectors must be there before the page opens, because the new row
        // takes them over at that moment.
        DatabaseService::instance().saveCompanyDetails(company());
        addInspector(QStringLiteral("Jan"));
        addInspector(QStringLiteral("Piet"));
        GeneralDataPage* page = openPage();
        const GeneralData g = stored();
        // Client, inspection address, author and instruments have no source in the company details
        // and start empty.
        QCOMPARE(g.clientCompany, QString());
        QCOMPARE(g.inspectionAddressStreet, QString());
        QCOMPARE(g.inspectorCompany, QStringLiteral("Keur BV"));
        QCOMPARE(g.inspectorAddress, QStringLiteral("Keurweg 1"));
        QCOMPARE(g.inspectorPostalCity, QStringLiteral("1000 AA Amsterdam"));
        QCOMPARE(g.inspectorPhone, QStringLiteral("020-1234567"));
        QCOMPARE(g.inspectorEmail, QStringLiteral("info@keur.nl"));
        QCOMPARE(g.inspectorContact, QStringLiteral("Els"));
        QCOMPARE(g.inspectorFinalResponsible, QStringLiteral("Bas"));
        QCOMPARE(g.inspectorAuthor, QString());
        // A new row selects all company inspectors, joined with a comma and a space, and so both
        // chips below are checked.
        QCOMPARE(g.inspectors, QStringLiteral("Jan, Piet"));
        QCOMPARE(g.measurementInstruments, QString());
        const std::vector<Chip*> chips = page->inspectorChips();
        QCOMPARE(texts(chips), (QStringList{QStringLiteral("Jan"), QStringLiteral("Piet")}));
        QVERIFY(chips[0]->isChecked() && chips[1]->isChecked());
        // Input fields are found by object name, which here is the name of the column.
        QCOMPARE(page->findChild<TextField*>(QStringLiteral("inspector_company"))->text(), QStringLiteral("Keur BV"));
    }

    void newRowWithoutCompanyDetails()
    {
        GeneralDataPage* page = openPage();
        const GeneralData g = stored();
        QCOMPARE(g.inspectorCompany, QString());
        QCOMPARE(g.inspectorFinalResponsible, QString());
        QCOMPARE(g.inspectors, QString());
        QVERIFY(page->inspectorChips().empty());
        // isVisibleTo() tells whether the hint would show if the page itself were shown, so the
        // result does not hang on the state of the window.
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("NoInspectors"))->isVisibleTo(page));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("NoInstruments"))->isVisibleTo(page));
    }

    // The page below the top reads again after its inspection was deleted:
    // it shows the failure instead of bringing back a row.
    void aDeletedInspectionGetsNoRowAgain()
    {
        DatabaseService& db = DatabaseService::instance();
        db.deleteInspection(id_);
        // Reading throws for a missing inspection, and the next check proves that the failed read
        // left no row behind.
        QVERIFY_THROWS_EXCEPTION(AppException, GeneralDataPage::read(db, id_));
        QVERIFY(!db.getGeneralData(id_));
        auto* page = f_->open(new GeneralDataPage(id_));
        // Opening the page meets the same failure, but it ends in the error state of the page
        // instead of an exception in the test.
        QCOMPARE(page->states()->state(), LoadStateView::State::Error);
        QVERIFY(!db.getGeneralData(id_));
    }

    void emptyFinalResponsibleIsFilledFromTheCompany()
    {
        DatabaseService& db = DatabaseService::instance();
        // This row exists before the company details are saved and names no final responsible
        // person, which is the case that read() completes.
        GeneralData own;
        own.inspectionId = id_;
        own.clientCompany = QStringLiteral("Klant");
        db.insertGeneralData(own);
        db.saveCompanyDetails(company());
        const GeneralDataPage::Data data = GeneralDataPage::read(db, id_);
        // The returned record and the stored row both hold "Bas", so read() writes the completed
        // value back. The client name shows that the rest of the row is kept.
        QCOMPARE(data.record.inspectorFinalResponsible, QStringLiteral("Bas"));
        QCOMPARE(stored().inspectorFinalResponsible, QStringLiteral("Bas"));
        QCOMPARE(stored().clientCompany, QStringLiteral("Klant"));
        // A row that names one keeps it.
        GeneralData named = stored();
        GeneralData other = named;
        // The field is no longer empty, so the next read leaves "Eva" in place although the
        // company still names "Bas".
        other.inspectorFinalResponsible = QStringLiteral("Eva");
        db.saveChanges(named, other);
        QCOMPARE(GeneralDataPage::read(db, id_).record.inspectorFinalResponsible, QStringLiteral("Eva"));
    }

    void chipsStoreCompanyOrderThenStrayNames()
    {
        addInspector(QStringLiteral("Jan"));
        // Bert is added after Jan and gets the second chip: the company list is not sorted by name
        // here.
        addInspector(QStringLiteral("Bert"));
        const GeneralData fresh = GeneralDataPage::read(DatabaseService::instance(), id_).record;
        GeneralData odd = fresh;
        // Semicolon and line break separate names just as the comma does, so this text gives three
        // names: jan, Zoe and Anna.
        odd.inspectors = QStringLiteral("jan; Zoe\nAnna");
        DatabaseService::instance().saveChanges(fresh, odd);
        GeneralDataPage* page = openPage();
        // "jan" is no company name: it shows as a deletable name beside the company's "Jan".
        QCOMPARE(texts(page->strayChips()),
                 (QStringList{QStringLiteral("Anna"), QStringLiteral("Zoe"), QStringLiteral("jan")}));
        QVERIFY(!page->inspectorChips()[0]->isChecked());
        page->inspectorChips()[1]->click(); // Bert
        QVERIFY(page->inspectorChips()[1]->isChecked());
        // Checked company names come first, then the stray names in the order of their chips.
        // Capitals sort before small letters there, which puts "jan" last.
        QCOMPARE(page->binder().draft().inspectors, QStringLiteral("Bert, Anna, Zoe, jan"));
        // The signal is sent directly, in place of a click on the chip's delete control. The chip
        // may go later than the signal, so the next line keeps checking until two are left.
        Q_EMIT page->strayChips()[1]->deleteRequested(); // Zoe
        QTRY_COMPARE(page->strayChips().size(), std::size_t(2));
        leave();
        QCOMPARE(stored().inspectors, QStringLiteral("Bert, Anna, jan"));
    }

    void instrumentsKeepTheirSelectionOrder()
    {
        const std::int64_t a = addInstrument(QStringLiteral("Fluke"), QStringLiteral("1664"), QStringLiteral("S1"));
        // Without maker and model the chip falls back to the serial number, and the instrument
        // after this one has none of the three and gets an empty text.
        const std::int64_t b = addInstrument(QString(), QString(), QStringLiteral("S2"));
        const std::int64_t c = addInstrument(QString(), QString(), QString());
        const GeneralData fresh = GeneralDataPage::read(DatabaseService::instance(), id_).record;
        GeneralData selected = fresh;
        // With ids 1 and 2 this reads "1, x,2,999". The "x" is no number and is dropped at the
        // next save, while 999 is a number and is kept.
        selected.measurementInstruments = QString::number(a) + QStringLiteral(", x,") + QString::number(b)
                                          + QStringLiteral(",999");
        DatabaseService::instance().saveChanges(fresh, selected);
        GeneralDataPage* page = openPage();
        const std::vector<Chip*> chips = page->instrumentChips();
        QCOMPARE(texts(chips), (QStringList{QStringLiteral("Fluke 1664"), QStringLiteral("S2"), QString()}));
        QCOMPARE(chips[0]->toolTip(), QStringLiteral("SN: S1"));
        QVERIFY(chips[0]->isChecked() && chips[1]->isChecked() && !chips[2]->isChecked());
        // Clicking appends or removes, starting from a, b, 999. Removing a leaves b, 999; adding c
        // gives b, 999, c; adding a again puts it at the end: b, 999, c, a.
        chips[0]->click();
        chips[2]->click();
        chips[0]->click();
        leave();
        // An id that no instrument has stays selected and is written back.
        QCOMPARE(stored().measurementInstruments, QString::number(b) + QStringLiteral(",999,") + QString::number(c)
                                                      + QLatin1Char(',') + QString::number(a));
    }

    void authorListsAFormerInspectorAndClearsToEmpty()
    {
        addInspector(QStringLiteral("Jan"));
        const GeneralData fresh = GeneralDataPage::read(DatabaseService::instance(), id_).record;
        GeneralData withAuthor = fresh;
        // "Oud" is not in the company list. The field has to offer it all the same, or the stored
        // author could not be shown.
        withAuthor.inspectorAuthor = QStringLiteral("Oud");
        DatabaseService::instance().saveChanges(fresh, withAuthor);
        GeneralDataPage* page = openPage();
        ChoiceField* author = page->authorField();
        QCOMPARE(author->objectName(), QStringLiteral("inspector_author"));
        QCOMPARE(author->items(), (QStringList{QStringLiteral("Jan"), QStringLiteral("Oud")}));
        QCOMPARE(author->shownValue(), std::optional<QString>(QStringLiteral("Oud")));
        QSignalSpy cleared(author, &ChoiceField::cleared);
        author->clearButton()->click();
        QCOMPARE(cleared.count(), 1);
        // Once cleared, the former inspector is no longer the stored choice and leaves the list,
        // so it cannot be picked again.
        QCOMPARE(author->items(), QStringList{QStringLiteral("Jan")});
        leave();
        QCOMPARE(stored().inspectorAuthor, QString());
    }

    void typedTextsAreStoredAndNextOpensTheDetails()
    {
        GeneralDataPage* page = openPage();
        auto* client = page->findChild<TextField*>(QStringLiteral("client_company"));
        QVERIFY(client);
        client->lineEdit()->setFocus();
        QTest::keyClicks(client->lineEdit(), QStringLiteral("Klant BV"));
        // The click saves and opens the details in one go. With the debounce at a minute, the name
        // found in the database below must come from this click.
        page->nextButton()->click();
        QCOMPARE(f_->nav()->top()->objectName(), QStringLiteral("InspectionDetailsPage"));
        auto* details = qobject_cast<InspectionDetailsPage*>(f_->nav()->top());
        QVERIFY(details);
        QCOMPARE(details->inspectionId(), id_);
        DbQueue::of(f_->root.get()).waitForIdle();
        QCOMPARE(stored().clientCompany, QStringLiteral("Klant BV"));
    }
};

DOVALEK_TEST_MAIN(GeneralDataPageTest)

} // namespace general_data_page_test_unit
#include "general_data_page_test.moc"
