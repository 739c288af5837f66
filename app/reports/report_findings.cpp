/*
 * Lays out the findings of an inspection as an overview table and as pages with photos, marks,
 * texts and a repair code. addDefectPhotoPages leads the work on the pages: it numbers the
 * defects, has defectBlock build a block for each, measures them all, and then packs neighbours of
 * the same kind into a DividedSlotsBlock or lets a tall one run on over several pages. Marks are
 * drawn at paint time, because only then is the rectangle of the photo known. The omissions list
 * collects photos that are not present while the blocks are built.
 */
#include "app/reports/report_findings.h"

#include "app/models/annotation_geometry.h"
#include "app/models/classification.h"
#include "app/pdf/box_block.h"
#include "app/pdf/canvas.h"
#include "app/pdf/divider_block.h"
#include "app/pdf/flow_hint_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/painted_block.h"
#include "app/pdf/qr_block.h"
#include "app/pdf/row_block.h"
#include "app/pdf/slots_block.h"
#include "app/pdf/spacer_block.h"
#include "app/pdf/stack_block.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/report_primitives.h"
#include "app/reports/report_sections.h"
#include "app/utils/app_exception.h"
#include "app/utils/format_error.h"

#include <QFileInfo>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dovalek {

namespace {

using P = ReportPrimitives;

// The upper limit for a printed photo; one that is limited by the width of its cell comes out
// lower.
constexpr double kPhotoHeight = 180.0;
constexpr double kFindingsPhotoGap = 8.0;
constexpr double kMarkPen = 1.5;
constexpr double kHeadLength = 6.0;
constexpr double kQrSize = 50.0;
constexpr int kQrQuietModules = 2; // light border inside the square, so a photo below never touches the code
// The slots, the divider and both share calculations use this one value; if they differed, lines
// would run through the defects or the fit test would be wrong.
constexpr double kDividerBand = 16.0;
constexpr double kLabelWidth = 110.0;
// These two are upper limits. A page holds fewer when the kind of defect changes or when a block
// is taller than its share.
constexpr std::size_t kPhotoDefectsPerPage = 2;
constexpr std::size_t kOtherDefectsPerPage = 4;

const QColor kGrid(0xBD, 0xBD, 0xBD);

// A missing path, an empty path and a folder all count as no file. Whether the file is a readable
// image is found out later, in defectPhoto.
bool findingsFileExists(const std::optional<QString>& path)
{
    return path && !path->isEmpty() && QFileInfo(*path).isFile();
}

// Has no height of its own, so it widens a row without making it taller.
BlockPtr hgap(double width)
{
    return std::make_shared<SpacerBlock>(0.0, width);
}

// The slots of one findings page: equal shares of what the page has left, a
// divider line centred in the band between two neighbours.
class DividedSlotsBlock : public Block {
public:
    explicit DividedSlotsBlock(std::vector<BlockPtr> blocks)
        : count_(blocks.size())
        , slots_(std::make_shared<SlotsBlock>(std::move(blocks), kDividerBand))
        , divider_(std::make_shared<DividerBlock>(kGrid, 1.0, kDividerBand))
    {
    }

    double height(TextMeasurer& measurer, double width) override { return slots_->height(measurer, width); }
    // Hands over one filling atom for the whole group instead of one for each defect, so the group
    // is placed as a unit. The atom holds a plain pointer to this block, which must therefore
    // outlive it.
    void flatten(TextMeasurer&, double x, double width, std::vector<FlowAtom>& out) override
    {
        out.push_back(FlowAtom{FlowAtom::Kind::Fill, this, x, width, 0.0});
    }
    void paint(Canvas& canvas, const QRectF& rect) override
    {
        // Without slots the division below would be by zero.
        if (count_ == 0)
            return;
        const double n = double(count_);
        // With a height of 632 and three slots, the two bands take 32 and each slot gets 200. The
        // dividers then start at 200 and at 416, which is two shares plus one band. The lower
        // limit of zero keeps a rectangle that is too small from giving negative slots.
        const double share = std::max(0.0, (rect.height() - kDividerBand * (n - 1)) / n);
        for (std::size_t i = 1; i < count_; ++i) {
            const double top = rect.top() + double(i) * share + double(i - 1) * kDividerBand;
            divider_->paint(canvas, QRectF(rect.left(), top, rect.width(), kDividerBand));
        }
        slots_->paint(canvas, rect);
    }

