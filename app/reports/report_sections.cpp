/*
 * Turns inspection records into the blocks of the report's chapters: general data, inspection
 * details, final assessment, switchboards, solar installations, drawings and attachments. The
 * chapter methods return blocks and leave their placement on pages to the caller, while
 * addAttachmentPages writes into the PdfDocument itself. Optional groups are tested before their
 * heading is added. Photos and signatures that can't be used are left out and noted in omitted_,
 * which the const methods share and extend, so the list is complete only after the chapters that
 * use them have been built.
 */
#include "app/reports/report_sections.h"

#include "app/models/classification.h"
#include "app/pdf/canvas.h"
#include "app/pdf/divider_block.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/padding_block.h"
#include "app/pdf/page_break_block.h"
#include "app/pdf/painted_block.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/row_block.h"
#include "app/pdf/slots_block.h"
#include "app/pdf/stack_block.h"
#include "app/pdf/table_block.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/report_primitives.h"
#include "app/utils/app_exception.h"
#include "app/utils/multi_select_options.h"

#include <QSet>

#include <array>

namespace dovalek {

namespace {

using P = ReportPrimitives;

// A 14 pt bold heading with 4 pt below it.
BlockPtr heading(const QString& t)
{
    // Unlike P::subTitle, this heading carries no keep-with-next hint.
    return P::padded(P::text(t, P::style(14, true)), 0, 4);
}

bool has(const QString& s)
{
    return !s.isEmpty();
}

// An unset optional and one that holds an empty text count the same.
bool has(const std::optional<QString>& s)
{
    return s && !s->isEmpty();
}

QString orDash(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// Zero is a value and prints as 0; only an unset number becomes a dash.
QString orDash(const std::optional<std::int64_t>& n)
{
    return n ? QString::number(*n) : QStringLiteral("-");
}

// A label/value row added only when its value is not empty.
void addFilled(std::vector<BlockPtr>& out, const QString& label, const QString& value)
{
    if (!value.isEmpty())
        out.push_back(P::labelValue(label, value));
}

void addFilled(std::vector<BlockPtr>& out, const QString& label, const std::optional<QString>& value)
{
    if (has(value))
        out.push_back(P::labelValue(label, *value));
}

// Takes its list by value and empties that, so a caller that wants to avoid copying the pointers
// passes a temporary or uses std::move.
void append(std::vector<BlockPtr>& out, std::vector<BlockPtr> more)
{
    for (BlockPtr& b : more)
        out.push_back(std::move(b));
}

BlockPtr stackOf(std::vector<BlockPtr> blocks)
{
    return std::make_shared<StackBlock>(std::move(blocks));
}

// An image file or bytes fitted into a box of the given size.
BlockPtr fittedImage(const ImageSource& source, std::optional<double> width, double height)
{
    return std::make_shared<ImageBlock>(source, ImageFit::Contain, width, height, HAlign::Center);
}

// Catching the exception here keeps one unreadable picture from stopping the whole chapter; the
// drawing then continues with a natural size of 0 x 0.
QSize probeOrEmpty(const ImageSource& source)
{
    try {
        return ImageDecoder::probe(source);
    } catch (const AppException&) {
        return QSize(0, 0); // the painter names it when it fails to decode
    }
}

// One drawing area: the image stretched over 515 x 360 pt and, when given,
// the pins over it, cut at the area's edges.
BlockPtr drawingArea(const QByteArray& image, const std::vector<TekeningPin>* pins)
{
    const ImageSource source = ImageDecoder::fromBytes(image);
    const QSize natural = probeOrEmpty(source);
    // The painter is stored in the block and may run after this call has returned, so it captures
    // its own copy of the pins instead of the pointer. A null pointer becomes an empty list.
    std::vector<TekeningPin> shown = pins ? *pins : std::vector<TekeningPin>();
    auto painter = [source, natural, shown](Canvas& canvas, const QRectF& box) {
        // Only the top left corner of the box is used; the size is the fixed drawing size.
        const QRectF area(box.topLeft(), QSizeF(ReportSections::kDrawingWidth, ReportSections::kDrawingHeight));
        canvas.add(ImageItem{area, source, natural, ImageFit::Stretch});
        const TextStyle number = P::style(6, true, Qt::white);
        TextMeasurer& m = canvas.measurer();
        for (const TekeningPin& pin : shown) {
            // Pin positions are fractions of the area, measured from its top left corner. On 515 x
            // 360 a pin at x 0.5 and y 0.25 lies 257.5 to the right and 90 down, and its circle
            // reaches 8 to each side of that point.
            const QPointF c(area.left() + pin.x * area.width(), area.top() + pin.y * area.height());
            const QColor color = ClassificationColors::pin().colorFor(pin.kleur);
            canvas.add(EllipseItem{QRectF(c.x() - 8, c.y() - 8, 16, 16), color, QColor(), 0.0});
            const QString label = QString::number(pin.volgnummer);
            const double w = m.advance(label, number);
            // Centres the number vertically on the pin. Text reaches its ascent above the baseline
            // and its descent below it, so the baseline belongs half their difference under the
            // centre: an ascent of 6 and a descent of 2 put it 2 lower.
            const double baseline = c.y() + (m.ascent(number) - m.descent(number)) / 2.0;
            canvas.add(TextItem{QPointF(c.x() - w / 2.0, baseline), label, number});
        }
    };
    return std::make_shared<PaintedBlock>(painter, ReportSections::kDrawingWidth, ReportSections::kDrawingHeight);
}

// An image that fills the rectangle it is given, aspect ratio kept, centred.
BlockPtr filledImage(const QByteArray& image)
{
    const ImageSource source = ImageDecoder::fromBytes(image);
    const QSize natural = probeOrEmpty(source);
    auto painter = [source, natural](Canvas& canvas, const QRectF& box) {
        canvas.add(ImageItem{box, source, natural, ImageFit::Contain});
    };
    // In contrast to drawingArea no width or height is set, and the painter draws into the whole
    // box it receives. addAttachmentPages uses this to show a page as large as its slot allows.
    return std::make_shared<PaintedBlock>(painter, std::nullopt, std::nullopt, 1.0);
}

} // namespace

// Empty parts are dropped before joining, so no stray dash appears: "Hal", an empty text and "Kast
// 2" give "Hal - Kast 2". Three empty parts give an empty text, which inverterBlock tests for
// before it extends its title.
QString ReportSections::dashed(const QString& a, const QString& b, const QString& c)
{
    QStringList parts;
    for (const QString& s : {a, b, c}) {
        if (!s.isEmpty())
            parts.append(s);
    }
    return parts.join(QStringLiteral(" - "));
}

QString ReportSections::switchboardLocationDashed(const Switchboard& board)
{
    return dashed(board.location, board.locationA, board.locationB);
}

// Unset paths are dropped without a word, missing files with a note in omitted_. The result keeps
// the order but can be shorter than the input, so a position in it no longer tells which photo
// field a path came from.
std::vector<QString> ReportSections::existingPhotos(const std::vector<std::optional<QString>>& paths) const
{
    std::vector<QString> found;
    for (const auto& path : paths) {
        if (const auto present = P::presentPhoto(path, &omitted_))
            found.push_back(*present);
    }
    return found;
}

// ---- General data ----

std::vector<MeasurementInstrument> ReportSections::selectedInstruments(const std::vector<MeasurementInstrument>& all,
                                                                       const QString& ids)
{
    // ids is a comma-separated text. Pieces that aren't whole numbers are skipped, so "3, x,7"
    // gives 3 and 7, and the set removes repeats.
    QSet<std::int64_t> wanted;
    for (const QString& piece : ids.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong id = piece.trimmed().toLongLong(&ok);
        if (ok)
            wanted.insert(id);
    }
    std::vector<MeasurementInstrument> selected;
    // Walks the full list rather than the ids, so the result follows the order of the instruments
    // and not that of the selection. An id that matches no instrument adds nothing, and an
    // instrument without an id can't be selected.
    for (const MeasurementInstrument& i : all) {
        if (i.id && wanted.contains(*i.id))
            selected.push_back(i);
    }
    return selected;
}

// Four address groups come first, then the table of selected instruments. The chapter title is
// added even when everything below it is empty.
std::vector<BlockPtr> ReportSections::generalData(const std::vector<MeasurementInstrument>& instruments,
                                                  const GeneralData& g) const
{
    std::vector<BlockPtr> out{P::sectionTitle(QStringLiteral("Algemene Gegevens")), P::gap(10)};
    using Rows = std::vector<std::pair<QString, QString>>;
    // A first pass looks for a filled value, so a group without one leaves no title or gap;
    // addFilled then skips the single empty rows. The last group passes false for gapAfter, as the
    // instrument table starts with a 12 pt gap of its own.
    auto group = [&out](const QString& title, const Rows& rows, bool gapAfter) {
        bool any = false;
        for (const auto& r : rows)
            any = any || !r.second.isEmpty();
        if (!any)
            return;
        out.push_back(P::subTitle(title));
        for (const auto& [label, value] : rows)
            addFilled(out, label, value);
        if (gapAfter)
            out.push_back(P::gap(10));
    };
    // The labels differ between the groups on purpose ("Naam Bedrijf" / "Naam bedrijf", "Telefoonnummer" / "Telefoon").
    group(QStringLiteral("Opdrachtgever"),
          {{QStringLiteral("Naam Bedrijf"), g.clientCompany},
           {QStringLiteral("Adres"), g.clientAddress},
           {QStringLiteral("Postcode Plaats"), g.clientPostalCity},
           {QStringLiteral("Contactpersoon"), g.clientContact},
           {QStringLiteral("Telefoonnummer"), g.clientPhone},
           {QStringLiteral("Mail"), g.clientEmail}},
          true);
    group(QStringLiteral("Installatieverantwoordelijke"),
          {{QStringLiteral("Installatieverantwoordelijke"), g.installationResponsibleName},
           {QStringLiteral("Telefoonnummer"), g.installationResponsiblePhone}},
          true);
    group(QStringLiteral("Inspectieadres"),
          {{QStringLiteral("Naam"), g.inspectionAddressName},
           {QStringLiteral("Adres"), g.inspectionAddressStreet},
           {QStringLiteral("Postcode Plaats"), g.inspectionAddressPostalCity},
           {QStringLiteral("Contactpersoon"), g.inspectionAddressContact},
           {QStringLiteral("Telefoonnummer"), g.inspectionAddressPhone},
           {QStringLiteral("Mail"), g.inspectionAddressEmail}},
          true);
    group(QStringLiteral("Inspectiebedrijf"),
          {{QStringLiteral("Naam bedrijf"), g.inspectorCompany},
           {QStringLiteral("Adres"), g.inspectorAddress},
           {QStringLiteral("Postcode Plaats"), g.inspectorPostalCity},
           {QStringLiteral("Telefoon"), g.inspectorPhone},
           {QStringLiteral("Mail"), g.inspectorEmail},
           {QStringLiteral("Contactpersoon"), g.inspectorContact},
           {QStringLiteral("Eindverantwoordelijke"), g.inspectorFinalResponsible},
           {QStringLiteral("Auteur"), g.inspectorAuthor},
           {QStringLiteral("Inspecteur(s)"), g.inspectors}},
          false);

    const std::vector<MeasurementInstrument> selected = selectedInstruments(instruments, g.measurementInstruments);
    // Tests the matches and not the stored text: ids that no longer belong to an instrument would
    // otherwise leave a table with only its header.
    if (!selected.empty()) {
        std::vector<QStringList> rows;
        for (const MeasurementInstrument& i : selected)
            rows.push_back({i.registratienummer, i.fabrikant, i.model, i.herkalibratieDatum, i.status});
        out.push_back(P::gap(12));
        out.push_back(P::subTitle(QStringLiteral("Meetinstrumenten")));
        out.push_back(P::gap(4));
        out.push_back(
            P::standardTable({1.1, 1.2, 1.2, 1.1, 0.9},
                             {QStringLiteral("Registratienr."), QStringLiteral("Fabrikant"), QStringLiteral("Model"),
                              QStringLiteral("Herkalibratie"), QStringLiteral("Status")},
                             rows));
    }
    return out;
}

// ---- Inspection details ----

std::vector<BlockPtr> ReportSections::inspectionDetails(const InspectionDetail& d,
                                                        const std::vector<SteekproefItem>& steekproef) const
{
    // Four parts follow, each behind a test of its own fields, so a part without data adds no
    // heading, gap or page break.
    std::vector<BlockPtr> out{P::sectionTitle(QStringLiteral("Inspectie Details")), P::gap(10)};

    // Connection, building and special installations share one test and one closing gap. bouwjaar
    // is not in the test, since it is printed only within the building block, which depends on
    // gebouwfunctie.
    if (has(d.aardingsstelsel) || has(d.netaansluiting) || has(d.hoofdaansluiting) || has(d.gebouwfunctie)
        || has(d.bijzondereInstallatie)) {
        out.push_back(P::subTitle(QStringLiteral("Netaansluiting")));
        addFilled(out, QStringLiteral("Aardingsstelsel"), d.aardingsstelsel);
        addFilled(out, QStringLiteral("Netaansluiting"), d.netaansluiting);
        // The unit is attached here, so the test has to come before it: the combined text is never
        // empty, and addFilled would print a lone " A" for a missing value.
        if (has(d.hoofdaansluiting))
            out.push_back(P::labelValue(QStringLiteral("Hoofdaansluiting"), d.hoofdaansluiting + QStringLiteral(" A")));
        if (has(d.gebouwfunctie)) {
            out.push_back(P::gap(6));
            out.push_back(P::subTitle(QStringLiteral("Gebouw")));
            addFilled(out, QStringLiteral("Bouwjaar"), d.bouwjaar);
            out.push_back(P::labelValue(
                QStringLiteral("Gebouwfunctie volgens Bbl"),
                readMultiSelect(d.gebouwfunctie, allOptions(gebouwfunctieOptions())).join(QStringLiteral(", "))));
        }
        // Composed by hand because labelValue takes a single text, while here each choice gets its
        // own line. The label width and the padding of 2 repeat those of labelValue, so the row
        // lines up with its neighbours; the label has to bring its own colon.
        if (has(d.bijzondereInstallatie)) {
            auto lines = std::make_shared<StackBlock>();
            for (const QString& piece :
                 readMultiSelect(d.bijzondereInstallatie, allOptions(bijzondereInstallatieOptions())))
                lines->add(P::text(QStringLiteral("- ") + piece.trimmed(), P::style(10)));
            auto row = std::make_shared<RowBlock>(VAlign::Top);
            row->fixed(ReportPrimitives::kDefaultLabelWidth,
                       P::text(QStringLiteral("Bijzondere installatie of ruimte:"), P::style(10, true)));
            row->weighted(1.0, lines);
            out.push_back(P::padded(row, 2, 2));
        }
        out.push_back(P::gap(10));
    }

    // A sample list alone is enough to open this part, even when the three texts are empty.
    if (has(d.scopeDescription) || has(d.notInspectedParts) || has(d.notInspectedReason) || !steekproef.empty()) {
        out.push_back(P::subTitle(QStringLiteral("Omvang")));
        addFilled(out, QStringLiteral("Omschrijving van de inspectie"), d.scopeDescription);
        addFilled(out, QStringLiteral("Niet geïnspecteerde delen"), d.notInspectedParts);
        addFilled(out, QStringLiteral("Reden niet inspecteren"), d.notInspectedReason);
        if (!steekproef.empty()) {
            std::vector<QStringList> rows;
            for (const SteekproefItem& s : steekproef)
                rows.push_back({s.beschrijving, QString::number(s.omvangPartij), QString::number(s.steekproef),
                                QString::number(s.g), QString::number(s.f)});
            out.push_back(P::gap(10));
            out.push_back(P::subTitle(QStringLiteral("Steekproef")));
            out.push_back(P::gap(4));
            out.push_back(P::standardTable({2.5, 1.0, 1.0, 0.6, 0.6},
                                           {QStringLiteral("Beschrijving"), QStringLiteral("Omvang partij"),
                                            QStringLiteral("Steekproef"), QStringLiteral("G"), QStringLiteral("F")},
                                           rows));
        }
        out.push_back(P::gap(10));
    }

    if (has(d.inspectionReason) || has(d.performedAccordingTo) || has(d.testedAgainst) || has(d.inleidingToelichting)) {
        out.push_back(P::subTitle(QStringLiteral("Uitgangspunten")));
        addFilled(out, QStringLiteral("Reden van inspectie"), d.inspectionReason);
        addFilled(out, QStringLiteral("Uitgevoerd volgens"), d.performedAccordingTo);
        addFilled(out, QStringLiteral("Getoetst aan"), d.testedAgainst);
        // The test also covers the gap, which would be left standing if the row went through
        // addFilled on its own.
        if (has(d.inleidingToelichting)) {
            out.push_back(P::gap(4));
            out.push_back(P::labelValue(QStringLiteral("Toelichting"), d.inleidingToelichting));
        }
        out.push_back(P::gap(10));
    }

    if (has(d.methodeVisueleInspectie) || has(d.methodeMetingen) || has(d.methodeAanvullendOnderzoek)
        || has(d.methodeCriteria)) {
        out.push_back(P::pageBreak());
        out.push_back(P::subTitle(QStringLiteral("Methode")));
        // Holds pointers to the texts in d to avoid copying them. They stay valid because the
        // array doesn't outlive this call.
        const std::array<std::pair<QString, const QString*>, 3> methods{{
            {QStringLiteral("Visuele inspectie"), &d.methodeVisueleInspectie},
            {QStringLiteral("Metingen en beproevingen"), &d.methodeMetingen},
            {QStringLiteral("Aanvullend onderzoek"), &d.methodeAanvullendOnderzoek},
        }};
        for (const auto& [label, value] : methods) {
            if (value->isEmpty())
                continue;
            // With an empty value the row serves as a bold subheading that ends in a colon.
            out.push_back(P::labelValue(label, QString()));
            out.push_back(P::formattedTextBlock(*value));
            out.push_back(P::gap(6));
        }
        if (has(d.methodeCriteria)) {
            out.push_back(P::pageBreak());
            out.push_back(P::subTitle(QStringLiteral("Classificatie van constateringen")));
            // Passing true keeps the line breaks within a paragraph or list item; in the method
            // texts above, such lines are joined with a space.
            out.push_back(P::formattedTextBlock(d.methodeCriteria, true));
        }
    }
    return out;
}

// ---- Final assessment ----

BlockPtr ReportSections::constateringenTabel(const QStringList& codes)
{
    // Every finding the document lists is counted: a code the table has no
    // column of shows in the grey one, as unknown codes look in the report, so
    // the columns add up to the total.
    std::array<int, Classification::kCount> counts{};
    for (const QString& c : codes)
        ++counts[Classification::indexOrOther(c)];
    // Taken from the list itself. It equals the sum of the columns because each code raises
    // exactly one count by one.
    const int total = int(codes.size());

    // A BoxBlock per cell makes it possible to colour cells one by one. The table's own inset is
    // set to 0 below, so the space around the text comes from the padding here and lies inside the
    // coloured area.
    auto cell = [](const QString& t, const TextStyle& s, double vertical, const QColor& fill) {
        BoxBlock::Style box;
        box.fill = fill;
        box.padding = QMarginsF(2, vertical, 2, vertical);
        return std::make_shared<BoxBlock>(P::text(t, s, TextAlign::Center), box);
    };
    TableBlock::Style tableStyle;
    tableStyle.gridColor = QColor(0xE0, 0xE0, 0xE0);
    tableStyle.gridWidth = 0.5;
    tableStyle.cellInset = 0.0;
    // One weight per column. The loop adds kCount cells to each row and the total adds one more,
    // so these seven weights have to change along with kCount.
    auto table = std::make_shared<TableBlock>(std::vector<double>(7, 1.0), tableStyle);
    std::vector<BlockPtr> header;
    std::vector<BlockPtr> values;
    for (size_t i = 0; i < Classification::kCount; ++i) {
        const QString& code = Classification::codes()[qsizetype(i)];
        const QColor fill = ClassificationColors::reportBadge().colorFor(code);
        const QColor headerText = ClassificationColors::reportBadgeText().colorFor(code);
        header.push_back(cell(code, P::style(9, true, headerText), 4, fill));
        // A count of zero is printed in light grey and other counts in bold in the fill colour of
        // their header, so the codes that occur stand out.
        const TextStyle countStyle = counts[i] == 0 ? P::style(10, false, QColor(0xBD, 0xBD, 0xBD))
                                                    : P::style(10, true, fill);
        values.push_back(cell(QString::number(counts[i]), countStyle, 5, Qt::white));
    }
    header.push_back(cell(QStringLiteral("Totaal"), P::style(9, true), 4, QColor(0xE0, 0xE0, 0xE0)));
    values.push_back(cell(QString::number(total), P::style(10, true), 5, QColor(0xEE, 0xEE, 0xEE)));
    table->addRow(std::move(header));
    table->addRow(std::move(values));

    return stackOf({P::text(QStringLiteral("Overzicht constateringen"), P::style(11, true, QColor(0x19, 0x76, 0xD2))),
                    P::gap(4), table});
}

// The findings table and the signature part are added whatever the input; the assessment and the
// next inspection appear only when their text is filled.
std::vector<BlockPtr> ReportSections::finalAssessment(const FinalAssessment& a,
                                                      const std::vector<Defect>& defects) const
{
    std::vector<BlockPtr> out{P::sectionTitle(QStringLiteral("Eindbeoordeling")), P::gap(10)};
    if (has(a.eindbeoordeling)) {
        out.push_back(P::subTitle(QStringLiteral("Beoordeling")));
        out.push_back(P::textBlock(a.eindbeoordeling));
        out.push_back(P::gap(10));
    }
    // One code per defect, repeats and empty ones included, because the table counts entries.
    // Removing duplicates here would lower both the columns and the total.
    QStringList codes;
    for (const Defect& d : defects)
        codes.append(d.classification);
    out.push_back(constateringenTabel(codes));
    out.push_back(P::gap(10));
    if (has(a.volgendInspectie)) {
        out.push_back(P::subTitle(QStringLiteral("Volgende inspectie")));
        out.push_back(P::textBlock(a.volgendInspectie));
        out.push_back(P::gap(10));
    }
    out.push_back(P::gap(16));
    out.push_back(P::subTitle(QStringLiteral("Ondertekening")));
    out.push_back(P::gap(8));
    // Both signatories are added even when their fields are empty, which keeps two equal columns;
    // an empty one shows only its signature box. Unreadable signatures end up in omitted_, the
    // first signatory's before the second's.
    auto signatories = std::make_shared<RowBlock>(VAlign::Top, 20.0);
    signatories->weighted(1.0, P::signatoryBlock(a.naam1, a.functie1, a.datum1, a.handtekening1, &omitted_));
    signatories->weighted(1.0, P::signatoryBlock(a.naam2, a.functie2, a.datum2, a.handtekening2, &omitted_));
    out.push_back(signatories);
    return out;
}

// ---- Switchboard ----

std::vector<BlockPtr> ReportSections::hoofdschakelaarBlocks(const Switchboard& board)
{
    // A copy, because an entry may be added to it for an older record. As soon as the board has
    // one entry of its own, the single fields aren't read here.
    std::vector<HoofdschakelaarEntry> entries = board.hoofdschakelaars;
    if (entries.empty()
        && (has(board.protection) || board.mainSwitchCurrent || board.mainSwitchPoles || board.cableType
            || board.cableCrossSection || board.cableLength)) {
        // An older record keeps its single main switch in the switchboard's own fields.
        HoofdschakelaarEntry e;
        // Numbers become text and unset ones an empty text, so orDash treats these values below
        // just like those of a regular entry.
        e.voorbeveiliging = board.protection;
        e.hoofdschakelaar = board.mainSwitchCurrent ? QString::number(*board.mainSwitchCurrent) : QString();
        e.aantalPolen = board.mainSwitchPoles ? QString::number(*board.mainSwitchPoles) : QString();
        e.leidingType = board.cableType.value_or(QString());
        e.leidingDoorsnede = board.cableCrossSection ? QString::number(*board.cableCrossSection) : QString();
        e.leidingLengte = board.cableLength ? QString::number(*board.cableLength) : QString();
        entries.push_back(e);
    }
    std::vector<BlockPtr> out;
    for (size_t i = 0; i < entries.size(); ++i) {
        const HoofdschakelaarEntry& e = entries[i];
        // A single switch gets no number. From two upwards they are numbered from 1, while i
        // counts from 0.
        if (entries.size() >= 2)
            out.push_back(
                P::padded(P::text(QStringLiteral("Hoofdschakelaar %1").arg(i + 1), P::style(10, true)), 4, 2));
        // Missing values show as a dash inside the fixed pattern: 63 without a number of poles
        // reads "63 A, - polig".
        out.push_back(P::labelValuePair(
            QStringLiteral("Voorbeveiliging"), orDash(e.voorbeveiliging), QStringLiteral("Hoofdschakelaar"),
            orDash(e.hoofdschakelaar) + QStringLiteral(" A, ") + orDash(e.aantalPolen) + QStringLiteral(" polig")));
        // Several fields form one text: leidingType YMvK, leidingAders 5 and leidingDoorsnede 10
        // read "YMvK 5x10 mm²".
        out.push_back(P::labelValuePair(QStringLiteral("Leiding"),
                                        orDash(e.leidingType) + QLatin1Char(' ') + orDash(e.leidingAders)
                                            + QLatin1Char('x') + orDash(e.leidingDoorsnede) + QStringLiteral(" mm²"),
                                        QStringLiteral("Lengte"), orDash(e.leidingLengte) + QStringLiteral(" m")));
    }
    return out;
}

// Returns one stack in print order: title, location and electrical data, main switches,
// protection, photos, checklists. The title is always there; the paired rows appear as soon as one
// of their two fields is set, with a dash for the other.
BlockPtr ReportSections::switchboardBlock(const Switchboard& b) const
{
    std::vector<BlockPtr> out{P::sectionTitle(QStringLiteral("Verdeler: ") + b.name), P::gap(10)};
    if (has(b.location) || has(b.locationA) || has(b.locationB))
        out.push_back(P::labelValue(QStringLiteral("Locatie"), switchboardLocationDashed(b), 110.0));
    if (has(b.system) || b.shortCircuitCurrent)
        out.push_back(P::labelValuePair(QStringLiteral("Stelsel"), orDash(b.system), QStringLiteral("Kortsluitstroom"),
                                        orDash(b.shortCircuitCurrent) + QStringLiteral(" A")));
    append(out, hoofdschakelaarBlocks(b));
    if (has(b.beschermingsklasse) || has(b.protectionClass))
        out.push_back(P::labelValuePair(QStringLiteral("Beschermingsklasse"), orDash(b.beschermingsklasse),
                                        QStringLiteral("Beschermingsgraad omhulsel"), orDash(b.protectionClass)));
    out.push_back(P::gap(10));

    const std::vector<QString> photos = existingPhotos({b.photo1Path, b.photo2Path});
    if (!photos.empty()) {
        // The photos have equal weight, so one takes the whole row and two share it. When neither
        // file exists, the row and its gap are both left out.
        auto row = std::make_shared<RowBlock>(VAlign::Top, 8.0);
        for (const QString& path : photos)
            row->weighted(1.0, fittedImage(ImageDecoder::fromFile(path), std::nullopt, 130.0));
        out.push_back(row);
        out.push_back(P::gap(10));
    }
    // This flag covers both lists, so switching it off hides the measurements as well as the
    // visual inspection.
    if (b.includeChecklistInPdf) {
        if (!b.visualInspection.empty()) {
            out.push_back(P::subTitle(QStringLiteral("Visuele inspectie")));
            for (const auto& [label, answer] : b.visualInspection.entries())
                out.push_back(P::checklistRow(label, answer));
            out.push_back(P::gap(10));
        }
        if (!b.measurements.empty()) {
            out.push_back(P::subTitle(QStringLiteral("Metingen en beproevingen")));
            for (const auto& [label, answer] : b.measurements.entries())
                out.push_back(P::checklistRow(label, answer));
        }
    }
    return stackOf(std::move(out));
}

// ---- Solar installation ----

BlockPtr ReportSections::photoRow(const std::vector<QString>& paths) const
{
    auto row = std::make_shared<RowBlock>(VAlign::Center);
    // Paths after the fourth are ignored. solarInstallation collects from four photo fields, so it
    // stays within this limit.
    for (size_t i = 0; i < paths.size() && i < 4; ++i) {
        auto photo = std::make_shared<PaddingBlock>(fittedImage(ImageDecoder::fromFile(paths[i]), std::nullopt, 120.0),
                                                    QMarginsF(0, 0, 6, 0));
        row->weighted(1.0, photo);
    }
    return P::padded(row, 6, 6);
}

// The two show flags hide their group even when its fields are filled. The photo, protection,
// cable and string measurements don't depend on them.
BlockPtr ReportSections::inverterBlock(const SolarInverter& inv,
                                       const std::vector<SolarStringMeasurement>& strings) const
{
    std::vector<BlockPtr> out{P::gap(4)};
    QString title = QStringLiteral("Omvormer: ") + inv.displayName();
    const QString where = dashed(inv.location, inv.locationA, inv.locationB);
    if (!where.isEmpty())
        title += QStringLiteral("  -  ") + where;
    out.push_back(heading(title));
    out.push_back(P::gap(6));

    // One path goes in, so the list holds one photo or none. A file that is missing is noted in
    // omitted_ and the block is laid out as if no photo had been set.
    const std::vector<QString> photo = existingPhotos({inv.photoPath});
    // Collected apart from out because their place depends on the photo: straight in the list
    // without one, in a column to the left of it with one.
    std::vector<BlockPtr> data;
    if (inv.showInverterFields) {
        data.push_back(P::labelValue(QStringLiteral("Merk"), inv.inverterBrand));
        data.push_back(P::labelValue(QStringLiteral("Type"), inv.inverterType));
        addFilled(data, QStringLiteral("Serienummer"), inv.inverterSerial);
        addFilled(data, QStringLiteral("IP"), inv.inverterIp);
        addFilled(data, QStringLiteral("Isolatieklasse"), inv.inverterIsolationClass);
        addFilled(data, QStringLiteral("Max VDC"), inv.inverterMaxVdc);
        addFilled(data, QStringLiteral("Max IDC"), inv.inverterMaxIdc);
        addFilled(data, QStringLiteral("Isc pv"), inv.inverterIscPv);
        addFilled(data, QStringLiteral("Inom"), inv.inverterInom);
    }
    if (photo.empty()) {
        append(out, std::move(data));
    } else {
        BoxBlock::Style boxStyle;
        auto box = std::make_shared<BoxBlock>(fittedImage(ImageDecoder::fromFile(photo.front()), 130.0, 110.0),
                                              boxStyle);
        box->setSize(130.0, 110.0).setAlignment(HAlign::Left, HAlign::Center, VAlign::Center);
        // This happens only when showInverterFields is off, because Merk and Type are added
        // without a test. The photo then stands alone instead of beside an empty column.
        if (data.empty()) {
            out.push_back(box);
        } else {
            auto row = std::make_shared<RowBlock>(VAlign::Top, 12.0);
            row->weighted(1.0, stackOf(std::move(data)));
            row->fixed(130.0, box);
            out.push_back(row);
        }
    }

    // Needs both the flag and at least one filled field; otherwise the heading would be printed
    // with no rows under it.
    if (inv.showPanelFields
        && (has(inv.panelBrand) || has(inv.panelType) || has(inv.panelShortCircuitCurrent)
            || has(inv.panelOpenCircuitVoltage))) {
        out.push_back(P::gap(8));
        out.push_back(heading(QStringLiteral("Paneel")));
        addFilled(out, QStringLiteral("Merk"), inv.panelBrand);
        addFilled(out, QStringLiteral("Type"), inv.panelType);
        addFilled(out, QStringLiteral("Short-circuit current"), inv.panelShortCircuitCurrent);
        addFilled(out, QStringLiteral("Open-circuit voltage"), inv.panelOpenCircuitVoltage);
    }
    if (has(inv.protection) || has(inv.cable)) {
        out.push_back(P::gap(8));
        addFilled(out, QStringLiteral("Beveiliging"), inv.protection);
        addFilled(out, QStringLiteral("Leiding"), inv.cable);
    }
    if (!strings.empty()) {
        out.push_back(P::gap(8));
        out.push_back(heading(QStringLiteral("Strengmeting(en)")));
        out.push_back(P::gap(4));
        // Built here instead of with standardTable, whose cells are set in 9 pt under a 10 pt
        // header: these seven columns use 8 pt throughout and a smaller inset. The line breaks in
        // the headers put the units on a line of their own.
        TableBlock::Style s;
        s.gridColor = QColor(0xBD, 0xBD, 0xBD);
        s.gridWidth = 1.0;
        s.headerBackground = QColor(0xE3, 0xF2, 0xFD);
        s.cellInset = 3.0;
        auto table = std::make_shared<TableBlock>(std::vector<double>{0.7, 0.8, 1.0, 1.0, 0.9, 0.8, 0.9}, s);
        std::vector<BlockPtr> header;
        for (const QString& h :
             {QStringLiteral("Streng"), QStringLiteral("Aantal pan."), QStringLiteral("Instraling\nW/m²"),
              QStringLiteral("Cel/buiten\n°C"), QStringLiteral("Uoc\n(VDC)"), QStringLiteral("Isc\n[A]"),
              QStringLiteral("Riso\n[MΩ]")})
            header.push_back(P::text(h, P::style(8, true)));
        table->addRow(std::move(header));
        for (const SolarStringMeasurement& m : strings) {
            std::vector<BlockPtr> cells;
            // Has to follow the order of the headers above, as cells are matched to columns by
            // position alone. An empty value stays an empty cell and gets no dash.
            for (const QString& v : {m.strang, m.panelCount, m.irradiation, m.cellTemp, m.uoc, m.isc, m.riso})
                cells.push_back(P::text(v, P::style(8)));
            table->addRow(std::move(cells));
        }
        out.push_back(table);
    }
    return stackOf(std::move(out));
}

// The data of the installation and its photos come first, then one part per inverter in the order
// given. Unset counts and power print as a dash so their rows stay visible, whereas empty optional
// texts lose their row.
std::vector<BlockPtr> ReportSections::solarInstallation(
    const SolarInstallation& s, const std::vector<SolarInverter>& inverters,
    const std::map<std::int64_t, std::vector<SolarStringMeasurement>>& stringsByInverter) const
{
    std::vector<BlockPtr> out{P::sectionTitle(QStringLiteral("Zonnestroom-installatie")), P::gap(10)};
    out.push_back(P::labelValue(QStringLiteral("Locatie"), dashed(s.location, s.locationA, s.locationB)));
    addFilled(out, QStringLiteral("Deellocatie panelen"), s.panelSublocation);
    out.push_back(P::labelValue(QStringLiteral("Aantal panelen"), orDash(s.panelCount)));
    out.push_back(P::labelValue(QStringLiteral("Aantal omvormers"), orDash(s.inverterCount)));
    out.push_back(
        P::labelValue(QStringLiteral("WattPiek vermogen"),
                      s.wattPeak ? QString::number(*s.wattPeak) + QStringLiteral(" Wp") : QStringLiteral("-")));
    out.push_back(P::labelValue(QStringLiteral("Bouwjaar"), s.constructionType));

    using Rows = std::vector<std::pair<QString, std::optional<QString>>>;
    // Follows the same rule as the group in generalData, but for optional texts and with the gap
    // in front of the title. A skipped group therefore adds no space.
    auto group = [&out](const QString& title, const Rows& rows) {
        bool any = false;
        for (const auto& r : rows)
            any = any || has(r.second);
        if (!any)
            return;
        out.push_back(P::gap(10));
        out.push_back(P::subTitle(title));
        for (const auto& [label, value] : rows)
            addFilled(out, label, value);
    };
    group(QStringLiteral("Opstelling"), {{QStringLiteral("Type gebouw"), s.buildingType},
                                         {QStringLiteral("Type dak"), s.roofType},
                                         {QStringLiteral("Oriëntatie"), s.orientation},
                                         {QStringLiteral("Hellingshoek (°)"), s.tiltAngle},
                                         {QStringLiteral("Frame"), s.frame}});
    group(QStringLiteral("Weersomstandigheden"),
          {{QStringLiteral("Bewolking"), s.cloudCover}, {QStringLiteral("Temperatuur"), s.temperature}});
    group(QStringLiteral("Documentatie"),
          {{QStringLiteral("Legplan panelen"), s.layoutPlan},
           {QStringLiteral("Ballastplan"), s.ballastPlan},
           {QStringLiteral("Kabelplan (>1 streng)"), s.cablePlan},
           {QStringLiteral("Verklaring constructiebureau m.b.t. dakconstructie"), s.constructionDeclaration},
           {QStringLiteral("Installatiegegevens"), s.installationData}});

    const std::vector<QString> photos = existingPhotos(
        {s.photoRoof1Path, s.photoRoof2Path, s.photoInverter1Path, s.photoInverter2Path});
    if (!photos.empty()) {
        out.push_back(P::gap(10));
        out.push_back(photoRow(photos));
    }

    // A named empty list rather than a temporary: both branches of the conditional below are then
    // const objects of one type, and the measurements found in the map are passed by reference
    // without a copy.
    static const std::vector<SolarStringMeasurement> kNone;
    for (const SolarInverter& inv : inverters) {
        out.push_back(std::make_shared<PageBreakBlock>(160.0));
        out.push_back(P::gap(16));
        out.push_back(std::make_shared<DividerBlock>(Qt::black, 1.0, 16.0));
        // An inverter without an id can't be looked up, and one without measurements may be absent
        // from the map. Both give end() and so the empty list, on which inverterBlock leaves out
        // its table.
        const auto it = inv.id ? stringsByInverter.find(*inv.id) : stringsByInverter.end();
        out.push_back(inverterBlock(inv, it == stringsByInverter.end() ? kNone : it->second));
    }
    return out;
}

// ---- Drawings and attachments ----

BlockPtr ReportSections::pinsLegendTable(const std::vector<TekeningPin>& pins)
{
    // The first column repeats the number that drawingArea writes in the circle, which ties a row
    // to its pin. Rows keep the order of pins; they aren't sorted by number.
    std::vector<QStringList> rows;
    for (const TekeningPin& pin : pins) {
        // A type other than these two, an empty one included, is listed as Notitie.
        const QString type = pin.type == u"constatering" ? QStringLiteral("Constatering")
                             : pin.type == u"meting"     ? QStringLiteral("Meetwaarde")
                                                         : QStringLiteral("Notitie");
        // The value text goes before the label; the label is used only when there is no value
        // text.
        const QString value = pin.waardeTekst();
        rows.push_back({QString::number(pin.volgnummer), type, Classification::colourName(pin.kleur),
                        value.isEmpty() ? pin.label : value});
    }
    return P::standardTable(
        {0.4, 0.8, 0.7, 2.1},
        {QStringLiteral("Nr."), QStringLiteral("Type"), QStringLiteral("Kleur"), QStringLiteral("Beschrijving")}, rows);
}

// A single image takes precedence: when it is set, pages is not looked at. The legend depends on
// the pins alone, so it follows even when there is neither an image nor a page.
std::vector<BlockPtr> ReportSections::drawing(const Tekening& t, const std::vector<TekeningPin>& pins,
                                              const std::optional<QByteArray>& image,
                                              const std::vector<QByteArray>& pages) const
{
    std::vector<BlockPtr> out{P::sectionTitle(QStringLiteral("Tekening Inspectie")), P::gap(4)};
    if (has(t.naam))
        out.push_back(P::subTitle(t.naam));
    out.push_back(P::gap(8));
    if (image) {
        out.push_back(drawingArea(*image, &pins));
    } else {
        for (size_t i = 0; i < pages.size(); ++i) {
            // The pins belong to the first page. Later pages pass a null pointer, which
            // drawingArea turns into an empty list of pins.
            out.push_back(drawingArea(pages[i], i == 0 ? &pins : nullptr));
            out.push_back(P::gap(6));
        }
    }
    if (!pins.empty()) {
        out.push_back(P::gap(12));
        out.push_back(P::subTitle(QStringLiteral("Legenda")));
        out.push_back(P::gap(4));
        out.push_back(pinsLegendTable(pins));
    }
    return out;
}

// Writes a cover page that lists the attachments, then one run per attachment page. With no
// attachments it adds nothing, so the document gets no empty cover.
void ReportSections::addAttachmentPages(PdfDocument& doc, const std::vector<Bijlage>& bijlagen,
                                        const std::map<std::int64_t, std::vector<QByteArray>>& pagesByBijlage,
                                        const std::optional<QByteArray>& headerLogo) const
{
    if (bijlagen.empty())
        return;
    std::vector<BlockPtr> cover{P::logoHeader(headerLogo), P::gap(10), P::sectionTitle(QStringLiteral("Bijlagen")),
                                P::gap(10)};
    // Lists all names, also those of attachments that turn out below to have no pages.
    for (const Bijlage& b : bijlagen)
        cover.push_back(P::padded(P::text(QStringLiteral("•  ") + b.naam, TextStyle{}), 0, 4));
    doc.addSinglePage(std::move(cover));

    for (const Bijlage& b : bijlagen) {
        // An attachment without an id or without an entry in the map is skipped here and appears
        // on the cover only.
        const auto it = b.id ? pagesByBijlage.find(*b.id) : pagesByBijlage.end();
        if (it == pagesByBijlage.end())
            continue;
        const std::vector<QByteArray>& pages = it->second;
        for (size_t i = 0; i < pages.size(); ++i) {
            QString caption = b.naam;
            // Numbered from two pages up: a "Keuring" of three pages gets "Keuring (1/3)" to
            // "Keuring (3/3)", while a single page keeps the bare name.
            if (pages.size() >= 2)
                caption += QStringLiteral(" (%1/%2)").arg(QString::number(i + 1), QString::number(pages.size()));
            // Each page gets a run of its own, with margins of 20 on all sides, so the caption and
            // its image start afresh instead of flowing on from the page before.
            PdfDocument::Run run;
            run.margins = QMarginsF(20, 20, 20, 20);
            run.blocks = {P::text(caption, P::style(10, false, QColor(0x61, 0x61, 0x61)), TextAlign::Center), P::gap(6),
                          std::make_shared<SlotsBlock>(std::vector<BlockPtr>{filledImage(pages[i])})};
            doc.addRun(std::move(run));
        }
    }
}

} // namespace dovalek
