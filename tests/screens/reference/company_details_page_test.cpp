/*
 * Drives the company details page inside a real shell with a real database, and checks what it
 * shows, stores and imports. A test typically opens the page, acts on its widgets as a user would,
 * lets the background database queue settle, then compares the widgets with the stored rows.
 * Answers for dialogs and file choosers are set before the action that raises them, because nobody
 * is there to click. Where the moment before a load finishes matters, the queue is held and
 * released by hand.
 */
#include "app/db/database_service.h"
#include "app/forms/form_binder.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/reference/workbook_actions.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/leave_question.h"
#include "app/ui/navigator.h"
#include "app/widgets/card_list_row.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/position_size_row.h"
#include "app/widgets/section_card.h"
#include "app/widgets/text_field.h"
#include "app/widgets/title_page_preview.h"
#include "tests/screens/reference/reference_test_support.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/held_queue.h"
#include "tests/support/sheet_notation.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace company_details_page_test_unit {

using namespace dovalek;

// Qt Test calls init and cleanup around each test function, and around each data row too, so every
// run starts with its own fixture. A slot ending in _data fills the table for the slot of the same
// name.
class CompanyDetailsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Raw table access past the service, for checks on the rows themselves, such as a table that
    // must still be empty or the id a row was given.
    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(db()); }
    // Waits until the queue belonging to the fixture's root widget has settled. Call it before
    // reading the database or the page after an action whose work goes through that queue.
    void idle() { test::settleQueue(DbQueue::of(f_->root.get())); }
    // Returns the page with its first load done, so its fields and cards can be used at once. A
    // test that needs the loading state has to push the page itself, as this would wait the load
    // out.
    CompanyDetailsPage* open()
    {
        auto* page = f_->open(new CompanyDetailsPage);
        idle();
        return page;
    }
    // The order is left, top, width, height, as the field texts show them; expected lists must
    // follow it.
    static QStringList rowTexts(PositionSizeRow* row)
    {
        return {row->leftField()->text(), row->topField()->text(), row->widthField()->text(),
                row->heightField()->text()};
    }
    // Writes a workbook with a single sheet that carries only a company name, and returns its
    // path. An import of it therefore changes the company but brings no inspectors, instruments or
    // layout.
    QString workbook(const QString& name)
    {
        const QString path = f_->dirs->documents() + u'/' + name;
        test::writeWorkbook(path, {{QStringLiteral("Bedrijfsgegevens"), "Naam bedrijf|Geïmporteerd BV"}});
        return path;
    }

