/*
 * Turns gathered report data into the pages of the inspection report without reading from the
 * database. build adds to one document from front to back, so the order of its statements is the
 * page order, and a part whose data is absent is skipped. For the annex, dangerInputs picks the
 * dangerous defects and gives them one shared text from dangerMessage. The same omissions list is
 * handed to the section, findings and annex builders.
 */
#include "app/reports/report_builder.h"

#include "app/models/classification.h"

#include "app/reports/report_findings.h"
#include "app/reports/report_primitives.h"
#include "app/reports/report_sections.h"
#include "app/reports/report_title_page.h"

#include <QDate>

namespace dovalek {

namespace {

using P = ReportPrimitives;

// Returns null both for a missing id and for an id without an entry, so callers need one check.
// The pointer leads into the map itself and is valid as long as that entry stays there.
template <typename Map>
const typename Map::mapped_type* lookup(const Map& map, const std::optional<std::int64_t>& id)
{
    if (!id)
        return nullptr;
    const auto it = map.find(*id);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

// The first template of the inspection's report type supplies the text; without a usable one a
// standard text is put together. Missing general data counts as empty strings in both cases.
QString ReportBuilder::dangerMessage(const ReportData& data, const QString& today)
{
    const QString street = data.general ? data.general->inspectionAddressStreet : QString();
    const QString city = data.general ? data.general->inspectionAddressPostalCity : QString();
    const QString company = data.general ? data.general->inspectorCompany : QString();
    if (data.detail && !data.detail->typeRapport.isEmpty()) {
        for (const ReportTemplate& t : data.reportTemplates) {
            if (t.typeRapport != data.detail->typeRapport)
                continue;
            QString text = t.meldingGevaarlijkeSituatie;
            // A placeholder whose value is unknown is replaced by nothing, so its bracketed name
            // does not show up in print.
            text.replace(QStringLiteral("[HUIDIGE DATUM]"), today);
            text.replace(QStringLiteral("[INSPECTIE ADRES]"), street);
            text.replace(QStringLiteral("[INSPECTIE PLAATS]"), city);
            text.replace(QStringLiteral("[INSPECTIE BEDRIJF]"), company);
            if (!text.isEmpty())
                return text;
            // Only the first template of the type is tried. If its text is empty, the search stops
            // and the standard text below is used.
            break;
        }
    }
    // The optional pieces bring their own leading space or blank line, so leaving out the street
    // or the company leaves no double space behind.
    QString text = QStringLiteral("Op d.d. ") + today + QStringLiteral(" heeft onze inspecteur");
    if (!street.isEmpty())
        text += QStringLiteral(" op de locatie ") + street;
    text += QStringLiteral(" de onderstaande gevaarlijke situatie geconstateerd.\n\n"
                           "De contactpersoon neemt ter kennisgeving aan en is verantwoordelijke voor opvolging van de "
                           "bovengenoemde gevaarlijke situatie zodat de situatie wordt opgelost.");
    if (!company.isEmpty())
        text += QStringLiteral("\n\nMail direct naar ") + company
                + QStringLiteral(" t.a.v. de inspectieverantwoordelijke en naar de contactpersoon.");
    return text;
}

std::vector<MeldingPagesInput> ReportBuilder::dangerInputs(const ReportData& data, const QString& today)
{
    std::vector<MeldingPagesInput> inputs;
    QString message;
    // The text is the same for all annexes, so it is made at the first dangerous defect and
    // reused. Without such a defect the templates are not looked at.
    bool messageMade = false;
    const FinalAssessment* fa = data.finalAssessment ? &*data.finalAssessment : nullptr;
    for (size_t i = 0; i < data.defects.size(); ++i) {
        const Defect& d = data.defects[i];
        if (d.classification != Classification::danger())
            continue;
        if (!messageMade) {
            message = dangerMessage(data, today);
            messageMade = true;
        }
        MeldingPagesInput in;
        in.company = data.company;
        in.defect = d;
        // The fallback counts the position in the whole list, other classes included: a dangerous
        // defect at index 4 without a number of its own becomes 5.
        in.displayNumber = d.defectNumber ? *d.defectNumber : std::int64_t(i + 1);
        in.general = data.general;
        in.titlePage = data.titlePage;
        in.headerLogo = data.headerLogo;
        in.message = message;
        if (fa) {
            // The first name and signature are preferred, and the second ones step in where the
            // first are empty. Without a final assessment both stay empty.
            in.inspectorName = fa->naam1.isEmpty() ? fa->naam2 : fa->naam1;
            in.inspectorSignature = fa->handtekening1.isEmpty() ? fa->handtekening2 : fa->handtekening1;
        }
        // The customer's name and signature come from the defect, so they can differ from one
        // annex to the next.
        in.customerName = d.meldingNaamKlant;
        in.customerSignature = d.meldingHandtekeningKlant;
        inputs.push_back(in);
    }
    return inputs;
}

PdfDocument ReportBuilder::build(const ReportData& data, QStringList& omitted)
{
    PdfDocument doc;
    const ReportSections sections(omitted);
    const BlockPtr header = P::logoHeader(data.headerLogo);
    // Captures by reference, so it may only be used inside this call. It gives the sections one
    // shared logo header.
    auto section = [&doc, &header](std::vector<BlockPtr> blocks) { doc.addSection(std::move(blocks), header); };

    doc.addFullBleedPage(ReportTitlePage::build(data.company, data.general, data.titlePage));
    if (data.detail && !data.detail->inleiding.isEmpty())
        section({P::sectionTitle(QStringLiteral("Inleiding")), P::gap(10),
                 P::formattedTextBlock(data.detail->inleiding, true)});
    if (data.general)
        section(sections.generalData(data.instruments, *data.general));
    if (data.detail)
        section(sections.inspectionDetails(*data.detail, data.steekproef));
    if (data.finalAssessment)
        section(sections.finalAssessment(*data.finalAssessment, data.defects));
    for (const Switchboard& board : data.switchboards)
        section({P::gap(4), sections.switchboardBlock(board)});

    // An installation without inverters gets this empty list. As both sides of the choice below
    // are existing const vectors, no copy is made to choose between them.
    static const std::vector<SolarInverter> kNoInverters;
    for (const SolarInstallation& s : data.solarInstallations) {
        const auto* inverters = lookup(data.invertersByInstallation, s.id);
        section(sections.solarInstallation(s, inverters ? *inverters : kNoInverters, data.stringsByInverter));
    }

    static const std::vector<TekeningPin> kNoPins;
    static const std::vector<QByteArray> kNoPages;
    for (const Tekening& t : data.tekeningen) {
        const auto* pins = lookup(data.pinsByTekening, t.id);
        const auto* image = lookup(data.imageByTekening, t.id);
        const auto* pages = lookup(data.pagesByTekening, t.id);
        // A drawing without an entry still gets its section; the missing image is passed as an
        // empty optional and missing pages as an empty list.
        section(sections.drawing(t, pins ? *pins : kNoPins, image ? std::optional<QByteArray>(*image) : std::nullopt,
                                 pages ? *pages : kNoPages));
    }

    ReportFindings::addDefectPhotoPages(
        doc,
        {data.defects, data.annotationsByDefect, data.headerLogo, data.herstelTokens,
         data.company ? std::optional<QString>(data.company->herstelWebDomain) : std::nullopt},
        omitted);

    if (data.detail && !data.detail->herstelVerklaring.isEmpty())
        section({P::sectionTitle(QStringLiteral("Herstelverklaring")), P::gap(10),
                 P::textBlock(data.detail->herstelVerklaring)});

    // The date is that of the layout, not of the inspection, and is read once for all annexes.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const std::vector<MeldingPagesInput> dangers = dangerInputs(data, today);
    // The annex's title page is added only if at least one dangerous defect follows it. A single
    // page gets no header argument here, so the logo is among its own blocks.
    if (!dangers.empty()) {
        doc.addSinglePage({P::logoHeader(data.headerLogo), P::gap(10),
                           P::sectionTitle(QStringLiteral("Bijlage Melding gevaarlijke situatie"))});
        for (const MeldingPagesInput& in : dangers) {
            for (PdfDocument::Run& page : ReportMeldingPages::build(in, omitted))
                doc.addRun(std::move(page));
        }
    }

    sections.addAttachmentPages(doc, data.bijlagen, data.pagesByBijlage, data.headerLogo);
    return doc;
}

} // namespace dovalek
