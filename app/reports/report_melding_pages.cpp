/*
 * Composes the report of one dangerous situation as two page runs: the parties with the message,
 * then the defect with its photos, remarks, date and signatures. ReportMeldingPages::build() fills
 * the header values once, composes both runs for the usual two pages, lays each out to count the
 * pages it prints, and composes them again when the total differs. Both runs start from the same
 * header values, so project number, date and logo agree. LabelLine and TextBox wrap paragraphs so
 * that long text reports where it may be cut between lines. What could not be used is collected in
 * a local list during composition and reaches the caller only after the final pass.
 */
#include "app/reports/report_melding_pages.h"

#include "app/pdf/box_block.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/padding_block.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/row_block.h"
#include "app/pdf/spacer_block.h"
#include "app/pdf/stack_block.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/report_primitives.h"

#include <QDate>

#include <algorithm>
#include <memory>

namespace dovalek {

namespace {

using P = ReportPrimitives;

const QColor kBackground(0xDC, 0xE9, 0xF5);
const QColor kBorder(0xBD, 0xBD, 0xBD);
const QColor kBanner(0xF4, 0x43, 0x36);

// A fixed width for the label column, so that the colons of all label lines stand in one vertical
// line whatever the label's length.
constexpr double kMeldingLabelWidth = 110.0;
// The height includes the white margin around the photo: 190 less 6 above and 6 below leaves 178
// pt for the picture itself.
constexpr double kPhotoRowHeight = 190.0;
constexpr double kPhotoMargin = 6.0;
constexpr double kPhotoGap = 6.0; // kept free on the inner side of each of two photo boxes
// Tolerance for comparing heights that were added up in floating point, so that a cut exactly at
// the label's foot is not lost to rounding.
constexpr double kMeldingEpsilon = 0.01;
// The space after a label's colon: a trailing blank is no word, so the
// paragraph would drop it; this is the face's space advance at 9 pt.
constexpr double kColonSpace = 2.5;

TextStyle style(double size, bool bold = false, QColor color = Qt::black)
{
    return P::style(size, bold, std::move(color));
}

BlockPtr text9(const QString& t)
{
    return P::text(t, style(9));
}

// Label, ": " and value side by side. A value taller than a page is cut
// between its own lines below the label, never through a line.
class LabelLine : public Block {
public:
    // The row shares the very paragraphs kept in the members, so measuring a member gives the
    // height that is painted. cutPositions() relies on the column order set here: 0 is the label,
    // 1 the colon, 2 the value.
    LabelLine(const QString& label, const QString& value)
        : label_(std::make_shared<ParagraphBlock>(label, style(9)))
        , colon_(std::make_shared<ParagraphBlock>(QStringLiteral(":"), style(9)))
        , value_(std::make_shared<ParagraphBlock>(value, style(9)))
        , row_(std::make_shared<RowBlock>(VAlign::Top))
    {
        row_->fixed(kMeldingLabelWidth, label_)
            .natural(std::make_shared<PaddingBlock>(colon_, QMarginsF(0, 0, kColonSpace, 0)))
            .weighted(1.0, value_);
    }

    double height(TextMeasurer& measurer, double width) override { return row_->height(measurer, width); }
    void paint(Canvas& canvas, const QRectF& rect) override { row_->paint(canvas, rect); }

    // The row is aligned to the top, so a cut measured in the value paragraph is also a cut of the
    // whole line. Only cuts at or below the foot of the label and colon are offered, as a higher
    // one would go through the label. With a label of two lines, 22 pt high, and value cuts at 11,
    // 22 and 33, the cut at 11 is dropped and 22 and 33 remain.
    std::vector<double> cutPositions(TextMeasurer& measurer, double width) override
    {
        const std::vector<double> widths = row_->columnWidths(measurer, width);
        const double head = std::max(label_->height(measurer, widths[0]), colon_->height(measurer, widths[1]));
        std::vector<double> cuts;
        for (double c : value_->cutPositions(measurer, widths[2])) {
            if (c >= head - kMeldingEpsilon)
                cuts.push_back(c);
        }
        return cuts;
    }

private:
    std::shared_ptr<ParagraphBlock> label_;
    std::shared_ptr<ParagraphBlock> colon_;
    std::shared_ptr<ParagraphBlock> value_;
    std::shared_ptr<RowBlock> row_;
};

BlockPtr labelLine(const QString& label, const QString& value)
{
    return P::padded(std::make_shared<LabelLine>(label, value), 0, 2);
}

// A box holding a text in 9 pt: at least its given height, taller when the
// text needs it, so that a long remark or name is never hidden by the box.
// A box taller than a page is cut between the text's lines.
class TextBox : public Block {
public:
    // Empty content leaves `text_` null and the box without a child. Members are initialised in
    // the order of their declaration, so `text_` must stay declared before `box_`, which is built
    // from it.
    TextBox(const QString& content, const BoxBlock::Style& boxStyle, double minHeight)
        : text_(content.isEmpty() ? nullptr : std::make_shared<ParagraphBlock>(content, style(9)))
        , box_(std::make_shared<BoxBlock>(text_, boxStyle))
        , padding_(boxStyle.padding)
        , minHeight_(minHeight)
    {
    }

