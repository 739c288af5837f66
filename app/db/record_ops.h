#pragma once

// The few shapes that every record operation of the database service takes:
// list, get one, insert, update, delete, reorder and a save of changed
// columns. Internal to app/db.
#include "app/db/database_service.h"
#include "app/db/sql_batch.h"
#include "app/utils/app_exception.h"
#include "app/utils/record_gone.h"

namespace dovalek {

struct RecordOps {
    using Guard = void (DatabaseService::*)();

    // A column that names the row a record belongs to (its inspection, its
    // drawing, ...); NULL where the column may be empty.
    struct Parent {
        const char* column;
        const char* table;
        GoneRecord what;
    };

    // What the operations of one table share.
    struct Table {
        const char* name;
        Guard guard = nullptr; // run before every statement on the table
        bool stamps = false; // inserts and updates stamp the inspection's updated_at
        std::vector<Parent> parents = {}; // checked by every insert and update
    };

    static QString name(const Table& t) { return QString::fromLatin1(t.name); }

    // Refuses a write whose parent went meanwhile (deleted on another page, or
    // replaced by a copy of sections): the file's foreign keys are not enforced,
    // so the row would be stored as a child of nothing and the write would pass
    // as a save. Runs inside the write's transaction, so the refusal undoes it.
    static void requireParents(SqlDatabase& db, const Table& t, const Row& values)
    {
        for (const Parent& p : t.parents) {
            const SqlValue& id = values.value(QString::fromLatin1(p.column));
            if (isNull(id))
                continue;
            const QString parent = QString::fromLatin1(p.table);
            const SqlValue found = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE id = ?)")
                                                 .arg(SqlDatabase::quoteIdentifier(parent)),
                                             {id});
            if (found == SqlValue{std::int64_t{0}})
                throw RecordGone(name(t), parent, p.what);
        }
    }

    // As requireParents, on the parent columns of the row as it is stored.
    static void requireParentsOfStored(SqlDatabase& db, const Table& t, std::int64_t id)
    {
        if (t.parents.empty())
            return;
        std::vector<QString> columns;
        for (const Parent& p : t.parents)
            columns.push_back(QString::fromLatin1(p.column));
        const auto stored = db.query(name(t),
                                     {.where = QStringLiteral("id = ?"), .whereArgs = {id}, .columns = columns});
        if (!stored.empty())
            requireParents(db, t, stored.front());
    }

    // Holds the service's lock, runs the table's guard and hands out the database.
    class Use {
    public:
        Use(DatabaseService& s, const Table& t)
            : lock_(s.mutex_)
        {
            if (t.guard)
                (s.*t.guard)();
            db_ = &s.database_();
        }
        SqlDatabase& db() { return *db_; }

    private:
        std::lock_guard<std::recursive_mutex> lock_;
        SqlDatabase* db_ = nullptr;
    };

    template <class T>
    static std::vector<T> rows(SqlDatabase& db, const Table& t, const QString& where, const SqlArgs& args,
                               const QString& orderBy = {})
    {
        std::vector<T> list;
        const auto found = db.query(name(t), {.where = where, .whereArgs = args, .orderBy = orderBy});
        list.reserve(found.size());
        for (const Row& row : found)
            list.push_back(T::fromMap(row));
        return list;
    }

    template <class T>
    static std::vector<T> list(DatabaseService& s, const Table& t, const QString& where, const SqlArgs& args,
                               const QString& orderBy = {})
    {
        Use use(s, t);
        return rows<T>(use.db(), t, where, args, orderBy);
    }

    template <class T>
    static std::optional<T> one(DatabaseService& s, const Table& t, const QString& where, const SqlArgs& args)
    {
        Use use(s, t);
        const auto found = use.db().query(name(t), {.where = where, .whereArgs = args});
        if (found.empty())
            return std::nullopt;
        return T::fromMap(found.front());
    }

    // The number of the table's rows that match, without reading them.
    static std::int64_t count(DatabaseService& s, const Table& t, const QString& where, const SqlArgs& args)
    {
        Use use(s, t);
        const SqlValue n = use.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(name(t), where),
                                           args);
        return std::get<std::int64_t>(n);
    }

    template <class T>
    static std::optional<T> byId(DatabaseService& s, const Table& t, std::int64_t id)
    {
        return one<T>(s, t, QStringLiteral("id = ?"), {id});
    }

    template <class T>
    static void stamp(DatabaseService& s, const Table& t, const T& record)
    {
        if constexpr (requires { record.inspectionId; }) {
            if (t.stamps)
                s.updateInspectionTimestamp_(record.inspectionId);
        }
    }

    template <class T>
    static std::int64_t insert(DatabaseService& s, const Table& t, const T& record)
    {
        return insertRow(s, t, record, record.toMap());
    }

    // Inserts with sort_order one above the highest of the record's inspection,
    // so that a new item lands at the end even after deletions.
    template <class T>
    static std::int64_t insertLast(DatabaseService& s, const Table& t, const T& record)
    {
        Use use(s, t);
        Row row = record.toMap();
        const SqlValue top = use.db().scalar(
            QStringLiteral("SELECT MAX(sort_order) FROM %1 WHERE inspection_id = ?").arg(name(t)),
            {record.inspectionId});
        const auto* n = std::get_if<std::int64_t>(&top);
        row.set(QStringLiteral("sort_order"), n ? *n + 1 : std::int64_t{0});
        return insertRow(s, t, record, row);
    }

    // As insertLast, for a record handed over: the row ends up the only holder
    // of its texts, and the statement takes them from the row.
    template <class T>
    static std::int64_t insertLastTaken(DatabaseService& s, const Table& t, T record)
    {
        Use use(s, t);
        const SqlValue top = use.db().scalar(
            QStringLiteral("SELECT MAX(sort_order) FROM %1 WHERE inspection_id = ?").arg(name(t)),
            {record.inspectionId});
        const auto* n = std::get_if<std::int64_t>(&top);
        return insertTakenAt(s, t, std::move(record), n ? *n + 1 : std::int64_t{0});
    }

    // As insertLastTaken with the sort_order given, for a caller that numbers
    // the records of a new inspection itself.
    template <class T>
    static std::int64_t insertTakenAt(DatabaseService& s, const Table& t, T record, std::int64_t sortOrder)
    {
        Use use(s, t);
        Row row = record.toMap();
        // Only what the stamp needs stays (a moved-from QString may still hold its data).
        const auto inspectionId = record.inspectionId;
        record = T{};
        record.inspectionId = inspectionId;
        row.set(QStringLiteral("sort_order"), sortOrder);
        std::int64_t id = 0;
        use.db().transaction([&] {
            requireParents(use.db(), t, row);
            id = use.db().insert(name(t), std::move(row));
            stamp(s, t, record);
        });
        return id;
    }

    template <class T>
    static std::int64_t insertRow(DatabaseService& s, const Table& t, const T& record, const Row& row)
    {
        Use use(s, t);
        std::int64_t id = 0;
        use.db().transaction([&] {
            requireParents(use.db(), t, row);
            id = use.db().insert(name(t), row);
            stamp(s, t, record);
        });
        return id;
    }

    template <class T>
    static std::int64_t requireId(const Table& t, const T& record)
    {
        if (!record.id)
            throw AppException(
                QStringLiteral("Het record kan niet worden bijgewerkt: het heeft geen id (%1).").arg(name(t)));
        return *record.id;
    }

    template <class T>
    static void update(DatabaseService& s, const Table& t, const T& record)
    {
        const std::int64_t id = requireId(t, record);
        Use use(s, t);
        use.db().transaction([&] {
            const Row row = record.toMap();
            requireParents(use.db(), t, row);
            use.db().update(name(t), row, QStringLiteral("id = ?"), {id});
            stamp(s, t, record);
        });
    }

    // The columns of `after` whose values differ from `before`.
    static Row changedColumns(const Row& before, const Row& after)
    {
        Row changed;
        for (const auto& [column, value] : after.entries()) {
            if (column == QLatin1String("id"))
                continue;
            if (!before.contains(column) || before.value(column) != value)
                changed.set(column, value);
        }
        return changed;
    }

    template <class T>
    static void saveChanges(DatabaseService& s, const Table& t, const T& before, const T& after)
    {
        const std::int64_t id = requireId(t, after);
        if (before.id != after.id)
            throw AppException(QStringLiteral("De wijzigingen horen bij een ander record (%1).").arg(name(t)));
        const Row changed = changedColumns(before.toMap(), after.toMap());
        if (changed.empty())
            return;
        Use use(s, t);
        use.db().transaction([&] {
            // An update of no row is no save: the record was deleted or replaced meanwhile.
            if (use.db().update(name(t), changed, QStringLiteral("id = ?"), {id}) == 0)
                throw RecordGone(name(t));
            requireParentsOfStored(use.db(), t, id);
            stamp(s, t, after);
        });
    }

    static void deleteById(DatabaseService& s, const Table& t, std::int64_t id)
    {
        Use use(s, t);
        use.db().deleteRows(name(t), QStringLiteral("id = ?"), {id});
    }

    // Gives the rows positions 0, 1, 2, ... in sort_order, in one transaction.
    static void reorder(DatabaseService& s, const Table& t, const std::vector<std::int64_t>& ids)
    {
        Use use(s, t);
        SqlBatch batch;
        for (std::size_t i = 0; i < ids.size(); ++i)
            batch.update(name(t), Row{{QStringLiteral("sort_order"), static_cast<std::int64_t>(i)}},
                         QStringLiteral("id = ?"), {ids[i]});
        use.db().apply(batch);
    }

    // The tables of the operations.
    static const Table generalData, inspectionDetails, finalAssessment, switchboards, measurementGroups,
        measurementReadings, solarInstallations, solarInverters, solarStringMeasurements, solarVereffeningsrijen,
        noodverlichting, noodverlichtingDefecten, checklists, tekeningen, tekeningPins, bijlagen, steekproefItems,
        titlePages, companyDetails, companyInspectors, measurementInstruments, defects, annotations, herstel, standards,
        rapportConstateringen, reportTemplates;
};

} // namespace dovalek