    // The count must be at least 1. The result may be negative when too little height is
    // available; no block fits such a share, so the caller lets the defect flow over pages
    // instead.
    static double share(double available, std::size_t count)
    {
        return (available - kDividerBand * double(count - 1)) / double(count);
    }

private:
    // Must stay declared before slots_: members are initialised in the order of declaration, and
    // count_ reads the size of the vector that is then moved into slots_.
    std::size_t count_;
    std::shared_ptr<SlotsBlock> slots_;
    std::shared_ptr<DividerBlock> divider_;
};

// Takes the tail first and the tip second, while arrowHeadPath wants the tip first. Swapping the
// two points turns the head around, which drawPdfArrow uses for its second head.
void drawPdfArrowHead(Canvas& canvas, const QPointF& tail, const QPointF& tip, const QColor& color)
{
    auto path = std::make_shared<QPainterPath>(AnnotationGeometry::arrowHeadPath(tip, tail, kHeadLength));
    canvas.add(PathItem{std::move(path), color, QColor(), 0.0});
}

void drawPdfArrow(Canvas& canvas, const QRectF& photo, const DefectAnnotation& a)
{
    const QColor color = ReportFindings::pdfColorForPin(a.color);
    const QPointF start = AnnotationGeometry::arrowStart(a, photo);
    const QPointF end = AnnotationGeometry::arrowEnd(a, photo);
    canvas.add(LineItem{start, end, color, kMarkPen});
    drawPdfArrowHead(canvas, start, end, color);
    if (a.shape == u"double_arrow")
        drawPdfArrowHead(canvas, end, start, color);
}

void drawPdfRect(Canvas& canvas, const QRectF& photo, const DefectAnnotation& a)
{
    const QColor color = ReportFindings::pdfColorForPin(a.color);
    const QRectF r = AnnotationGeometry::markRect(a, photo);
    canvas.add(RectItem{r, QColor(), color, kMarkPen, 0.0});
    if (a.label.isEmpty())
        return;
    const TextStyle style = P::style(6);
    TextMeasurer& m = canvas.measurer();
    const double ascent = m.ascent(style);
    // The 2.0 is a margin of 1.0 on both sides. A label 10 wide with ascent 5 and descent 1 gets a
    // box of 12 by 8, with its baseline 6 below the top.
    const QRectF box(r.topLeft(), QSizeF(m.advance(a.label, style) + 2.0, ascent + m.descent(style) + 2.0));
    canvas.add(RectItem{box, color, QColor(), 0.0, 0.0});
    canvas.add(TextItem{QPointF(box.left() + 1.0, box.top() + 1.0 + ascent), a.label, style});
}

// The printed photo of `natural` pixels in a cell at `topLeft`, `width` wide:
// as large as fits in the width and the photo height, at the top-left.
QRectF printedPhoto(const QSize& natural, const QPointF& topLeft, double width)
{
    // A photo of 4000 by 3000 in a cell 200 wide is scaled by 0.05 to 200 by 150, as the width
    // runs out before the height of 180 does.
    return AnnotationGeometry::photoRect(QSizeF(natural), QRectF(topLeft, QSizeF(width, kPhotoHeight)),
                                         AnnotationGeometry::Fit::ContainTopLeft);
}

} // namespace

