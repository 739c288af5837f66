/*
 * Builds inspection reports from hand-filled ReportData and checks what lands on the pages,
 * without writing or parsing a PDF. Most tests pass their data through lay(), which lets
 * PdfExportService build the document and draw it into a RecordingBackend, and then assert on the
 * recorded page numbers, texts, images and circles. Page numbers count from 0 and the title page
 * is page 0, so the first section stands on page 1. The tests share just the temporary folder and
 * the photo in it, which initTestCase() must write before they run.
 */
#include "app/pdf/recording_backend.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_builder.h"
#include "app/reports/report_sections.h"

#include "tests/runner/test_main.h"
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace report_builder_test_unit {

using namespace dovalek;

namespace {

// Encodes a plain image in memory, in the form in which ReportData holds the pages of drawings and
// attachments. The buffer writes into bytes, so the PNG is complete when save() returns.
QByteArray png(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named here: a buffer has no file extension from which Qt could derive it.
    image.save(&buffer, "PNG");
    return bytes;
}

// Goes the whole way from data to drawn pages: buildReport makes the document, render draws it.
// The notices about left-out content are collected on each call, because buildReport needs a list
// to write to, and are handed over when the caller passes a pointer.
RecordingBackend lay(const ReportData& data, QStringList* omittedOut = nullptr)
{
    QStringList omitted;
    const PdfDocument doc = PdfExportService::buildReport(data, omitted);
    RecordingBackend rec;
    PdfExportService::render(doc, rec);
    if (omittedOut)
        *omittedOut = omitted;
    return rec;
}

// Joins the pages in order, so that comparing two indexOf() results also compares the order across
// pages. The line break keeps the last word of a page from running into the first of the next.
QString allText(const RecordingBackend& rec)
{
    QStringList pages;
    for (int i = 0; i < rec.pageCount(); ++i)
        pages.append(rec.pageText(i));
    return pages.join(QLatin1Char('\n'));
}

TekeningPin pin(std::int64_t nr, double x, double y, const QString& kleur, const QString& type, const QString& label)
{
    TekeningPin p;
    p.id = nr;
    p.volgnummer = nr;
    p.x = x;
    p.y = y;
    p.kleur = kleur;
    p.type = type;
    p.label = label;
    return p;
}

} // namespace

// Qt runs the private slots as tests, apart from initTestCase() and the _data functions. A _data
// function fills a table, and the test of the same name then runs once for each row.
class ReportBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt calls this before the first test and runs none of them when a check in here fails. The
    // pixels of the photo stay unset, since the tests look at where it is placed and not at what
    // it shows.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        photo_ = dir_.filePath(QStringLiteral("foto.png"));
        QVERIFY(QImage(400, 300, QImage::Format_RGB32).save(photo_));
    }

    // A report with every section filled: the sections follow in their fixed order.
    void sectionsFollowInTheirOrder()
    {
        ReportData d = full();
        const RecordingBackend rec = lay(d);
        const QStringList titles{
            QStringLiteral("Inleiding"),
            QStringLiteral("Algemene Gegevens"),
            QStringLiteral("Inspectie Details"),
            QStringLiteral("Eindbeoordeling"),
            QStringLiteral("Verdeler: HV-01"),
            QStringLiteral("Verdeler: OV-02"),
            QStringLiteral("Zonnestroom-installatie"),
            QStringLiteral("Tekening Inspectie"),
            QStringLiteral("Herstelverklaring"),
            QStringLiteral("Bijlage Melding gevaarlijke situatie"),
            QStringLiteral("Bijlagen"),
        };
        // Starting at the title page's number demands that even the introduction comes after it.
        // Because the comparison is strict, two sections that begin on the same page fail as well.
        int last = 0;
        for (const QString& t : titles) {
            const int page = rec.pageOf(t);
            QVERIFY2(page > last, qPrintable(t));
            last = page;
        }
        // Attachment pages: one per page image, captioned only when there are several.
        QVERIFY(rec.pageOf(QStringLiteral("Schema (1/2)")) > last);
        // The two page images of one attachment must follow each other directly, with no other
        // page in between.
        QCOMPARE(rec.pageOf(QStringLiteral("Schema (2/2)")), rec.pageOf(QStringLiteral("Schema (1/2)")) + 1);
        // Certificaat has one page image, so its page shows the bare name without a count such as
        // "(1/1)". Comparing the whole list also proves that the last page holds no other text.
        QCOMPARE(rec.texts(rec.pageCount() - 1), QStringList{QStringLiteral("Certificaat")});
        // Leeg has no page images, yet its name must still appear on the page that lists the
        // attachments.
        QVERIFY(rec.pageText(rec.pageOf(QStringLiteral("Bijlagen"))).contains(QStringLiteral("Leeg")));
    }

    // A section title never closes a page alone: with nothing to print before
    // the method part, the method follows the title on its page; with
    // something before it, the method still starts a new page.
    void inspectionDetailsTitleNeverStandsAlone_data()
    {
        QTest::addColumn<bool>("connection");
        QTest::addColumn<bool>("method");
        QTest::addColumn<int>("methodPage"); // counted from the section's first page
        QTest::newRow("only the method") << false << true << 0;
        QTest::newRow("connection, then the method") << true << true << 1;
        // Here -1 stands for "no method at all"; the test then skips its checks on the method's
        // page.
        QTest::newRow("nothing but the title") << false << false << -1;
    }
    void inspectionDetailsTitleNeverStandsAlone()
    {
        QFETCH(bool, connection);
        QFETCH(bool, method);
        QFETCH(int, methodPage);
        ReportData d;
        d.detail = InspectionDetail();
        if (connection)
            d.detail->aardingsstelsel = QStringLiteral("TN-S");
        if (method)
            d.detail->methodeVisueleInspectie = QStringLiteral("Visueel volgens de norm.");
        const RecordingBackend rec = lay(d);

        const int title = rec.pageOf(QStringLiteral("Inspectie Details"));
        // With just the detail filled, nothing may come between the title page (0) and this
        // section (1).
        QCOMPARE(title, 1);
        // The title page and the section's first page make 2, and a method on a page of its own
        // makes 3. For the row with -1, max() keeps the sum at 2 instead of 1.
        QCOMPARE(rec.pageCount(), 2 + std::max(0, methodPage));
        if (method) {
            QCOMPARE(rec.pageOf(QStringLiteral("Methode")), title + methodPage);
            QVERIFY(rec.pageText(title + methodPage).contains(QStringLiteral("Visueel volgens de norm.")));
        }
        // Every page of the section holds more than the heading, unless the
        // section has nothing else to print.
        for (int p = title; p < rec.pageCount(); ++p)
            QCOMPARE(rec.texts(p).size() > 1, method || connection);
    }

    // Sections without data must leave out their heading and page altogether, while the title page
    // remains.
    void emptyInspectionGivesOnlyTheTitlePage()
    {
        ReportData d;
        QCOMPARE(lay(d).pageCount(), 1);
    }

    // The chosen instruments are stored as a comma-separated list of ids. From " 7, x ,3" the ids
    // 7 and 3 must be read: spaces around an id do not matter and the x is passed over. REG-5
    // exists but was not chosen. REG-3 must print before REG-7, so the order on the page is not
    // that of the stored list.
    void generalDataShowsFilledRowsAndChosenInstruments()
    {
        ReportData d;
        d.general = GeneralData{};
        d.general->clientCompany = QStringLiteral("Voorbeeld BV");
        d.general->inspectorPhone = QStringLiteral("030-1");
        d.general->measurementInstruments = QStringLiteral(" 7, x ,3");
        for (std::int64_t id : {3, 5, 7}) {
            MeasurementInstrument m;
            m.id = id;
            m.registratienummer = QStringLiteral("REG-%1").arg(id);
            d.instruments.push_back(m);
        }
        const QString text = allText(lay(d));
        QVERIFY(text.contains(QStringLiteral("Naam Bedrijf:")));
        QVERIFY(text.contains(QStringLiteral("Telefoon:")));
        // A label whose field is empty must be left out, not printed with nothing behind it.
        QVERIFY(!text.contains(QStringLiteral("Installatieverantwoordelijke")));
        QVERIFY(!text.contains(QStringLiteral("Adres:")));
        QVERIFY(!text.contains(QStringLiteral("REG-5")));
        QVERIFY(text.indexOf(QStringLiteral("REG-3")) < text.indexOf(QStringLiteral("REG-7")));
        // indexOf() gives -1 for a missing text, and -1 would also pass the order check above;
        // this line rules that out.
        QVERIFY(text.indexOf(QStringLiteral("REG-3")) > 0);
    }

    // A switchboard can hold a list of main switches or, in the legacy row, single values of its
    // own. Two entries get numbered headings, one entry goes without a number, and a board with
    // neither prints no such labels.
    void mainSwitches_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("two") << 2 << false
                             << QStringList{QStringLiteral("Hoofdschakelaar 1"), QStringLiteral("Hoofdschakelaar 2"),
                                            QStringLiteral("63 A, 4 polig"), QStringLiteral("- -x- mm²")}
                             << QStringList{};
        // A missing value prints as a dash in its place, so a length that was not filled in reads
        // "- m".
        QTest::newRow("one") << 1 << false << QStringList{QStringLiteral("63 A, 4 polig"), QStringLiteral("- m")}
                             << QStringList{QStringLiteral("Hoofdschakelaar 1")};
        // The board's own current 40 and poles 3 give "40 A, 3 polig". No value is set for the
        // place before the x, so the cable reads "YMvK -x10 mm²".
        QTest::newRow("legacy") << 0 << true
                                << QStringList{QStringLiteral("B 40 A"), QStringLiteral("40 A, 3 polig"),
                                               QStringLiteral("YMvK -x10 mm²"), QStringLiteral("25 m")}
                                << QStringList{QStringLiteral("Hoofdschakelaar 1")};
        QTest::newRow("none") << 0 << false << QStringList{}
                              << QStringList{QStringLiteral("Voorbeveiliging"), QStringLiteral("Lengte")};
    }
    void mainSwitches()
    {
        QFETCH(int, entries);
        QFETCH(bool, legacy);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        Switchboard b;
        b.name = QStringLiteral("HV");
        b.protection = legacy ? QStringLiteral("B 40 A") : QString();
        if (legacy) {
            b.mainSwitchCurrent = 40;
            b.mainSwitchPoles = 3;
            b.cableType = QStringLiteral("YMvK");
            b.cableCrossSection = 10;
            b.cableLength = 25;
        }
        // Just the current and the poles are filled, so that the remaining values of the entry
        // show their dashes.
        for (int i = 0; i < entries; ++i) {
            HoofdschakelaarEntry e;
            e.hoofdschakelaar = QStringLiteral("63");
            e.aantalPolen = QStringLiteral("4");
            b.hoofdschakelaars.push_back(e);
        }
        ReportData d;
        d.switchboards.push_back(b);
        const QString text = allText(lay(d));
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e));
        for (const QString& a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a));
    }

    // Options that hold ", " are stored joined by ","; the report reads them back whole.
    void commaOptionsPrintAsOneLine()
    {
        InspectionDetail detail;
        detail.gebouwfunctie = QStringLiteral("Woonfunctie,Celfunctie");
        // The comma before 740 has no space after it and so separates two options. The two commas
        // that are followed by a space belong to the text of the second option.
        detail.bijzondereInstallatie = QStringLiteral(
            "701 Ruimten met een bad of douche,740 Tijdelijke elektrische installaties voor constructies, toestellen "
            "en kramen op kermissen, in attractieparken en circussen");
        ReportData d;
        d.detail = detail;
        const QString text = allText(lay(d));
        QVERIFY(text.contains(QStringLiteral("- 701 Ruimten met een bad of douche")));
        QVERIFY(text.contains(QStringLiteral("- 740 Tijdelijke")));
        // Splitting at each comma would cut the second option in three and give these two pieces a
        // bullet of their own.
        QVERIFY(!text.contains(QStringLiteral("- toestellen")));
        QVERIFY(!text.contains(QStringLiteral("- in attractieparken")));
        // The building functions do not become bullets: they print on one line, with a space put
        // back after the comma.
        QVERIFY(text.contains(QStringLiteral("Woonfunctie, Celfunctie")));
    }

    // Lays out the same report twice with just the flag changed, so the difference in text can
    // come from nothing else. The flag is set on d.switchboards[0], because the list holds a copy
    // and changing b would have no effect.
    void checklistOnlyWhenChosen()
    {
        Switchboard b;
        b.includeChecklistInPdf = false;
        ReportData d;
        d.switchboards.push_back(b);
        QVERIFY(!allText(lay(d)).contains(QStringLiteral("Visuele inspectie")));
        d.switchboards[0].includeChecklistInPdf = true;
        QVERIFY(allText(lay(d)).contains(QStringLiteral("Visuele inspectie")));
    }

    // Puts pins at the origin, in the middle and in the far corner of a drawing with two page
    // images, and checks the size of the images, the place and clip of the circles, and the text
    // for each pin.
    void drawingPagesCarryThePinsOnTheFirstAreaOnly()
    {
        ReportData d;
        Tekening t;
        t.id = 1;
        t.naam = QStringLiteral("Begane grond");
        d.tekeningen.push_back(t);
        // The maps for pages and pins are keyed by the id of the drawing, here 1.
        d.pagesByTekening[1] = {png(100, 70, Qt::white), png(100, 70, Qt::gray)};
        TekeningPin meting = pin(2, 0.5, 0.5, QStringLiteral("Bl"), QStringLiteral("meting"), QStringLiteral("M"));
        meting.metingType = QStringLiteral("Overig");
        meting.metingWaarde = QStringLiteral("0,4");
        d.pinsByTekening[1] = {
            pin(1, 0.0, 0.0, QStringLiteral("Rd"), QStringLiteral("constatering"), QStringLiteral("Kabel")), meting,
            pin(3, 1.0, 1.0, QStringLiteral("Xx"), QStringLiteral("notitie"), QStringLiteral("Kast"))};
        const RecordingBackend rec = lay(d);
        const int page = rec.pageOf(QStringLiteral("Tekening Inspectie"));
        const auto images = rec.items<ImageItem>(page);
        QCOMPARE(images.size(), size_t(1));
        // At its own ratio a 100 by 70 image would become 515 by 360.5. Stretch makes it fill the
        // area of 515 by 360 exactly.
        QCOMPARE(images[0]->target.size(), QSizeF(515, 360));
        QCOMPARE(images[0]->fit, ImageFit::Stretch);
        const auto circles = rec.items<EllipseItem>(page);
        QCOMPARE(circles.size(), size_t(3));
        // The second page of the drawing follows on the next page, without pins.
        QCOMPARE(rec.items<ImageItem>(page + 1).size(), size_t(1));
        QCOMPARE(rec.items<ImageItem>(page + 1)[0]->target.size(), QSizeF(515, 360));
        QVERIFY(rec.items<EllipseItem>(page + 1).empty());
        // A circle is 16 wide and centred on its pin, so at 0.0, 0.0 it begins 8 to the left of
        // and 8 above the corner of the drawing.
        QCOMPARE(circles[0]->rect, QRectF(images[0]->target.left() - 8, images[0]->target.top() - 8, 16, 16));
        QCOMPARE(circles[0]->fill, QColor(0xE5, 0x39, 0x35));
        // The pin at the origin is cut to a quarter by the area's clip.
        const DisplayItem* first = nullptr;
        // The clip belongs to the display item and not to the ellipse inside it, so the page's
        // item list is searched for the first circle.
        for (const DisplayItem& item : rec.list().pages.at(size_t(page)).items) {
            if (std::holds_alternative<EllipseItem>(item.primitive)) {
                first = &item;
                break;
            }
        }
        QVERIFY(first && first->clip);
        QCOMPARE(first->clip->topLeft(), images[0]->target.topLeft());

        const QString text = allText(rec);
        QVERIFY(text.contains(QStringLiteral("Constatering Rood Kabel")));
        // The expected value comes from the pin's own waardeTekst(): this checks that the report
        // prints that text, not how it is formatted.
        QVERIFY(text.contains(QStringLiteral("Meetwaarde Blauw ") + meting.waardeTekst()));
        // Known colour codes print as a word, Rd as Rood and Bl as Blauw; the unknown Xx prints as
        // it is stored.
        QVERIFY(text.contains(QStringLiteral("Notitie Xx Kast")));
    }

    // The notice must name the file without its folder, and the report must still be made with the
    // photo that does exist.
    void missingPhotoIsNamed()
    {
        Switchboard b;
        b.photo1Path = dir_.filePath(QStringLiteral("weg.jpg"));
        b.photo2Path = photo_;
        ReportData d;
        d.switchboards.push_back(b);
        QStringList omitted;
        const RecordingBackend rec = lay(d, &omitted);
        QCOMPARE(omitted, QStringList{QStringLiteral("Foto weg.jpg is niet gevonden")});
        // The remaining photo takes the whole width.
        const auto images = rec.items<ImageItem>(1);
        QCOMPARE(images.size(), size_t(1));
        QCOMPARE(images[0]->target.height(), 130.0);
    }

    // Only defects with code Rd give an input for the annex. The number shown is the defect's own
    // defectNumber when it has one, otherwise its place in the full list: a has number 4 though it
    // comes first, and b comes seventh, after five others that also count, and gets 7.
    void dangerAnnexNumbersAndMessage()
    {
        ReportData d;
        Defect a;
        a.id = 1;
        a.classification = QStringLiteral("Rd");
        a.defectNumber = 4;
        Defect other;
        other.id = 2;
        other.classification = QStringLiteral("Ge");
        Defect b;
        b.id = 3;
        b.classification = QStringLiteral("Rd");
        d.defects = {a, other, other, other, other, other, b};
        d.finalAssessment = FinalAssessment{};
        // The inspector's name is taken from naam2 and the signature from handtekening1.
        d.finalAssessment->naam2 = QStringLiteral("L. Bakker");
        d.finalAssessment->handtekening1 = QStringLiteral("abc");
        const auto inputs = ReportBuilder::dangerInputs(d, QStringLiteral("01-02-2026"));
        QCOMPARE(inputs.size(), size_t(2));
        QCOMPARE(inputs[0].displayNumber, 4);
        QCOMPARE(inputs[1].displayNumber, 7);
        QCOMPARE(inputs[1].inspectorName, QStringLiteral("L. Bakker"));
        QCOMPARE(inputs[1].inspectorSignature, QStringLiteral("abc"));
        // Without a matching template the built-in message is used, with the given date filled in.
        QVERIFY(
            inputs[0].message.startsWith(QStringLiteral("Op d.d. 01-02-2026 heeft onze inspecteur de onderstaande")));

        // A template applies when its typeRapport equals that of the inspection. The placeholders
        // in its text are then replaced by the date passed in and the inspection address.
        d.detail = InspectionDetail{};
        d.detail->typeRapport = QStringLiteral("NEN");
        ReportTemplate t;
        t.typeRapport = QStringLiteral("NEN");
        t.meldingGevaarlijkeSituatie = QStringLiteral("[HUIDIGE DATUM] te [INSPECTIE ADRES]");
        d.reportTemplates = {t};
        d.general = GeneralData{};
        d.general->inspectionAddressStreet = QStringLiteral("Dorpsstraat 1");
        QCOMPARE(ReportBuilder::dangerMessage(d, QStringLiteral("01-02-2026")),
                 QStringLiteral("01-02-2026 te Dorpsstraat 1"));
    }

    void findingsCountsByCode()
    {
        ReportData d;
        d.finalAssessment = FinalAssessment{};
        for (const char* c : {"Rd", "Rd", "Ge", "Zz"}) {
            Defect x;
            x.classification = QString::fromLatin1(c);
            d.defects.push_back(x);
        }
        const RecordingBackend rec = lay(d);
        const int page = rec.pageOf(QStringLiteral("Overzicht constateringen"));
        const QStringList texts = rec.texts(page);
        // The counts follow their "Totaal" label in the recorded text, six columns and then the
        // sum: 2 for Rd, 1 for Ge and 1 for the unknown Zz make 4.
        const qsizetype at = texts.indexOf(QStringLiteral("Totaal"));
        QVERIFY(at > 0);
        // The unknown code counts in the grey column and in the total.
        QCOMPARE(texts.mid(at + 1, 7),
                 (QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("4")}));
        QCOMPARE(rec.findText(QStringLiteral("2"))->style.color, QColor(0xEF, 0x53, 0x50));
    }

