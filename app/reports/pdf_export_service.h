#pragma once

#include "app/models/defect.h"
#include "app/pdf/pdf_document.h"
#include "app/utils/app_exception.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace dovalek {

class DatabaseService;
class PdfBackend;
struct ReportData;

// A written report and what it had to leave out (a drawing that cannot be
// rendered, a photo that is missing or unreadable), for the inspector to see.
struct GeneratedReport {
    QString path;
    QStringList omitted;
    // The same notices in English, in the same order; one that has no
    // English wording stays as it is.
    QStringList omittedInEnglish;

    // The notices in the language a window speaks.
    const QStringList& omittedIn(bool english) const
    {
        return english && omittedInEnglish.size() == omitted.size() ? omittedInEnglish : omitted;
    }
};

// A document that would hold nothing (the findings of an inspection without
// defects): nothing is written and the status stays as it was.
class NothingToReport : public AppException {
public:
    using AppException::AppException;
    static NothingToReport noDefects()
    {
        return NothingToReport(QStringLiteral("Deze inspectie heeft geen gebreken; er is niets te rapporteren."));
    }
    static NothingToReport noFittings()
    {
        return NothingToReport(
            QStringLiteral("Deze inspectie heeft geen noodverlichtingsarmaturen; er is niets te rapporteren."));
    }
};

// What the inspector entered on the dangerous-situation page.
struct MeldingInput {
    Defect defect;
    std::int64_t displayNumber = 0;
    QString inspectorSignature;
    QString customerSignature;
    std::int64_t inspectionId = 0;
    QString installatieverantwoordelijkeNaam;
    QString installatieverantwoordelijkeTelefoon;
    QString message;
    QString inspectorName;
    QString customerName;
    QString opmerkingen;
};

// The builder of the program's PDF documents. Each document is gathered,
// laid out and then written into the exports folder; the methods are
// synchronous and meant to run off the UI thread.
class PdfExportService {
public:
    // Uses the process-wide database service (looked up when a report is made,
    // so that the example report needs no database).
    PdfExportService() = default;
    explicit PdfExportService(DatabaseService& db);

    // The inspection report: reads everything first (ensuring a repair token
    // for every defect), lays it out, writes "rapport_<id>_<milliseconds>.pdf"
    // into the exports folder and only then marks the inspection "exported".
    // A failure before the write leaves no file and the status as it was.
    GeneratedReport generatePdf(std::int64_t inspectionId) const;

    // The findings report "<id>_constatering_<ms>.pdf" and the switchboard
    // findings report "<id>_schakelv_constatering_<ms>.pdf": ensure a repair
    // token for every defect, write, then mark the inspection "exported".
    GeneratedReport generateConstateriungPdf(std::int64_t inspectionId) const;
    GeneratedReport generateSwitchboardsConstateriungPdf(std::int64_t inspectionId) const;
    // The repair report "<id>_herstel_<ms>.pdf"; reads only, then "exported".
    GeneratedReport generateHerstelPdf(std::int64_t inspectionId) const;
    // The emergency-lighting reports "<id>_noodverlichting_<ms>.pdf" and
    // "<id>_noodverlichting_intern_<ms>.pdf"; then "exported".
    GeneratedReport generateNoodverlichtingPdf(std::int64_t inspectionId) const;
    GeneratedReport generateNoodverlichtingInternPdf(std::int64_t inspectionId) const;
    // The report of one dangerous situation, "<id>_melding_<defect id>_<ms>.pdf";
    // the inspection's status stays as it is.
    GeneratedReport generateMeldingGevaarlijkeSituatiePdf(const MeldingInput& input) const;

    // Lays out the report of gathered data (also for tests and benchmarks).
    static PdfDocument buildReport(const ReportData& data, QStringList& omitted);

    // The example report from built-in content: reads and changes nothing
    // but its own file, "voorbeeld_<milliseconds>.pdf" in the exports folder.
    QString generateSamplePdf() const;

    static PdfDocument buildSampleDocument();
    // Lays the document out and hands it to the back end.
    static void render(const PdfDocument& document, PdfBackend& backend);
    // Lays out and writes the file; the target is replaced only when complete.
    static void writeDocument(const PdfDocument& document, const QString& path);
    // As writeDocument, returning the images that could not be decoded;
    // `inEnglish` gets the same notices in English.
    static QStringList writeDocumentNoting(const PdfDocument& document, const QString& path,
                                           QStringList* inEnglish = nullptr);
    // Writes the document into the exports folder as `prefix` + the current
    // milliseconds since the epoch + ".pdf"; what the writer could not use is
    // added to `omitted`.
    static GeneratedReport writeExport(const PdfDocument& document, const QString& prefix, QStringList omitted = {});

private:
    DatabaseService& database() const;

    DatabaseService* db_ = nullptr;
};

} // namespace dovalek
