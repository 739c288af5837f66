/*
 * Builds the layout blocks that reports are assembled from and hands them back as shared pointers,
 * ready to be nested. style() and text() are the base; the title, row and table helpers wrap their
 * result in padding, rows or flow hints. Free text goes through formattedTextBlock, which splits
 * it into paragraphs and list items and passes each to richLine for the coloured words. Apart from
 * the compiled regexes nothing is kept between calls. Photos and signatures that can't be used are
 * reported as a Dutch sentence appended to the caller's list.
 */
#include "app/reports/report_primitives.h"

#include <QFileInfo>

#include "app/pdf/box_block.h"
#include "app/pdf/flow_hint_block.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/padding_block.h"
#include "app/pdf/page_break_block.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/row_block.h"
#include "app/pdf/spacer_block.h"
#include "app/pdf/stack_block.h"
#include "app/utils/app_exception.h"

#include <memory>

namespace dovalek {

namespace {

using P = ReportPrimitives;

// tag is the upper-case name between the brackets, word the text printed in its place. color holds
// just 0xRRGGBB: QColor::fromRgb ignores the alpha byte, so the word is still opaque.
struct ColorTag {
    const char* tag;
    const char* word;
    QRgb color;
};

// Has to list the same names as colorTagRegex(). A name missing here would vanish from the text,
// because richLine moves past the match whether or not it found an entry.
constexpr ColorTag kColorTags[] = {
    {"ROOD", "Rood", 0xF44336},   {"ORANJE", "Oranje", 0xFF9800}, {"GEEL", "Geel", 0xFBC02D},
    {"BLAUW", "Blauw", 0x2196F3}, {"PAARS", "Paars", 0x9C27B0},   {"GROEN", "Groen", 0x4CAF50},
    {"GRIJS", "Grijs", 0x9E9E9E},
};

// A label with ":" in bold in its column, the value beside it.
BlockPtr labelledRow(const QString& label, const QString& value, double labelWidth)
{
    auto row = std::make_shared<RowBlock>(VAlign::Top);
    row->fixed(labelWidth, P::text(label + QLatin1Char(':'), P::style(10, true)));
    row->weighted(1.0, P::text(value, P::style(10)));
    return row;
}

} // namespace

// Group 1 is the marker without the blanks after it. It accepts 1.2, 1.2), 1), a), - and a bullet;
// "1." followed by a space is no marker, so such a line counts as running text. The static local
// is built once, so the reference stays valid.
const QRegularExpression& ReportPrimitives::listMarkerRegex()
{
    static const QRegularExpression re(QStringLiteral("^([0-9]+\\.[0-9]+\\)?|[0-9]+\\)|[a-zA-Z]\\)|[-\u2022])\\s*"));
    return re;
}

const QRegularExpression& ReportPrimitives::subListMarkerRegex()
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+\\.[0-9]+"));
    return re;
}

