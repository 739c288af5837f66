#pragma once

#include "app/models/noodverlichting_installation.h"
#include "app/pdf/block.h"
#include "app/pdf/pdf_document.h"
#include "app/reports/report_data.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace dovalek {

class DatabaseService;

// What an emergency-lighting report is made of: the inspection's cover,
// introduction, general data and findings, and its fittings.
struct NoodverlichtingData {
    ReportData report;
    std::vector<NoodverlichtingInstallation> fittings;
};

// The emergency-lighting reports: the cover, introduction and general data of
// the inspection report, then the fittings in page groups, then the findings.
// The external report shows a compact block per fitting, the internal one
// every field and all six photos.
class ReportNoodverlichting {
public:
    // One fitting's block; photos whose file is missing are named in `omitted`.
    using BlockBuilder = std::function<BlockPtr(const NoodverlichtingInstallation&, QStringList* omitted)>;

    struct Variant {
        BlockBuilder block;
        QString fileWord; // part of the file name
        int groupSize = 1; // fittings per page group
    };
    static Variant external();
    static Variant internal();

    struct PhotoGridOptions {
        int columns = 2;
        QStringList include; // captions to show; empty: all
        double photoHeight = 110.0;
        bool showLabels = true;
    };

    // Reads what the reports show, in a fixed order, creating the repair
    // records and tokens that are missing.
    static NoodverlichtingData gather(DatabaseService& db, std::int64_t inspectionId);
    static PdfDocument build(const NoodverlichtingData& data, const Variant& variant, QStringList& omitted);

    // `name_code`, else "Noodverlichting component <nr>" or "Noodverlichting";
    // the name after two blanks when there is one.
    static QString title(const NoodverlichtingInstallation& fitting);
    // "Rood", "Oranje" or "Groen" (any other status) and its colour.
    static QString statusText(const QString& status);
    static QColor statusColor(const QString& status);
    static BlockPtr statusBadge(const QString& status);

    static BlockPtr blockExtern(const NoodverlichtingInstallation& fitting, QStringList* omitted = nullptr);
    static BlockPtr blockIntern(const NoodverlichtingInstallation& fitting, QStringList* omitted = nullptr);
    // The fitting's photos that exist, in slot order, in rows of `columns`;
    // an empty 0 x 0 block when there are none.
    static BlockPtr photoGrid(const NoodverlichtingInstallation& fitting, const PhotoGridOptions& options,
                              QStringList* omitted = nullptr);
};

} // namespace dovalek
