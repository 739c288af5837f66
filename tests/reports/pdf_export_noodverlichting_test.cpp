/*
 * Checks the emergency lighting report in its external and internal variants. Most tests build the
 * document from plain records, render it into a RecordingBackend through lay() and then compare
 * texts, colours and positions page by page; page 0 is the title page, so the pages that follow it
 * start at index 1. Titles and an empty photo grid are checked without rendering. The last test
 * goes the whole way from a filled database to a PDF on disk, and reads its text back when the PDF
 * tools are installed. The photo tests share one JPEG, written before the first test.
 */
#include "app/db/database_service.h"
#include "app/pdf/recording_backend.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_noodverlichting.h"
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

namespace pdf_export_noodverlichting_test_unit {

using namespace dovalek;
using Nood = ReportNoodverlichting;

namespace {

// Builds the document and renders it in memory, so a test can inspect the drawn items without a
// file. The notes on left-out files always go into a local list first and are copied out only when
// the caller passes a pointer.
RecordingBackend lay(const NoodverlichtingData& data, const Nood::Variant& variant, QStringList* omittedOut = nullptr)
{
    QStringList omitted;
    const PdfDocument doc = Nood::build(data, variant, omitted);
    RecordingBackend rec;
    PdfExportService::render(doc, rec);
    if (omittedOut)
        *omittedOut = omitted;
    return rec;
}

// A fitting with little more than a code. fitting(3) gets the code "NV-3", which wins as its
// title, so tests can find a fitting on the page by that text.
NoodverlichtingInstallation fitting(int nr)
{
    NoodverlichtingInstallation f;
    f.id = nr;
    f.inspectionId = 1;
    f.nameCode = QStringLiteral("NV-%1").arg(nr);
    return f;
}

// The value printed beside the first occurrence of a label ("Merk:").
QString valueOf(const RecordingBackend& rec, int page, const QString& label)
{
    // Works by position: the value is the nearest item to the right whose baseline lies within 0.5
    // of the label's. The colon is added here, so callers pass the label without it.
    const std::vector<const TextItem*> items = rec.items<TextItem>(page);
    const auto at = std::find_if(items.begin(), items.end(), [&](auto* t) { return t->text == label + u':'; });
    // A missing label gives this marker, while a label with nothing beside it gives an empty
    // string. The tests rely on telling the two apart.
    if (at == items.end())
        return QStringLiteral("<no label>");
    const TextItem* best = nullptr;
    // Items can come in any drawing order, so the smallest x beyond the label wins. With a label
    // at x 40 and items at 200 and 100 on its line, the one at 100 is returned.
    for (const TextItem* t : items) {
        if (std::abs(t->baseline.y() - (*at)->baseline.y()) < 0.5 && t->baseline.x() > (*at)->baseline.x()
            && (!best || t->baseline.x() < best->baseline.x()))
            best = t;
    }
    return best ? best->text : QString();
}

// The photo slots of a fitting in their order.
QStringList slotCaptions()
{
    // The index in this list ties the photo tests together: photoGrid() pairs entry i with the
    // i-th path pointer, and the rows of photoGrid_data() pick captions by index. A change of
    // order has to be made in all three places.
    return {QStringLiteral("Accu"),         QStringLiteral("Stekker aansluiting"), QStringLiteral("Afbeelding"),
            QStringLiteral("Type plaatje"), QStringLiteral("Gebruikt pictogram"),  QStringLiteral("Afbeelding detail")};
}

std::vector<const ImageItem*> images(const RecordingBackend& rec, int page)
{
    return rec.items<ImageItem>(page);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row and reads the columns with QFETCH by their
// exact names and types.
class PdfExportNoodverlichtingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The folder has to exist before the photo can be written into it.
        QVERIFY(tmp_.isValid());
        photo_ = tmp_.filePath(QStringLiteral("foto.jpg"));
        // The 400 by 300 size matters: photoGrid() expects a drawn width of 4/3 of the height,
        // which holds only for a picture of this shape.
        test::ReportFixture::writeJpeg(photo_, QSize(400, 300), Qt::darkCyan);
    }

