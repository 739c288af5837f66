// Files that rows refer to. Several rows may share one file (a duplicated
// inspection, copied inverters and fittings), so a file goes only when no row
// refers to it any more.
#include "app/db/database_service.h"

#include "app/platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace dovalek {

bool DatabaseService::isPathColumn_(const QString& column)
{
    return column.endsWith(QLatin1String("_path")) || column == QLatin1String("bestand_pad")
           || column == QLatin1String("foto_path");
}

std::vector<QString> DatabaseService::pathsOfRows_(SqlDatabase& db, const QString& table, const QString& where,
                                                   const SqlArgs& args)
{
    std::vector<QString> columns;
    for (const QString& c : db.columnNames(table)) {
        if (isPathColumn_(c))
            columns.push_back(c);
    }
    std::vector<QString> paths;
    if (columns.empty())
        return paths;
    for (const Row& row : db.query(table, {.where = where, .whereArgs = args, .columns = columns})) {
        for (const auto& [name, value] : row.entries()) {
            if (const auto* p = std::get_if<QString>(&value); p && !p->isEmpty())
                paths.push_back(*p);
        }
    }
    return paths;
}

void DatabaseService::deleteUnreferencedFiles_(const std::vector<QString>& paths)
{
    std::lock_guard lock(mutex_);
    if (paths.empty())
        return;
    SqlDatabase& db = database_();
    QSet<QString> referenced;
    for (const Row& t : db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const QString table = std::get<QString>(t.value(u"name"));
        for (const QString& p : pathsOfRows_(db, table, {}, {}))
            referenced.insert(p);
    }

    // Only files in the program's own folders: a row may name a file that the
    // user keeps elsewhere, and that file is never ours to remove.
    const QString documents = QDir::cleanPath(AppPaths::documentsDir());
    // Earlier emergency-lighting and remote report imports wrote their photos
    // straight into Documents.
    const QStringList ownFolders = {
        documents + QStringLiteral("/photos/"),       documents + QStringLiteral("/tekeningen/"),
        documents + QStringLiteral("/bijlagen/"),     documents + QStringLiteral("/noodverlichting_"),
        documents + QStringLiteral("/constatering_"), documents + QStringLiteral("/verdeler_")};
    QStringList failed;
    QSet<QString> seen;
    for (const QString& path : paths) {
        if (referenced.contains(path) || seen.contains(path))
            continue;
        seen.insert(path);
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const bool own = std::any_of(ownFolders.begin(), ownFolders.end(),
                                     [&](const QString& folder) { return clean.startsWith(folder); });
        if (!own || !QFileInfo::exists(clean))
            continue;
        if (!QFile::remove(clean))
            failed << clean;
    }
    if (!failed.isEmpty())
        throw AppException(QStringLiteral("De gegevens zijn verwijderd, maar deze bestanden konden niet worden "
                                          "verwijderd: %1")
                               .arg(failed.join(QStringLiteral(", "))));
}

void DatabaseService::deleteUnreferencedFilesAfterCommit_(const std::vector<QString>& paths)
{
    std::lock_guard lock(mutex_);
    if (database_().inTransaction())
        pendingFiles_.insert(pendingFiles_.end(), paths.begin(), paths.end());
    else
        deleteUnreferencedFiles_(paths);
}

void DatabaseService::deleteFileIfUnreferenced(const std::optional<QString>& path)
{
    if (path && !path->isEmpty())
        deleteUnreferencedFiles_({*path});
}

} // namespace dovalek
