#pragma once

#include <QString>

namespace dovalek {

class DatabaseService;

namespace test {

// Makes the program's database refuse every write, as a full disk or a
// read-only file would, until lifted: a trigger per table aborts each insert,
// update and delete with "geweigerd". Reads go on as before. The schema
// guards run first, so that a table made on first use is refused too.
class RefusedWrites {
public:
    static constexpr const char* reason = "geweigerd";

    // On from construction (by default) until lift() or the destructor.
    explicit RefusedWrites(DatabaseService& db, bool on = true);
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

    void refuse();
    void lift();
    bool isOn() const { return on_; }

    // Every row of every table as text, to compare what was stored before and
    // after: equal dumps mean that nothing was written in between.
    static QString dump(DatabaseService& db);
    // A message that reports a success ("Opgeslagen", "... bijgewerkt"),
    // which must never show while writes are refused.
    static bool looksLikeSuccess(const QString& message);

private:
    DatabaseService& db_;
    bool on_ = false;
};

} // namespace test
} // namespace dovalek
