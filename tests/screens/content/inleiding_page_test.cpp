/*
 * Checks the introduction text page: reloading its text from the report template, and storing what
 * is typed. A reload depends on the report type in the inspection detail, on a template for that
 * type, on the answer to a confirmation question and on the general data at that moment; the tests
 * vary these one by one. Types, templates and the prepared answer have to be in place before
 * refresh() runs. Results are compared both in the text field and in the database.
 */
#include "app/screens/content/inleiding_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QPlainTextEdit>
#include <QToolButton>

namespace inleiding_page_test_unit {

using namespace dovalek;

class InleidingPageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t id_ = 0;

    InleidingPage* openPage()
    {
        auto* page = f_->open(new InleidingPage(id_));
        // Keeps the timed save out of the tests, so the typed text in the last test is stored by
        // leaving the page.
        page->binder().setDebounceMs(60000);
        return page;
    }
    // Call this before opening the page. Besides the type it stores a text of its own, which lets
    // a test tell a kept text from a replaced one. read() supplies the current record that
    // saveChanges() compares with.
    void setType(const QString& type)
    {
        DatabaseService& db = DatabaseService::instance();
        const InspectionDetail before = InleidingPage::read(db, id_);
        InspectionDetail after = before;
        after.typeRapport = type;
        after.inleiding = QStringLiteral("Eigen tekst");
        db.saveChanges(before, after);
    }
    std::int64_t addTemplate(const QString& type, const QString& inleiding)
    {
        ReportTemplate t;
        t.typeRapport = type;
        t.rapporttitel = QStringLiteral("ZZ ") + type;
        t.inleiding = inleiding;
        return DatabaseService::instance().insertReportTemplate(t);
    }
    void refresh(InleidingPage* page)
    {
        // The spy has to exist before the call, because the reload may end inside it. wait()
        // reacts to a further signal alone, so waiting after the signal had already come would run
        // into the timeout.
        QSignalSpy ended(page, &InleidingPage::refreshEnded);
        page->refreshFromTemplate();
        if (ended.isEmpty())
            QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        test::settleQueue(DbQueue::of(f_->root.get()));
    }
    QString stored() { return DatabaseService::instance().getInspectionDetail(id_).value().inleiding; }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
        id_ = DatabaseService::instance().createInspection();
    }
    void cleanup() { f_.reset(); }

    void withoutReportTypeNothingIsAsked()
    {
        InleidingPage* page = openPage();
        QCOMPARE(page->textField()->text(), QString());
        QString asked;
        // A yes is prepared although no question may come: the empty "asked" afterwards proves
        // that the missing type stops the reload before the question.
        test::answerNextQuestion(page, true, &asked);
        refresh(page);
        QCOMPARE(asked, QString());
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Selecteer eerst een rapport type."));
        ConfirmDialog::ask(nullptr, ConfirmDialog::Texts{}); // takes the answer left unused
    }

    void cancelKeepsTheText()
    {
        addTemplate(QStringLiteral("T1"), QStringLiteral("Sjabloon"));
        setType(QStringLiteral("T1"));
        InleidingPage* page = openPage();
        QString asked;
        // Answers no and catches the title of the question, which shows that the text was kept by
        // refusal and not because nobody asked.
        test::answerNextQuestion(page, false, &asked);
        refresh(page);
        QCOMPARE(asked, QStringLiteral("Tekst opnieuw ophalen"));
        QCOMPARE(page->textField()->text(), QStringLiteral("Eigen tekst"));
        QCOMPARE(stored(), QStringLiteral("Eigen tekst"));
    }

    void typeWithoutTemplateChangesNothing()
    {
        // No template was added for this type. Even with a yes the text stays, and no message
        // appears.
        setType(QStringLiteral("Verwijderd"));
        InleidingPage* page = openPage();
        test::answerNextQuestion(page, true);
        refresh(page);
        QCOMPARE(page->textField()->text(), QStringLiteral("Eigen tekst"));
        QCOMPARE(stored(), QStringLiteral("Eigen tekst"));
        QVERIFY(!f_->messenger()->isShowing());
    }

    void placeholdersFollowTheCurrentGeneralData()
    {
        // The first placeholder takes the client company and the second the client's postal code
        // and city field, which holds just "Zeist" in this test. The result is "Voor Nieuw BV te
        // Zeist."
        addTemplate(QStringLiteral("T2"), QStringLiteral("Voor [OPDRACHTGEVER] te [PLAATS OPDRACHTGEVER]."));
        setType(QStringLiteral("T2"));
        GeneralData g;
        g.inspectionId = id_;
        g.clientCompany = QStringLiteral("Oud BV");
        DatabaseService::instance().insertGeneralData(g);
        InleidingPage* page = openPage();
        // Changed after the page read its record: the reload reads it anew.
        const GeneralData before = DatabaseService::instance().getGeneralData(id_).value();
        GeneralData after = before;
        after.clientCompany = QStringLiteral("Nieuw BV");
        after.clientPostalCity = QStringLiteral("Zeist");
        DatabaseService::instance().saveChanges(before, after);
        test::answerNextQuestion(page, true);
        refresh(page);
        QCOMPARE(page->textField()->text(), QStringLiteral("Voor Nieuw BV te Zeist."));
        QCOMPARE(stored(), QStringLiteral("Voor Nieuw BV te Zeist."));
    }

    void typedTextIsStoredOnLeaving()
    {
        InleidingPage* page = openPage();
        page->textField()->textEdit()->setFocus();
        QTest::keyClicks(page->textField()->textEdit(), QStringLiteral("Hallo"));
        f_->nav()->pop();
        // Popping queues the write, so reading the database before the queue is idle could still
        // find the empty text.
        DbQueue::of(f_->root.get()).waitForIdle();
        QCOMPARE(stored(), QStringLiteral("Hallo"));
    }
};

DOVALEK_TEST_MAIN(InleidingPageTest)

} // namespace inleiding_page_test_unit
#include "inleiding_page_test.moc"
