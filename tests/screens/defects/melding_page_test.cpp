/*
 * Tests the page that draws up the report of a dangerous situation for one defect: the fields it
 * fills in, the customer data it stores and the PDF it hands on. init() prepares a shell window, a
 * recording share sheet and an inspection with one Rd defect. A test adds whatever else it needs
 * and then calls openPage(), since the page takes its data on opening. The share sheet writes to
 * shared_, where the test reads what would have been sent. Results are read after settling the
 * queue or waiting for a signal, because storing and generating finish later.
 */
#include "app/forms/record_page.h"
#include "app/models/melding_text.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/screens/areas.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/melding_gevaarlijke_situatie_page.h"
#include "app/screens/entry_points.h"
#include "app/ui/choice_list_dialog.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/saved_signature_card.h"
#include "app/widgets/section_header.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace melding_page_test_unit {

using namespace dovalek;

namespace {

// Holds what the share sheet was given. It lives in the test object because ownership of the sheet
// itself passes to ShareSheet::install().
struct Shared {
    QString path;
    QString subject;
    int count = 0;
};

// Records a share request in place of showing anything, so a test can run without a user.
class RecordingShareSheet : public ShareSheet {
public:
    explicit RecordingShareSheet(Shared* shared)
        : shared_(shared)
    {
    }
    // Passes on to the longer form with an empty subject, so that both ways of sharing are counted
    // in one place.
    void share(QWidget* parent, const QString& filePath, const QStringList& leftOut) override
    {
        share(parent, filePath, leftOut, QString());
    }
    void share(QWidget*, const QString& filePath, const QStringList&, const QString& subject) override
    {
        shared_->path = filePath;
        shared_->subject = subject;
        ++shared_->count;
    }

private:
    // Not owned. It points to a member of the test object, which outlives the sheet: cleanup()
    // uninstalls the sheet after each test.
    Shared* shared_;
};

// Makes a signature as the database holds it: a PNG of one colour, written to memory and turned
// into Base64 text.
QString signaturePng(const QColor& colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    // QImage::save() needs a device that is open for writing.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

} // namespace

class MeldingPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;
    // The Rd defect that init() stores and every page in these tests is opened for.
    std::int64_t defect_ = 0;
    Shared shared_;

    DatabaseService& db() { return DatabaseService::instance(); }
    void settle() { test::settleQueue(*f_->root->queue()); }
    // Reads the defect from the database at this moment and gives the page its own copy, so later
    // changes to the stored row are unknown to the page. Settling before the return means the
    // tests find its fields filled.
    MeldingGevaarlijkeSituatiePage* openPage()
    {
        auto* page = f_->open(new MeldingGevaarlijkeSituatiePage(insp_, *db().getDefect(defect_), QStringLiteral("4")));
        settle();
        return page;
    }
    // Stores the address and company that the message text draws on; to have an effect it must run
    // before openPage().
    void general(const QString& street, const QString& company)
    {
        GeneralData g;
        g.inspectionId = insp_;
        g.inspectionAddressStreet = street;
        g.inspectionAddressPostalCity = QStringLiteral("8200 AA Lelystad");
        g.inspectorCompany = company;
        db().insertGeneralData(g);
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->root->resize(1280, 720);
        // Clears the count and path of the previous test before a new sheet starts to record.
        shared_ = {};
        ShareSheet::install(std::make_unique<RecordingShareSheet>(&shared_));
        insp_ = db().createInspection();
        Defect d;
        d.inspectionId = insp_;
        d.classification = QStringLiteral("Rd");
        d.description = QStringLiteral("Open verdeler");
        defect_ = db().insertDefect(d);
        // Puts a plain page at the bottom, so the page under test is opened on top of another one.
        f_->open(new Page);
    }
    void cleanup()
    {
        // The window goes first, so none of its pages is left when the share sheet is uninstalled.
        f_.reset();
        ShareSheet::uninstall();
    }

    // The signatory's name and signature belong to one person.
    void inspectorFromTheFinalAssessment()
    {
        FinalAssessment a;
        a.inspectionId = insp_;
        // The name is that of the first signatory and the signature that of the second. Only the
        // name may be taken over; the signature stays empty and the pad is offered for drawing.
        a.naam1 = QStringLiteral("Anna de Vries");
        a.handtekening2 = signaturePng(Qt::black);
        db().insertFinalAssessment(a);
        auto* page = openPage();
        QCOMPARE(page->inspectorName()->text(), QStringLiteral("Anna de Vries"));
        QCOMPARE(page->inspectorSignature(), QString());
        QVERIFY(page->inspectorPad()->isVisibleTo(page));
        QCOMPARE(page->inspectorPad()->placeholderText(), QStringLiteral("Teken hier"));
    }

