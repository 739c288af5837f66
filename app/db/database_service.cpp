#include "app/db/database_service.h"

#include "app/platform/app_paths.h"

#include <QDateTime>

#include <chrono>

namespace dovalek {

namespace {

std::mutex& instanceMutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<DatabaseService>& instanceSlot()
{
    static std::unique_ptr<DatabaseService> slot;
    return slot;
}

QString& instancePathOverride()
{
    static QString path;
    return path;
}

} // namespace

DatabaseService& DatabaseService::instance()
{
    std::lock_guard lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) {
        const QString path = instancePathOverride().isEmpty()
                                 ? AppPaths::databasesDir() + QStringLiteral("/inspections.db")
                                 : instancePathOverride();
        slot = std::make_unique<DatabaseService>(path);
    }
    return *slot;
}

void DatabaseService::resetInstance(const QString& path)
{
    std::lock_guard lock(instanceMutex());
    instanceSlot().reset();
    instancePathOverride() = path;
}

DatabaseService::DatabaseService(QString path)
    : path_(std::move(path))
{
}

DatabaseService::~DatabaseService() = default;

QString DatabaseService::currentTimestamp()
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (const auto rest = micros % 1000; rest != 0)
        text += QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
    return text;
}

SqlDatabase& DatabaseService::database_()
{
    if (!db_)
        initDatabase_();
    return *db_;
}

void DatabaseService::initDatabase_()
{
    SqlDatabase::OpenCallbacks callbacks;
    callbacks.onCreate = &DatabaseService::onCreate_;
    callbacks.onUpgrade = &DatabaseService::onUpgrade_;
    callbacks.onOpen = &DatabaseService::onOpen_;
    // On failure db_ stays empty, so the next use opens again.
    db_ = SqlDatabase::open(path_, kSchemaVersion, callbacks);
}

void DatabaseService::transaction_(const std::function<void(SqlDatabase&)>& work)
{
    std::lock_guard lock(mutex_);
    SqlDatabase& db = database_();
    if (db.inTransaction()) {
        db.transaction([&] { work(db); });
        return;
    }
    try {
        db.transaction([&] { work(db); });
    } catch (...) {
        // Rolled back: the rows still refer to their files.
        pendingFiles_.clear();
        throw;
    }
    std::vector<QString> files;
    files.swap(pendingFiles_);
    deleteUnreferencedFiles_(files);
}

void DatabaseService::runGuard_(Guard guard, void (*worker)(DatabaseService&, SqlDatabase&))
{
    std::lock_guard lock(mutex_);
    if (guardDone_[guard])
        return;
    SqlDatabase& db = database_();
    // One transaction per guard: a guard is done completely or not at all,
    // and a new file pays one commit per guard instead of one per statement.
    const bool topGuard = guardDepth_ == 0;
    const bool ownsTransaction = !db.inTransaction();
    ++guardDepth_;
    try {
        try {
            db.transaction([&] { worker(*this, db); });
        } catch (const SqlException& failure) {
            // A guard brings the file up to date as opening does, and would
            // meet the same refusal at every start.
            throw SqlException::whileUpgrading(failure);
        }
    } catch (...) {
        --guardDepth_;
        if (topGuard)
            pendingGuards_.clear();
        throw;
    }
    --guardDepth_;
    pendingGuards_.push_back(guard);
    if (!topGuard)
        return;
    // Marked only once committed: a failed guard runs again at the next use,
    // and so does one that ran inside a caller's transaction, which may still
    // roll back.
    if (ownsTransaction) {
        for (Guard g : pendingGuards_)
            guardDone_[g] = true;
    }
    pendingGuards_.clear();
}

void DatabaseService::updateInspectionTimestamp_(std::int64_t inspectionId)
{
    std::lock_guard lock(mutex_);
    database_().update(QStringLiteral("inspections"), Row{{QStringLiteral("updated_at"), currentTimestamp()}},
                       QStringLiteral("id = ?"), {inspectionId});
}

std::vector<QString> addMissingColumns(SqlDatabase& db, const QString& table, const std::vector<QString>& existing,
                                       const std::vector<ColumnDef>& columns)
{
    std::vector<QString> added;
    for (const ColumnDef& c : columns) {
        const QString name = QString::fromUtf8(c.name);
        if (std::find(existing.begin(), existing.end(), name) != existing.end())
            continue;
        db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                       .arg(SqlDatabase::quoteIdentifier(table), name, QString::fromUtf8(c.declaration)));
        added.push_back(name);
    }
    return added;
}

} // namespace dovalek