// Case is ignored, so [rood] matches too and richLine has to upper-case the captured name before
// comparing it.
const QRegularExpression& ReportPrimitives::colorTagRegex()
{
    static const QRegularExpression re(QStringLiteral("\\[(ROOD|ORANJE|GEEL|BLAUW|PAARS|GROEN|GRIJS)\\]"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

TextStyle ReportPrimitives::style(double size, bool bold, QColor color)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.color = color;
    return s;
}

BlockPtr ReportPrimitives::text(const QString& content, const TextStyle& style, TextAlign align)
{
    return std::make_shared<ParagraphBlock>(content, style, align);
}

// QMarginsF takes left, top, right, bottom, which is not the order of the parameters here.
BlockPtr ReportPrimitives::padded(BlockPtr child, double top, double bottom, double left)
{
    return std::make_shared<PaddingBlock>(std::move(child), QMarginsF(left, top, 0.0, bottom));
}

// Without a logo the result is a spacer of height 0 rather than null, so callers can add it to
// their list untested.
BlockPtr ReportPrimitives::logoHeader(const std::optional<QByteArray>& logo)
{
    if (!logo || logo->isEmpty())
        return std::make_shared<SpacerBlock>(0.0);
    return std::make_shared<ImageBlock>(ImageDecoder::fromBytes(*logo), ImageFit::Contain, std::nullopt, 32.0,
                                        HAlign::Right);
}

BlockPtr ReportPrimitives::sectionTitle(const QString& t)
{
    return std::make_shared<FlowHintBlock>(text(t, style(18, true, QColor(0x19, 0x76, 0xD2))),
                                           FlowHintBlock::Hint::KeepWithNext);
}

BlockPtr ReportPrimitives::subTitle(const QString& t)
{
    return std::make_shared<FlowHintBlock>(padded(text(t, style(14, true)), 0, 4), FlowHintBlock::Hint::KeepWithNext);
}

BlockPtr ReportPrimitives::textBlock(const QString& t)
{
    return padded(text(t, style(10)), 0, 4);
}

BlockPtr ReportPrimitives::labelValue(const QString& label, const QString& value, double labelWidth)
{
    return padded(labelledRow(label, value, labelWidth), 2, 2);
}

// The halves share the width equally and their label columns are fixed, so pairs placed below each
// other line up.
BlockPtr ReportPrimitives::labelValuePair(const QString& label1, const QString& value1, const QString& label2,
                                          const QString& value2)
{
    auto row = std::make_shared<RowBlock>(VAlign::Top);
    row->weighted(1.0, labelledRow(label1, value1, 110.0));
    row->weighted(1.0, labelledRow(label2, value2, 140.0));
    return padded(row, 2, 2);
}

BlockPtr ReportPrimitives::checklistRow(const QString& label, const QString& answer)
{
    auto row = std::make_shared<RowBlock>(VAlign::Center);
    row->weighted(1.0, text(label, style(9)));
    row->fixed(60.0, text(answer, style(9, true)));
    return padded(row, 1, 1);
}

BlockPtr ReportPrimitives::tableHeader(const QString& t)
{
    return text(t, style(10, true));
}

BlockPtr ReportPrimitives::tableCell(const QString& t)
{
    return text(t, style(9));
}

// Cuts the text at the colour tags. In "Status [rood] nu" the match runs from 7 to 13, which gives
// the runs "Status ", a red "Rood" and " nu".
BlockPtr ReportPrimitives::richLine(const QString& t)
{
    std::vector<TextRun> runs;
    const TextStyle base = style(10);
    qsizetype last = 0;
    auto it = colorTagRegex().globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > last)
            runs.push_back(TextRun{t.mid(last, m.capturedStart() - last), base});
        const QString tag = m.captured(1).toUpper();
        for (const ColorTag& c : kColorTags) {
            if (tag == QLatin1String(c.tag)) {
                TextStyle coloured = base;
                coloured.color = QColor::fromRgb(c.color);
                runs.push_back(TextRun{QString::fromLatin1(c.word), coloured});
            }
        }
        last = m.capturedEnd();
    }
    // An empty text still yields one empty run, so the paragraph always gets at least one; a text
    // that ends in a tag gets no extra run.
    if (last < t.size() || runs.empty())
        runs.push_back(TextRun{t.mid(last), base});
    return std::make_shared<ParagraphBlock>(std::move(runs));
}

// Works on one open item at a time: buffer holds its text, marker its list marker if it has one. A
// blank line or a new marker closes the item, other lines join it. The lines "1) Kabel",
// "vervangen", a blank and "Klaar" give a row with "1)" and "Kabel vervangen", a 6 pt gap and the
// paragraph "Klaar".
BlockPtr ReportPrimitives::formattedTextBlock(const QString& t, bool preserveLineBreaks)
{
    auto stack = std::make_shared<StackBlock>();
    std::optional<QString> marker;
    std::optional<QString> buffer;
    bool pendingGap = false;
    bool anyBlock = false;

    auto finish = [&] {
        if (buffer) {
            if (!marker) {
                if (!buffer->trimmed().isEmpty()) {
                    stack->add(padded(richLine(*buffer), 0, 3));
                    anyBlock = true;
                }
            } else {
                // A marker such as 1.2 is indented by 20 and gets a wider column; 1), a) and
                // bullets start at the left edge.
                const bool sub = subListMarkerRegex().match(*marker).hasMatch();
                auto row = std::make_shared<RowBlock>(VAlign::Top);
                row->fixed(sub ? 32.0 : 26.0, text(*marker, style(10)));
                // Trimmed because a marker alone on its line leaves an empty buffer, and the
                // separator added before the next line would then lead the text.
                row->weighted(1.0, richLine(buffer->trimmed()));
                stack->add(padded(row, 0, 3, sub ? 20.0 : 0.0));
                anyBlock = true;
            }
        }
        marker.reset();
        buffer.reset();
    };
    // Blank lines only set pendingGap; the gap is added when the next item starts. Three blank
    // lines thus give one gap, and blank lines at the start or end give none.
    auto flushGap = [&] {
        if (pendingGap) {
            stack->add(gap(6));
            pendingGap = false;
        }
    };

    for (const QString& raw : t.split(QLatin1Char('\n'))) {
        // Also strips the carriage return of CRLF line ends, so such an empty line counts as
        // blank.
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            finish();
            if (anyBlock)
                pendingGap = true;
            continue;
        }
        const auto m = listMarkerRegex().match(line);
        if (m.hasMatch()) {
            finish();
            flushGap();
            marker = m.captured(1);
            buffer = line.mid(m.capturedEnd()).trimmed();
            continue;
        }
        if (!buffer) {
            flushGap();
            buffer = line;
        } else {
            buffer->append(preserveLineBreaks ? QLatin1Char('\n') : QLatin1Char(' '));
            buffer->append(line);
        }
    }
    finish();
    stack->add(gap(4));
    return stack;
}