    void fittingsComeInPageGroups_data()
    {
        QTest::addColumn<bool>("intern");
        QTest::addColumn<QList<int>>("groups");
        // Seven fittings leave a last page that is not full: three to a page gives 3 + 3 + 1, two
        // to a page gives 2 + 2 + 2 + 1.
        QTest::newRow("external") << false << QList<int>{3, 3, 1};
        QTest::newRow("internal") << true << QList<int>{2, 2, 2, 1};
    }
    void fittingsComeInPageGroups()
    {
        QFETCH(bool, intern);
        QFETCH(QList<int>, groups);

        NoodverlichtingData data;
        for (int i = 1; i <= 7; ++i)
            data.fittings.push_back(fitting(i));
        const RecordingBackend rec = lay(data, intern ? Nood::internal() : Nood::external());
        QCOMPARE(rec.pageCount(), 1 + int(groups.size())); // the title page, then one page per group
        // Counts on across the pages, so a fitting that is skipped, repeated or moved to another
        // page shows up as a difference in the lists below.
        int nr = 1;
        for (int g = 0; g < groups.size(); ++g) {
            QStringList titles;
            for (int k = 0; k < groups[g]; ++k)
                titles.append(QStringLiteral("NV-%1").arg(nr++));
            // Takes the texts starting with "NV-" in the order they were drawn. The comparison
            // covers the whole list, so an extra title fails as well as a missing one.
            QStringList onPage;
            for (const QString& t : rec.texts(1 + g)) {
                if (t.startsWith(QStringLiteral("NV-")))
                    onPage.append(t);
            }
            QCOMPARE(onPage, titles);
            // A black rule between two fittings of a group, none before the first.
            QCOMPARE(int(rec.items<LineItem>(1 + g).size()), groups[g] - 1);
        }
    }

    // Wherever the first fitting of a group ends, the second one's heading
    // stays on the page of its first lines.
    void headingStaysWithItsFitting()
    {
        // Each extra remark line pushes the second fitting further down, so the page break falls
        // at a different point of its block from one round to the next.
        for (int lines = 0; lines <= 40; ++lines) {
            NoodverlichtingData data;
            data.fittings = {fitting(1), fitting(2)};
            QStringList remark;
            for (int i = 0; i < lines; ++i)
                remark.append(QStringLiteral("Regel %1").arg(i + 1));
            data.fittings[0].opmerking = remark.join(QStringLiteral("\n\n"));
            const RecordingBackend rec = lay(data, Nood::internal());
            // Page numbers start at 0, so -1 can stand for "not found".
            int title = -1;
            int location = -1;
            QVERIFY(rec.findText(QStringLiteral("NV-2"), &title));
            // Starts on the page with the second heading and stops at the first page that has a
            // location label after it.
            for (int p = title; p < rec.pageCount() && location < 0; ++p) {
                const QStringList texts = rec.texts(p);
                // Both fittings print "Locatie:". On the page of the heading the search begins at
                // "NV-2", so the first fitting's label is not mistaken for the second one's; on
                // later pages it begins at the top.
                const qsizetype from = p == title ? texts.indexOf(QStringLiteral("NV-2")) : 0;
                if (texts.indexOf(QStringLiteral("Locatie:"), from) >= 0)
                    location = p;
            }
            // Also fails when no label was found, because location is then still -1 while title is
            // a real page. The message tells at how many remark lines it went wrong.
            QVERIFY2(title == location, qPrintable(QStringLiteral("%1 lines").arg(lines)));
        }
    }

