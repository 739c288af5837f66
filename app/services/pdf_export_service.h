#pragma once

#include "app/pdf/pdf_document.h"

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
    // As writeDocument, returning the images that could not be decoded.
    static QStringList writeDocumentNoting(const PdfDocument& document, const QString& path);

private:
    DatabaseService* db_ = nullptr;
};

} // namespace dovalek
