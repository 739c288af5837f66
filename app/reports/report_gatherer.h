#pragma once

#include "app/reports/report_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

class DatabaseService;

// Reads everything one inspection report needs, in a fixed order, before any
// page is laid out: the records, a repair token for every defect, the logo and
// drawing files, and the pages of drawings and attachments that are PDFs.
class ReportGatherer {
public:
    static ReportData gather(DatabaseService& db, std::int64_t inspectionId);
    // The pages of a PDF file as images at twice their point size on white,
    // packed losslessly (ImageDecoder::pack); empty when the file cannot be
    // rendered (then nothing of it is used).
    static std::vector<QByteArray> renderPdfPages(const QString& path);
    // The pages of several files, rendered on other threads (no more than the
    // PDF painter decodes on); in the order of the paths.
    static std::vector<std::vector<QByteArray>> renderPdfFiles(const QStringList& paths);

    // Pieces the other documents gather the same way: the annotations of every
    // defect marked as having some, a repair token for every defect with an id
    // (creating missing repair records), and the company logo file's bytes.
    static void readAnnotations(DatabaseService& db, ReportData& data);
    static void ensureHerstelTokens(DatabaseService& db, ReportData& data);
    static std::optional<QByteArray> headerLogo(const std::optional<CompanyDetails>& company);
};

} // namespace dovalek
