/*
 * Builds PDF documents and writes them to disk, together with a list of what had to be left out.
 * The fixed example and a real report both become a PdfDocument first, which is then laid out with
 * a text measurer and drawn by a backend. The functions ahead of the class methods each return the
 * blocks of one part of the example, and buildSampleDocument() puts these in reading order.
 * writeExport() chooses the file name, has the document rendered and merges the omissions of the
 * builders with those met while painting. The latter are known only after rendering, so that order
 * is fixed.
 */
#include "app/reports/pdf_export_service.h"

#include "app/pdf/box_block.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/pdf_file_backend.h"
#include "app/pdf/row_block.h"
#include "app/pdf/text_measurer.h"
#include "app/platform/photo_service.h"
#include "app/reports/report_builder.h"
#include "app/reports/report_primitives.h"

#include <QDateTime>
#include <QDir>

#include <memory>

namespace dovalek {

namespace {

using P = ReportPrimitives;

// Fictional people and company of the example report.
const QString kClientContact = QStringLiteral("Jan de Vries");
const QString kSiteContact = QStringLiteral("Petra Jansen");
// These strings are constructed during static initialisation. The example must therefore not be
// built from the initialiser of a static object in another source file, as they might not exist
// yet at that point.
const QString kCompany = QStringLiteral("Keurbedrijf Voorbeeld BV");
const QString kCompanyMail = QStringLiteral("info@keurbedrijf-voorbeeld.nl");
const QString kInspector1Full = QStringLiteral("Marco Visser");
// A separate string, not derived from the full name above, so a new name has to be entered in
// both.
const QString kInspector1Short = QStringLiteral("M. Visser");
const QString kInspector2Short = QStringLiteral("L. Bakker");
// Used on the cover and under both signatures. introduction() has the same date written out in its
// sentence, so the two change together.
const QString kDate = QStringLiteral("15-02-2026");

// Returns the blocks from top to bottom. The gaps are blocks of their own, so spacing is changed
// by editing the list, not the neighbouring blocks.
std::vector<BlockPtr> cover()
{
    TextStyle titleStyle;
    titleStyle.size = 24;
    titleStyle.bold = true;
    TextStyle placeholderStyle;
    placeholderStyle.size = 14;
    // Equal red, green and blue values give a neutral grey; this one is darker than the fill and
    // border of the box below, so the text stands out from both.
    placeholderStyle.color = QColor(0x9E, 0x9E, 0x9E);

    BoxBlock::Style boxStyle;
    boxStyle.fill = QColor(0xF5, 0xF5, 0xF5);
    boxStyle.border = QColor(0xBD, 0xBD, 0xBD);
    // The box stands in for a building photo, so the example needs no image file. It holds the
    // paragraph as a shared child, and its size and alignment are set before it joins the list.
    auto photo = std::make_shared<BoxBlock>(
        std::make_shared<ParagraphBlock>(QStringLiteral("[ Foto placeholder ]"), placeholderStyle, TextAlign::Center),
        boxStyle);
    photo->setSize(300.0, 180.0).setAlignment(HAlign::Center, HAlign::Center, VAlign::Center);

    return {
        std::make_shared<ParagraphBlock>(QStringLiteral("Voorbeeld Inspectie Rapport"), titleStyle, TextAlign::Center),
        P::gap(30),
        photo,
        P::gap(30),
        P::labelValue(QStringLiteral("Inspectiedatum"), kDate),
        P::labelValue(QStringLiteral("Identificatiecode"), QStringLiteral("INS-2026-001")),
        P::labelValue(QStringLiteral("Project-/werkbonnummer"), QStringLiteral("WB-12345")),
    };
}

// The client, the inspected address and the inspection company each form a group under their own
// subtitle. introduction() repeats the client's name and both places in running text, so a change
// here needs one there as well.
std::vector<BlockPtr> generalData()
{
    return {
        P::sectionTitle(QStringLiteral("Algemene Gegevens")),
        P::gap(10),
        P::subTitle(QStringLiteral("Opdrachtgever")),
        P::labelValue(QStringLiteral("Naam Bedrijf"), QStringLiteral("Voorbeeld BV")),
        P::labelValue(QStringLiteral("Adres"), QStringLiteral("Hoofdstraat 1")),
        P::labelValue(QStringLiteral("Postcode Plaats"), QStringLiteral("1234 AB Amsterdam")),
        P::labelValue(QStringLiteral("Contactpersoon"), kClientContact),
        P::gap(10),
        P::subTitle(QStringLiteral("Inspectieadres")),
        P::labelValue(QStringLiteral("Naam"), QStringLiteral("Kantoorgebouw Noord")),
        P::labelValue(QStringLiteral("Adres"), QStringLiteral("Industrieweg 42")),
        P::labelValue(QStringLiteral("Postcode Plaats"), QStringLiteral("5678 CD Rotterdam")),
        P::labelValue(QStringLiteral("Contactpersoon"), kSiteContact),
        P::gap(10),
        P::subTitle(QStringLiteral("Inspectiebedrijf")),
        P::labelValue(QStringLiteral("Naam bedrijf"), kCompany),
        P::labelValue(QStringLiteral("Adres"), QStringLiteral("Keuringslaan 10")),
        P::labelValue(QStringLiteral("Postcode Plaats"), QStringLiteral("9012 EF Utrecht")),
        P::labelValue(QStringLiteral("Telefoon"), QStringLiteral("030-1234567")),
        P::labelValue(QStringLiteral("Mail"), kCompanyMail),
        P::labelValue(QStringLiteral("Contactpersoon"), kInspector1Full),
        P::labelValue(QStringLiteral("Eindverantwoordelijke"), kInspector1Full),
        P::labelValue(QStringLiteral("Auteur"), kInspector1Short),
        P::labelValue(QStringLiteral("Inspecteur(s)"), kInspector1Short + QStringLiteral(", ") + kInspector2Short),
        P::gap(12),
        P::subTitle(QStringLiteral("Meetinstrumenten")),
        P::gap(4),
        P::standardTable({1.1, 1.2, 1.2, 1.1, 0.9},
                         {QStringLiteral("Registratienr."), QStringLiteral("Fabrikant"), QStringLiteral("Model"),
                          QStringLiteral("Herkalibratie"), QStringLiteral("Status")},
                         {{QStringLiteral("003"), QStringLiteral("HT Italia"), QStringLiteral("Combi 420"),
                           QStringLiteral("30-07-2026"), QStringLiteral("Actief")},
                          {QStringLiteral("1034"), QStringLiteral("Flir"), QStringLiteral("E8 Pro"),
                           QStringLiteral("19-12-2026"), QStringLiteral("Actief")}}),
    };
}

// The company name is a constant while QStringLiteral takes only literals, so the sentence is put
// together from three pieces. The spaces at the inner ends of the two literals keep the name apart
// from the words around it.
std::vector<BlockPtr> introduction()
{
    const QString text =
        QStringLiteral(
            "In dit inspectierapport zijn de bevindingen beschreven van een inspectie volgens NEN 3140 van de "
            "elektrische laagspanningsinstallatie. Het doel van inspecties volgens NEN 3140 is gebreken te "
            "ontdekken die een veilige bedrijfsvoering kunnen belemmeren.\n\n"
            "In opdracht van Voorbeeld BV te Amsterdam is op 15-02-2026 door ")
        + kCompany
        + QStringLiteral(
            " een inspectie uitgevoerd aan de elektrotechnische installaties. Deze inspectie is uitgevoerd "
            "in het pand aan de Industrieweg 42 te Rotterdam.");
    return {P::sectionTitle(QStringLiteral("Inleiding")), P::gap(10), P::textBlock(text)};
}

// The two explicit page breaks start the method part and the classification part on a new page,
// whatever room is left. They fix the layout by hand, so a much longer text before a break may
// need it moved.
std::vector<BlockPtr> inspectionDetails()
{
    return {
        P::sectionTitle(QStringLiteral("Inspectie Details")),
        P::gap(10),
        P::subTitle(QStringLiteral("Omvang")),
        P::labelValue(QStringLiteral("Omschrijving van de inspectie"),
                      QStringLiteral("Periodieke inspectie van de elektrische installatie conform NEN 3140.")),
        P::labelValue(QStringLiteral("Niet geinspecteerde delen"),
                      QStringLiteral("Serverruimte (niet toegankelijk tijdens inspectie)")),
        P::labelValue(QStringLiteral("Reden niet inspecteren"),
                      QStringLiteral("Ruimte was afgesloten i.v.m. onderhoud koelsysteem.")),
        P::gap(10),
        P::subTitle(QStringLiteral("Uitgangspunten")),
        P::labelValue(QStringLiteral("Reden van inspectie"), QStringLiteral("Periodieke herkeuring (5-jaarlijks)")),
        P::labelValue(QStringLiteral("Uitgevoerd volgens"), QStringLiteral("NEN 1010:2020 en NEN 3140:2018")),
        P::labelValue(QStringLiteral("Getoetst aan"), QStringLiteral("NEN 1010:2020")),
        P::gap(10),
        P::pageBreak(),
        P::subTitle(QStringLiteral("Methode")),
        P::labelValue(QStringLiteral("Visuele inspectie"), QString()),
        P::formattedTextBlock(QStringLiteral("1) De elektrische installatie visueel ge\u00EFnspecteerd op:\n"
                                             "- Aanraakveiligheid\n"
                                             "- Overeenstemming met de omgeving\n"
                                             "- Staat van onderhoud")),
        P::gap(6),
        P::labelValue(QStringLiteral("Metingen en beproevingen"), QString()),
        P::formattedTextBlock(QStringLiteral("1) Ononderbroken zijn van de beschermingsleiding\n"
                                             "2) Isolatieweerstand\n"
                                             "3) Aardlekbeveiliging")),
        P::gap(6),
        P::pageBreak(),
        P::labelValue(QStringLiteral("Classificatie van constateringen"), QString()),
        P::formattedTextBlock(QStringLiteral("Bij een gebrek of afwijking van een standaard met directe "
                                             "veiligheidsconsequenties wordt de installatie afgekeurd.")),
    };
}

// Starts from a fixed list and then appends the checklist rows in loops, which is why the blocks
// are kept in a local vector and not returned as one list.
std::vector<BlockPtr> switchboard()
{
    std::vector<BlockPtr> blocks{
        P::sectionTitle(QStringLiteral("Verdeler: HV-01")),
        P::gap(10),
        P::labelValue(QStringLiteral("Locatie"), QStringLiteral("Meterkast begane grond"), 110.0),
        P::labelValuePair(QStringLiteral("Stelsel"), QStringLiteral("TN-S"), QStringLiteral("Kortsluitstroom"),
                          QStringLiteral("6000 A")),
        P::labelValuePair(QStringLiteral("Voorbeveiliging"), QStringLiteral("Gl 63 A"),
                          QStringLiteral("Hoofdschakelaar"), QStringLiteral("63 A, 4 polig")),
        P::labelValuePair(QStringLiteral("Leiding"), QStringLiteral("YMvK 5x16 mm\u00B2"), QStringLiteral("Lengte"),
                          QStringLiteral("< 25 m")),
        P::labelValuePair(QStringLiteral("Beschermingsklasse"), QStringLiteral("I"),
                          QStringLiteral("Beschermingsgraad omhulsel"), QStringLiteral("IP54")),
        P::gap(10),
        P::subTitle(QStringLiteral("Visuele inspectie")),
    };
    // The order here is the order on the page. The two lines answered "Nee", about the connections
    // and about dust, match the two HV-01 rows in defects(), so an answer and its defect should
    // change together.
    const std::pair<const char*, const char*> visual[] = {
        {"Verdeler eenduidig herkenbaar", "Ja"},
        {"Installatieschema actueel", "Ja"},
        {"Codering; aansluitklemmen, bedrading", "Ja"},
        {"Verdeler aanraakveilig", "Ja"},
        {"Overeenstemming met de omgeving", "Ja"},
        {"Aansluitingen zijn correct uitgevoerd", "Nee"},
        {"Veilige scheiding van stroomketens", "Ja"},
        {"Vrij van stof, vuil en water", "Nee"},
        {"Verdeler toegankelijk", "Ja"},
        {"Beveiligingstoestellen aanwezig zijn", "Ja"},
        {"Beveiligingstoestellen juist gekozen zijn", "Ja"},
        {"Schakelaars/scheiders aanwezig zijn", "Ja"},
        {"Schakelaars/scheiders juist gekozen zijn", "Ja"},
    };
    // The labels are plain char arrays, so they go through fromUtf8(), which keeps them right if
    // one gets an accented letter, provided the file is saved as UTF-8.
    for (const auto& [label, answer] : visual)
        blocks.push_back(P::checklistRow(QString::fromUtf8(label), QString::fromUtf8(answer)));
    blocks.push_back(P::gap(10));
    blocks.push_back(P::subTitle(QStringLiteral("Metingen en beproevingen")));
    // Shows the third kind of answer as well: "N.v.t." for a measurement that does not apply, next
    // to "Ja" and "Nee" above.
    const std::pair<const char*, const char*> measured[] = {
        {"Impedantie foutstroomketen", "Ja"},
        {"Isolatieweerstand", "Ja"},
        {"Aardlekbeveiliging", "Ja"},
        {"Thermografie", "N.v.t."},
    };
    for (const auto& [label, answer] : measured)
        blocks.push_back(P::checklistRow(QString::fromUtf8(label), QString::fromUtf8(answer)));
    return blocks;
}

// The figures belong together: 9600 in total over 24 panels is 400 for each. Changing the number
// of panels alone would make the example contradict itself.
std::vector<BlockPtr> solar()
{
    return {
        P::sectionTitle(QStringLiteral("Zonnestroom-installatie")),
        P::gap(10),
        P::labelValue(QStringLiteral("Locatie"), QStringLiteral("Dak kantoorgebouw")),
        P::labelValue(QStringLiteral("Deellocatie panelen"), QStringLiteral("Plat dak - zuidzijde")),
        P::labelValue(QStringLiteral("Aantal panelen"), QStringLiteral("24")),
        P::labelValue(QStringLiteral("Aantal omvormers"), QStringLiteral("2")),
        P::labelValue(QStringLiteral("WattPiek vermogen"), QStringLiteral("9600")),
        P::labelValue(QStringLiteral("Bouwvorm"), QStringLiteral("Plat dak opstelling met ballast")),
    };
}

std::vector<BlockPtr> defects()
{
    // A copy of the standard style, so the black grid holds for this table only; the instrument
    // table in generalData() keeps the standard look.
    TableBlock::Style style = P::standardTableStyle();
    style.gridColor = Qt::black;
    return {
        P::sectionTitle(QStringLiteral("Gebreken")),
        P::gap(10),
        P::standardTable({1.0, 0.5, 2.0},
                         {QStringLiteral("Locatie"), QStringLiteral("Klasse"), QStringLiteral("Omschrijving")},
                         {{QStringLiteral("HV-01, groep 3"), QStringLiteral("Or"),
                           QStringLiteral("Losse aansluiting L1 op klem 3. Direct herstellen.")},
                          {QStringLiteral("HV-01, kast"), QStringLiteral("Ge"),
                           QStringLiteral("Stofophoping in verdeler. Schoonmaken bij eerstvolgende onderhoud.")},
                          {QStringLiteral("Verdieping 2, WCD 4"), QStringLiteral("Bl"),
                           QStringLiteral("Wandcontactdoos vergeeld. Cosmetisch, geen veiligheidsrisico.")}},
                         style),
    };
}

// The text speaks of two defects to be repaired, which fits the first two rows of defects(); the
// third is described there as cosmetic. The next inspection date follows the five-yearly interval
// named in inspectionDetails().
std::vector<BlockPtr> finalAssessment()
{
    auto signatories = std::make_shared<RowBlock>(VAlign::Top, 20.0);
    // Equal weights give both signatories the same share of the row, whatever the length of their
    // names. Another signatory would need another weighted() call and would narrow the others.
    signatories->weighted(1.0, P::signatoryBlock(kInspector1Short, QStringLiteral("Inspecteur"), kDate, QString()));
    signatories->weighted(1.0,
                          P::signatoryBlock(kInspector2Short, QStringLiteral("Hoofd Inspectie"), kDate, QString()));
    return {
        P::sectionTitle(QStringLiteral("Eindbeoordeling")),
        P::gap(10),
        P::subTitle(QStringLiteral("Beoordeling")),
        P::textBlock(
            QStringLiteral("De elektrische installatie voldoet grotendeels aan de gestelde eisen. Er zijn twee "
                           "gebreken geconstateerd die binnen de gestelde termijnen dienen te worden hersteld. "
                           "Na herstel is de installatie goedgekeurd.")),
        P::gap(6),
        P::subTitle(QStringLiteral("Volgende inspectie")),
        P::textBlock(QStringLiteral("01-03-2031")),
        P::gap(16),
        P::subTitle(QStringLiteral("Ondertekening")),
        P::gap(8),
        signatories,
    };
}

} // namespace

// The order of the calls is the order of the parts in the PDF. inspectionDetails(), which has page
// breaks of its own, goes in as a section; parts meant to fill one page go in through
// addSinglePage(). Nothing is read from the database or the settings, so the content is the same
// on each call.
PdfDocument PdfExportService::buildSampleDocument()
{
    PdfDocument doc;
    doc.addSinglePage(cover());
    doc.addSinglePage(generalData());
    doc.addSection(introduction());
    doc.addSection(inspectionDetails());
    doc.addSinglePage(switchboard());
    doc.addSinglePage(solar());
    doc.addSinglePage(defects());
    doc.addSection(finalAssessment());
    return doc;
}

// Layout needs real text sizes to break lines and pages, so it happens here, before the backend
// sees anything. As the backend is passed in by its base type, the same document can be drawn to
// another target without change.
void PdfExportService::render(const PdfDocument& document, PdfBackend& backend)
{
    TextMeasurer measurer;
    backend.render(document.layout(measurer));
}

// For callers that do not need to know what was left out: the returned list is dropped here.
void PdfExportService::writeDocument(const PdfDocument& document, const QString& path)
{
    writeDocumentNoting(document, path);
}

// Returns the omissions in Dutch and, when inEnglish is not null, replaces the list it points to
// with the English wording. Earlier contents of that list are lost, so a caller that gathers
// several must pass a fresh one and append, as writeExport() does.
QStringList PdfExportService::writeDocumentNoting(const PdfDocument& document, const QString& path,
                                                  QStringList* inEnglish)
{
    PdfFileBackend backend(path);
    // Has to come before both omission lists are read, because the backend fills them while it
    // paints. Read earlier, they would miss what this document leaves out.
    render(document, backend);
    if (inEnglish)
        *inEnglish = backend.omittedInEnglish();
    return backend.omitted();
}

// Only the address is kept. The caller still owns the database service and has to keep it alive
// for as long as this object may use it.
PdfExportService::PdfExportService(DatabaseService& db)
    : db_(&db)
{
}

// What the builder leaves out comes back through omitted, apart from the document. The caller
// passes that list on to writeExport(), or it will be missing from the final report.
PdfDocument PdfExportService::buildReport(const ReportData& data, QStringList& omitted)
{
    return ReportBuilder::build(data, omitted);
}

// The omitted list is taken by value, because it grows below while the caller's list must stay as
// it was.
GeneratedReport PdfExportService::writeExport(const PdfDocument& document, const QString& prefix, QStringList omitted)
{
    GeneratedReport result;
    const QString dir = PhotoService::instance().getExportsDir();
    // The current time in milliseconds goes between the prefix and the extension, so a later
    // export gets a new name and an earlier one with the same prefix stays.
    result.path = QDir(dir).filePath(prefix + QString::number(QDateTime::currentMSecsSinceEpoch())
                                     + QStringLiteral(".pdf"));
    // What the builders left out is worded in Dutch only.
    QStringList english = omitted;
    // A separate list for the English wording of what the painting left out, since
    // writeDocumentNoting() overwrites the list it is given.
    QStringList painted;
    // Both lists now grow by the same step, which keeps an entry and its translation at the same
    // index. The copy of the builders' part was made before this line; made after it, the painted
    // entries would be counted twice.
    omitted += writeDocumentNoting(document, result.path, &painted);
    english += painted;
    // Drops repeats by their Dutch text and keeps the first. With A and B from the builders, and B
    // and C from the painting in English as b and c, the Dutch result is A, B, C and the English
    // one A, B, c: the B that stays is the builders' own.
    for (qsizetype i = 0; i < omitted.size(); ++i) {
        if (result.omitted.contains(omitted[i]))
            continue;
        result.omitted.append(omitted[i]);
        // value() falls back to the Dutch text when the English list is shorter, so the two result
        // lists keep the same length and no index runs out of range.
        result.omittedInEnglish.append(english.value(i, omitted[i]));
    }
    return result;
}

// Uses the same route as a real report but returns only the path, so omissions in the example are
// not passed on.
QString PdfExportService::generateSamplePdf() const
{
    return writeExport(buildSampleDocument(), QStringLiteral("voorbeeld_")).path;
}

} // namespace dovalek
