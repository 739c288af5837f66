#include "app/pdf/box_block.h"
#include "app/pdf/flow_hint_block.h"
#include "app/pdf/page_break_block.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/pdf_document.h"
#include "app/pdf/recording_backend.h"
#include "app/pdf/row_block.h"
#include "app/pdf/spacer_block.h"
#include "app/pdf/text_measurer.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <algorithm>
#include <map>
#include <memory>

namespace page_flow_test_unit {

using namespace dovalek;

namespace {

constexpr double kBottom = kPageHeight - PdfDocument::kMargin;
// The text height of a page without header.
constexpr double kSpace = kPageHeight - 2 * PdfDocument::kMargin;

RecordingBackend lay(const PdfDocument& doc)
{
    TextMeasurer measurer;
    RecordingBackend rec;
    rec.render(doc.layout(measurer));
    return rec;
}

TextStyle size(double pt)
{
    TextStyle s;
    s.size = pt;
    return s;
}

BlockPtr unit(const QString& label, double height)
{
    auto box = std::make_shared<BoxBlock>(std::make_shared<ParagraphBlock>(label, size(10)), BoxBlock::Style{});
    box->setSize(std::nullopt, height);
    return box;
}

BlockPtr heading(const QString& text)
{
    return std::make_shared<FlowHintBlock>(std::make_shared<ParagraphBlock>(text, size(18)),
                                           FlowHintBlock::Hint::KeepWithNext);
}

QStringList numberedLines(const QString& prefix, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return lines;
}

double height(const BlockPtr& block)
{
    TextMeasurer m;
    return block->height(m, PdfDocument::textWidth());
}

// How often each text is written over all pages, hidden or not: a second
// reader of the file sees every written line.
std::map<QString, int> writtenTexts(const RecordingBackend& rec)
{
    std::map<QString, int> seen;
    for (const DisplayPage& page : rec.list().pages)
        for (const DisplayItem& item : page.items)
            if (const auto* t = std::get_if<TextItem>(&item.primitive))
                ++seen[t->text];
    return seen;
}

// Every page but the last is filled to its foot: less than a line is left free.
void verifyPagesFilled(const RecordingBackend& rec)
{
    for (int p = 0; p + 1 < rec.pageCount(); ++p) {
        double lowest = 0.0;
        for (const TextItem* t : rec.items<TextItem>(p))
            lowest = std::max(lowest, t->baseline.y());
        QVERIFY2(lowest > kBottom - 14.0, qPrintable(QStringLiteral("page %1 ends at %2").arg(p).arg(lowest)));
    }
}

// Every written line shows whole: its body lies inside its clip and the text area.
void verifyLinesWhole(const RecordingBackend& rec)
{
    for (const DisplayPage& page : rec.list().pages) {
        for (const DisplayItem& item : page.items) {
            const auto* t = std::get_if<TextItem>(&item.primitive);
            if (!t)
                continue;
            QVERIFY2(t->baseline.y() <= kBottom + 0.01, qPrintable(t->text));
            if (item.clip) {
                QVERIFY2(t->baseline.y() - 0.8 * t->style.size >= item.clip->top() - 0.01, qPrintable(t->text));
                QVERIFY2(t->baseline.y() <= item.clip->bottom() + 0.01, qPrintable(t->text));
            }
        }
    }
}

} // namespace

class PageFlowTest : public QObject {
    Q_OBJECT

private slots:
    // A heading goes with the first line of what follows it: when that line
    // does not fit below it, the heading starts the next page.
    void headingStaysWithTheFirstLineOfWhatFollows_data()
    {
        QTest::addColumn<double>("room"); // space left on the page for the heading and the rest
        QTest::addColumn<bool>("subtitle"); // a second heading right under the first
        QTest::addColumn<bool>("text"); // the content is long text (else a 40 pt unit)
        QTest::addColumn<int>("headingPage");

        const double title = height(heading(QStringLiteral("Kop")));
        const double line = height(std::make_shared<ParagraphBlock>(QStringLiteral("regel"), size(10)));
        QTest::newRow("room for heading and unit") << title + 10 + 40 + 1 << false << false << 0;
        QTest::newRow("room for the heading only") << title + 10 + 20 << false << false << 1;
        QTest::newRow("two headings, no room for the unit") << 2 * title + 10 + 39 << true << false << 1;
        QTest::newRow("two headings and the unit") << 2 * title + 10 + 41 << true << false << 0;
        QTest::newRow("long text, one line fits") << title + 10 + line + 1 << false << true << 0;
        QTest::newRow("long text, no line fits") << title + 10 + line / 2 << false << true << 1;
    }
    void headingStaysWithTheFirstLineOfWhatFollows()
    {
        QFETCH(double, room);
        QFETCH(bool, subtitle);
        QFETCH(bool, text);
        QFETCH(int, headingPage);

        std::vector<BlockPtr> blocks{unit(QStringLiteral("filler"), kSpace - room), heading(QStringLiteral("Kop"))};
        if (subtitle)
            blocks.push_back(heading(QStringLiteral("Onderkop")));
        blocks.push_back(std::make_shared<SpacerBlock>(10.0));
        const QStringList lines = numberedLines(QStringLiteral("regel"), 200);
        if (text)
            blocks.push_back(std::make_shared<FlowHintBlock>(
                std::make_shared<ParagraphBlock>(lines.join(QLatin1Char('\n')), size(10)),
                FlowHintBlock::Hint::SplitAtFoot));
        else
            blocks.push_back(unit(QStringLiteral("inhoud"), 40));
        PdfDocument doc;
        doc.addSection(blocks);
        const RecordingBackend rec = lay(doc);

        QCOMPARE(rec.pageOf(QStringLiteral("filler")), 0);
        QCOMPARE(rec.pageOf(QStringLiteral("Kop")), headingPage);
        if (subtitle)
            QCOMPARE(rec.pageOf(QStringLiteral("Onderkop")), headingPage);
        QCOMPARE(rec.pageOf(text ? QStringLiteral("regel 0") : QStringLiteral("inhoud")), headingPage);
        // A page that closes without the heading is never left with it alone.
        if (headingPage == 1)
            QCOMPARE(rec.texts(0), QStringList{QStringLiteral("filler")});
        verifyLinesWhole(rec);
    }