    void titleOfAFitting_data()
    {
        QTest::addColumn<QString>("nameCode");
        // An optional, so that a fitting without a number differs from one with a number of any
        // value.
        QTest::addColumn<std::optional<std::int64_t>>("componentNr");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        const QString gang = QStringLiteral("Gang oost");
        // The name follows after two spaces. With an empty code, number 12 and "Gang oost" the
        // title is "Noodverlichting component 12  Gang oost"; without the number the "component
        // 12" part drops out and the two spaces stay.
        QTest::newRow("number and name") << QString() << std::optional<std::int64_t>(12) << gang
                                         << QStringLiteral("Noodverlichting component 12  Gang oost");
        // A code replaces the generated title completely: the number 12 is set too and must not
        // appear.
        QTest::newRow("code wins") << QStringLiteral("NV-03") << std::optional<std::int64_t>(12) << QString()
                                   << QStringLiteral("NV-03");
        QTest::newRow("nothing") << QString() << std::optional<std::int64_t>() << QString()
                                 << QStringLiteral("Noodverlichting");
        QTest::newRow("only a name") << QString() << std::optional<std::int64_t>() << gang
                                     << QStringLiteral("Noodverlichting  Gang oost");
    }
    void titleOfAFitting()
    {
        QFETCH(QString, nameCode);
        QFETCH(std::optional<std::int64_t>, componentNr);
        QFETCH(QString, name);
        QFETCH(QString, title);
        NoodverlichtingInstallation f;
        f.nameCode = nameCode;
        f.componentNr = componentNr;
        f.name = name;
        // The title is a function of the record alone, so no page has to be laid out here.
        QCOMPARE(Nood::title(f), title);
    }