// One existing file is enough. An unreadable one counts too, because its frame takes up as much
// room as a photo.
bool ReportFindings::isPhotoDefect(const Defect& defect)
{
    return findingsFileExists(defect.photo1Path) || findingsFileExists(defect.photo2Path);
}

// A stored number wins over the position; without one, index 2 is shown as 3.
std::int64_t ReportFindings::displayNumber(const Defect& defect, std::size_t index)
{
    return defect.defectNumber ? *defect.defectNumber : std::int64_t(index + 1);
}

QColor ReportFindings::badgeFill(const QString& code)
{
    return ClassificationColors::reportBadge().colorFor(code);
}

QColor ReportFindings::badgeText(const QString& code)
{
    return ClassificationColors::reportBadgeText().colorFor(code);
}

QColor ReportFindings::pdfColorForPin(const QString& code)
{
    return ClassificationColors::pin().colorFor(code);
}

bool ReportFindings::isPdfArrow(const DefectAnnotation& annotation)
{
    return AnnotationGeometry::isArrowShape(annotation.shape);
}

QString ReportFindings::defectLocationDashed(const Defect& defect)
{
    return ReportSections::dashed(defect.location, defect.locationA, defect.locationB);
}

BlockPtr ReportFindings::classificationSubTitle(const QString& code, const QString& location, std::int64_t number)
{
    BoxBlock::Style badgeStyle;
    badgeStyle.fill = badgeFill(code);
    badgeStyle.shape = BoxBlock::Shape::Ellipse;
    auto badge = std::make_shared<BoxBlock>(P::text(code, P::style(8, true, badgeText(code)), TextAlign::Center),
                                            badgeStyle);
    // Equal sides make the ellipse a circle. The fixed column below has the same width of 20 and
    // must change along with it.
    badge->setSize(20.0, 20.0).setAlignment(HAlign::Left, HAlign::Center, VAlign::Center);

    auto row = std::make_shared<RowBlock>(VAlign::Center, 6.0);
    row->natural(P::text(QString::number(number) + QLatin1Char('.'), P::style(14, true)));
    row->fixed(20.0, badge);
    row->weighted(1.0, P::text(location, P::style(14, true)));
    // The hint ties the heading to what comes after it, so it does not end up alone at the foot of
    // a page.
    return std::make_shared<FlowHintBlock>(P::padded(row, 0, 4), FlowHintBlock::Hint::KeepWithNext);
}

// Builds the address behind the repair code. The domain must be a plain host, with a port at most;
// anything else raises a FormatError instead of yielding a code that leads nowhere.
QString ReportFindings::herstelUrl(const QString& domain, const QString& token)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // Strict mode refuses malformed input, where the default mode would try to repair it.
    url.setAuthority(domain, QUrl::StrictMode);
    // An authority may also carry a user name before the host, so that is ruled out separately.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        throw FormatError(QStringLiteral("CompanyDetails.herstel_web_domain"),
                          QStringLiteral("\"%1\" is geen geldige domeinnaam voor het herstelformulier").arg(domain));
    url.setPath(QStringLiteral("/herstel"));
    // Every character but the unreserved ones is escaped, so a token can never
    // end the parameter early or turn into another one.
    url.setQuery(QStringLiteral("token=") + QString::fromLatin1(QUrl::toPercentEncoding(token)), QUrl::StrictMode);
    // The full encoding keeps the escapes: the token "a&b" comes out as "token=a%26b".
    return url.toString(QUrl::FullyEncoded);
}

// Without a domain or token this returns an empty spacer rather than null, so the caller can add
// the result to its row without a check. The test also keeps an empty domain away from herstelUrl,
// which would throw on it.
BlockPtr ReportFindings::herstelQrCode(const std::optional<QString>& domain, const std::optional<QString>& token)
{
    if (!domain || domain->isEmpty() || !token || token->isEmpty())
        return std::make_shared<SpacerBlock>(0.0, 0.0);
    return std::make_shared<QrBlock>(herstelUrl(*domain, *token), kQrSize, HAlign::Left, Qt::black,
                                     QrErrorCorrection::Low, kQrQuietModules);
}

