/*
 * Checks the repair report on two levels. Most tests fill a HerstelData by hand, have
 * ReportHerstel::build turn it into a PdfDocument and render that onto a RecordingBackend, so that
 * texts, images and rectangles can be compared by page and position without a database. The last
 * two run PdfExportService against a database in temporary folders and check the written file, the
 * status and the case without defects. A small JPEG, written once before the tests, serves as the
 * usable photo of the layout tests.
 */
#include "app/db/database_service.h"
#include "app/pdf/recording_backend.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_herstel.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/repair_lighting_fixture.h"
#include "tests/support/report_fixture.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "tests/runner/test_main.h"
#include <algorithm>

namespace pdf_export_herstel_test_unit {

using namespace dovalek;

namespace {

// Takes data to recorded pages in the two steps the layout tests share. What build() had to leave
// out is handed over only when the caller passes a list.
RecordingBackend lay(const HerstelData& data, QStringList* omittedOut = nullptr)
{
    QStringList omitted;
    const PdfDocument doc = ReportHerstel::build(data, omitted);
    RecordingBackend rec;
    PdfExportService::render(doc, rec);
    if (omittedOut)
        *omittedOut = omitted;
    return rec;
}

// The texts standing on the same baseline as the run that contains `anchor`,
// left to right: one table row, or a label and its value.
QStringList lineOf(const RecordingBackend& rec, const QString& anchor)
{
    // findText() also reports the page, and only that page is searched for the rest of the line.
    // An anchor that is not found gives an empty list, which a comparison with the expected row
    // then shows.
    int page = -1;
    const TextItem* at = rec.findText(anchor, &page);
    if (!at)
        return {};
    std::vector<const TextItem*> line;
    for (const TextItem* t : rec.items<TextItem>(page)) {
        // Half a point of tolerance absorbs rounding, while separate lines of text lie further
        // apart than that.
        if (std::abs(t->baseline.y() - at->baseline.y()) < 0.5)
            line.push_back(t);
    }
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->baseline.x() < b->baseline.x(); });
    QStringList texts;
    for (const TextItem* t : line)
        texts.append(t->text);
    return texts;
}

// The first text run of a page that is exactly `text`.
const TextItem* textOn(const RecordingBackend& rec, int page, const QString& text)
{
    // The match is on the whole run, whereas findText() accepts a part of it. The pointer leads
    // into rec and is valid only as long as rec lives.
    for (const TextItem* t : rec.items<TextItem>(page)) {
        if (t->text == text)
            return t;
    }
    return nullptr;
}

// The images of a page below the given height, in painting order.
std::vector<QRectF> imagesBelow(const RecordingBackend& rec, int page, double y)
{
    std::vector<QRectF> found;
    for (const ImageItem* i : rec.items<ImageItem>(page)) {
        // Heights grow down the page, so an image counts when its top edge lies at or under y.
        if (i->target.top() >= y)
            found.push_back(i->target);
    }
    return found;
}

// Builds a defect whose place names its id: for id 2 the overview shows HV-01 Groep 2 and the
// section heading HV-01 - Groep 2. The defect number and the photos stay unset unless a test adds
// them.
Defect defect(std::int64_t id, const QString& description)
{
    Defect d;
    d.id = id;
    d.inspectionId = 1;
    d.location = QStringLiteral("HV-01");
    d.locationB = QStringLiteral("Groep %1").arg(id);
    d.classification = QStringLiteral("Or");
    d.description = description;
    return d;
}

} // namespace

class PdfExportHerstelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        photo_ = tmp_.filePath(QStringLiteral("foto.jpg"));
        // 400 by 300 is 4:3, on which the sizes expected in the photo test rest.
        test::ReportFixture::writeJpeg(photo_, QSize(400, 300), Qt::darkGreen);
    }

    void overviewRowShowsTheRepairState_data()
    {
        QTest::addColumn<std::optional<Herstel>>("herstel");
        QTest::addColumn<std::optional<std::int64_t>>("defectNumber");
        QTest::addColumn<QStringList>("row");

        Herstel done;
        done.isHersteld = true;
        done.datum = QStringLiteral("01-03-2026");
        Herstel open; // as a findings document leaves it: not repaired, nothing filled in
        const QString desc = QStringLiteral("Tweede gebrek");
        const QString where = QStringLiteral("HV-01 Groep 2");
        QTest::newRow("no record") << std::optional<Herstel>() << std::optional<std::int64_t>()
                                   << QStringList{QStringLiteral("2"),  where,
                                                  QStringLiteral("Or"), desc,
                                                  QStringLiteral("-"),  QStringLiteral("-")};
        QTest::newRow("repaired") << std::optional<Herstel>(done) << std::optional<std::int64_t>()
                                  << QStringList{QStringLiteral("2"),  where,
                                                 QStringLiteral("Or"), desc,
                                                 QStringLiteral("Ja"), QStringLiteral("01-03-2026")};
        // An empty date paints no text at all, so this row has five runs where the others have
        // six; the dash is only for a defect without any record.
        QTest::newRow("not repaired, empty date")
            << std::optional<Herstel>(open) << std::optional<std::int64_t>()
            << QStringList{QStringLiteral("2"), where, QStringLiteral("Or"), desc, QStringLiteral("Nee")};
        // A defect number that is set takes the place of the 2 that the other rows show.
        QTest::newRow("frozen number") << std::optional<Herstel>() << std::optional<std::int64_t>(8)
                                       << QStringList{QStringLiteral("8"),  where,
                                                      QStringLiteral("Or"), desc,
                                                      QStringLiteral("-"),  QStringLiteral("-")};
    }
    void overviewRowShowsTheRepairState()
    {
        QFETCH(std::optional<Herstel>, herstel);
        QFETCH(std::optional<std::int64_t>, defectNumber);
        QFETCH(QStringList, row);

        HerstelData data;
        data.report.defects = {defect(1, QStringLiteral("Eerste gebrek")), defect(2, QStringLiteral("Tweede gebrek"))};
        data.report.defects[1].defectNumber = defectNumber;
        if (herstel) {
            // herstelByDefect is keyed by defect id, so the record joins its row through the 2; no
            // entry at all is the case without a record.
            herstel->defectId = 2;
            data.herstelByDefect.emplace(2, *herstel);
        }
        const RecordingBackend rec = lay(data);
        QCOMPARE(rec.pageOf(QStringLiteral("Constateringen en Herstel")), 0);
        // The title on this page ends in Herstel, without the d, so Hersteld finds the heading row
        // of the table.
        QCOMPARE(
            lineOf(rec, QStringLiteral("Hersteld")),
            (QStringList{QStringLiteral("#"), QStringLiteral("Locatie"), QStringLiteral("Klasse"),
                         QStringLiteral("Omschrijving"), QStringLiteral("Hersteld"), QStringLiteral("Datum herstel")}));
        QCOMPARE(lineOf(rec, QStringLiteral("Tweede gebrek")), row);
        // The section of the defect carries the same number as its row.
        QCOMPARE(rec.texts(2).value(0), row.first() + QLatin1Char('.'));
    }

    void everyDefectStartsAPageOfItsOwn()
    {
        HerstelData data;
        for (int i = 1; i <= 3; ++i)
            data.report.defects.push_back(defect(i, QStringLiteral("Gebrek %1").arg(i)));
        // Repair records are keyed by defect id, so a defect without one has nothing to look up:
        // it appears in the overview but gets no page.
        Defect noId = defect(0, QStringLiteral("Zonder id"));
        noId.id.reset();
        data.report.defects.push_back(noId);

        const RecordingBackend rec = lay(data);
        QCOMPARE(rec.pageCount(), 4); // the overview, then three defects; one without id has no section
        for (int page = 1; page <= 3; ++page) {
            QCOMPARE(rec.texts(page).value(0), QStringLiteral("%1.").arg(page));
            QVERIFY(rec.pageText(page).contains(QStringLiteral("HV-01 - Groep %1").arg(page)));
            QVERIFY(rec.pageText(page).contains(QStringLiteral("Geen herstelgegevens ingevoerd.")));
        }
        QVERIFY(rec.pageText(0).contains(QStringLiteral("Zonder id"))); // still in the overview
    }

    void repairRecordUnderItsHeading_data()
    {
        QTest::addColumn<std::optional<Herstel>>("herstel");
        QTest::addColumn<QStringList>("lines"); // each label and its value, after "Herstel"

        Herstel full;
        full.isHersteld = true;
        full.naam = QStringLiteral("P. Installateur");
        full.datum = QStringLiteral("01-03-2026");
        full.toelichting = QStringLiteral("Klem vervangen.");
        QTest::newRow("none") << std::optional<Herstel>()
                              << QStringList{QStringLiteral("Geen herstelgegevens ingevoerd.")};
        // A record that exists but is empty still prints the repair state and leaves out the
        // labels of the empty fields; only a missing record gives the sentence of the row above.
        QTest::newRow("empty, from a findings document")
            << std::optional<Herstel>(Herstel()) << QStringList{QStringLiteral("Hersteld: Nee")};
        QTest::newRow("filled in") << std::optional<Herstel>(full)
                                   << QStringList{QStringLiteral("Hersteld: Ja"),
                                                  QStringLiteral("Naam: P. Installateur"),
                                                  QStringLiteral("Datum: 01-03-2026"),
                                                  QStringLiteral("Toelichting: Klem vervangen.")};
    }
    void repairRecordUnderItsHeading()
    {
        QFETCH(std::optional<Herstel>, herstel);
        QFETCH(QStringList, lines);

        HerstelData data;
        Defect d = defect(5, QStringLiteral("Kabel los"));
        d.toelichting = QStringLiteral("Eerst spanningsloos maken.");
        data.report.defects = {d};
        if (herstel)
            data.herstelByDefect.emplace(5, *herstel);
        const RecordingBackend rec = lay(data);
        const QStringList texts = rec.texts(1);
        // indexOf() compares whole runs, so Herstel cannot match the label Hersteld: that follows
        // it.
        const qsizetype at = texts.indexOf(QStringLiteral("Herstel"));
        QVERIFY(at > 0);
        // The defect's own explanation stays above the rule.
        QVERIFY(texts.indexOf(QStringLiteral("Eerst spanningsloos maken.")) < at);
        // Label and value may be separate runs, so both sides are joined with spaces before
        // comparing: Hersteld: and Ja become Hersteld: Ja. Taking everything to the end of the
        // page also catches a line that should not be there.
        QCOMPARE(texts.mid(at + 1).join(QLatin1Char(' ')), lines.join(QLatin1Char(' ')));
    }

    void photosOfTheDefectAndOfTheRepair_data()
    {
        QTest::addColumn<bool>("defectPhotos");
        QTest::addColumn<int>("repairPhotos"); // 0: none, 1: only photo 2, 2: both
        QTest::newRow("none") << false << 0;
        QTest::newRow("defect photos, repair photo 2 alone") << true << 1;
        QTest::newRow("both repair photos") << false << 2;
    }
    void photosOfTheDefectAndOfTheRepair()
    {
        QFETCH(bool, defectPhotos);
        QFETCH(int, repairPhotos);

        HerstelData data;
        Defect d = defect(3, QStringLiteral("Kabel los"));
        if (defectPhotos) {
            d.photo1Path = photo_;
            d.photo2Path = photo_;
        }
        // The record is there in all rows, also without photos, because its line Hersteld: divides
        // the photos of the defect from those of the repair.
        Herstel h;
        h.isHersteld = true;
        if (repairPhotos == 1)
            h.photo1Path = tmp_.filePath(QStringLiteral("weg.jpg")); // set, but the file is gone
        if (repairPhotos >= 1)
            h.photo2Path = photo_;
        if (repairPhotos == 2)
            h.photo1Path = photo_;
        data.report.defects = {d};
        data.herstelByDefect.emplace(3, h);
        // A mark on the second photo: drawn on that photo only, not on the repair photos.
        DefectAnnotation mark;
        mark.defectId = 3;
        mark.photoNumber = 2;
        // Marks are given in fractions of the photo. On a photo drawn 240 by 180 pt, 0.5 and 0.25
        // give an offset of 120 by 90 and a size of 60 by 45, the numbers expected at the end.
        mark.x = 0.5;
        mark.y = 0.5;
        mark.width = 0.25;
        mark.height = 0.25;
        mark.color = QStringLiteral("Rd");
        data.report.annotationsByDefect[3] = {mark};
        QStringList omitted;
        const RecordingBackend rec = lay(data, &omitted);

        int page = -1;
        const TextItem* heading = rec.findText(QStringLiteral("HV-01 - Groep 3"), &page);
        const TextItem* description = textOn(rec, page, QStringLiteral("Kabel los"));
        const TextItem* herstel = textOn(rec, page, QStringLiteral("Hersteld:"));
        QVERIFY(heading && description && herstel);
        // This list holds all images under the heading, those of the repair included, so the
        // difference between the two counts is the number of defect photos: with two of them and
        // repair photo 2 alone, 3 - 1 = 2.
        const std::vector<QRectF> above = imagesBelow(rec, page, heading->baseline.y());
        const std::vector<QRectF> repair = imagesBelow(rec, page, herstel->baseline.y());
        QCOMPARE(above.size() - repair.size(), size_t(defectPhotos ? 2 : 0));
        QCOMPARE(repair.size(), size_t(repairPhotos));
        // Without photos the description follows the heading directly.
        QCOMPARE(description->baseline.y() - heading->baseline.y() > 150.0, defectPhotos);

        const double left = PdfDocument::kMargin;
        const double half = (PdfDocument::textWidth() - 8.0) / 2.0;
        for (size_t i = 0; i < repair.size(); ++i) {
            // A 4:3 photo fills the row's 180 pt height at the left of its share.
            QCOMPARE(repair[i].size(), QSizeF(240.0, 180.0));
            // The gap between the two shares is 8 pt. In the row with only photo 2, that photo is
            // image 0 and must stand at the left margin: it moves up to the place of the lost
            // photo 1.
            QCOMPARE(repair[i].left(), left + double(i) * (half + 8.0));
        }
        QCOMPARE(omitted.join(QString()).contains(QStringLiteral("weg.jpg")), repairPhotos == 1);

        std::vector<QRectF> marks;
        for (const RectItem* r : rec.items<RectItem>(page)) {
            if (r->pen == QColor(0xE5, 0x39, 0x35))
                marks.push_back(r->rect);
        }
        // The mark is in the data for all rows, also when the defect has no photos; then nothing
        // may be drawn, not even on the repair photos.
        QCOMPARE(marks.size(), size_t(defectPhotos ? 1 : 0));
        if (defectPhotos) {
            const QRectF second = above[1];
            QCOMPARE(marks[0], QRectF(second.left() + 120.0, second.top() + 90.0, 60.0, 45.0));
        }
    }

    void writtenReportIsMarkedExported()
    {
        test::TempAppDirs dirs;
        DatabaseService::resetInstance(QDir(dirs.appData()).filePath(QStringLiteral("inspections.db")));
        DatabaseService& db = DatabaseService::instance();
        const QString files = dirs.documents() + QStringLiteral("/fixture");
        QVERIFY(QDir().mkpath(files));
        const std::int64_t id = test::RepairLightingFixture().fill(db, files);
        const std::vector<Defect> defects = db.getDefects(id);
        QVERIFY(!db.getHerstel(*defects[2].id)); // the third defect has no repair record
        // A repair photo that is there but is no image.
        Herstel h = *db.getHerstel(*defects[0].id);
        // Overwriting with text leaves the file in place under the same name, so reading fails on
        // its content and not on a missing file.
        QFile broken(*h.photo2Path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("geen foto");
        broken.close();

        const GeneratedReport report = PdfExportService(db).generateHerstelPdf(id);
        QVERIFY2(QRegularExpression(QStringLiteral("^%1_herstel_\\d+\\.pdf$").arg(id))
                     .match(QFileInfo(report.path).fileName())
                     .hasMatch(),
                 qPrintable(report.path));
        QCOMPARE(QFileInfo(report.path).absolutePath(), QDir(dirs.documents()).filePath(QStringLiteral("exports")));
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("exported"));
        QVERIFY2(report.omitted.join(QString()).contains(QFileInfo(*h.photo2Path).fileName()),
                 qPrintable(report.omitted.join(QLatin1Char('\n'))));
        QVERIFY(!db.getHerstel(*defects[2].id)); // the report reads only
        // Here the variable is the whole target file name, not a prefix.
        if (qEnvironmentVariableIsSet("DOVALEK_KEEP_HERSTEL"))
            QFile::copy(report.path, qEnvironmentVariable("DOVALEK_KEEP_HERSTEL"));

        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        // simplified() turns line breaks and runs of spaces into one space, so a label and its
        // value can be found as one string.
        const QString text = test::pdfText(report.path).simplified();
        const QString missing = test::firstMissingInOrder(
            text, {"Constateringen en Herstel", "P. Installateur", "Hersteld: Nee", "Geen herstelgegevens ingevoerd."});
        QVERIFY2(!text.isEmpty() && missing.isEmpty(), qPrintable(missing));
        // The overview and a page for each of the three defects.
        QCOMPARE(test::pdfPageCount(report.path), 4);
        DatabaseService::resetInstance();
    }

    // An inspection without defects has nothing to repair: no empty file, no
    // change of status, and the inspector is told why.
    void withoutDefectsNothingIsWritten()
    {
        test::TempAppDirs dirs;
        DatabaseService::resetInstance(QDir(dirs.appData()).filePath(QStringLiteral("inspections.db")));
        DatabaseService& db = DatabaseService::instance();
        const QString files = dirs.documents() + QStringLiteral("/fixture");
        QVERIFY(QDir().mkpath(files));
        test::RepairLightingFixture fixture;
        fixture.defects = 0;
        const std::int64_t id = fixture.fill(db, files);
        const QString before = db.getInspection(id)->status;

        try {
            PdfExportService(db).generateHerstelPdf(id);
            QFAIL("a report was made");
        } catch (const NothingToReport& e) {
            QCOMPARE(e.message(), QStringLiteral("Deze inspectie heeft geen gebreken; er is niets te rapporteren."));
        }
        QCOMPARE(db.getInspection(id)->status, before);
        QVERIFY(QDir(QDir(dirs.documents()).filePath(QStringLiteral("exports"))).entryList(QDir::Files).isEmpty());
        // Done while dirs still exists, since the database file lies in its folders.
        DatabaseService::resetInstance();
    }

private:
    QTemporaryDir tmp_;
    QString photo_;
};

DOVALEK_TEST_MAIN(PdfExportHerstelTest)

} // namespace pdf_export_herstel_test_unit
#include "pdf_export_herstel_test.moc"
