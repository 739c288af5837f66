/*
 * Checks what happens to unsaved input when a page is left. The navigator's back() and the Escape
 * key lead to LeaveQuestion, whose answer each test sets beforehand: stay, save or discard. The
 * outcome is read from the depth of the navigator and from the database, after the queue has
 * settled. Three pages that save on a button share one table of rows, and the final assessment has
 * its own test for signatures.
 */
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/assessment/signatory_section.h"
#include "app/screens/reference/inspector_detail_page.h"
#include "app/screens/reference/report_template_detail_page.h"
#include "app/screens/switchboards/measurement_instrument_page.h"
#include "app/ui/leave_question.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QLineEdit>

namespace unsaved_pages_test_unit {

using namespace dovalek;

namespace {

// The pages that write only on their "Opslaan", each with a field to type into.
enum class SavePageKind { Inspector, ReportTemplate, Instrument };

// One table for both tests below, so a page added here is tried with saving and with discarding.
// The kind travels as an int, which needs no meta type of its own, and the second column is the
// object name of the field to type into.
void savePagesTable()
{
    QTest::addColumn<int>("kindNumber");
    QTest::addColumn<QString>("field");
    QTest::newRow("inspector") << int(SavePageKind::Inspector) << QStringLiteral("name");
    QTest::newRow("report template") << int(SavePageKind::ReportTemplate) << QStringLiteral("type_rapport");
    QTest::newRow("measuring instrument") << int(SavePageKind::Instrument) << QStringLiteral("fabrikant");
}

} // namespace

class UnsavedPagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

    DatabaseService& db() { return DatabaseService::instance(); }

    // Each page is opened with nullopt instead of an id, so saving adds a record and does not
    // change one. The tests rely on that when they expect the count to rise by one.
    Page* openSavePage(SavePageKind kind)
    {
        switch (kind) {
        case SavePageKind::Inspector: return f_->open(new InspectorDetailPage(std::nullopt));
        case SavePageKind::ReportTemplate: return f_->open(new ReportTemplateDetailPage(std::nullopt));
        case SavePageKind::Instrument: return f_->open(new MeasurementInstrumentPage(std::nullopt));
        }
        return nullptr;
    }
    // Counts the records of the kind. The tests compare the count before and after, so records
    // that are already there do no harm.
    std::size_t stored(SavePageKind kind)
    {
        switch (kind) {
        case SavePageKind::Inspector: return db().getCompanyInspectors().size();
        case SavePageKind::ReportTemplate: return db().getReportTemplates().size();
        case SavePageKind::Instrument: return db().getAllMeasurementInstruments().size();
        }
        return 0;
    }
    void settle() { test::settleQueue(*f_->root->queue()); }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        // A plain page at the bottom, so that a depth of 1 means the tested page has gone.
        f_->open(new Page);
    }
    void cleanup() { f_.reset(); }

    // Untouched, Back leaves without a question; typed into, Back asks, and
    // "Opslaan" runs the page's save, which stores and closes.
    void backAsksBeforeTypedTextIsDropped_data() { savePagesTable(); }
    void backAsksBeforeTypedTextIsDropped()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, field);
        const auto kind = SavePageKind(kindNumber);
        const std::size_t before = stored(kind);
        // The counter runs on over all tests, so only the difference from this value says
        // anything.
        const int asked = LeaveQuestion::askedCount();
        openSavePage(kind);
        f_->nav()->back();
        settle();
        QCOMPARE(f_->nav()->depth(), 1);
        QCOMPARE(LeaveQuestion::askedCount(), asked);

        // Saving closes the page. QPointer becomes null if the page is deleted, where a plain
        // pointer would be left dangling.
        QPointer<Page> page(openSavePage(kind));
        settle();
        auto* text = page->findChild<TextField*>(field);
        QVERIFY(text);
        text->lineEdit()->setFocus();
        QTest::keyClicks(text->lineEdit(), QStringLiteral("Nieuw"));
        // Has to be set before the key press, because the question is answered during the attempt
        // to leave.
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        QTest::keyClick(page, Qt::Key_Escape);
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::Unsaved);
        // After Stay the same page is still on top, and the typed text is used again by the save
        // below.
        QCOMPARE(f_->nav()->top(), page.data());

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->back();
        settle();
        // The page closes only after its save has gone through, so the depth may take a moment to
        // drop.
        QTRY_COMPARE(f_->nav()->depth(), 1);
        QCOMPARE(stored(kind), before + 1);
    }

    // "Verwerpen" leaves and stores nothing.
    void discardLeavesWithoutStoring_data() { savePagesTable(); }
    void discardLeavesWithoutStoring()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, field);
        const auto kind = SavePageKind(kindNumber);
        const std::size_t before = stored(kind);
        Page* page = openSavePage(kind);
        settle();
        QTest::keyClicks(page->findChild<TextField*>(field)->lineEdit(), QStringLiteral("Weg"));
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        f_->nav()->back();
        settle();
        QCOMPARE(f_->nav()->depth(), 1);
        // An unchanged count shows that the typed text was not written on the way out.
        QCOMPARE(stored(kind), before);
    }

    // A stored signature goes only on a confirmed question; a signature drawn
    // but not saved with the pad's button is asked about on leaving, and
    // "Opslaan" stores it.
    void theFinalAssessmentKeepsItsSignatures()
    {
        const std::int64_t insp = db().createInspection();
        // Inside this test the name hides the stored() method, so counts cannot be taken here.
        FinalAssessment stored;
        stored.inspectionId = insp;
        // Plain text is enough for the first signature, as the test only looks whether it stays
        // the same.
        stored.handtekening1 = QStringLiteral("opgeslagen");
        db().insertFinalAssessment(stored);
        auto* page = f_->open(new EindbeoordelingPage(insp));
        settle();

        QString asked;
        // The refusal is laid ready before clearSignature asks. The text of the question is caught
        // as well: had none been asked, it would stay empty and the comparison below would fail.
        test::answerNextQuestion(page, false, &asked);
        page->clearSignature(1);
        settle();
        QCOMPARE(asked, AppLocalizations::of().clearSignature());
        QCOMPARE(db().getFinalAssessment(insp)->handtekening1, QStringLiteral("opgeslagen"));

        SignaturePad* pad = page->signatory(2)->pad();
        // Draws on the pad without pressing its save button, which leaves the second signature
        // unsaved while the first is already stored.
        pad->addStroke(QPolygonF({QPointF(10, 10), QPointF(60, 40), QPointF(120, 20)}));
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        f_->nav()->back();
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::Unsaved);
        QCOMPARE(f_->nav()->top(), page);

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->back();
        settle();
        QTRY_COMPARE(f_->nav()->depth(), 1);
        // Only its presence is checked, because the stored form of the drawing is up to the page.
        QVERIFY(!db().getFinalAssessment(insp)->handtekening2.isEmpty());
    }
};

DOVALEK_TEST_MAIN(UnsavedPagesTest)

} // namespace unsaved_pages_test_unit
#include "unsaved_pages_test.moc"