private:
    // Fills just enough to make each section appear. The Rd defect brings in the annex on
    // dangerous situations, and the text in herstelVerklaring brings in the repair statement.
    ReportData full()
    {
        ReportData d;
        d.inspectionId = 1;
        d.general = GeneralData{};
        d.general->clientCompany = QStringLiteral("Voorbeeld BV");
        d.detail = InspectionDetail{};
        d.detail->inleiding = QStringLiteral("Inleidende tekst");
        d.detail->herstelVerklaring = QStringLiteral("Hersteld op");
        d.finalAssessment = FinalAssessment{};
        Switchboard b1;
        b1.name = QStringLiteral("HV-01");
        Switchboard b2;
        b2.name = QStringLiteral("OV-02");
        d.switchboards = {b1, b2};
        SolarInstallation s;
        s.id = 1;
        d.solarInstallations = {s};
        Tekening t;
        t.id = 1;
        d.tekeningen = {t};
        Defect rd;
        rd.id = 1;
        rd.classification = QStringLiteral("Rd");
        d.defects = {rd};
        Bijlage schema;
        schema.id = 1;
        schema.naam = QStringLiteral("Schema");
        Bijlage leeg;
        leeg.id = 2;
        leeg.naam = QStringLiteral("Leeg");
        Bijlage cert;
        cert.id = 3;
        cert.naam = QStringLiteral("Certificaat");
        d.bijlagen = {schema, leeg, cert};
        // The keys are attachment ids. Id 2 gets no entry, which makes Leeg the attachment without
        // pages.
        d.pagesByBijlage[1] = {png(60, 80, Qt::white), png(60, 80, Qt::white)};
        d.pagesByBijlage[3] = {png(60, 80, Qt::white)};
        return d;
    }

    // Removes the folder and the photo in it when the test object is destroyed, so photo_ is
    // usable for as long as the tests run.
    QTemporaryDir dir_;
    QString photo_;
};

DOVALEK_TEST_MAIN(ReportBuilderTest)

} // namespace report_builder_test_unit
#include "report_builder_test.moc"
