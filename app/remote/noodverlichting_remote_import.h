#pragma once

#include "app/models/noodverlichting_installation.h"
#include "app/remote/filemaker_service.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dovalek {

// Replaces an inspection's emergency-lighting fittings by the components of
// one object in the remote system. Synchronous: run it off the UI thread. Each
// step reports its log lines through `log` as they happen.
//
// Photos are downloaded first, into the inspection's photos folder under
// names of this import's own (a duplicated inspection shares the files of
// its source, so a later import must never write over them); then the delete
// of the old fittings and the inserts run in one transaction. After the
// commit the old fittings' photos go when no row refers to them any more. A
// failure removes the new files and leaves the stored fittings as they were.
class NoodverlichtingRemoteImport {
public:
    using Log = std::function<void(const QString& line)>;

    static const QString layout;

    // One photo field of a component: the remote field, the file suffix, the
    // name in the log and the fitting's column.
    struct PhotoField {
        QString remoteField;
        QString suffix;
        QString logName;
        std::optional<QString> NoodverlichtingInstallation::*member;
    };
    static const std::array<PhotoField, 6>& photoFields();

    // "R", "O" or "G" from the record's "herstel_status", else from its "OK".
    static QString deriveStatus(const FileMakerRecord& record);
    // A whole decimal number with blanks around allowed; nothing otherwise.
    static std::optional<std::int64_t> componentNumber(const QString& text);
    // The fitting a component becomes, without photos.
    static NoodverlichtingInstallation fittingOf(const FileMakerRecord& record, std::int64_t inspectionId,
                                                 std::int64_t position);
    // "<documents>/photos/<inspection>/noodverlichting_<import>_<position><suffix>",
    // where <import> tells the imports apart (their start in milliseconds).
    static QString photoPath(const QString& documentsDir, std::int64_t inspectionId, qint64 importStamp,
                             std::int64_t position, const QString& suffix);
    // The bytes of a container field's address; nothing when it holds no photo.
    using Fetch = std::function<std::optional<QByteArray>(const QString& address)>;

    // The components of the owner and object (values trimmed), with the log
    // lines of the search. Throws what the client throws.
    static std::vector<FileMakerRecord> search(FileMakerService& client, const QString& token,
                                               const QString& idEigenaar, const QString& uuidObject, const Log& log);
    // Why an owner and object matched nothing: what the owner alone matches.
    static void diagnoseEmptyResult(FileMakerService& client, const QString& token, const QString& idEigenaar,
                                    const Log& log);
    // Downloads, replaces and renames as described above; returns the number
    // of fittings stored. Throws on failure, after removing its temporary files.
    static int apply(FileMakerService& client, const QString& token, const std::vector<FileMakerRecord>& records,
                     std::int64_t inspectionId, const QString& documentsDir, const Log& log);
    static int apply(const Fetch& fetch, const std::vector<FileMakerRecord>& records, std::int64_t inspectionId,
                     const QString& documentsDir, const Log& log);
};

} // namespace dovalek