// Only the size of the image is read here; the drawing happens later in the painter. That runs
// after this method has returned, so it captures copies of the source, the sizes and the marks.
BlockPtr ReportFindings::defectPhoto(const QString& path, const std::vector<DefectAnnotation>& annotations)
{
    const ImageSource source = ImageDecoder::fromFile(path);
    QSize natural;
    try {
        natural = ImageDecoder::probe(source);
    } catch (const AppException&) {
        // Not an image after all: its place stays empty and the writer names
        // the file among what the document left out.
        natural = QSize();
    }
    const bool readable = natural.isValid() && !natural.isEmpty();
    const QSize shape = readable ? natural : QSize(4, 3);
    // The marks are fractions of the photo as the editor showed it, so they
    // go on the printed photo's own rectangle, whatever its format.
    auto painter = [source, natural, shape, readable, annotations](Canvas& canvas, const QRectF& box) {
        const QRectF photo = printedPhoto(shape, box.topLeft(), box.width());
        // Stretching does not distort here, because the rectangle already has the proportions of
        // the photo. The item is added for an unreadable file as well, so that the writer comes
        // across it.
        canvas.add(ImageItem{photo, source, readable ? natural : QSize(), ImageFit::Stretch});
        // The frame is moved inwards by 0.5, half its pen width, so the line stays within the
        // photo's area.
        if (!readable) {
            // A frame shows where the photo belongs.
            canvas.add(RectItem{photo.adjusted(0.5, 0.5, -0.5, -0.5), QColor(), kGrid, 1.0, 0.0});
            // Marks are placed relative to a photo, so none are drawn on an empty frame. Leaving
            // here is before pushClip, which keeps push and pop in balance.
            return;
        }
        // A mark near the edge could otherwise run over into the neighbouring photo or text.
        canvas.pushClip(photo);
        // Two passes put the rectangles and their labels on top of the arrows, whatever order the
        // marks are stored in.
        for (const DefectAnnotation& a : annotations) {
            if (isPdfArrow(a))
                drawPdfArrow(canvas, photo, a);
        }
        for (const DefectAnnotation& a : annotations) {
            if (!isPdfArrow(a))
                drawPdfRect(canvas, photo, a);
        }
        canvas.popClip();
    };
    // As wide as the photo at full height, narrower when the cell is; the
    // height follows the width.
    const double fullWidth = kPhotoHeight * shape.width() / shape.height();
    // A photo of 4000 by 3000 has a full width of 240 and a ratio of 0.75, so a cell 200 wide
    // makes it 150 high. The conversion to double matters: dividing the whole numbers would give
    // 0.
    return std::make_shared<PaintedBlock>(painter, fullWidth, std::nullopt, double(shape.height()) / shape.width());
}

// The marks of both photos are stored together under the defect's id, so they are filtered by
// photo number here and keep their order. A defect without an id has no key to look up and gets
// none.
std::vector<DefectAnnotation>
ReportFindings::annotationsOf(const std::map<std::int64_t, std::vector<DefectAnnotation>>& byDefect,
                              const Defect& defect, int photoNumber)
{
    std::vector<DefectAnnotation> out;
    if (!defect.id)
        return out;
    const auto it = byDefect.find(*defect.id);
    if (it == byDefect.end())
        return out;
    for (const DefectAnnotation& a : it->second) {
        if (a.photoNumber == photoNumber)
            out.push_back(a);
    }
    return out;
}