    // The three rows cover the choice between the template's own text and the built-in one. For
    // the built-in rows the expected text comes from MeldingText itself, so they test the choice
    // and not the wording.
    void messageText_data()
    {
        QTest::addColumn<QString>("typeRapport");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("expected");
        const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
        // The values must equal what general() stores for the test, or the built-in text would
        // differ.
        const MeldingText::Values v{today, QStringLiteral("Dijk 1"), QStringLiteral("8200 AA Lelystad"),
                                    QStringLiteral("Keurbedrijf")};
        // The company placeholder appears twice, and both places must be replaced.
        QTest::newRow("template with placeholders") << "NEN"
                                                    << "[INSPECTIE BEDRIJF] op [INSPECTIE ADRES], [INSPECTIE BEDRIJF]"
                                                    << "Keurbedrijf op Dijk 1, Keurbedrijf";
        QTest::newRow("template without text: built-in") << "NEN"
                                                         << "" << MeldingText::builtIn(v);
        // The template has a text here, but without a report type on the inspection it must not be
        // used.
        QTest::newRow("no report type: built-in") << ""
                                                  << "Niet gebruikt" << MeldingText::builtIn(v);
    }
    void messageText()
    {
        QFETCH(QString, typeRapport);
        QFETCH(QString, templateText);
        QFETCH(QString, expected);
        general(QStringLiteral("Dijk 1"), QStringLiteral("Keurbedrijf"));
        ReportTemplate t;
        // The template is always for NEN; whether it applies depends on the report type set on the
        // inspection below.
        t.typeRapport = QStringLiteral("NEN");
        t.rapporttitel = QStringLiteral("AAA eerst");
        t.meldingGevaarlijkeSituatie = templateText;
        db().insertReportTemplate(t);
        InspectionDetail detail;
        detail.inspectionId = insp_;
        detail.typeRapport = typeRapport;
        db().insertInspectionDetail(detail);
        auto* page = openPage();
        QCOMPARE(page->message()->text(), expected);
    }

    // The customer's name is stored once the typing pauses, and nothing else of the defect.
    void customerNameIsStoredAlone()
    {
        auto* page = openPage();
        // Changes the stored defect after the page took its copy. Were the page to write that
        // whole copy back, the description would return to "Open verdeler" and the check below
        // would fail.
        Defect behind = *db().getDefect(defect_);
        behind.description = QStringLiteral("Elders gewijzigd");
        db().updateDefect(behind);
        TextField* name = page->customerName();
        QCOMPARE(name->objectName(), QStringLiteral("melding_naam_klant"));
        name->lineEdit()->setFocus();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Jan"));
        // The name is saved a moment after the last key, so the comparison is repeated until it
        // holds.
        QTRY_COMPARE(db().getDefect(defect_)->meldingNaamKlant, QStringLiteral("Jan"));
        const Defect stored = *db().getDefect(defect_);
        QCOMPARE(stored.description, QStringLiteral("Elders gewijzigd"));

        // The customer's signature is stored too; wiping it stores the wipe.
        page->customerPad()->addStroke(QPolygonF({QPointF(10, 10), QPointF(60, 40)}));
        page->customerPad()->saveButton()->click();
        settle();
        QVERIFY(!db().getDefect(defect_)->meldingHandtekeningKlant.isEmpty());
        // Once a signature is stored, its card is shown, with the button that wipes it.
        QVERIFY(page->customerCard()->isVisibleTo(page));
        page->customerCard()->clearButton()->click();
        settle();
        QCOMPARE(db().getDefect(defect_)->meldingHandtekeningKlant, QString());
        // Storing and wiping the signature must leave the rest of the defect alone, just as the
        // name did.
        QCOMPARE(db().getDefect(defect_)->description, QStringLiteral("Elders gewijzigd"));
    }

    // The page stays Dutch in English, its signature buttons and headings too.
    void staysDutchInEnglish()
    {
        // The language is switched before the page opens, so all its texts are made while the
        // program is in English.
        f_->root->setLocale(QStringLiteral("en"));
        auto* page = openPage();
        QCOMPARE(page->inspectorPad()->saveButton()->text(), QStringLiteral("Opslaan"));
        QCOMPARE(page->customerPad()->clearButton()->text(), QStringLiteral("Wissen"));
        QCOMPARE(page->customerCard()->clearButton()->text(), QStringLiteral("Handtekening wissen"));
        QStringList headings;
        for (const SectionHeader* header : page->findChildren<SectionHeader*>())
            headings << header->title();
        QVERIFY2(headings.contains(QStringLiteral("Installatieverantwoordelijke")), qPrintable(headings.join(u'|')));
        // The other tests compare Dutch texts.
        f_->root->setLocale(QStringLiteral("nl"));
    }