    void statusBadge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("R") << QStringLiteral("R") << QStringLiteral("Rood") << QColor(0xF4, 0x43, 0x36);
        QTest::newRow("O") << QStringLiteral("O") << QStringLiteral("Oranje") << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("G") << QStringLiteral("G") << QStringLiteral("Groen") << QColor(0x4C, 0xAF, 0x50);
        // Green is the fallback: an empty status and an unknown one both give "Groen". The match
        // is case-sensitive, so a small "r" does not count as red.
        QTest::newRow("empty") << QString() << QStringLiteral("Groen") << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("other") << QStringLiteral("r") << QStringLiteral("Groen") << QColor(0x4C, 0xAF, 0x50);
    }
    void statusBadge()
    {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QColor, fill);
        // The badge has to look the same in both reports, so the checks run for the two variants
        // with the same expected values.
        for (const Nood::Variant& variant : {Nood::external(), Nood::internal()}) {
            NoodverlichtingData data;
            data.fittings = {fitting(1)};
            data.fittings[0].status = status;
            const RecordingBackend rec = lay(data, variant);
            const std::vector<const RectItem*> rects = rec.items<RectItem>(1);
            // The badge must be the only rectangle on the page of a single fitting. This also
            // makes rects[0] valid below; a new filled area in the block would make this count
            // fail.
            QCOMPARE(rects.size(), size_t(1));
            QCOMPARE(rects[0]->fill, fill);
            QCOMPARE(rects[0]->radius, 4.0);
            const TextItem* label = rec.findText(text);
            QVERIFY(label);
            QCOMPARE(label->style.color, QColor(Qt::white));
            QCOMPARE(label->style.size, 10.0);
            QVERIFY(label->style.bold);
            // 8 pt of fill left of the text, the title 8 pt right of the badge.
            QCOMPARE(label->baseline.x() - rects[0]->rect.left(), 8.0);
            QCOMPARE(rec.findText(QStringLiteral("NV-1"))->baseline.x() - rects[0]->rect.right(), 8.0);
        }
    }

    void emptyValuesShowADash_data()
    {
        QTest::addColumn<bool>("intern");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("empty"); // shown for an empty fitting
        QTest::addColumn<QString>("filled"); // shown for the filled one
        // Keeps the rows short; the literals are read as UTF-8.
        const auto s = [](const char* t) { return QString::fromUtf8(t); };
        // The filled value comes from two fields: location "Hal 2" and locationB "Kast 3" are
        // printed with a space between them.
        QTest::newRow("extern Locatie") << false << s("Locatie") << s("-") << s("Hal 2 Kast 3");
        QTest::newRow("extern Merk") << false << s("Merk") << s("-") << s("LichtMerk");
        QTest::newRow("extern Montage") << false << s("Montage") << s("-") << s("Plafond");
        QTest::newRow("intern Hoogte") << true << s("Hoogte") << s("-") << s("2,5 m");
        QTest::newRow("intern Chemie") << true << s("Chemie van de accu") << s("-") << s("NiMH");
        // The record holds just "5"; the unit is added when the value is printed.
        QTest::newRow("intern interval") << true << s("Inspectie interval") << s("-") << s("5 jaar");
        // Not stored but derived: inspection date 15-02-2026 plus an interval of 5 years gives
        // 15-02-2031. The blank fitting has neither value and shows the dash.
        QTest::newRow("intern herinspectie") << true << s("Herinspectiedatum") << s("-") << s("15-02-2031");
        // Without a number the whole line is left out instead of showing a dash, hence the marker
        // that valueOf() returns for a missing label.
        QTest::newRow("intern component nr") << true << s("Component nr") << s("<no label>") << s("7");
        // Shown as stored, also when emptied.
        QTest::newRow("intern type installatie")
            << true << s("Type installatie") << QString() << s("Noodverlichtingsinstallatie");
    }
    void emptyValuesShowADash()
    {
        QFETCH(bool, intern);
        QFETCH(QString, label);
        QFETCH(QString, empty);
        QFETCH(QString, filled);

        NoodverlichtingInstallation blank = fitting(1);
        // A new record already has a type filled in, the "Noodverlichtingsinstallatie" that the
        // full fitting below keeps and is expected to show. It has to be cleared to get the empty
        // case.
        blank.typeInstallatie.clear();
        NoodverlichtingInstallation full = fitting(2);
        full.componentNr = 7;
        full.location = QStringLiteral("Hal 2");
        full.locationB = QStringLiteral("Kast 3");
        full.merk = QStringLiteral("LichtMerk");
        full.montage = QStringLiteral("Plafond");
        full.hoogte = QStringLiteral("2,5 m");
        full.chemieVanDeAccu = QStringLiteral("NiMH");
        full.inspectieDatum = QStringLiteral("15-02-2026");
        full.inspectieInterval = QStringLiteral("5");
        // The two fittings are laid out in separate documents. valueOf() takes the first label it
        // meets, so on a shared page the second fitting would not be looked at.
        for (const auto& [f, expected] : {std::pair{blank, empty}, std::pair{full, filled}}) {
            NoodverlichtingData data;
            data.fittings = {f};
            const RecordingBackend rec = lay(data, intern ? Nood::internal() : Nood::external());
            QCOMPARE(valueOf(rec, 1, label), expected);
        }
    }

    void remarksOfTheInternalBlock()
    {
        NoodverlichtingData data;
        data.fittings = {fitting(1), fitting(2)};
        // The first fitting has both a chosen example and free text, the second has free text
        // alone; together they show that the example line depends on its own field.
        data.fittings[0].opmerkingOptie = QStringLiteral("Accu vervangen");
        data.fittings[0].opmerking = QStringLiteral("Houdt het kort vol.\n- opnieuw testen");
        data.fittings[1].opmerking = QStringLiteral("Alleen vrije tekst.");
        const RecordingBackend rec = lay(data, Nood::internal());
        const QString page = rec.pageText(1);
        // Counts items that are exactly "Opmerking", one heading per fitting. The label "Opmerking
        // (voorbeeld):" is a different text and does not add to the number.
        QCOMPARE(rec.texts(1).count(QStringLiteral("Opmerking")), 2);
        QCOMPARE(valueOf(rec, 1, QStringLiteral("Opmerking (voorbeeld)")), QStringLiteral("Accu vervangen"));
        QVERIFY(page.contains(QStringLiteral("Houdt het kort vol. - opnieuw testen")));
        // The second fitting's remark has no example line.
        QCOMPARE(page.count(QStringLiteral("Opmerking (voorbeeld)")), 1);
        // With neither remark field set, even the heading disappears. The first pair of braces is
        // an empty report part, the second the list of fittings.
        QVERIFY(!lay({{}, {fitting(3)}}, Nood::internal()).pageText(1).contains(QStringLiteral("Opmerking")));
    }

    // The photo grid: only the photos on disk, in slot order, two to a row
    // with captions in the internal block, one column without them externally.
    void photoGrid_data()
    {
        QTest::addColumn<bool>("intern");
        QTest::addColumn<QStringList>("present"); // captions of the photos that exist
        QTest::addColumn<QStringList>("captions");
        // Used as grid coordinates, not as points on the page: x is the column and y the row, so
        // {1, 0} is the right-hand photo of the top row.
        QTest::addColumn<QList<QPointF>>("cells"); // each photo's column and row

        const QStringList all = slotCaptions();
        QTest::newRow("intern, all six") << true << all << all
                                         << QList<QPointF>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
        // A single photo does not spread over the full width; it stays in the left column of a
        // two-column row.
        QTest::newRow("intern, detail alone keeps the left half")
            << true << QStringList{all[5]} << QStringList{all[5]} << QList<QPointF>{{0, 0}};
        // The grid closes up over missing photos. Slots 0, 3 and 5 land in cells (0,0), (1,0) and
        // (0,1), not in the places they have when all six are there.
        QTest::newRow("intern, three") << true << QStringList{all[0], all[3], all[5]}
                                       << QStringList{all[0], all[3], all[5]} << QList<QPointF>{{0, 0}, {1, 0}, {0, 1}};
        // The external report uses just slots 2 and 5, the picture and its detail, one below the
        // other.
        QTest::newRow("extern, all six: the two pictures")
            << false << all << QStringList{} << QList<QPointF>{{0, 0}, {0, 1}};
        QTest::newRow("extern, detail alone")
            << false << QStringList{QStringLiteral("Afbeelding detail")} << QStringList{} << QList<QPointF>{{0, 0}};
        // Existing photos of the other slots do not show externally, so the page has no image at
        // all.
        QTest::newRow("extern, only others")
            << false << QStringList{all[0], all[1]} << QStringList{} << QList<QPointF>{};
    }
    void photoGrid()
    {
        QFETCH(bool, intern);
        QFETCH(QStringList, present);
        QFETCH(QStringList, captions);
        QFETCH(QList<QPointF>, cells);

        NoodverlichtingInstallation f = fitting(1);
        // Pointers to the six path fields, so that the loop can fill them by index. The order must
        // be that of slotCaptions().
        std::optional<QString>* paths[] = {
            &f.photoAccuPath,        &f.photoStekkerAansluitingPath, &f.photoAfbeeldingPath,
            &f.photoTypePlaatjePath, &f.photoGebruiktPictogramPath,  &f.photoAfbeeldingDetailPath};
        const QStringList order = slotCaptions();
        for (int i = 0; i < 6; ++i) // a slot without its photo points at a file that is gone
            *paths[i] = present.contains(order[i]) ? photo_ : tmp_.filePath(QStringLiteral("weg_%1.jpg").arg(i));
        NoodverlichtingData data;
        data.fittings = {f};
        // Receives the notes on photos that could not be shown. At the end a missing slot must be
        // named, but externally just the two slots whose caption starts with "Afbeelding", since
        // the others are not used there.
        QStringList omitted;
        const RecordingBackend rec = lay(data, intern ? Nood::internal() : Nood::external(), &omitted);

        // Keeps the texts that equal a caption exactly, in drawing order. Externally the list must
        // stay empty even when photos are shown.
        QStringList shownCaptions;
        for (const QString& t : rec.texts(1)) {
            if (order.contains(t))
                shownCaptions.append(t);
        }
        QCOMPARE(shownCaptions, captions);

        const std::vector<const ImageItem*> shown = images(rec, 1);
        // Has to come before the position checks, which use the same index for shown and cells.
        QCOMPARE(int(shown.size()), int(cells.size()));
        // The expected positions are worked out from the page measures instead of being fixed
        // numbers. With a text width of 524, the external grid would be (524 - 24) * 2/5 = 200
        // wide and start 300 + 24 = 324 right of the margin, so that it ends at the right edge of
        // the text.
        const double text = PdfDocument::textWidth();
        const double left = PdfDocument::kMargin;
        // The grid's own width: the whole text width inside, 2/5 after 24 pt outside.
        const double gridLeft = intern ? left : left + (text - 24.0) * 3.0 / 5.0 + 24.0;
        const double gridWidth = intern ? text : (text - 24.0) * 2.0 / 5.0;
        // Two columns share the width internally; externally the one column takes it whole.
        const double cellWidth = intern ? gridWidth / 2.0 : gridWidth;
        const double height = intern ? 110.0 : 72.0;
        for (int i = 0; i < cells.size(); ++i) {
            const QRectF r = shown[size_t(i)]->target;
            QCOMPARE(r.height(), height);
            // The height is fixed and the width follows from the 4:3 test photo: 72 high gives 96
            // wide.
            QCOMPARE(r.width(), height * 4.0 / 3.0);
            // Centred in the cell less its 8 pt on the right.
            QCOMPARE(r.center().x(), gridLeft + cellWidth * cells[i].x() + (cellWidth - 8.0) / 2.0);
            // Rows follow each other 8 pt apart at least (with the caption between).
            if (i > 0 && cells[i].y() == cells[i - 1].y())
                QCOMPARE(r.top(), shown[size_t(i - 1)]->target.top());
            else if (i > 0)
                QVERIFY(r.top() >= shown[size_t(i - 1)]->target.bottom() + 8.0);
        }
        // Missing files are left out and named.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(omitted.join(QString()).contains(QStringLiteral("weg_%1.jpg").arg(i)),
                     !present.contains(order[i]) && (intern || order[i].startsWith(QStringLiteral("Afbeelding"))));
    }

    void fittingWithoutPhotosTakesNoSpaceForThem()
    {
        NoodverlichtingInstallation f = fitting(1);
        // The path is set but no such file is ever written. A path alone must not reserve space.
        f.photoAccuPath = tmp_.filePath(QStringLiteral("weg.jpg"));
        TextMeasurer measurer;
        // Asks the block for its measures directly. The 515 is the width offered to it; with
        // nothing to show, the height must be 0 all the same.
        QCOMPARE(Nood::photoGrid(f, Nood::PhotoGridOptions{})->height(measurer, 515.0), 0.0);
        QCOMPARE(Nood::photoGrid(f, Nood::PhotoGridOptions{})->naturalWidth(measurer), 0.0);
    }

    void pagesAroundTheFittings_data()
    {
        QTest::addColumn<bool>("general");
        QTest::addColumn<bool>("introduction");
        QTest::addColumn<int>("fittings");
        QTest::addColumn<int>("defects");
        QTest::addColumn<QStringList>("titles"); // the section title of each page after the title page
        const QString intro = QStringLiteral("Inleiding");
        const QString general = QStringLiteral("Algemene Gegevens");
        // Even without any content the title page remains, so the expected page count is 1.
        QTest::newRow("nothing") << false << false << 0 << 0 << QStringList{};
        QTest::newRow("introduction and general data only") << true << true << 0 << 0 << QStringList{intro, general};
        // Two fittings fit on one external page, so "NV-1" stands for the page of both. With the
        // title page this makes 1 + 4 = 5 pages.
        QTest::newRow("fittings and defects")
            << true << false << 2 << 2
            << QStringList{general, QStringLiteral("NV-1"), QStringLiteral("Constateringen"),
                           QStringLiteral("Constatering(en)")};
    }
    void pagesAroundTheFittings()
    {
        QFETCH(bool, general);
        QFETCH(bool, introduction);
        QFETCH(int, fittings);
        QFETCH(int, defects);
        QFETCH(QStringList, titles);

        NoodverlichtingData data;
        // A present but unfilled record is enough to get the page; what counts is that the
        // optional has a value.
        if (general)
            data.report.general = GeneralData();
        if (introduction) {
            data.report.detail = InspectionDetail();
            data.report.detail->inleiding = QStringLiteral("Eerste regel.\nTweede regel.");
        }
        for (int i = 1; i <= fittings; ++i)
            data.fittings.push_back(fitting(i));
        for (int i = 1; i <= defects; ++i) {
            Defect d;
            d.id = i;
            d.description = QStringLiteral("Gebrek %1").arg(i);
            data.report.defects.push_back(d);
        }
        const RecordingBackend rec = lay(data, Nood::external());
        QCOMPARE(rec.pageCount(), 1 + int(titles.size()));
        // Looks for the title as a complete text item on its own page, so a wrong page order fails
        // as well. On failure the message prints the text of that page.
        for (int i = 0; i < titles.size(); ++i)
            QVERIFY2(rec.texts(1 + i).contains(titles[i]), qPrintable(rec.pageText(1 + i)));
        if (introduction)
            QVERIFY(rec.pageText(1).contains(QStringLiteral("Eerste regel.")));
    }

    void bothReportsAreWrittenAndMarkedExported_data()
    {
        QTest::addColumn<bool>("intern");
        QTest::addColumn<QString>("word");
        QTest::newRow("external") << false << QStringLiteral("noodverlichting");
        QTest::newRow("internal") << true << QStringLiteral("noodverlichting_intern");
    }
    void bothReportsAreWrittenAndMarkedExported()
    {
        QFETCH(bool, intern);
        QFETCH(QString, word);

        // Comes first because the database path and the fixture folder are both taken from it.
        test::TempAppDirs dirs;
        DatabaseService::resetInstance(QDir(dirs.appData()).filePath(QStringLiteral("inspections.db")));
        DatabaseService& db = DatabaseService::instance();
        const QString files = dirs.documents() + QStringLiteral("/fixture");
        QVERIFY(QDir().mkpath(files));
        const std::int64_t id = test::RepairLightingFixture().fill(db, files);
        // A photo that is there but is no image is left out and named.
        const QString broken = *db.getNoodverlichtingInstallations(id).front().photoAfbeeldingPath;
        // Overwrites one of the fixture's own photos. The path in the database stays valid, so the
        // failure comes from reading the image and not from a missing file.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("geen foto");
        // Closing writes out the buffered text before the service reads the file.
        file.close();

        const PdfExportService service(db);
        const GeneratedReport report = intern ? service.generateNoodverlichtingInternPdf(id)
                                              : service.generateNoodverlichtingPdf(id);
        // The digits must follow the word directly, so the external pattern does not accept a name
        // with "_intern_" in it.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1_%2_\\d+\\.pdf$").arg(id).arg(word))
                     .match(QFileInfo(report.path).fileName())
                     .hasMatch(),
                 qPrintable(report.path));
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("exported"));
        QVERIFY2(report.omitted.join(QString()).contains(QFileInfo(broken).fileName()),
                 qPrintable(report.omitted.join(QLatin1Char('\n'))));
        // Like the other documents with findings pages, every defect has its repair token now.
        for (const Defect& d : db.getDefects(id))
            QVERIFY(!db.getHerstel(*d.id)->herstelToken.value_or(QString()).isEmpty());
        // Setting the variable to a path keeps a copy of the PDF there. QFile::copy() does not
        // overwrite, so an older copy has to be removed first.
        const QString keep = qEnvironmentVariable(intern ? "DOVALEK_KEEP_NOOD_INTERN" : "DOVALEK_KEEP_NOOD");
        if (!keep.isEmpty())
            QFile::copy(report.path, keep);

        // The checks above work without the tools, so they have already run when the test is
        // skipped here.
        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        // Runs of spaces and line breaks become single spaces, so a heading is still found when
        // the extracted text wraps inside it.
        const QString text = test::pdfText(report.path).simplified();
        const QString missing = test::firstMissingInOrder(text, {"Inleiding", "Algemene Gegevens",
                                                                 "Noodverlichting component 1", "NV-04",
                                                                 "Constateringen", "Constatering(en)"});
        QVERIFY2(!text.isEmpty() && missing.isEmpty(), qPrintable(missing));
        QVERIFY(test::pdfPageCount(report.path) > 0);
        // Done while the temporary folders still exist; dirs goes at the end of this function.
        DatabaseService::resetInstance();
    }

private:
    // Lives as long as the test object, so the shared photo stays available for all rows; the
    // folder is removed along with it.
    QTemporaryDir tmp_;
    // Path of the shared photo, set in initTestCase() before the other tests use it.
    QString photo_;
};

DOVALEK_TEST_MAIN(PdfExportNoodverlichtingTest)

} // namespace pdf_export_noodverlichting_test_unit
#include "pdf_export_noodverlichting_test.moc"
