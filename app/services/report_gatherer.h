#pragma once

#include "app/services/report_data.h"

#include <QByteArray>
#include <QString>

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
    // The pages of a PDF file as PNG images at twice their point size on
    // white; empty when the file cannot be rendered (then nothing of it is used).
    static std::vector<QByteArray> renderPdfPages(const QString& path);

    // Pieces the other documents gather the same way: the annotations of every
    // defect marked as having some, a repair token for every defect with an id
    // (creating missing repair records), and the company logo file's bytes.
    static void readAnnotations(DatabaseService& db, ReportData& data);
    static void ensureHerstelTokens(DatabaseService& db, ReportData& data);
    static std::optional<QByteArray> headerLogo(const std::optional<CompanyDetails>& company);
};

} // namespace dovalek
