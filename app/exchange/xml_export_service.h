#pragma once

#include "app/models/defect.h"
#include "app/models/general_data.h"
#include "app/models/inspection.h"
#include "app/models/inspection_detail.h"
#include "app/models/solar_installation.h"
#include "app/models/switchboard.h"
#include "app/models/title_page.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

class DatabaseService;

// Writes a summary of one inspection as an XML file in the exports folder
// (identity and times, part of the title page, general data, scope and basis,
// switchboards with their checklists, solar installations, defects) and marks
// the inspection as exported. XmlImportService reads the file back. Synchronous:
// callers run it off the UI thread.
class XmlExportService {
public:
    // What the document is made of, read before anything is written.
    struct Content {
        std::int64_t id = 0;
        std::optional<Inspection> inspection;
        std::optional<TitlePage> titlePage;
        std::optional<GeneralData> generalData;
        std::optional<InspectionDetail> inspectionDetail;
        std::vector<Switchboard> switchboards;
        std::vector<SolarInstallation> solarInstallations;
        std::vector<Defect> defects;
    };

    explicit XmlExportService(DatabaseService& database);
    // With the process-wide database service.
    XmlExportService();

    struct Exported {
        QString path;
        // The fields (as "group/element") that lost characters XML 1.0 cannot
        // hold (NUL, most control characters): the file stays well-formed and
        // the user is told.
        QStringList lossyFields;
    };

    // Writes "<id>_<milliseconds>.xml" into the exports folder, then sets the
    // status "exported", and returns the file's path. Nothing is caught: the
    // status changes only after the file was written completely.
    QString exportInspection(std::int64_t inspectionId) const;
    // The same, with the fields that lost characters.
    Exported exportWithReport(std::int64_t inspectionId) const;

    // Reads the content of an inspection; an id without a row still gives one.
    Content read(std::int64_t inspectionId) const;
    // The document as UTF-8 bytes, byte for byte what exportInspection writes.
    static QByteArray buildDocument(const Content& content, QStringList* lossyFields = nullptr);

private:
    DatabaseService& database_;
};

} // namespace dovalek
