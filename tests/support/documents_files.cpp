/*
 * Takes stock of a folder tree and holds it against the database. The walk gives a map, sorted by
 * relative path; the orphan check collects the texts found in the rows, adds the paths derived
 * from inspection ids, and keeps the files whose path is not among them. Both sides go through
 * QDir::cleanPath, since the comparison is by plain text.
 */
#include "tests/support/documents_files.h"

#include "app/db/database_service.h"
#include "app/db/sql_database.h"
#include "tests/support/database_service_test_access.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace dovalek::test {

QMap<QString, QByteArray> documentsFiles(const QString& documents)
{
    QMap<QString, QByteArray> files;
    const QDir root(documents);
    QDirIterator it(documents, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened still gets an entry, with "?" for its bytes, so it does not
        // drop out of the list.
        files.insert(root.relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

QStringList unreferencedFiles(DatabaseService& db, const QString& documents)
{
    SqlDatabase& sql = DatabaseServiceTestAccess::database(db);
    // Any text in any cell counts: the walk need not know which columns hold paths.
    QSet<QString> named;
    for (const Row& t : sql.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const QString table = std::get<QString>(t.value(u"name"));
        for (const Row& row : sql.rawQuery(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) {
            for (const auto& [column, value] : row.entries()) {
                if (const auto* text = std::get_if<QString>(&value))
                    named.insert(QDir::cleanPath(*text));
            }
        }
    }
    for (const Row& r : sql.rawQuery(QStringLiteral("SELECT id FROM inspections"))) {
        const QString id = QString::number(std::get<std::int64_t>(r.value(u"id")));
        // For id 7 these end in download_7.json and quarvelo_objectfoto_7.jpg. Naming a file that
        // does not exist has no effect, as only files found on disk are looked up.
        named.insert(QDir::cleanPath(documents + QStringLiteral("/download_%1.json").arg(id)));
        named.insert(QDir::cleanPath(documents + QStringLiteral("/quarvelo_objectfoto_%1.jpg").arg(id)));
    }
    QStringList orphans;
    for (const QString& relative : documentsFiles(documents).keys()) {
        if (!named.contains(QDir::cleanPath(documents + QLatin1Char('/') + relative)))
            orphans << relative;
    }
    return orphans;
}

} // namespace dovalek::test
