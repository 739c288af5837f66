#pragma once

#include "app/models/defect.h"
#include "app/models/herstel.h"
#include "app/pdf/block.h"
#include "app/pdf/pdf_document.h"
#include "app/reports/report_data.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace dovalek {

class DatabaseService;

// What the repair report shows: the defects, their annotations and the repair
// record of each defect that has one.
struct HerstelData {
    ReportData report; // the defects and their annotations
    std::map<std::int64_t, Herstel> herstelByDefect;
};

// The repair report: an overview of every defect with its repair state, then
// each defect on a page of its own with the finding and, under a rule, what
// was repaired, by whom and when. It reads only and makes no repair records.
class ReportHerstel {
public:
    static HerstelData gather(DatabaseService& db, std::int64_t inspectionId);
    static PdfDocument build(const HerstelData& data, QStringList& omitted);

    // "#", "Locatie", "Klasse", "Omschrijving", "Hersteld", "Datum herstel".
    static BlockPtr herstelOverzichtTable(const std::vector<Defect>& defects,
                                          const std::map<std::int64_t, Herstel>& herstelByDefect);
    // One defect's finding and repair record; missing photos are named in `omitted`.
    static std::vector<BlockPtr> defectDetail(const HerstelData& data, const Defect& defect, std::int64_t number,
                                              QStringList& omitted);
};

} // namespace dovalek