BlockPtr ReportFindings::defectsTable(const std::vector<Defect>& defects)
{
    std::vector<QStringList> rows;
    rows.reserve(defects.size());
    for (std::size_t i = 0; i < defects.size(); ++i) {
        const Defect& d = defects[i];
        rows.push_back({QString::number(displayNumber(d, i)), d.locationFull(), d.classification, d.description});
    }
    // The widths, the headings and the cells of each row are matched by position, so a column must
    // be added or moved in all three.
    return P::standardTable(
        {0.3, 1.2, 0.5, 2.3},
        {QStringLiteral("#"), QStringLiteral("Locatie"), QStringLiteral("Klasse"), QStringLiteral("Omschrijving")},
        rows);
}

namespace {

// Points into the caller's list of defects, which must stay unchanged while the pages are built.
// The number is filled in after the list is complete.
struct Placed {
    const Defect* defect;
    std::int64_t number;
};

// Puts the heading and labels on the left with the repair code on the right, and below them the
// photos, description and explanation. Empty parts are left out together with their gaps.
BlockPtr defectBlock(const Defect& d, std::int64_t number, const ReportFindings::Inputs& in, QStringList& omitted)
{
    auto heading = std::make_shared<StackBlock>();
    heading->add(
        ReportFindings::classificationSubTitle(d.classification, ReportFindings::defectLocationDashed(d), number));
    if (!d.installationComponent.isEmpty())
        heading->add(P::labelValue(QStringLiteral("Installatie onderdeel"), d.installationComponent, kLabelWidth));
    if (!d.naamCode.isEmpty())
        heading->add(P::labelValue(QStringLiteral("Naam/code"), d.naamCode, kLabelWidth));

    std::optional<QString> token;
    if (d.id) {
        const auto it = in.herstelTokens.find(*d.id);
        if (it != in.herstelTokens.end())
            token = it->second;
    }
    // The heading takes whatever width the repair code leaves over.
    auto top = std::make_shared<RowBlock>(VAlign::Top);
    top->weighted(1.0, heading);
    if (token)
        top->fixed(8.0, hgap(8.0));
    top->natural(ReportFindings::herstelQrCode(in.webDomain, token));

    auto block = std::make_shared<StackBlock>();
    block->add(std::make_shared<FlowHintBlock>(top, FlowHintBlock::Hint::KeepWithNext));
    if (!d.installationComponent.isEmpty() || !d.naamCode.isEmpty())
        block->add(P::gap(4));

    auto photos = std::make_shared<RowBlock>(VAlign::Top, kFindingsPhotoGap);
    bool anyPhoto = false;
    // The number travels with the path, so if only the second photo is present it still gets the
    // marks made for photo 2.
    const std::pair<const std::optional<QString>*, int> photoPaths[] = {{&d.photo1Path, 1}, {&d.photo2Path, 2}};
    for (const auto& [path, photoNumber] : photoPaths) {
        const std::optional<QString> present = P::presentPhoto(*path, &omitted);
        if (!present)
            continue;
        photos->weighted(1.0, ReportFindings::defectPhoto(
                                  *present, ReportFindings::annotationsOf(in.annotationsByDefect, d, photoNumber)));
        anyPhoto = true;
    }
    if (anyPhoto)
        block->add(photos);
    // A block that continues over pages fills each page with its texts
    // instead of moving a long one to the next page whole.
    if (!d.description.isEmpty()) {
        block->add(P::gap(6));
        block->add(std::make_shared<FlowHintBlock>(P::textBlock(d.description), FlowHintBlock::Hint::SplitAtFoot));
    }
    if (!d.toelichting.isEmpty()) {
        block->add(P::gap(4));
        block->add(std::make_shared<FlowHintBlock>(P::labelValue(QStringLiteral("Toelichting"), d.toelichting),
                                                   FlowHintBlock::Hint::SplitAtFoot));
    }
    return block;
}

} // namespace