// Empty fields leave out their row, but the signature box is added in every case, with a null
// child when there is no usable image.
BlockPtr ReportPrimitives::signatoryBlock(const QString& name, const QString& function, const QString& date,
                                          const QString& signature, QStringList* omitted)
{
    auto stack = std::make_shared<StackBlock>();
    auto row = [](const QString& label, const QString& value) { return padded(labelledRow(label, value, 55.0), 2, 2); };
    if (!name.isEmpty())
        stack->add(row(QStringLiteral("Naam"), name));
    if (!function.isEmpty())
        stack->add(row(QStringLiteral("Functie"), function));
    if (!date.isEmpty()) {
        stack->add(gap(6));
        stack->add(row(QStringLiteral("Datum"), date));
    }
    stack->add(gap(6));

    BlockPtr image;
    // 158 x 58 is the 160 x 60 box less the padding of 1 on both sides.
    if (const auto source = signatureImage(signature, name, omitted))
        image = std::make_shared<ImageBlock>(*source, ImageFit::Contain, 158.0, 58.0);
    BoxBlock::Style boxStyle;
    boxStyle.border = QColor(0xBD, 0xBD, 0xBD);
    boxStyle.padding = QMarginsF(1, 1, 1, 1);
    auto box = std::make_shared<BoxBlock>(image, boxStyle);
    box->setSize(160.0, 60.0);
    stack->add(box);
    return stack;
}

std::optional<ImageSource> ReportPrimitives::signatureImage(const QString& signature, const QString& signer,
                                                            QStringList* omitted)
{
    if (signature.isEmpty())
        return std::nullopt;
    // Without the abort flag Qt skips characters outside the Base64 alphabet, and ordinary text
    // would decode to junk instead of failing.
    const auto decoded = QByteArray::fromBase64Encoding(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && !decoded.decoded.isEmpty()) {
        ImageSource source = ImageDecoder::fromBytes(decoded.decoded);
        try {
            ImageDecoder::probe(source);
            return source;
        } catch (const AppException&) {
        }
    }
    // An unreadable signature leaves its box empty instead of costing the document.
    if (omitted)
        omitted->append(signer.isEmpty() ? QStringLiteral("Handtekening kan niet worden gelezen")
                                         : QStringLiteral("Handtekening van %1 kan niet worden gelezen").arg(signer));
    return std::nullopt;
}

// The note names the file without its folder. isFile() is false for a directory, so that counts as
// missing too. An unset or empty path adds no note.
std::optional<QString> ReportPrimitives::presentPhoto(const std::optional<QString>& path, QStringList* omitted)
{
    if (!path || path->isEmpty())
        return std::nullopt;
    if (QFileInfo(*path).isFile())
        return path;
    if (omitted)
        omitted->append(QStringLiteral("Foto %1 is niet gevonden").arg(QFileInfo(*path).fileName()));
    return std::nullopt;
}

BlockPtr ReportPrimitives::gap(double height)
{
    return std::make_shared<SpacerBlock>(height);
}

BlockPtr ReportPrimitives::pageBreak()
{
    return std::make_shared<PageBreakBlock>();
}

TableBlock::Style ReportPrimitives::standardTableStyle()
{
    TableBlock::Style s;
    s.gridColor = QColor(0xBD, 0xBD, 0xBD);
    s.gridWidth = 1.0;
    s.headerBackground = QColor(0xE3, 0xF2, 0xFD);
    s.cellInset = 4.0;
    s.cellAlign = VAlign::Top;
    return s;
}

// The headers go in as the first row, then the data rows in the given order. Lengths aren't
// compared here, so the caller keeps weights, headers and rows at one entry per column.
std::shared_ptr<TableBlock> ReportPrimitives::standardTable(const std::vector<double>& weights,
                                                            const QStringList& headers,
                                                            const std::vector<QStringList>& rows,
                                                            const TableBlock::Style& tableStyle)
{
    auto table = std::make_shared<TableBlock>(weights, tableStyle);
    std::vector<BlockPtr> header;
    for (const QString& h : headers)
        header.push_back(tableHeader(h));
    table->addRow(std::move(header));
    for (const QStringList& r : rows) {
        std::vector<BlockPtr> cells;
        for (const QString& c : r)
            cells.push_back(tableCell(c));
        table->addRow(std::move(cells));
    }
    return table;
}

} // namespace dovalek