    // A forced break right after a heading is taken before the heading, so it
    // never stands alone at the end of a page; on a page holding nothing yet
    // the break has nothing to end and the content follows the heading.
    void breakAfterAHeadingIsTakenBeforeIt_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("conditional");
        QTest::addColumn<int>("pages");
        QTest::newRow("heading first on its page") << false << false << 1;
        QTest::newRow("content above the heading") << true << false << 2;
        QTest::newRow("conditional break that would open a page") << true << true << 2;
    }
    void breakAfterAHeadingIsTakenBeforeIt()
    {
        QFETCH(bool, before);
        QFETCH(bool, conditional);
        QFETCH(int, pages);
        std::vector<BlockPtr> blocks;
        if (before)
            blocks.push_back(unit(QStringLiteral("boven"), conditional ? kSpace - 200 : 100));
        blocks.push_back(heading(QStringLiteral("Inspectie Details")));
        blocks.push_back(std::make_shared<SpacerBlock>(10.0));
        blocks.push_back(std::make_shared<PageBreakBlock>(conditional ? 300.0 : 0.0));
        blocks.push_back(heading(QStringLiteral("Methode")));
        blocks.push_back(unit(QStringLiteral("methodetekst"), 40));
        PdfDocument doc;
        doc.addSection(blocks);
        const RecordingBackend rec = lay(doc);

        QCOMPARE(rec.pageCount(), pages);
        const int page = rec.pageOf(QStringLiteral("Inspectie Details"));
        QCOMPARE(page, pages - 1);
        QCOMPARE(rec.pageOf(QStringLiteral("Methode")), page);
        QCOMPARE(rec.pageOf(QStringLiteral("methodetekst")), page);
    }

    // Long text marked to split continues from the foot of the page it starts
    // on, line by line, each line written once.
    void longTextContinuesFromThePageFoot()
    {
        const QStringList lines = numberedLines(QStringLiteral("zin"), 180);
        PdfDocument doc;
        doc.addSection(
            {unit(QStringLiteral("boven"), 500),
             std::make_shared<FlowHintBlock>(std::make_shared<ParagraphBlock>(lines.join(QLatin1Char('\n')), size(10)),
                                             FlowHintBlock::Hint::SplitAtFoot),
             unit(QStringLiteral("na"), 20)});
        const RecordingBackend rec = lay(doc);

        QCOMPARE(rec.pageOf(QStringLiteral("zin 0")), 0);
        // The first page is filled to its foot, and so is every further one.
        verifyPagesFilled(rec);

        const auto written = writtenTexts(rec);
        for (const QString& line : lines) {
            const auto it = written.find(line);
            QVERIFY2(it != written.end() && it->second == 1, qPrintable(line));
        }
        QCOMPARE(rec.pageOf(QStringLiteral("na")), rec.pageCount() - 1);
        verifyLinesWhole(rec);
    }

    // A label beside a value taller than a page is cut between the value's
    // lines, never through one, and every line is written once.
    void rowTallerThanAPageIsCutBetweenItsLines_data()
    {
        QTest::addColumn<int>("align");
        QTest::newRow("top") << int(VAlign::Top);
        QTest::newRow("centre") << int(VAlign::Center);
    }
    void rowTallerThanAPageIsCutBetweenItsLines()
    {
        QFETCH(int, align);
        const QStringList lines = numberedLines(QStringLiteral("waarde"), 160);
        auto row = std::make_shared<RowBlock>(VAlign(align));
        row->fixed(180.0, std::make_shared<ParagraphBlock>(QStringLiteral("Toelichting:"), size(10)));
        row->weighted(1.0, std::make_shared<ParagraphBlock>(lines.join(QLatin1Char('\n')), size(10)));
        PdfDocument doc;
        doc.addSection({row});
        const RecordingBackend rec = lay(doc);

        QVERIFY(rec.pageCount() >= 3);
        verifyPagesFilled(rec);
        const auto written = writtenTexts(rec);
        for (const QString& line : lines + QStringList{QStringLiteral("Toelichting:")}) {
            const auto it = written.find(line);
            QVERIFY2(it != written.end() && it->second == 1, qPrintable(line));
        }
        verifyLinesWhole(rec);
    }
};

DOVALEK_TEST_MAIN(PageFlowTest)

} // namespace page_flow_test_unit
#include "page_flow_test.moc"
