/*
 * Drives the final-assessment page of one inspection through its widgets and checks what ends up
 * in the database. Every test starts from a new shell and a new inspection. The usual path is to
 * seed rows through DatabaseService, open the page, act on its fields, buttons or signature pads,
 * let the database queue run empty and read the row back. Answers to dialogs are set before the
 * click that opens them. The term sentence is also tested on its own, without a page.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/assessment/findings_count_table.h"
#include "app/screens/assessment/inspectie_termijn_dialog.h"
#include "app/screens/assessment/signatory_section.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/db_queue.h"
#include "app/widgets/saved_signature_card.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace eindbeoordeling_test_unit {

using namespace dovalek;

// Qt Test runs the private slots as tests, with init() and cleanup() around each run and the _data
// slots supplying rows. Q_OBJECT in a .cpp file is why the .moc include at the end is needed.
class EindbeoordelingTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t inspection_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // The queue is looked up through the fixture's root, so this works only between init() and
    // cleanup(). Page writes go through this queue, so a read without settling first could see the
    // old row.
    void idle() { test::settleQueue(DbQueue::of(f_->root.get())); }
    // Dereferences the result unchecked, so the assessment row must exist already. The tests call
    // this only after open().
    FinalAssessment stored() { return *db().getFinalAssessment(inspection_); }
    // Settles the queue before returning, so a test starts with the data loaded and not halfway
    // through the load.
    EindbeoordelingPage* open()
    {
        auto* page = f_->open(new EindbeoordelingPage(inspection_));
        idle();
        return page;
    }
    // Going back makes the page hand over edits that are still pending; settling then lets them
    // reach the database.
    void leave()
    {
        f_->nav()->back();
        idle();
    }
    static TitlePage titlePage(const QString& start, const QString& end)
    {
        TitlePage t;
        t.inspectionDate = start;
        t.inspectionDateEnd = end;
        return t;
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        // The home page lies underneath so that leave() has a page to go back to.
        f_->open(new HomePage);
        inspection_ = db().createInspection();
    }
    void cleanup() { f_.reset(); }

    // An empty "date" column means that only the first sentence is expected, without a deadline.
    void termSentence_data()
    {
        QTest::addColumn<bool>("hasTitlePage");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("basis");
        const QString nen = QStringLiteral("NEN 1010");
        // The end date takes precedence: 16-03-2024 plus 5 years, not 15-03-2024 plus 5.
        QTest::newRow("from the end date") << true << "15-03-2024"
                                           << "16-03-2024" << 5 << "16-03-2029" << nen;
        // 2025 has no 29 February, so the deadline moves forward to 1 March and not back to the
        // 28th.
        QTest::newRow("29 February") << true << "29-02-2024"
                                     << "" << 1 << "01-03-2025" << nen;
        QTest::newRow("digits without padding") << true << "1-2-2024"
                                                << "" << 3 << "01-02-2027" << nen;
        // Only the leading date counts: 01-02-2024 plus 2 years gives 01-02-2026, and 03-02-2024
        // is ignored.
        QTest::newRow("text after the year") << true << "01-02-2024 t/m 03-02-2024"
                                             << "" << 2 << "01-02-2026" << nen;
        QTest::newRow("slashes") << true << "01/02/2024"
                                 << "" << 1 << "" << nen;
        // An impossible date is not rolled over to 1 May; the deadline is left out, while the term
        // itself is still stated.
        QTest::newRow("no such day") << true << "31-04-2024"
                                     << "" << 1 << "" << nen;
        QTest::newRow("no such month") << true << "01-13-2024"
                                       << "" << 1 << "" << nen;
        QTest::newRow("empty dates") << true << ""
                                     << "" << 1 << "" << nen;
        QTest::newRow("no title page") << false << ""
                                       << "" << 4 << "" << nen;
        // A basis is the user's own text: markers in it are kept, never filled.
        QTest::newRow("basis holding %1") << true << "01-02-2024"
                                          << "" << 5 << "01-02-2029"
                                          << "NEN %1 / %2 100%";
    }
    void termSentence()
    {
        QFETCH(bool, hasTitlePage);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, years);
        QFETCH(QString, date);
        QFETCH(QString, basis);
        // A missing title page and one with empty dates are different inputs, and both must yield
        // the sentence without a deadline.
        const std::optional<TitlePage> page = hasTitlePage ? std::optional(titlePage(start, end)) : std::nullopt;
        // The basis is joined with + because arg() would put the years into a %1 inside the basis
        // itself. In the second sentence arg() only sees the literal.
        QString expected = QStringLiteral("De inspectietermijn volgens ") + basis + QStringLiteral(" vastgesteld op ")
                           + QString::number(years) + QStringLiteral(" jaar.");
        if (!date.isEmpty())
            expected += QStringLiteral(" De volgende inspectie moet voor %1 worden uitgevoerd.").arg(date);
        QCOMPARE(EindbeoordelingPage::termText(basis, years, page), expected);
    }

    // Seven defects go in and five are counted: "rd" differs in case and "Xx" is no known code.
    // Both Rd rows land in the first slot, giving 2 + 1 + 1 + 1.
    void readInsertsTheAssessmentOnceAndCountsExactCodes()
    {
        for (const char* code : {"Rd", "Rd", "rd", "Xx", "Ge", "Gr", "Pa"}) {
            Defect d;
            d.inspectionId = inspection_;
            d.classification = QString::fromLatin1(code);
            db().insertDefect(d);
        }
        const EindbeoordelingPage::Data first = EindbeoordelingPage::read(db(), inspection_);
        QVERIFY(first.assessment.id);
        QCOMPARE(first.counts, (std::array<int, 6>{2, 0, 1, 0, 1, 1}));
        QVERIFY(!first.titlePage);
        // A second read must find the row that the first one inserted and not add another.
        const EindbeoordelingPage::Data again = EindbeoordelingPage::read(db(), inspection_);
        QCOMPARE(again.assessment.id, first.assessment.id);

        auto* page = open();
        QCOMPARE(page->countTable()->counts(), first.counts);
        QCOMPARE(page->countTable()->total(), 5);
    }

    void fieldsSaveOnlyTheirColumns()
    {
        // Opened before the other write, so the page still holds an empty functie2. Saving the
        // whole row would wipe the new value.
        auto* page = open();
        // Another page writes a column behind this page's back.
        FinalAssessment other = stored();
        other.functie2 = QStringLiteral("Elders gezet");
        db().updateFinalAssessment(other);
        QTest::keyClicks(page->signatory(1)->nameField()->lineEdit(), QStringLiteral("J. Smit"));
        leave();
        QCOMPARE(stored().naam1, QStringLiteral("J. Smit"));
        QCOMPARE(stored().functie2, QStringLiteral("Elders gezet"));
    }

    // The dialog offers display names, not the stored value "scios". With only a start date set,
    // 15-03-2024 plus 3 years gives 15-03-2027.
    void theTermToolReplacesTheNextInspectionText()
    {
        Standard basis;
        basis.category = QStringLiteral("inspection_term_basis");
        basis.value = QStringLiteral("scios");
        basis.displayName = QStringLiteral("SCIOS Scope 8");
        db().insertStandard(basis);
        TitlePage t = db().getOrCreateTitlePage(inspection_);
        t.inspectionDate = QStringLiteral("15-03-2024");
        db().updateTitlePage(t);
        auto* page = open();
        // Text already present shows that the sentence replaces the field's content and is not
        // appended to it.
        QTest::keyClicks(page->nextInspectionField()->textEdit(), QStringLiteral("iets"));
        InspectieTermijnDialog::setNextAnswer(InspectieTermijnDialog::Choice{QStringLiteral("SCIOS Scope 8"), 3});
        page->termButton()->click();
        QCOMPARE(InspectieTermijnDialog::lastAskedBases(), QStringList{QStringLiteral("SCIOS Scope 8")});
        const QString sentence = QStringLiteral("De inspectietermijn volgens SCIOS Scope 8 vastgesteld op 3 jaar. "
                                                "De volgende inspectie moet voor 15-03-2027 worden uitgevoerd.");
        // The field changes during the click itself; the database follows only once the queue has
        // run.
        QCOMPARE(page->nextInspectionField()->text(), sentence);
        idle();
        QCOMPARE(stored().volgendInspectie, sentence);
    }

    void theTermDialogAppliesOnlyWithBasisAndTerm()
    {
        InspectieTermijnDialog dialog(nullptr, {QStringLiteral("A"), QStringLiteral("B")});
        QVERIFY(!dialog.applyButton()->isEnabled());
        // The basis number is a list index from 0, so TermBasis1 is "B"; the number in TermYears4
        // is the term itself.
        dialog.findChild<QAbstractButton*>(QStringLiteral("TermBasis1"))->click();
        QVERIFY(!dialog.applyButton()->isEnabled());
        dialog.findChild<QAbstractButton*>(QStringLiteral("TermYears4"))->click();
        QVERIFY(dialog.applyButton()->isEnabled());
        QCOMPARE(dialog.choice(), std::optional(InspectieTermijnDialog::Choice{QStringLiteral("B"), 4}));
        InspectieTermijnDialog empty(nullptr, {});
        // The dialog is never shown, so isVisible() would be false whatever the label's state;
        // isVisibleTo() asks whether it would appear with the dialog.
        QVERIFY(empty.findChild<QLabel*>(QStringLiteral("TermNoBases"))->isVisibleTo(&empty));
    }

    void aDrawnSignatureIsStoredAndClearedAgain()
    {
        auto* page = open();
        SignatorySection* section = page->signatory(2);
        QVERIFY(section->showsPad());
        // An empty pad saves nothing.
        section->pad()->save();
        idle();
        QCOMPARE(stored().handtekening2, QString());
        section->pad()->addStroke(QPolygonF({QPointF(5, 5), QPointF(80, 40)}));
        section->pad()->save();
        idle();
        const QString signature = stored().handtekening2;
        QVERIFY(!signature.isEmpty());
        // The image is cropped to the stroke: 80 - 5 = 75 wide and 40 - 5 = 35 high, plus 4 pixels
        // in each direction, gives 79 by 39.
        QCOMPARE(QImage::fromData(QByteArray::fromBase64(signature.toLatin1())).size(), QSize(79, 39));
        QVERIFY(!section->showsPad());
        QVERIFY(section->savedCard()->canShow());
        // A stored signature goes only on a confirmed question.
        ConfirmDialog::setNextAnswer(true);
        QTest::mouseClick(section->savedCard()->clearButton(), Qt::LeftButton);
        idle();
        QCOMPARE(ConfirmDialog::lastAskedTitle(), AppLocalizations::of().clearSignature());
        QCOMPARE(stored().handtekening2, QString());
        QVERIFY(section->showsPad());
        // After clearing, the pad must come back blank and not with the strokes that were saved
        // before.
        QVERIFY(section->pad()->isEmpty());
    }

    void anUnreadableStoredSignatureShowsTheNotice()
    {
        // No page has been opened yet, so read() is used here to create the row that is then
        // updated.
        FinalAssessment a = EindbeoordelingPage::read(db(), inspection_).assessment;
        a.handtekening1 = QStringLiteral("dit is geen afbeelding");
        db().updateFinalAssessment(a);
        auto* page = open();
        SavedSignatureCard* card = page->signatory(1)->savedCard();
        // A value that cannot be decoded still counts as a signature: the card stays in place of
        // the pad, with a notice and a way to clear it.
        QVERIFY(!page->signatory(1)->showsPad());
        QVERIFY(!card->canShow());
        QVERIFY(card->notice()->isVisible());
        QVERIFY(card->clearButton()->isVisible());
    }

    void pickingAnInspector_data()
    {
        QTest::addColumn<QString>("functie");
        QTest::addColumn<bool>("withSignature");
        QTest::newRow("name only") << "" << false;
        QTest::newRow("with function and signature") << "Inspecteur" << true;
    }
    // Picking always sets the name, replaces function and signature only if the inspector has
    // them, and leaves the date alone.
    void pickingAnInspector()
    {
        QFETCH(QString, functie);
        QFETCH(bool, withSignature);
        // Produces the same text form that is stored for a signature, so the result can be
        // compared exactly.
        const QString signature = SignaturePad::exportSignature({QPolygonF({QPointF(0, 0), QPointF(30, 30)})});
        CompanyInspector inspector;
        inspector.name = QStringLiteral("P. de Boer");
        inspector.functie = functie;
        inspector.handtekening = withSignature ? signature : QString();
        db().insertCompanyInspector(inspector);
        auto* page = open();
        SignatorySection* section = page->signatory(1);
        // Function, date and pad are filled first, so that anything the pick overwrites by mistake
        // shows up.
        QTest::keyClicks(section->functionField()->lineEdit(), QStringLiteral("Monteur"));
        QTest::keyClicks(section->dateField()->lineEdit(), QStringLiteral("01-01-2026"));
        section->pad()->addStroke(QPolygonF({QPointF(1, 1), QPointF(9, 9)}));
        ChoiceListDialog::setNextAnswer(0);
        section->pickButton()->click();
        idle();
        const FinalAssessment a = stored();
        QCOMPARE(a.naam1, QStringLiteral("P. de Boer"));
        QCOMPARE(a.functie1, withSignature ? functie : QStringLiteral("Monteur"));
        QCOMPARE(a.datum1, QStringLiteral("01-01-2026"));
        // The strokes were drawn but never saved, so without an inspector's signature the column
        // stays empty.
        QCOMPARE(a.handtekening1, withSignature ? signature : QString());
        // Without a stored signature the strokes on the pad stay.
        QCOMPARE(section->pad()->isEmpty(), withSignature);
        QCOMPARE(section->showsPad(), !withSignature);
    }

    void pickingWithoutInspectorsSaysSo()
    {
        auto* page = open();
        // No list answer is prepared: with no inspectors the click must end in the message.
        page->signatory(1)->pickButton()->click();
        QCOMPARE(f_->messenger()->currentText(),
                 QStringLiteral("Geen inspecteurs beschikbaar. Voeg eerst een inspecteur toe in Bedrijfsgegevens."));
    }
};

DOVALEK_TEST_MAIN(EindbeoordelingTest)

} // namespace eindbeoordeling_test_unit
#include "eindbeoordeling_test.moc"
