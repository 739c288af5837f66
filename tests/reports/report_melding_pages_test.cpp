/*
 * Checks the layout and the written PDF of the hazard notice that ReportMeldingPages builds. Most
 * tests fill a MeldingPagesInput, pass it through lay() into a RecordingBackend, and measure the
 * recorded texts, rectangles and images by page index, colour and position in points. Two tests go
 * further: one paints a layout to a file and samples the rendered pixels, the other runs the whole
 * export against a temporary database. Photos and logo are created once in initTestCase and shared
 * by the tests.
 */
#include "app/db/database_service.h"
#include "app/pdf/pdf_painter.h"
#include "app/pdf/recording_backend.h"
#include "app/pdf/text_measurer.h"
#include "app/platform/pdf_renderer.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_melding_pages.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/report_fixture.h"
#include "tests/support/temp_app_dirs.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include "tests/runner/test_main.h"
#include <map>

namespace report_melding_pages_test_unit {

using namespace dovalek;

namespace {

// These must equal the colours the pages are built with, because rects() and the background checks
// compare exactly. Only the test on rendered pixels allows a small difference.
const QColor kBackground(0xDC, 0xE9, 0xF5);
const QColor kBorder(0xBD, 0xBD, 0xBD);
const QColor kRed(0xF4, 0x43, 0x36);
constexpr double kLeft = ReportMeldingPages::kMargin;

double contentRight()
{
    return kLeft + ReportMeldingPages::contentWidth();
}

// Encodes in memory, without a file. The format is named explicitly because a buffer has no file
// suffix to derive it from.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A signature as the signature pad makes it: black strokes on white, PNG, Base64.
QString signature(int seed)
{
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path(QPointF(40, 140));
    // Each curve starts where the last one ended, and the end points run from (120, 100) to (520,
    // 60). The seed shifts just the first control point of each curve, 10 pixels per step, which
    // is enough to make two signatures differ.
    for (int i = 0; i < 6; ++i)
        path.cubicTo(QPointF(80 + i * 80, 20 + seed * 10), QPointF(100 + i * 80, 180),
                     QPointF(120 + i * 80, 100 - i * 8));
    p.drawPath(path);
    p.drawLine(QPointF(60, 170), QPointF(540, 165));
    // Painting is ended before the image is encoded, so that the PNG holds the finished strokes.
    p.end();
    return QString::fromLatin1(pngBytes(image).toBase64());
}

// Builds numbered words so that each can be found again after layout. With prefix m and 60 per
// line, the text runs m0001 to m0060, then a newline before m0061, since (61 - 1) % 60 is 0. A
// perLine of 0 gives one unbroken line, and testing it first keeps the modulo from dividing by
// zero. The four-digit padding holds up to 9999 words.
QString words(const QString& prefix, int count, int perLine = 0)
{
    QString out;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            out += perLine > 0 && (i - 1) % perLine == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
        out += prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    }
    return out;
}

// The inspectionId is left unset here; a caller that stores the record has to fill it in first.
GeneralData generalData()
{
    GeneralData g;
    g.clientCompany = QStringLiteral("Voorbeeld BV");
    g.clientContact = QStringLiteral("Jan de Vries");
    g.clientPhone = QStringLiteral("020-1234567");
    g.clientEmail = QStringLiteral("jan@voorbeeld.nl");
    g.clientAddress = QStringLiteral("Hoofdstraat 1");
    g.clientPostalCity = QStringLiteral("1234 AB Amsterdam");
    g.inspectionAddressStreet = QStringLiteral("Industrieweg 42");
    g.inspectionAddressPostalCity = QStringLiteral("5678 CD Rotterdam");
    g.inspectionAddressContact = QStringLiteral("Petra Jansen");
    g.inspectionAddressPhone = QStringLiteral("010-7654321");
    g.inspectionAddressEmail = QStringLiteral("petra@noord.nl");
    g.inspectorCompany = QStringLiteral("Keurbedrijf Test BV");
    g.inspectorAddress = QStringLiteral("Keuringslaan 10");
    g.inspectorPostalCity = QStringLiteral("9012 EF Utrecht");
    g.inspectorPhone = QStringLiteral("030-1234567");
    g.inspectorEmail = QStringLiteral("info@keurbedrijf.nl");
    return g;
}

// Long enough that page 1 and page 2 each continue, ending pages inside cut
// text and inside a box.
MeldingPagesInput longInput()
{
    MeldingPagesInput in;
    in.defect.classification = QStringLiteral("Rd");
    in.displayNumber = 1;
    // The breaks after every 60 words make 30 paragraphs, while the description and the remarks
    // are single paragraphs that can only wrap. Both kinds of text have to survive a page break.
    in.message = words(QStringLiteral("m"), 1800, 60);
    in.defect.description = words(QStringLiteral("d"), 1500);
    in.opmerkingen = words(QStringLiteral("o"), 1200);
    return in;
}

// The base case that tests copy and then change in one respect. It has no photos, logo,
// signatures, remarks or title page, so whatever a test finds of these comes from its own input.
// The defect id 40 and the display number 3 differ on purpose of telling them apart: the banner
// shows 3, the export's file name carries 40.
MeldingPagesInput input()
{
    MeldingPagesInput in;
    in.defect.id = 40;
    in.defect.classification = QStringLiteral("Rd");
    in.defect.description = QStringLiteral("Open verdeler met aanraakbare delen onder spanning.");
    in.displayNumber = 3;
    in.general = generalData();
    in.message = QStringLiteral("Op d.d. 15-02-2026 heeft onze inspecteur een gevaarlijke situatie geconstateerd.");
    in.inspectorName = QStringLiteral("M. Visser");
    in.customerName = QStringLiteral("P. Jansen");
    return in;
}

// Takes the same route as an export up to the backend: build the runs, move them into a document,
// render. The recording is returned by value, and the helpers below hand out pointers to its
// items, so callers keep it in a variable for as long as they use such a pointer.
RecordingBackend lay(const MeldingPagesInput& in, QStringList* omittedOut = nullptr)
{
    QStringList omitted;
    PdfDocument doc;
    for (PdfDocument::Run& run : ReportMeldingPages::build(in, omitted))
        doc.addRun(std::move(run));
    RecordingBackend rec;
    PdfExportService::render(doc, rec);
    // The notices are copied out only on request; tests that don't care about them pass nothing.
    if (omittedOut)
        *omittedOut = omitted;
    return rec;
}

// The words of every text that shows whole: inside the page and inside its clip.
std::map<QString, int> visibleWords(const RecordingBackend& rec)
{
    std::map<QString, int> seen;
    for (const DisplayPage& page : rec.list().pages) {
        for (const DisplayItem& item : page.items) {
            const auto* t = std::get_if<TextItem>(&item.primitive);
            if (!t)
                continue;
            // Estimates the height of the line from its font size: 9 pt text on baseline 100
            // counts as reaching from 92.8 to 101.8. A line cut by the page or its clip is skipped
            // here, so it has to be counted where it shows whole.
            const double top = t->baseline.y() - 0.8 * t->style.size;
            const double bottom = t->baseline.y() + 0.2 * t->style.size;
            if (top < 0.0 || bottom > kPageHeight)
                continue;
            if (item.clip && (top < item.clip->top() - 0.01 || bottom > item.clip->bottom() + 0.01))
                continue;
            // Counting, rather than just noting, the words lets the caller detect text that is
            // repeated on two pages as well as text that is lost.
            for (const QString& w : t->text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                ++seen[w];
        }
    }
    return seen;
}

// Matches the complete text item, not a part of it, and returns the first hit. The result is null
// when the page has no such text, so tests verify the pointer before they read its style or
// position.
const TextItem* exactText(const RecordingBackend& rec, int page, const QString& text)
{
    for (const TextItem* t : rec.items<TextItem>(page)) {
        if (t->text == text)
            return t;
    }
    return nullptr;
}

// Finds boxes by their colours, as the recording has no names for them. Both fill and pen must
// match; an invalid QColor equals another invalid one, so QColor() asks for rectangles without
// that colour. The results stay in recorded order, which the photo and signature tests rely on
// when they index them.
std::vector<const RectItem*> rects(const RecordingBackend& rec, int page, const QColor& fill, const QColor& pen)
{
    std::vector<const RectItem*> found;
    for (const RectItem* r : rec.items<RectItem>(page)) {
        if (r->fill == fill && r->pen == pen)
            found.push_back(r);
    }
    return found;
}

} // namespace

// Each test builds its own input and recording, so the tests don't depend on each other's order.
// What they share are the files and bytes made in initTestCase, which they only read.
class ReportMeldingPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        landscape_ = dir_.filePath(QStringLiteral("liggend.jpg"));
        // The two photos have opposite shapes, 4:3 lying and 9:16 standing, so that both ways of
        // fitting a photo into its box can occur.
        test::ReportFixture::writeJpeg(landscape_, QSize(800, 600), QColor(0x43, 0xA0, 0x47));
        portrait_ = dir_.filePath(QStringLiteral("staand.jpg"));
        test::ReportFixture::writeJpeg(portrait_, QSize(450, 800), QColor(0x1E, 0x88, 0xE5));
        logo_ = pngBytes([] {
            QImage logo(300, 100, QImage::Format_RGB32);
            logo.fill(QColor(0x19, 0x76, 0xD2));
            return logo;
        }());
    }

    void pagesAreTwoColouredRunsWithTheirHeaders()
    {
        const RecordingBackend rec = lay(input());
        QCOMPARE(rec.pageCount(), 2);
        for (int page = 0; page < 2; ++page) {
            QCOMPARE(rec.list().pages[size_t(page)].background, kBackground);
            const TextItem* title = exactText(rec, page, QStringLiteral("Melding gevaarlijke situatie"));
            QVERIFY(title);
            QVERIFY(title->style.italic && !title->style.bold);
            QCOMPARE(title->style.size, 20.0);
            QCOMPARE(title->baseline.x(), kLeft);
            // The header starts at 28 pt from the top, so the baseline of this 20 pt title has to
            // fall within the 22 pt below that.
            QVERIFY(title->baseline.y() > 28.0 && title->baseline.y() < 28.0 + 22.0);
        }
        QVERIFY(exactText(rec, 0, QStringLiteral("1 van 2")));
        QVERIFY(exactText(rec, 1, QStringLiteral("2 van 2")));
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(exactText(rec, 0, today));
        // Without a title page the project number line stands with an empty value.
        QVERIFY(exactText(rec, 0, QStringLiteral("Project-/werkbonnummer")));
        QVERIFY(rec.pageText(0).contains(QStringLiteral("Voorbeeld BV")));
        QVERIFY(rec.pageText(0).contains(QStringLiteral("info@keurbedrijf.nl")));
        // Looks for the end of the message, not its beginning, so a text that was cut short would
        // fail here.
        QVERIFY(rec.pageText(0).contains(QStringLiteral("gevaarlijke situatie geconstateerd.")));
    }

    void installationResponsibleGroup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("group"); // the texts between its title and the next title

        // An empty group means that the title itself must be absent too, not just its rows.
        QTest::newRow("empty: no group") << QString() << QString() << QStringList();
        QTest::newRow("phone only") << QString() << QStringLiteral("06-12345678")
                                    << QStringList{QStringLiteral("Telefoonnummer"), QStringLiteral(":"),
                                                   QStringLiteral("06-12345678")};
        QTest::newRow("name only") << QStringLiteral("K. de Wit") << QString()
                                   << QStringList{QStringLiteral("Naam"), QStringLiteral(":"),
                                                  QStringLiteral("K. de Wit")};
        QTest::newRow("both") << QStringLiteral("K. de Wit") << QStringLiteral("06-12345678")
                              << QStringList{QStringLiteral("Naam"),      QStringLiteral(":"),
                                             QStringLiteral("K. de Wit"), QStringLiteral("Telefoonnummer"),
                                             QStringLiteral(":"),         QStringLiteral("06-12345678")};
    }
    void installationResponsibleGroup()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QStringList, group);
        MeldingPagesInput in = input();
        in.installatieverantwoordelijkeNaam = name;
        in.installatieverantwoordelijkeTelefoon = phone;
        // The texts are taken as a list of strings, so this temporary recording may go at the end
        // of the statement.
        const QStringList texts = lay(in).texts(0);
        const qsizetype title = texts.indexOf(QStringLiteral("Installatieverantwoordelijke"));
        if (group.isEmpty()) {
            QCOMPARE(title, qsizetype(-1));
            return;
        }
        QVERIFY(title > texts.indexOf(QStringLiteral("Opdrachtgever")));
        // The group is whatever lies between its title and the next one. With both name and phone
        // there are six texts, so next is title + 7 and the slice takes 7 - 1 = 6 items. Comparing
        // the whole slice also catches an extra row with an empty value.
        const qsizetype next = texts.indexOf(QStringLiteral("Inspectieadres"));
        QCOMPARE(texts.mid(title + 1, next - title - 1), group);
    }

    void bannerCarriesNumberAndLowerCaseCode_data()
    {
        QTest::addColumn<QString>("classification");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("code");
        QTest::newRow("Rd 3") << QStringLiteral("Rd") << qint64(3) << QStringLiteral("rd");
        // A three-digit number and a second code show that neither text is fixed in the banner.
        QTest::newRow("Or 128") << QStringLiteral("Or") << qint64(128) << QStringLiteral("or");
    }
    void bannerCarriesNumberAndLowerCaseCode()
    {
        QFETCH(QString, classification);
        QFETCH(qint64, number);
        QFETCH(QString, code);
        MeldingPagesInput in = input();
        in.defect.classification = classification;
        in.displayNumber = number;
        const RecordingBackend rec = lay(in);
        // Page index 1 is the second page. The banner is recognised by its red fill without a
        // border, and exactly one such rectangle may exist.
        const auto banners = rects(rec, 1, kRed, QColor());
        QCOMPARE(banners.size(), size_t(1));
        const QRectF banner = banners.front()->rect;
        // The left edge is compared directly, while the right edge gets a small tolerance because
        // it is the sum of a position and a width.
        QCOMPARE(banner.left(), kLeft);
        QVERIFY(qAbs(banner.right() - contentRight()) < 0.01);

        const TextItem* left = exactText(rec, 1, QString::number(number));
        const TextItem* right = exactText(rec, 1, code);
        QVERIFY(left && right);
        for (const TextItem* t : {left, right}) {
            QCOMPARE(t->style.size, 13.0);
            QVERIFY(t->style.bold);
            QCOMPARE(t->style.color, QColor(Qt::white));
            QVERIFY(banner.contains(t->baseline));
        }
        QCOMPARE(left->baseline.x(), kLeft + 8.0);
        QCOMPARE(left->baseline.y(), right->baseline.y());
        // The baseline's x is where the code starts, not where it ends. The check therefore only
        // bounds it: in the right half of the banner and before the 8 pt inset.
        QVERIFY(right->baseline.x() > banner.center().x());
        QVERIFY(right->baseline.x() < contentRight() - 8.0);
    }

    // Photo boxes: one equal share of the content width per existing photo.
    void photoBoxesTakeEqualShares_data()
    {
        QTest::addColumn<QString>("photo1");
        QTest::addColumn<QString>("photo2");
        QTest::addColumn<int>("boxes");

        const QString missing = QStringLiteral("/nergens/foto.jpg");
        QTest::newRow("two photos") << QStringLiteral("liggend") << QStringLiteral("staand") << 2;
        QTest::newRow("only photo 2 on disk") << missing << QStringLiteral("liggend") << 1;
        QTest::newRow("only photo 1, portrait") << QStringLiteral("staand") << QString() << 1;
        QTest::newRow("no photo files") << missing << QString() << 0;
    }
    void photoBoxesTakeEqualShares()
    {
        QFETCH(QString, photo1);
        QFETCH(QString, photo2);
        QFETCH(int, boxes);
        // The rows name the shared photos by a short key, which is turned into the real path here.
        // An empty string becomes no photo at all, and anything else, such as the path of the
        // absent file, passes through unchanged.
        auto path = [this](const QString& p) -> std::optional<QString> {
            if (p.isEmpty())
                return std::nullopt;
            return p == u"liggend" ? landscape_ : p == u"staand" ? portrait_ : p;
        };
        MeldingPagesInput in = input();
        in.defect.photo1Path = path(photo1);
        in.defect.photo2Path = path(photo2);
        QStringList omitted;
        const RecordingBackend rec = lay(in, &omitted);

        const auto images = rec.items<ImageItem>(1);
        QCOMPARE(int(images.size()), boxes);
        const auto white = rects(rec, 1, Qt::white, QColor());
        // White boxes without a border are used for photos and for remarks. The loop below reads
        // the first ones as photo boxes, which holds because those are recorded before the remarks
        // box.
        QCOMPARE(int(white.size()), boxes + 1); // and the remarks box
        const QRectF banner = rects(rec, 1, kRed, QColor()).front()->rect;
        const double rowTop = banner.bottom() + 14.0;
        // Without photos the divisor stays 1 to avoid a division by zero; the loop that uses the
        // share doesn't run then.
        const double share = ReportMeldingPages::contentWidth() / std::max(1, boxes);
        for (int i = 0; i < boxes; ++i) {
            const QRectF box = white[size_t(i)]->rect;
            const QRectF photo = images[size_t(i)]->target;
            // The photo has 6 pt of white around it and keeps its aspect ratio.
            QVERIFY(qAbs(photo.left() - box.left() - 6.0) < 0.01 && qAbs(box.right() - photo.right() - 6.0) < 0.01);
            QVERIFY(qAbs(photo.top() - box.top() - 6.0) < 0.01 && qAbs(box.bottom() - photo.bottom() - 6.0) < 0.01);
            const QSize n = images[size_t(i)]->naturalSize;
            // The portrait photo shows the sum: in a box 190 pt high the photo is 190 - 12 = 178
            // pt high, so 178 * 450 / 800, or about 100 pt wide, and the box about 112 pt.
            QVERIFY(qAbs(photo.width() / photo.height() - double(n.width()) / n.height()) < 0.01);
            // Inside its share, clear of the 6 pt kept free between two boxes, and within the 190 pt row.
            const double shareLeft = kLeft + i * share + (boxes == 2 && i == 1 ? 6.0 : 0.0);
            // With two boxes, each gives up 6 pt on its inner side, so their facing edges are at
            // least 12 pt apart. A single box may use the full content width.
            const double shareRight = kLeft + (i + 1) * share - (boxes == 2 && i == 0 ? 6.0 : 0.0);
            QVERIFY(box.left() >= shareLeft - 0.01 && box.right() <= shareRight + 0.01);
            QVERIFY(box.top() >= rowTop - 0.01 && box.bottom() <= rowTop + 190.0 + 0.01);
            // Fitted: it touches the share's sides or the row's height.
            QVERIFY(qAbs(box.width() - (shareRight - shareLeft)) < 0.01 || qAbs(box.height() - 190.0) < 0.01);
            // A box narrower than its share stands in the middle of what remains after the gap,
            // not in the middle of the undivided share.
            QVERIFY(qAbs(box.center().x() - (shareLeft + shareRight) / 2.0) < 0.01);
        }
        // The description follows the photo row and its 8 pt gap, or the banner's gap when there is none.
        const TextItem* description = rec.findText(QStringLiteral("Open verdeler"));
        QVERIFY(description);
        TextMeasurer measurer;
        // A baseline says little about where the line begins, so the font's ascent is subtracted
        // to get the top of the text.
        const double descriptionTop = description->baseline.y() - measurer.ascent(description->style);
        // The row takes its full 190 pt even if the boxes in it are lower. With no photo the
        // description moves up to rowTop, 14 pt below the banner.
        const double expected = boxes > 0 ? rowTop + 190.0 + 8.0 : rowTop;
        QVERIFY2(qAbs(descriptionTop - expected) < 0.5, qPrintable(QString::number(descriptionTop - expected)));
        // A missing file is named, not drawn.
        QCOMPARE(omitted.join(QLatin1Char('\n')).contains(QStringLiteral("foto.jpg is niet gevonden")),
                 photo1.startsWith(u'/'));
    }

    void remarksBoxStandsAlsoWhenEmpty_data()
    {
        QTest::addColumn<QString>("remarks");
        QTest::newRow("empty") << QString();
        QTest::newRow("filled") << QStringLiteral("Klant is mondeling ingelicht.");
    }
    void remarksBoxStandsAlsoWhenEmpty()
    {
        QFETCH(QString, remarks);
        MeldingPagesInput in = input();
        in.opmerkingen = remarks;
        const RecordingBackend rec = lay(in);
        const TextItem* caption = exactText(rec, 1, QStringLiteral("Opmerkingen"));
        QVERIFY(caption);
        QCOMPARE(caption->style.size, 11.0);
        QVERIFY(caption->style.bold);
        const auto white = rects(rec, 1, Qt::white, QColor());
        // The base input has no photos, so the remarks box is the only white, borderless rectangle
        // on the page.
        QCOMPARE(white.size(), size_t(1));
        const QRectF box = white.front()->rect;
        QCOMPARE(box.left(), kLeft);
        QVERIFY(qAbs(box.width() - ReportMeldingPages::contentWidth()) < 0.01);
        // The height is 55 pt for the empty and the filled row alike, so a short remark doesn't
        // change the box.
        QVERIFY(qAbs(box.height() - 55.0) < 0.01);
        QVERIFY(box.top() > caption->baseline.y());
        // Counts by baseline, so that a caption or description that slid into the box is noticed
        // even when the remark itself is right.
        int inside = 0;
        for (const TextItem* t : rec.items<TextItem>(1))
            inside += box.contains(t->baseline) ? 1 : 0;
        QCOMPARE(inside, remarks.isEmpty() ? 0 : 1);
        if (!remarks.isEmpty()) {
            const TextItem* t = exactText(rec, 1, remarks);
            QVERIFY(t);
            QCOMPARE(t->baseline.x(), kLeft + 6.0);
            QCOMPARE(t->style.size, 9.0);
        }
    }

    void logoBoxOnlyWithLogo_data()
    {
        QTest::addColumn<bool>("withLogo");
        QTest::newRow("logo") << true;
        QTest::newRow("no logo") << false;
    }
    void logoBoxOnlyWithLogo()
    {
        QFETCH(bool, withLogo);
        MeldingPagesInput in = input();
        if (withLogo)
            in.headerLogo = logo_;
        // A project number longer than the title column beside a logo box.
        in.titlePage = TitlePage{};
        // All 18 words begin with p0, so the wrapped lines can be found again by that prefix.
        // Together they are 107 characters long.
        in.titlePage->projectNumber = words(QStringLiteral("p"), 18);
        const RecordingBackend rec = lay(in);
        for (int page = 0; page < 2; ++page) {
            const auto boxes = rects(rec, page, Qt::white, kBorder);
            const auto images = rec.items<ImageItem>(page);
            QCOMPARE(boxes.size(), size_t(withLogo ? 1 : 0));
            QCOMPARE(images.size(), size_t(withLogo ? 1 : 0));
            if (withLogo) {
                // The recorded rectangle is the middle line of a 1 pt border, half a point inside
                // the box. Growing it by 0.5 on each side turns 109 by 71 back into the real 110
                // by 72.
                const QRectF box = boxes.front()->rect.adjusted(-0.5, -0.5, 0.5, 0.5); // the border lies inside
                QVERIFY(qAbs(box.width() - 110.0) < 0.01 && qAbs(box.height() - 72.0) < 0.01);
                QVERIFY(qAbs(box.right() - contentRight()) < 0.01);
                QCOMPARE(box.top(), 28.0);
                // The logo must stay within 8 pt of padding, which leaves 94 by 56 pt. Its target
                // is shrunk by 0.01 first, so that rounding at an edge that just touches doesn't
                // fail the check.
                QVERIFY(box.adjusted(8, 8, -8, -8).contains(images.front()->target.adjusted(0.01, 0.01, -0.01, -0.01)));
            }
            // The project number wraps at the title column's edge: before the logo box, or the full width.
            TextMeasurer measurer;
            double rightmost = 0.0;
            for (const TextItem* t : rec.items<TextItem>(page)) {
                // The right end of a line is its start plus its measured width. The largest one
                // shows how far the column was really used.
                if (t->text.startsWith(QStringLiteral("p0")))
                    rightmost = std::max(rightmost, t->baseline.x() + measurer.advance(t->text, t->style));
            }
            const double edge = withLogo ? contentRight() - 110.0 : contentRight();
            // The lower bound matters as much as the upper one. It fails when no line was found,
            // as rightmost is then 0, and also when the text keeps clear of a logo box that isn't
            // there: that edge lies 110 pt further left, outside the 60 pt allowed.
            QVERIFY2(rightmost < edge + 1.0 && rightmost > edge - 60.0, qPrintable(QString::number(rightmost)));
        }
    }

    void signatureBoxes_data()
    {
        QTest::addColumn<QString>("inspector");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("images");
        QTest::addColumn<QStringList>("notices");

        QTest::newRow("no signatures") << QString() << QString() << 0 << QStringList();
        QTest::newRow("both signed") << signature(1) << signature(2) << 2 << QStringList();
        // The two unreadable rows fail at different stages: this text isn't Base64, while the next
        // row's is valid Base64 of bytes that are no picture. Both should lead to the same notice,
        // naming the signer.
        QTest::newRow("customer's is no Base64")
            << signature(1) << QStringLiteral("***geen base64***") << 1
            << QStringList{QStringLiteral("Handtekening van P. Jansen kan niet worden gelezen")};
        QTest::newRow("inspector's is no image")
            << QString::fromLatin1(QByteArray("geen afbeelding").toBase64()) << QString() << 0
            << QStringList{QStringLiteral("Handtekening van M. Visser kan niet worden gelezen")};
    }
    void signatureBoxes()
    {
        QFETCH(QString, inspector);
        QFETCH(QString, customer);
        QFETCH(int, images);
        QFETCH(QStringList, notices);
        MeldingPagesInput in = input();
        in.inspectorSignature = inspector;
        in.customerSignature = customer;
        QStringList omitted;
        const RecordingBackend rec = lay(in, &omitted);
        // Compares the complete list, so a notice for an absent signature or a second one for the
        // same signer would also fail.
        QCOMPARE(omitted, notices);

        std::vector<QRectF> boxes;
        for (const RectItem* r : rects(rec, 1, QColor(), kBorder)) {
            // Other bordered rectangles may share these colours, so the height selects the
            // signature boxes. The recorded height is 89 pt, as half a point of border is missing
            // at top and bottom, hence the 1.0 added.
            if (qAbs(r->rect.height() + 1.0 - 90.0) < 0.01)
                boxes.push_back(r->rect.adjusted(-0.5, -0.5, 0.5, 0.5));
        }
        QCOMPARE(boxes.size(), size_t(2));
        // Two columns of equal width with 20 pt between them.
        QCOMPARE(boxes[0].left(), kLeft);
        QVERIFY(qAbs(boxes[1].right() - contentRight()) < 0.01);
        QVERIFY(qAbs(boxes[1].left() - boxes[0].right() - 20.0) < 0.01);
        QVERIFY(qAbs(boxes[0].width() - boxes[1].width()) < 0.01);

        // With no photos and no logo in this input, every image on the page is a signature.
        const auto drawn = rec.items<ImageItem>(1);
        QCOMPARE(int(drawn.size()), images);
        for (const ImageItem* image : drawn) {
            const QRectF& t = image->target;
            const bool inOne = boxes[0].contains(t) || boxes[1].contains(t);
            QVERIFY(inOne);
            // The check above has made sure that one of the boxes holds the image, so if it isn't
            // the first it must be the second. Only horizontal centring is tested.
            const QRectF& box = boxes[0].contains(t) ? boxes[0] : boxes[1];
            QVERIFY(qAbs(t.center().x() - box.center().x()) < 0.01);
        }
        // The names are expected in every row, signed or not.
        QVERIFY(exactText(rec, 1, QStringLiteral("Naam inspecteur")));
        QVERIFY(exactText(rec, 1, QStringLiteral("M. Visser")));
        QVERIFY(exactText(rec, 1, QStringLiteral("Naam klant")));
        QVERIFY(exactText(rec, 1, QStringLiteral("P. Jansen")));
    }

    // Text never disappears: what does not fit continues on a further page of
    // the same colour, and every word shows whole exactly once.
    void longTextsContinueOnFurtherPages()
    {
        MeldingPagesInput in = longInput();
        in.general = generalData();
        in.headerLogo = logo_;
        in.defect.photo1Path = landscape_;
        // Each long field has its own letter as prefix, so a word such as t0001 can come from one
        // field only and its count over the whole document is meaningful.
        in.defect.toelichting = words(QStringLiteral("t"), 1500, 45);
        in.customerName = words(QStringLiteral("k"), 40);
        in.installatieverantwoordelijkeNaam = words(QStringLiteral("n"), 30);
        const RecordingBackend rec = lay(in);

        QVERIFY(rec.pageCount() > 4);
        for (const DisplayPage& page : rec.list().pages)
            QCOMPARE(page.background, kBackground);
        // The headers count the pages as printed: page 2 starts where page 1's
        // continuations end.
        const QString of = QStringLiteral(" van %1").arg(rec.pageCount());
        QVERIFY(exactText(rec, 0, QStringLiteral("1") + of));
        // Finds the printed page on which the notice's second page starts, by the first later
        // header that carries its own page number. If page 1 took three sheets of nine, the match
        // is "4 van 9" at index 3, and second becomes 3.
        int second = -1;
        for (int p = 1; p < rec.pageCount() && second < 0; ++p) {
            if (exactText(rec, p, QString::number(p + 1) + of))
                second = p;
        }
        // A value of 1 would mean that page 1 had no continuation, and -1 that no later header was
        // found. Either would leave the checks below without value.
        QVERIFY(second > 1);
        // This is the total of a short notice; seeing it here would mean that the headers were
        // counted before the continuations were added.
        QCOMPARE(rec.pageOf(QStringLiteral("2 van 2")), -1);

        const std::map<QString, int> seen = visibleWords(rec);
        QStringList lost;
        for (const QString& text : {in.message, in.defect.description, in.defect.toelichting, in.opmerkingen,
                                    in.customerName, in.installatieverantwoordelijkeNaam}) {
            for (const QString& w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                const auto it = seen.find(w);
                // A word counts as lost when it is nowhere whole and also when it shows twice, as
                // could happen if a line were repeated on both sides of a page break.
                if (it == seen.end() || it->second != 1)
                    lost << w;
            }
        }
        // At most 20 words are printed, since a lost paragraph could otherwise fill the log with
        // over a thousand.
        QVERIFY2(lost.isEmpty(), qPrintable(lost.mid(0, 20).join(QLatin1Char(' '))));
        // The message stays on page 1's pages, the defect's texts on page 2's.
        QVERIFY(rec.pageOf(QStringLiteral("m1800")) < second);
        QVERIFY(rec.pageOf(QStringLiteral("d0001")) >= second);
        // Nothing runs into the bottom margin.
        for (const DisplayPage& page : rec.list().pages) {
            for (const DisplayItem& item : page.items) {
                if (const auto* t = std::get_if<TextItem>(&item.primitive)) {
                    // A clipped item can have its baseline below the visible part. What counts is
                    // the lower limit of what shows, so the smaller of baseline and clip bottom is
                    // taken.
                    const double shown = item.clip ? std::min(t->baseline.y(), item.clip->bottom()) : t->baseline.y();
                    QVERIFY2(shown <= kPageHeight - ReportMeldingPages::kMargin + 0.01, qPrintable(t->text));
                }
            }
        }
    }

    // In the written file every page, the continued ones too, is coloured to its edges.
    void writtenPagesAreColouredToTheEdges()
    {
        QStringList omitted;
        PdfDocument doc;
        for (PdfDocument::Run& run : ReportMeldingPages::build(longInput(), omitted))
            doc.addRun(std::move(run));
        TextMeasurer measurer;
        // Unlike lay(), this keeps the DisplayList itself, because PdfPainter needs it as input
        // and its page count is compared with the rendered file further down.
        const DisplayList list = doc.layout(measurer);
        QVERIFY(list.pages.size() > 4);
        const QString path = dir_.filePath(QStringLiteral("lang.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PdfPainter::toBytes(list));
        // Closing writes out what is still buffered; the renderer opens the same path next and has
        // to find the complete file.
        file.close();

        const std::vector<QImage> pages = QtPdfRenderer().renderPages(path, 0.25);
        QCOMPARE(pages.size(), list.pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            const QImage& page = pages[i];
            // The samples lie two pixels in from each edge, so a blended outermost pixel doesn't
            // matter, while a white margin of three pixels or more on any side would show.
            for (const QPoint& corner : {QPoint(2, 2), QPoint(page.width() - 3, 2), QPoint(2, page.height() - 3),
                                         QPoint(page.width() - 3, page.height() - 3)}) {
                const QColor c = page.pixelColor(corner);
                // Up to 2 steps per channel are accepted for colour rounding between painting and
                // rendering. On failure the message gives the page, counted from 1, and the colour
                // found.
                QVERIFY2(qAbs(c.red() - kBackground.red()) <= 2 && qAbs(c.green() - kBackground.green()) <= 2
                             && qAbs(c.blue() - kBackground.blue()) <= 2,
                         qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(c.name())));
            }
        }
    }

    void standaloneDocumentIsWrittenAndKeepsTheStatus()
    {
        test::TempAppDirs dirs;
        // Points the shared database instance at a file inside the temporary directories, so this
        // has to come before the first call to instance().
        DatabaseService::resetInstance(QDir(dirs.appData()).filePath(QStringLiteral("inspections.db")));
        DatabaseService& db = DatabaseService::instance();
        std::int64_t id = 0;
        // Creates inspections until one has id 12, giving the file name check below a two-digit
        // number that differs from the other numbers used. The comparison after the loop fails if
        // the ids skip past 12.
        while (id < 12)
            id = db.createInspection();
        QCOMPARE(id, std::int64_t(12));

        CompanyDetails company;
        company.logoPath = dir_.filePath(QStringLiteral("logo.png"));
        QFile logo(*company.logoPath);
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write(logo_);
        // The company record holds just the path of the logo, so the file is completed and closed
        // before an export can read it.
        logo.close();
        db.saveCompanyDetails(company);
        GeneralData g = generalData();
        g.inspectionId = id;
        db.insertGeneralData(g);
        TitlePage tp;
        tp.inspectionId = id;
        tp.projectNumber = QStringLiteral("WB-2026-0815");
        db.insertTitlePage(tp);
        db.updateInspectionStatus(id, QStringLiteral("completed"));
        // Taken after the status was set and before the export. The comparison at the end covers
        // the whole record, so a change to any compared field is caught, not just to the status.
        const Inspection before = *db.getInspection(id);

        const QString broken = dir_.filePath(QStringLiteral("kapot.jpg"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file exists but contains no picture, so a check for existence alone lets it through;
        // the problem appears only on decoding.
        f.write("geen foto");
        f.close();

        MeldingInput m;
        m.defect = input().defect;
        m.defect.photo1Path = landscape_;
        m.defect.photo2Path = broken;
        m.defect.toelichting = QStringLiteral("Direct afschermen en herstellen.");
        m.displayNumber = 3;
        m.inspectorSignature = signature(1);
        m.customerSignature = signature(2);
        m.inspectionId = id;
        m.installatieverantwoordelijkeNaam = QStringLiteral("K. de Wit");
        m.installatieverantwoordelijkeTelefoon = QStringLiteral("06-12345678");
        m.message = input().message;
        m.inspectorName = QStringLiteral("M. Visser");
        m.customerName = QStringLiteral("P. Jansen");
        m.opmerkingen = QStringLiteral("Klant is mondeling ingelicht.");
        const GeneratedReport report = PdfExportService(db).generateMeldingGevaarlijkeSituatiePdf(m);

        // The name begins with the inspection id, 12, followed by the defect's id, 40, and not by
        // its display number, 3.
        QVERIFY(QFileInfo(report.path).fileName().startsWith(QStringLiteral("12_melding_40_")));
        QVERIFY(QFileInfo(report.path).fileName().endsWith(QStringLiteral(".pdf")));
        QCOMPARE(QFileInfo(report.path).absolutePath(), QDir(dirs.documents()).filePath(QStringLiteral("exports")));
        QCOMPARE(*db.getInspection(id), before);
        // The photo that exists but does not decode is named by the writer.
        QCOMPARE(report.omitted.size(), 1);
        QVERIFY2(report.omitted.front().contains(QStringLiteral("kapot.jpg")), qPrintable(report.omitted.front()));
        // Lets a developer keep the PDF for viewing by naming a target path in this variable.
        // QFile::copy doesn't overwrite, so an existing file there stays as it is.
        if (qEnvironmentVariableIsSet("DOVALEK_KEEP_MELDING"))
            QFile::copy(report.path, qEnvironmentVariable("DOVALEK_KEEP_MELDING"));

        // The checks above need no outside tools and have already run when the test is skipped
        // here; the ones below read the PDF with those tools.
        if (!test::hasPdfTools())
            QSKIP("poppler-utils are not installed");
        QCOMPARE(test::pdfPageCount(report.path), 2);
        const QString content = test::pdfText(report.path, true);
        QVERIFY(!content.isNull());
        // The strings follow the order of the pages, so the search also shows that the texts of
        // page 1 come before "2 van 2" and the signers' names near the end.
        const QString missing = test::firstMissingInOrder(
            content,
            {"Melding gevaarlijke situatie", "WB-2026-0815", "1 van 2", "Voorbeeld BV", "Installatieverantwoordelijke",
             "K. de Wit", "Inspectie uitgevoerd door", "gevaarlijke situatie geconstateerd", "2 van 2", "rd",
             "Open verdeler", "Toelichting", "Opmerkingen", "Klant is mondeling ingelicht.", "Datum", "Naam inspecteur",
             "M. Visser", "P. Jansen"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // Done as the last step, while dirs and the database file in it still exist.
        DatabaseService::resetInstance();
    }

private:
    // Deletes the directory with all its files when the test object is destroyed, so the paths
    // below stay valid for every test.
    QTemporaryDir dir_;
    QString landscape_;
    QString portrait_;
    // Holds the encoded PNG itself, not a path: the layout tests pass it on directly, and the
    // export test writes it to a file first.
    QByteArray logo_;
};

DOVALEK_TEST_MAIN(ReportMeldingPagesTest)

} // namespace report_melding_pages_test_unit
#include "report_melding_pages_test.moc"
