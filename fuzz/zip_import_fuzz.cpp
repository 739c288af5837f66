// Feeds arbitrary bytes to the whole package import, as the import button
// does, into a database of its own: a package becomes a new inspection or is
// refused with AppException and leaves nothing behind. An imported inspection
// is deleted again so that the database stays small across runs.
#include "app/db/database_service.h"
#include "app/exchange/xml_import_service.h"
#include "app/platform/app_paths.h"
#include "app/utils/app_exception.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct ImportTarget {
    QTemporaryDir folder;
    std::unique_ptr<dovalek::DatabaseService> database;

    ImportTarget()
    {
        QDir(folder.path()).mkpath(QStringLiteral("Documents"));
        QDir(folder.path()).mkpath(QStringLiteral("AppData"));
        dovalek::AppPaths::overrideRoots(folder.filePath(QStringLiteral("Documents")),
                                         folder.filePath(QStringLiteral("AppData")));
        database = std::make_unique<dovalek::DatabaseService>(folder.filePath(QStringLiteral("AppData/inspections.db")));
    }
};

ImportTarget& target()
{
    static ImportTarget instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dovalek::DatabaseService& db = *target().database;
    const QByteArray package(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const std::int64_t id = dovalek::XmlImportService(db).importFromZip(package);
        db.deleteInspection(id);
    } catch (const dovalek::AppException&) {
        // A refused package must leave no inspection behind.
        if (!db.getInspections().empty())
            std::abort();
    }
    return 0;
}