    double height(TextMeasurer& measurer, double width) override
    {
        // The minimum applies to the outer height. Text that needs more raises the height, and
        // text that needs less leaves the box at its minimum.
        return std::max(minHeight_, box_->height(measurer, width));
    }
    void paint(Canvas& canvas, const QRectF& rect) override { box_->paint(canvas, rect); }

    std::vector<double> cutPositions(TextMeasurer& measurer, double width) override
    {
        std::vector<double> cuts;
        // An empty box has no lines to cut between, and `text_` is null here.
        if (!text_)
            return cuts;
        // The text is measured at the width left inside the padding, because its line breaks, and
        // with them the cuts, depend on that width. It is kept at 0 or more for a box narrower
        // than its padding.
        const double inner = std::max(0.0, width - padding_.left() - padding_.right());
        // The paragraph counts from its own top, the box from its outer edge. With a top padding
        // of 3, a cut at 11 in the text is reported as 14.
        for (double c : text_->cutPositions(measurer, inner))
            cuts.push_back(padding_.top() + c);
        return cuts;
    }

private:
    std::shared_ptr<ParagraphBlock> text_;
    std::shared_ptr<BoxBlock> box_;
    QMarginsF padding_;
    double minHeight_;
};

BoxBlock::Style borderedField()
{
    BoxBlock::Style s;
    s.border = kBorder;
    s.padding = QMarginsF(5, 3, 5, 3);
    return s;
}

BlockPtr secTitle(const QString& title)
{
    return P::padded(P::text(title, style(10.5, true)), 10, 3);
}

BlockPtr caption(const QString& t)
{
    return P::text(t, style(11, true));
}

BlockPtr logoBox(const ImageSource& logo)
{
    BoxBlock::Style s;
    s.fill = Qt::white;
    s.border = kBorder;
    s.padding = QMarginsF(8, 8, 8, 8);
    // The image may fill what the padding leaves of the 110 x 72 box: 8 pt on each side gives 94 x
    // 56. Change the box size, the padding and these limits together.
    auto image = std::make_shared<ImageBlock>(logo, ImageFit::Contain, 110.0 - 16.0, 72.0 - 16.0);
    auto box = std::make_shared<BoxBlock>(image, s);
    box->setSize(110.0, 72.0);
    return box;
}

// Filled once in build() and read by both pages in both composing passes.
struct HeaderValues {
    QString projectNumber;
    QString printDate;
    std::optional<ImageSource> logo; // one source for both pages, so that the file holds the logo once
};

// The header is an ordinary block at the start of a run, so pages on which that run continues do
// not repeat it. Without a logo the text column is returned alone and takes the full width; with
// one it takes what the 110 pt logo column leaves.
BlockPtr pageHeader(const QString& pageText, const HeaderValues& values)
{
    TextStyle titleStyle = style(20);
    titleStyle.italic = true;
    auto column = std::make_shared<StackBlock>();
    column->add(P::text(QStringLiteral("Melding gevaarlijke situatie"), titleStyle));
    column->add(P::gap(6));
    column->add(labelLine(QStringLiteral("Project-/werkbonnummer"), values.projectNumber));
    column->add(labelLine(QStringLiteral("Printdatum"), values.printDate));
    column->add(labelLine(QStringLiteral("Pagina"), pageText));
    if (!values.logo)
        return column;
    auto row = std::make_shared<RowBlock>(VAlign::Top);
    row->weighted(1.0, column);
    row->fixed(110.0, logoBox(*values.logo));
    return row;
}

// A bordered box 90 pt high with the signature fitted and centred in it;
// empty when there is no signature or it cannot be read.
BlockPtr sigBox(const QString& signature, const QString& signer, QStringList& omitted)
{
    // Stays null when signatureImage() yields no source, and the box below is then drawn around
    // nothing at its full height.
    BlockPtr image;
    // The height limit of 88 is the 90 pt box less the 1 pt padding above and below, which keeps
    // the signature off the border.
    if (const auto source = P::signatureImage(signature, signer, &omitted))
        image = std::make_shared<ImageBlock>(*source, ImageFit::Contain, std::nullopt, 88.0, HAlign::Center);
    BoxBlock::Style s;
    s.border = kBorder;
    s.padding = QMarginsF(1, 1, 1, 1);
    auto box = std::make_shared<BoxBlock>(image, s);
    box->setSize(std::nullopt, 90.0).setAlignment(HAlign::Left, HAlign::Center, VAlign::Center);
    return box;
}

// One white box per photo, each in an equal share of the content width; the
// photo keeps its aspect ratio and its box hugs it, centred in its share.
BlockPtr photoRow(const std::vector<QString>& paths, double contentWidth)
{
    const double share = contentWidth / double(paths.size());
    const bool pair = paths.size() > 1;
    auto row = std::make_shared<RowBlock>(VAlign::Center);
    for (size_t i = 0; i < paths.size(); ++i) {
        // Only the side facing the other photo is kept free: the right of the first and the left
        // of the second. A single photo gets no gap.
        const double freeLeft = pair && i == 1 ? kPhotoGap : 0.0;
        const double freeRight = pair && i == 0 ? kPhotoGap : 0.0;
        // The space for the picture alone. With a content width of 540 and two photos, each share
        // is 270, less 6 for the gap and 12 for the margins: 252 wide and 178 high. One photo
        // would get 528 x 178.
        const QSizeF room(std::max(0.0, share - freeLeft - freeRight - 2 * kPhotoMargin),
                          kPhotoRowHeight - 2 * kPhotoMargin);
        // Built without size limits first, only to learn whether the file can be read and what its
        // natural size is.
        auto photo = std::make_shared<ImageBlock>(ImageDecoder::fromFile(paths[i]), ImageFit::Contain);
        QSizeF size = room;
        if (photo->unreadable()) {
            // Given the whole room, so that the writer tries it and names it.
            photo = std::make_shared<ImageBlock>(ImageDecoder::fromFile(paths[i]), ImageFit::Contain, room.width(),
                                                 room.height());
        } else {
            // Scales to the largest size that fits the room, enlarging small photos as well. A
            // 4000 x 3000 photo in 252 x 178 is limited by the height and becomes about 237 x 178.
            size = QSizeF(photo->naturalSize()).scaled(room, Qt::KeepAspectRatio);
        }
        BoxBlock::Style white;
        white.fill = Qt::white;
        white.padding = QMarginsF(kPhotoMargin, kPhotoMargin, kPhotoMargin, kPhotoMargin);
        auto box = std::make_shared<BoxBlock>(photo, white);
        // Adds back the margins taken off the room, so the white border is 6 pt on every side
        // whatever the photo's shape.
        box->setSize(size.width() + 2 * kPhotoMargin, size.height() + 2 * kPhotoMargin)
            .setAlignment(HAlign::Center, HAlign::Left, VAlign::Top);
        row->weighted(1.0, std::make_shared<PaddingBlock>(box, QMarginsF(freeLeft, 0, freeRight, 0)));
    }
    // An unstyled frame holds the row at 190 pt, so the text below starts at the same height for
    // wide, low photos as for tall ones.
    auto frame = std::make_shared<BoxBlock>(row, BoxBlock::Style{});
    frame->setSize(std::nullopt, kPhotoRowHeight).setAlignment(HAlign::Left, HAlign::Left, VAlign::Center);
    return frame;
}

// The number takes the remaining width and the classification only its own, which pushes the
// classification to the right end of the red bar.
BlockPtr banner(std::int64_t number, const QString& classification)
{
    const TextStyle white = style(13, true, Qt::white);
    auto row = std::make_shared<RowBlock>(VAlign::Center);
    row->weighted(1.0, P::text(QString::number(number), white));
    row->natural(P::text(classification.toLower(), white));
    BoxBlock::Style s;
    s.fill = kBanner;
    s.padding = QMarginsF(8, 7, 8, 7);
    return std::make_shared<BoxBlock>(row, s);
}

BlockPtr dateRow(const QString& date)
{
    auto box = std::make_shared<BoxBlock>(text9(date), borderedField());
    box->setSize(130.0, 22.0);
    auto row = std::make_shared<RowBlock>(VAlign::Center);
    row->natural(caption(QStringLiteral("Datum")));
    row->fixed(8.0, std::make_shared<SpacerBlock>(0.0));
    row->fixed(130.0, box);
    return row;
}

// `name` is what the name box prints and may be empty. `signer` only identifies the signature when
// it is named in `omitted`, so it must have a usable text even without a name.
BlockPtr signatory(const QString& nameCaption, const QString& name, const QString& signature, const QString& signer,
                   QStringList& omitted)
{
    auto column = std::make_shared<StackBlock>();
    column->add(caption(nameCaption));
    column->add(P::gap(4));
    column->add(std::make_shared<TextBox>(name, borderedField(), 22.0));
    column->add(P::gap(8));
    column->add(caption(QStringLiteral("Handtekening")));
    column->add(P::gap(4));
    column->add(sigBox(signature, signer, omitted));
    return column;
}

PdfDocument::Run page(std::vector<BlockPtr> blocks)
{
    // contentWidth() subtracts this same margin on the left and right. The photo row is sized from
    // that method, so the two must stay in step.
    const double m = ReportMeldingPages::kMargin;
    return PdfDocument::Run{std::move(blocks), nullptr, QMarginsF(m, m, m, m), kBackground};
}

std::vector<BlockPtr> firstPage(const MeldingPagesInput& in, const HeaderValues& header, const QString& pageText)
{
    // Without general data a default object stands in, so every label of the fixed sections is
    // still printed.
    const GeneralData g = in.general.value_or(GeneralData{});
    std::vector<BlockPtr> b{pageHeader(pageText, header), P::gap(16)};

    b.push_back(secTitle(QStringLiteral("Opdrachtgever")));
    b.push_back(labelLine(QStringLiteral("Naam bedrijf"), g.clientCompany));
    b.push_back(labelLine(QStringLiteral("Contactpersoon"), g.clientContact));
    b.push_back(labelLine(QStringLiteral("Telefoonnummer"), g.clientPhone));
    b.push_back(labelLine(QStringLiteral("Mail"), g.clientEmail));
    b.push_back(labelLine(QStringLiteral("Adres"), g.clientAddress));
    b.push_back(labelLine(QStringLiteral("Plaats"), g.clientPostalCity));

    const QString& irName = in.installatieverantwoordelijkeNaam;
    const QString& irPhone = in.installatieverantwoordelijkeTelefoon;
    // The title appears when either value is present, and each line only for its own value, so the
    // section never consists of a title alone.
    if (!irName.isEmpty() || !irPhone.isEmpty()) {
        b.push_back(secTitle(QStringLiteral("Installatieverantwoordelijke")));
        if (!irName.isEmpty())
            b.push_back(labelLine(QStringLiteral("Naam"), irName));
        if (!irPhone.isEmpty())
            b.push_back(labelLine(QStringLiteral("Telefoonnummer"), irPhone));
    }

    b.push_back(secTitle(QStringLiteral("Inspectieadres")));
    b.push_back(labelLine(QStringLiteral("Adres"), g.inspectionAddressStreet));
    b.push_back(labelLine(QStringLiteral("Plaats"), g.inspectionAddressPostalCity));
    b.push_back(labelLine(QStringLiteral("Contactpersoon"), g.inspectionAddressContact));
    b.push_back(labelLine(QStringLiteral("Telefoonnummer"), g.inspectionAddressPhone));
    b.push_back(labelLine(QStringLiteral("Mail"), g.inspectionAddressEmail));

    b.push_back(secTitle(QStringLiteral("Inspectie uitgevoerd door")));
    b.push_back(labelLine(QStringLiteral("Naam bedrijf"), g.inspectorCompany));
    b.push_back(labelLine(QStringLiteral("Adres"), g.inspectorAddress));
    b.push_back(labelLine(QStringLiteral("Plaats"), g.inspectorPostalCity));
    b.push_back(labelLine(QStringLiteral("Telefoon"), g.inspectorPhone));
    b.push_back(labelLine(QStringLiteral("E-mail"), g.inspectorEmail));

    b.push_back(P::gap(20));
    if (!in.message.isEmpty())
        b.push_back(text9(in.message));
    return b;
}

std::vector<BlockPtr> secondPage(const MeldingPagesInput& in, const HeaderValues& header, const QString& pageText,
                                 QStringList& omitted)
{
    const Defect& d = in.defect;
    std::vector<BlockPtr> b{pageHeader(pageText, header), P::gap(14)};
    b.push_back(banner(in.displayNumber, d.classification));
    b.push_back(P::gap(14));

    std::vector<QString> photos;
    // Photos that are not present are left out and the rest move up. A defect with only its second
    // photo therefore shows that one across the full content width.
    for (const auto& path : {d.photo1Path, d.photo2Path}) {
        if (const auto present = P::presentPhoto(path, &omitted))
            photos.push_back(*present);
    }
    if (!photos.empty()) {
        b.push_back(photoRow(photos, ReportMeldingPages::contentWidth()));
        b.push_back(P::gap(8));
    }
    if (!d.description.isEmpty())
        b.push_back(text9(d.description));
    if (!d.toelichting.isEmpty()) {
        b.push_back(P::gap(4));
        b.push_back(labelLine(QStringLiteral("Toelichting"), d.toelichting));
    }

    b.push_back(P::gap(14));
    b.push_back(caption(QStringLiteral("Opmerkingen")));
    b.push_back(P::gap(4));
    BoxBlock::Style remarks;
    remarks.fill = Qt::white;
    remarks.padding = QMarginsF(6, 6, 6, 6);
    // Without remarks a white box of 55 pt remains on the page; longer remarks make it grow.
    b.push_back(std::make_shared<TextBox>(in.opmerkingen, remarks, 55.0));

    b.push_back(P::gap(16));
    // Uses the header's date rather than asking for today's again, so both dates on the page are
    // equal even around midnight.
    b.push_back(dateRow(header.printDate));

    b.push_back(P::gap(12));
    const QString number = QString::number(in.displayNumber);
    auto people = std::make_shared<RowBlock>(VAlign::Top, 20.0);
    people->weighted(1.0, signatory(QStringLiteral("Naam inspecteur"), in.inspectorName, in.inspectorSignature,
                                    in.inspectorName.isEmpty() ? QStringLiteral("de inspecteur") : in.inspectorName,
                                    omitted));
    // Without a customer name the note carries the defect's number, for example "de klant bij
    // gebrek 7", so that notes from several defects can be told apart. The name box itself still
    // gets the empty name.
    people->weighted(
        1.0, signatory(QStringLiteral("Naam klant"), in.customerName, in.customerSignature,
                       in.customerName.isEmpty() ? QStringLiteral("de klant bij gebrek ") + number : in.customerName,
                       omitted));
    b.push_back(people);
    return b;
}

// Lays the run out in a temporary document of its own, so the count covers this run alone and the
// run stays usable for the caller. The result is at least 1, which the page numbering in build()
// depends on.
int printedPages(const PdfDocument::Run& run)
{
    PdfDocument document;
    document.addRun(run);
    TextMeasurer measurer;
    return std::max(1, int(document.layout(measurer).pages.size()));
}

} // namespace

double ReportMeldingPages::contentWidth()
{
    return kPageWidth - 2 * kMargin;
}

std::vector<PdfDocument::Run> ReportMeldingPages::build(const MeldingPagesInput& in, QStringList& omitted)
{
    HeaderValues header;
    header.projectNumber = in.titlePage ? in.titlePage->projectNumber : QString();
    header.printDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Decoded once here, outside the composing passes, so that a second pass uses the same source
    // again.
    if (in.headerLogo && !in.headerLogo->isEmpty())
        header.logo = ImageDecoder::fromBytes(*in.headerLogo);

    // Builds both runs from scratch for the given page texts. Only the second page writes notes,
    // since the photos and signatures are there.
    auto make = [&in, &header](const QString& first, const QString& second, QStringList& notes) {
        std::vector<PdfDocument::Run> runs;
        runs.push_back(page(firstPage(in, header, first)));
        runs.push_back(page(secondPage(in, header, second, notes)));
        return runs;
    };
    QStringList notes;
    std::vector<PdfDocument::Run> runs = make(QStringLiteral("1 van 2"), QStringLiteral("2 van 2"), notes);
    // A long text continues a page onto further ones, so the header counts
    // the pages as they are printed.
    const int first = printedPages(runs[0]);
    // With a first run of two pages and a second of one, `first` is 2 and the total 3: the headers
    // then read "1 van 3" and "3 van 3".
    const int total = first + printedPages(runs[1]);
    // Each count is at least 1, so a total of 2 means one page per run and the texts of the first
    // pass are right. Otherwise the second pass relies on the counts of the first, so the page
    // text must not change the height of the header.
    if (total != 2) {
        // Composing again names the same omissions again; without clearing, each would be listed
        // twice.
        notes.clear();
        runs = make(QStringLiteral("1 van %1").arg(total),
                    QStringLiteral("%1 van %2").arg(QString::number(first + 1), QString::number(total)), notes);
    }
    // Appends, so that notes the caller already holds are kept.
    omitted << notes;
    return runs;
}

} // namespace dovalek