// Fills pages from front to back and keeps the order of the defects. A group is first sized by the
// limit for its kind, then cut short at the first block that does not fit its share.
void ReportFindings::addDefectPhotoPages(PdfDocument& doc, const Inputs& in, QStringList& omitted)
{
    std::vector<Placed> placed;
    for (const Defect& d : in.defects) {
        if (d.id)
            placed.push_back(Placed{&d, 0});
    }
    for (std::size_t i = 0; i < placed.size(); ++i)
        placed[i].number = displayNumber(*placed[i].defect, i);

    TextMeasurer measurer;
    const double width = PdfDocument::textWidth();
    const double pageHeight = kPageHeight - 2 * PdfDocument::kMargin;

    std::vector<BlockPtr> blocks;
    std::vector<double> heights;
    // The blocks are built once, before the packing, so a defect that is considered for two pages
    // does not have its notices added twice. placed, blocks and heights share the same index.
    for (const Placed& p : placed) {
        blocks.push_back(defectBlock(*p.defect, p.number, in, omitted));
        heights.push_back(blocks.back()->height(measurer, width));
    }

    // Makes the top of a page anew each time; the section title is added only for the first page.
    // Its height must be known before the defects can be given their shares.
    auto above = [&](bool first) {
        std::vector<BlockPtr> page{P::logoHeader(in.headerLogo), P::gap(4)};
        if (first) {
            page.push_back(P::sectionTitle(QStringLiteral("Constatering(en)")));
            page.push_back(P::gap(8));
        }
        return page;
    };
    auto heightOf = [&](const std::vector<BlockPtr>& page) {
        double h = 0.0;
        for (const BlockPtr& b : page)
            h += b->height(measurer, width);
        return h;
    };

    std::size_t i = 0;
    while (i < placed.size()) {
        const bool first = i == 0;
        const bool withPhotos = isPhotoDefect(*placed[i].defect);
        const std::size_t capacity = withPhotos ? kPhotoDefectsPerPage : kOtherDefectsPerPage;
        std::size_t end = i + 1;
        // Photo and other defects do not share a page, and none is moved forward to fill a gap.
        // Three with photos followed by one without give pages of two, one and one, provided they
        // all fit.
        while (end < placed.size() && end - i < capacity && isPhotoDefect(*placed[end].defect) == withPhotos)
            ++end;

        std::vector<BlockPtr> page = above(first);
        // The share is based on the full group. With 700 left and four defects it is (700 - 48) /
        // 4 = 163. If only two stay, DividedSlotsBlock divides the space again and gives them 342
        // each.
        const double share = DividedSlotsBlock::share(pageHeight - heightOf(page), end - i);
        // The small tolerance keeps a rounding difference from pushing out a block that fits
        // exactly.
        std::size_t tall = i;
        while (tall < end && heights[tall] <= share + 0.01)
            ++tall;

        if (tall == i && tall < end) {
            // Taller than its share: the defect takes pages of its own and
            // continues on further ones, so nothing it says is cut off. The
            // defects after it start a new page by the usual rule.
            auto header = std::make_shared<StackBlock>();
            // The logo goes into the section's header instead of its flow, apart from the content
            // that may run on over several pages.
            header->add(P::logoHeader(in.headerLogo));
            header->add(P::gap(4));
            std::vector<BlockPtr> flow;
            if (first) {
                flow.push_back(P::sectionTitle(QStringLiteral("Constatering(en)")));
                flow.push_back(P::gap(8));
            }
            flow.push_back(blocks[i]);
            doc.addSection(std::move(flow), header);
            // The index moves past the defect just placed, so the title is not repeated on the
            // next page.
            ++i;
            continue;
        }

        // The defects before a tall one keep their page; it starts the next.
        std::vector<BlockPtr> onPage(blocks.begin() + std::ptrdiff_t(i), blocks.begin() + std::ptrdiff_t(tall));
        page.push_back(std::make_shared<DividedSlotsBlock>(std::move(onPage)));
        doc.addSinglePage(std::move(page));
        // At least one defect was placed, so the loop moves on. The one that did not fit is
        // measured again in a new group, where fewer neighbours may leave it a share that is large
        // enough.
        i = tall;
    }
}

} // namespace dovalek
