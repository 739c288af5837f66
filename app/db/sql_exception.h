#pragma once

#include "app/utils/app_exception.h"

#include <QString>

namespace dovalek {

// A failure reported by SQLite: its result code and its own message. Shown to
// the user like any general failure, with the Dutch prefix of a database error.
class SqlException : public AppException {
public:
    // `writeRefused`: the file or the folder of an open database refuses to be
    // written (read-only, immutable), whatever SQLite's code makes of it.
    // `file`: the database file the statement ran on, named to the user beside the cause.
    SqlException(int code, QString sqliteMessage, bool writeRefused = false, QString file = {});
    // The same failure, met while the file was brought up to date (opening's
    // steps and repair, a table's guard): a statement refused by the file's
    // own tables or rows is then no part that a next start adds, but a form
    // this program cannot bring up to date.
    static SqlException whileUpgrading(const SqlException& failure);

    // SQLite's extended result code (SQLITE_CONSTRAINT_NOTNULL, SQLITE_NOTADB, ...).
    int code() const noexcept { return code_; }
    // The primary result code (the extended code's low byte).
    int primaryCode() const noexcept { return code_ & 0xff; }
    const QString& sqliteMessage() const noexcept { return sqliteMessage_; }
    FailureCause cause() const noexcept override;
    int causeCode() const noexcept override { return code_; }
    QString file() const override { return file_; }

private:
    int code_;
    QString sqliteMessage_;
    bool writeRefused_;
    bool opening_ = false;
    QString file_;
};

} // namespace dovalek