    // Saving a pad without a stroke stores no signature, and both pads stay open for drawing.
    void emptyPadSaveDoesNothing()
    {
        auto* page = openPage();
        page->customerPad()->saveButton()->click();
        page->inspectorPad()->saveButton()->click();
        settle();
        QCOMPARE(db().getDefect(defect_)->meldingHandtekeningKlant, QString());
        QCOMPARE(page->inspectorSignature(), QString());
        QVERIFY(page->customerPad()->isVisibleTo(page));
        QVERIFY(page->inspectorPad()->isVisibleTo(page));
    }

    // A chosen inspector without a stored signature keeps the one drawn before.
    void pickInspectorKeepsADrawnSignature()
    {
        CompanyInspector plain;
        plain.name = QStringLiteral("Piet");
        db().insertCompanyInspector(plain);
        auto* page = openPage();
        // The stroke is drawn and saved before an inspector is chosen; the order is the point of
        // the test.
        page->inspectorPad()->addStroke(QPolygonF({QPointF(10, 10), QPointF(60, 40)}));
        page->inspectorPad()->saveButton()->click();
        const QString drawn = page->inspectorSignature();
        QVERIFY(!drawn.isEmpty());
        // The answer has to be ready before the click, as the click opens the question. Index 0 is
        // the first entry, Piet.
        ChoiceListDialog::setNextAnswer(0);
        page->pickButton()->click();
        QCOMPARE(ChoiceListDialog::lastAskedTitle(), QStringLiteral("Kies inspecteur"));
        QCOMPARE(page->inspectorName()->text(), QStringLiteral("Piet"));
        // Piet has no stored signature, so only the name changes.
        QCOMPARE(page->inspectorSignature(), drawn);
    }

    void mailHandsTheFileToTheShareSheet()
    {
        auto* page = openPage();
        // The spy is set up before the click, so that the signal cannot pass unseen.
        QSignalSpy finished(page, &MeldingGevaarlijkeSituatiePage::generationFinished);
        page->mailButton()->click();
        // Generating goes on after the click returns, so the page must report itself busy at once
        // and idle again after the signal.
        QVERIFY(page->isGenerating());
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!page->isGenerating());
        QCOMPARE(shared_.count, 1);
        // The file must still exist when the share sheet has been given its path.
        QVERIFY(QFileInfo::exists(shared_.path));
        QVERIFY(shared_.path.endsWith(QStringLiteral(".pdf")));
        QCOMPARE(shared_.subject, QStringLiteral("Melding gevaarlijke situatie"));
    }

    void failedGenerationShowsTheFailure()
    {
        // A file where the exports folder belongs: nothing can be written.
        QFile blocker(f_->dirs->documents() + QStringLiteral("/exports"));
        // Opening for writing is enough to create the file; it needs no contents.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto* page = openPage();
        QSignalSpy finished(page, &MeldingGevaarlijkeSituatiePage::generationFinished);
        page->generateButton()->click();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 1);
        // Only the fixed start is compared, because the reason that follows can differ by system.
        QVERIFY2(f_->messenger()->currentText().startsWith(QStringLiteral("PDF genereren mislukt: ")),
                 qPrintable(f_->messenger()->currentText()));
        // A failure shares nothing and leaves the button visible for another try.
        QCOMPARE(shared_.count, 0);
        QVERIFY(page->generateButton()->isVisibleTo(page));
    }

    // The defect editor's red card opens this page.
    void editorCardOpensThePage()
    {
        // The editor reaches this page through the entry points, so they have to be registered
        // before the card is clicked.
        registerDefectsPages(EntryPoints::instance());
        auto* editor = f_->open(DefectDetailView::makePage(defect_, insp_));
        DefectDetailView* view = editor->editorAs<DefectDetailView>();
        QVERIFY(QTest::qWaitFor([view] { return view->isLoaded(); }, 10000));
        MenuCard* card = nullptr;
        for (MenuCard* c : view->findChildren<MenuCard*>()) {
            // The cards are told apart by this property, which does not depend on their order or
            // language.
            if (c->property("defectCard").toString() == QLatin1String("melding"))
                card = c;
        }
        QVERIFY(card);
        QSignalSpy clicked(card, &MenuCard::clicked);
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // The page may open some time after the click, so the top of the navigator is polled for
        // up to ten seconds.
        QVERIFY(
            QTest::qWaitFor([this] { return qobject_cast<MeldingGevaarlijkeSituatiePage*>(f_->nav()->top()); }, 10000));
    }
};

DOVALEK_TEST_MAIN(MeldingPageTest)

} // namespace melding_page_test_unit
#include "melding_page_test.moc"
