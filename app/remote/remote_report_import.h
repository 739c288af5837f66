#pragma once

#include "app/models/defect.h"
#include "app/models/inspection_detail.h"
#include "app/models/switchboard.h"
#include "app/remote/filemaker_service.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace dovalek {

class DatabaseService;
class ImportFiles;

// Takes one report downloaded from the remote inspection system over into an
// inspection: its photos as new files in the inspection's photos folder, its
// records and object photo as files in the Documents folder, the
// plan texts into the inspection details, its findings as the defects, its
// switchboard inspections as the switchboards, and its date onto the title
// page. The database writes are one transaction: a failure changes nothing
// stored (rows and files alike), and applying the same report again gives the
// same inspection. The files of replaced rows go once no row refers to them.
class RemoteReportImport {
public:
    // Returns the text of the record file, which the download page shows.
    // The photos' temporary files are moved to their new names first; the
    // object photo and the record file are put in place after the commit.
    // Throws on a failed photo move or database write; a failed write of the
    // record file itself is of no consequence.
    static QString apply(DatabaseService& db, std::int64_t inspectionId, const FileMakerImportResult& result);

    // The downloaded records as the record file holds them (no photo bytes).
    static QString recordFileText(const FileMakerImportResult& result, const std::optional<QString>& objectPhotoPath,
                                  qint64 objectPhotoSize);
    // Fills the fields for which the plan has a text; the others stay.
    static void applyPlanTexts(InspectionDetail& detail, const std::optional<FileMakerRecord>& plan);
    static Defect defectFrom(const FileMakerRecord& finding, std::int64_t inspectionId,
                             const std::optional<QString>& photo1, const std::optional<QString>& photo2);
    static Switchboard switchboardFrom(const FileMakerRecord& record, std::int64_t inspectionId,
                                       const std::optional<QString>& photo1, const std::optional<QString>& photo2);
    // A decimal integer, or a decimal number with a point cut towards zero; else nothing.
    static std::optional<std::int64_t> wholeNumber(const QString& text);

    // Moves a photo's temporary file to a new file of this download in the
    // inspection's photos folder and returns its path; nothing, without
    // writing, when there is no photo.
    static std::optional<QString> takePhotoFile(ImportFiles& files, const std::optional<QString>& temporary,
                                                const QString& name);
};

} // namespace dovalek