private Q_SLOTS:
    void init()
    {
        // The home page goes underneath, so a test can pop the details page and land on another
        // one.
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
    }
    void cleanup()
    {
        // The fixture, with its pages, goes before the file dialogs are uninstalled, so no page is
        // left alive without them.
        f_.reset();
        FileDialogs::uninstall();
    }

    void theFirstOpenMakesTheCompanyRowAndShowsTheBuiltInLayout()
    {
        CompanyDetailsPage* page = open();
        QCOMPARE(sql().query(QStringLiteral("company_details")).size(), std::size_t(1));
        QVERIFY(page->company().id.has_value());
        // Showing the built-in layout stores nothing; this table gets its row only once a field is
        // edited, as aRowEditWritesRowOneAndRedrawsThePreview checks.
        QVERIFY(sql().query(QStringLiteral("title_page_defaults")).empty());
        QCOMPARE(rowTexts(page->row(TitleBlock::Title)), QStringList({"10.0", "10.0", "80.0", "10.0"}));
        QCOMPARE(rowTexts(page->row(TitleBlock::Logo)), QStringList({"67.0", "1.0", "30.0", "12.0"}));
        QVERIFY(!page->rowsSection()->isExpanded());
        QVERIFY(!page->isLayoutLocked());
        QVERIFY(page->row(TitleBlock::Title)->widthField()->isEnabled());
    }

    // Covers how the card texts shrink as fields are missing: empty parts drop out along with
    // their labels and separators. The name in the delete question falls back from "Merk M1 (123)"
    // to the bare serial number, and then to a dash.
    void instrumentCards_data()
    {
        QTest::addColumn<QStringList>("texts"); // maker, model, serial, status, calibrated, recalibrated
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("deleteName");
        QTest::newRow("full") << QStringList{"Merk", "M1", "123", "OK", "01-01-2024", "01-01-2025"} << "Merk M1"
                              << "SN: 123 · Inspecteur 1 · OK\nKal.: 01-01-2024   Herk.: 01-01-2025"
                              << "Merk M1 (123)";
        QTest::newRow("serial only") << QStringList{"", "", "123", "", "", ""} << ""
                                     << "SN: 123 · Inspecteur 1"
                                     << "123";
        QTest::newRow("none") << QStringList{"", "", "", "", "", ""} << ""
                              << "Inspecteur 1"
                              << "–";
    }
    void instrumentCards()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, deleteName);
        const std::int64_t inspector = db().insertCompanyInspector(
            CompanyInspector{{}, QStringLiteral("Inspecteur 1"), {}, {}});
        MeasurementInstrument m;
        m.inspectorId = inspector;
        m.fabrikant = texts[0];
        m.model = texts[1];
        m.serienummer = texts[2];
        m.status = texts[3];
        m.kalibratieDatum = texts[4];
        m.herkalibratieDatum = texts[5];
        db().insertMeasurementInstrument(m);
        CompanyDetailsPage* page = open();
        QCOMPARE(page->instrumentCards().size(), std::size_t(1));
        CardListRow* card = page->instrumentCards().front();
        QCOMPARE(card->title(), title);
        QCOMPARE(card->subtitle(), subtitle);
        // The first deletion is refused, so the question can be read while the instrument stays
        // for the second half of the test.
        ConfirmDialog::setNextAnswer(false);
        card->findChild<QToolButton*>(QStringLiteral("CardDelete"))->click();
        // The question may appear only after the click has returned, hence the retrying compare.
        QTRY_COMPARE(ConfirmDialog::lastAskedText(),
                     QStringLiteral("Weet u zeker dat u \"") + deleteName + QStringLiteral("\" wilt verwijderen?"));
        idle();
        QCOMPARE(db().getAllMeasurementInstruments().size(), std::size_t(1));

        // Without its inspector the card names nobody.
        ConfirmDialog::setNextAnswer(true);
        page->inspectorCards().front()->findChild<QToolButton*>(QStringLiteral("CardDelete"))->click();
        // The database is checked first and the cards after it, each with a retry, since the page
        // catches up with the deletion on its own time. The instrument must outlive its inspector:
        // front() below needs its card to still be there.
        QTRY_VERIFY(db().getCompanyInspectors().empty());
        QTRY_VERIFY(page->inspectorCards().empty());
        QVERIFY(!page->instrumentCards().front()->subtitle().contains(QStringLiteral("Inspecteur 1")));
    }

    // "+" for a new inspector or instrument opens its page with the caret in
    // the first field, so that typing starts at once; a page that loads first
    // (the instrument's inspectors) does so once its fields are on screen.
    void aNewInspectorOrInstrumentOpensInItsFirstField_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("inspector") << QStringLiteral("AddInspector");
        QTest::newRow("instrument") << QStringLiteral("AddInstrument");
    }
    void aNewInspectorOrInstrumentOpensInItsFirstField()
    {
        QFETCH(QString, button);
        CompanyDetailsPage* page = open();
        // Holding the queue before the click lets the new page come on screen while its database
        // work is still waiting. Releasing it afterwards covers the case where the fields appear
        // later than the page.
        test::HeldQueue held(DbQueue::of(f_->root.get()), this);
        page->findChild<QPushButton*>(button)->click();
        QTRY_VERIFY(f_->nav()->top() != page && f_->nav()->top()->isVisible());
        Page* created = f_->nav()->top();
        held.release();
        // The page first takes the focus where the navigator hands it, then into its first field.
        QTRY_VERIFY(created->isAncestorOf(created->window()->focusWidget())
                    && qobject_cast<QLineEdit*>(created->window()->focusWidget()));
    }

    void aRowEditWritesRowOneAndRedrawsThePreview()
    {
        CompanyDetailsPage* page = open();
        QLineEdit* width = page->row(TitleBlock::Title)->widthField()->lineEdit();
        // Selecting everything first makes the typed 50 replace the old 80.0 instead of being
        // added to it.
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("50"));
        idle();
        const auto rows = sql().query(QStringLiteral("title_page_defaults"));
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(std::get<std::int64_t>(rows.front().value(u"id")), std::int64_t(1));
        // The fields show percentages, the table holds fractions, and x is the centre of the
        // block. With the left edge at 10 and the width going from 80 to 50, the centre moves from
        // 0.50 to 0.10 + 0.25 = 0.35.
        QCOMPARE(std::get<double>(rows.front().value(u"title_w")), 0.5);
        // The left edge stays put; the centre follows the width.
        QCOMPARE(std::get<double>(rows.front().value(u"title_x")), 0.35);
        QCOMPARE(page->preview()->page().titleW, 0.5);
        QCOMPARE(page->preview()->page().titleX, 0.35);
        // The logo was not touched: left 67 plus half of its width 30 gives a centre of 0.82.
        QCOMPARE(page->preview()->page().logoX, 0.82);
    }

    void typingThenLeavingAtOnceStoresTheKeystroke()
    {
        CompanyDetailsPage* page = open();
        // Changed behind the page's back: the page does not write it back.
        CompanyDetails other = *db().getCompanyDetails();
        // Saved straight through the service while the page still holds the older details. If the
        // page wrote back its whole record, this phone number would be lost.
        other.phone = QStringLiteral("06-123");
        db().saveCompanyDetails(other);
        auto* name = page->findChild<TextField*>(QStringLiteral("company_name"));
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Voltera "));
        // Nothing is awaited between the last key and leaving, so the text can only reach the
        // database if leaving the page does not drop a pending edit. The trailing blank must
        // survive as well.
        f_->nav()->pop();
        idle();
        const CompanyDetails stored = *db().getCompanyDetails();
        QCOMPARE(stored.companyName, QStringLiteral("Voltera "));
        QCOMPARE(stored.phone, QStringLiteral("06-123"));
    }

    // While the first load runs the page shows its title and the progress
    // indicator only; an import asked for meanwhile does not run.
    void whileLoadingThereIsNoImportOrExport()
    {
        const QString path = workbook(QStringLiteral("bedrijf.xlsx"));
        FileDialogs::install(std::make_unique<test::ChosenFile>(path));
        test::HeldQueue held(DbQueue::of(f_->root.get()), this);
        auto* page = new CompanyDetailsPage;
        // Pushed by hand, since open() would wait for a queue that is being held here.
        f_->nav()->push(page);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(page->states()->state(), LoadStateView::State::Loading);
        QCOMPARE(page->appBar()->title(), QStringLiteral("Bedrijfsgegevens"));
        QVERIFY(page->importButton()->isHidden());
        QVERIFY(page->exportButton()->isHidden());
        // click() still works on a hidden button, as Qt ignores it only when the button is
        // disabled. Hiding alone would thus not stop the import, so both ways in, the button and a
        // drop, are tried.
        page->importButton()->click();
        test::dropFiles(page->preview(), {path});
        QVERIFY(!page->workbook()->isImporting());

        QSignalSpy loaded(page, &DataPage::loaded);
        held.release();
        QVERIFY(loaded.wait(10000));
        idle();
        QVERIFY(page->importButton()->isVisible());
        QVERIFY(page->exportButton()->isVisible());
        // Checked after the load and the settled queue, so an import that had merely been
        // postponed would show up here too.
        QVERIFY(db().getCompanyDetails()->companyName != QStringLiteral("Geïmporteerd BV"));
    }

    // The web-form domain is stored as the host it names, so a report never
    // fails on it later; a text that names no host is marked and not stored.
    void theWebFormDomainIsStoredAsAHost_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("marked");
        // The blanks around the text, the scheme and the closing slash all fall away, leaving the
        // bare host.
        QTest::newRow("an address") << " https://herstel.web.app/ "
                                    << "herstel.web.app" << false;
        QTest::newRow("a blank inside") << "herstel web.app"
                                        << "" << true;
    }
    void theWebFormDomainIsStoredAsAHost()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, marked);
        CompanyDetailsPage* page = open();
        auto* domain = page->findChild<TextField*>(QStringLiteral("herstel_web_domain"));
        QVERIFY(domain);
        QTest::keyClicks(domain->lineEdit(), typed);
        QCOMPARE(domain->isInvalid(), marked);
        // Leaving with a marked field raises a question, so its answer has to be ready before the
        // pop. Discarding lets the page close without storing the text.
        if (marked)
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        f_->nav()->pop();
        idle();
        QCOMPARE(db().getCompanyDetails()->herstelWebDomain, stored);
    }

    // An empty companyName column means that no import is expected; the test uses it to decide
    // whether to wait for one and how many to count.
    void drops_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("onLogo");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("companyName");
        QTest::addColumn<bool>("logoStored");
        QTest::newRow("upper-case .XLSX") << "bedrijf.XLSX" << false << ""
                                          << "Geïmporteerd BV" << false;
        QTest::newRow(".xls") << "bedrijf.xls" << false << "Selecteer een .xlsx-bestand."
                              << "" << false;
        QTest::newRow("an image on a logo slot") << "logo.png" << true << ""
                                                 << "" << true;
        QTest::newRow("an .xlsx on a logo slot") << "bedrijf.xlsx" << true << ""
                                                 << "Geïmporteerd BV" << false;
    }
    void drops()
    {
        QFETCH(QString, file);
        QFETCH(bool, onLogo);
        QFETCH(QString, snack);
        QFETCH(QString, companyName);
        QFETCH(bool, logoStored);
        QString path = f_->dirs->documents() + u'/' + file;
        if (file.endsWith(QStringLiteral(".png"))) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path));
        } else {
            // The .xls file is written by the same helper as the .XLSX one, so what sets the two
            // rows apart is the file name.
            path = workbook(file);
        }
        CompanyDetailsPage* page = open();
        ImportResultDialog::setNextAnswer();
        QSignalSpy imported(page->workbook(), &WorkbookActions::importFinished);
        QWidget* target = onLogo ? page->logoSlot(0)->findChild<QWidget*>(QStringLiteral("PhotoBox"))
                                 : static_cast<QWidget*>(page->preview());
        test::dropFiles(target, {path});
        if (!companyName.isEmpty()) {
            QVERIFY(imported.wait(10000));
            idle();
        }
        if (logoStored)
            QTRY_VERIFY(db().getCompanyDetails()->logoPath.has_value());
        idle();
        // Counted only after the queue has settled, so that an unexpected import or a second one
        // would be seen.
        QCOMPARE(imported.count(), companyName.isEmpty() ? 0 : 1);
        QCOMPARE(f_->messenger()->currentText(), snack);
        QCOMPARE(db().getCompanyDetails()->companyName, companyName);
        if (!companyName.isEmpty()) {
            // The open page must show the imported name as well, not just the database.
            QCOMPARE(page->findChild<TextField*>(QStringLiteral("company_name"))->text(), companyName);
            QCOMPARE(
                ImportResultDialog::lastShownText(),
                QStringLiteral("Bedrijfsinformatie bijgewerkt\n0 inspecteur(s) toegevoegd, 0 bijgewerkt\n"
                               "0 meetinstrument(en) toegevoegd, 0 bijgewerkt\nTitelpagina-layout niet gewijzigd"));
        }
        QCOMPARE(db().getCompanyDetails()->logoPath.has_value(), logoStored);
    }

    // A name typed a moment before the import is stored before it, never
    // written over what the workbook brought.
    void anEditJustBeforeAnImportDoesNotOverwriteIt()
    {
        CompanyDetailsPage* page = open();
        const QString path = workbook(QStringLiteral("bedrijf.xlsx"));
        auto* name = page->findChild<TextField*>(QStringLiteral("company_name"));
        QTest::keyClicks(name->findChild<QLineEdit*>(), QStringLiteral("Getypt"));
        ImportResultDialog::setNextAnswer();
        QSignalSpy imported(page->workbook(), &WorkbookActions::importFinished);
        FileDialogs::install(std::make_unique<test::ChosenFile>(path));
        page->importButton()->click();
        QVERIFY(imported.wait(10000));
        idle();
        // Waits past the form's save delay, with 200 ms to spare, so that a save still pending
        // from the typed name would have fired by now. The second idle() then lets such a write
        // reach the database before the name is compared.
        QTest::qWait(FormBinderBase::defaultDebounceMs + 200);
        idle();
        QCOMPARE(db().getCompanyDetails()->companyName, QStringLiteral("Geïmporteerd BV"));
        QCOMPARE(name->text(), QStringLiteral("Geïmporteerd BV"));
        QVERIFY(ImportResultDialog::lastShownText().startsWith(QStringLiteral("Bedrijfsinformatie bijgewerkt")));
    }

    void aFailedImportSaysImport()
    {
        CompanyDetailsPage* page = open();
        // The name has the right extension but the content is plain text, so the file passes the
        // choice and fails on being read.
        const QString path = f_->dirs->documents() + QStringLiteral("/kapot.xlsx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("geen werkmap");
        file.close();
        QSignalSpy finished(page->workbook(), &WorkbookActions::importFinished);
        FileDialogs::install(std::make_unique<test::ChosenFile>(path));
        page->importButton()->click();
        // Checked right after the click, before events run again: the import counts as busy at
        // once, which blocks a second one, while exporting stays available.
        QVERIFY(page->workbook()->isImporting());
        QVERIFY(!page->importButton()->isEnabled());
        QVERIFY(page->exportButton()->isEnabled());
        QVERIFY(finished.wait(10000));
        // The finished signal comes on failure too, exactly once, and the import button is given
        // back.
        QCOMPARE(finished.count(), 1);
        QVERIFY(f_->messenger()->currentText().startsWith(QStringLiteral("Import mislukt: ")));
        QVERIFY(page->importButton()->isEnabled());
    }
};

DOVALEK_TEST_MAIN(CompanyDetailsPageTest)

} // namespace company_details_page_test_unit
#include "company_details_page_test.moc"
