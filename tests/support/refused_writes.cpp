#include "tests/support/refused_writes.h"

#include "tests/support/database_service_test_access.h"

#include <QStringList>

namespace dovalek::test {

namespace {

constexpr const char* kRefusedWritesPrefix = "refused_write_";

QStringList refusedWritesTables(SqlDatabase& db)
{
    QStringList names;
    for (const Row& row : db.rawQuery(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")))
        names << std::get<QString>(row.value(QStringLiteral("name")));
    return names;
}

QString refusedWritesText(const SqlValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("NULL");
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&value))
        return QString::number(*d, 'g', 17);
    if (const auto* s = std::get_if<QString>(&value))
        return QLatin1Char('\'') + *s + QLatin1Char('\'');
    return QStringLiteral("?");
}

} // namespace

RefusedWrites::RefusedWrites(DatabaseService& db, bool on)
    : db_(db)
{
    if (on)
        refuse();
}

RefusedWrites::~RefusedWrites()
{
    lift();
}

void RefusedWrites::refuse()
{
    if (on_)
        return;
    DatabaseServiceTestAccess::runAllGuards(db_);
    DatabaseServiceTestAccess::transaction(db_, [](SqlDatabase& db) {
        for (const QString& table : refusedWritesTables(db)) {
            for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
                db.execute(
                    QStringLiteral("CREATE TRIGGER \"%1%2_%3\" BEFORE %3 ON \"%2\" "
                                   "BEGIN SELECT RAISE(ABORT, '%4'); END")
                        .arg(QLatin1String(kRefusedWritesPrefix), table, QLatin1String(op), QLatin1String(reason)));
            }
        }
    });
    on_ = true;
}

void RefusedWrites::lift()
{
    if (!on_)
        return;
    DatabaseServiceTestAccess::transaction(db_, [](SqlDatabase& db) {
        const std::vector<Row> triggers = db.rawQuery(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?"),
            {SqlValue(QLatin1String(kRefusedWritesPrefix) + QLatin1Char('%'))});
        for (const Row& row : triggers)
            db.execute(QStringLiteral("DROP TRIGGER \"%1\"").arg(std::get<QString>(row.value(QStringLiteral("name")))));
    });
    on_ = false;
}

QString RefusedWrites::dump(DatabaseService& db)
{
    QString text;
    DatabaseServiceTestAccess::transaction(db, [&text](SqlDatabase& sql) {
        for (const QString& table : refusedWritesTables(sql)) {
            text += table + QLatin1Char('\n');
            for (const Row& row : sql.rawQuery(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table))) {
                QStringList cells;
                for (const auto& [column, value] : row.entries())
                    cells << column + QLatin1Char('=') + refusedWritesText(value);
                text += cells.join(u'|') + QLatin1Char('\n');
            }
        }
    });
    return text;
}

bool RefusedWrites::looksLikeSuccess(const QString& message)
{
    const QString text = message.toLower();
    const bool success = text.contains(QLatin1String("opgeslagen")) || text.contains(QLatin1String("bijgewerkt"))
                         || text.contains(QLatin1String("saved")) || text.contains(QLatin1String("updated"));
    const bool failure = text.contains(QLatin1String("niet")) || text.contains(QLatin1String("mislukt"))
                         || text.contains(QLatin1String("fout")) || text.contains(QLatin1String("not "))
                         || text.contains(QLatin1String("failed")) || text.contains(QLatin1String(reason));
    return success && !failure;
}

} // namespace dovalek::test
