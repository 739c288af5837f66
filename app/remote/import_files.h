#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dovalek {

class DatabaseService;

// The files that one import writes into an inspection's photos folder. Every
// import takes names of its own ("<prefix>_<stamp>_<rest>", the stamp free in
// the folder), so that it never writes over a file that a row, perhaps of a
// duplicated inspection, still shows. Until keep() the files belong to the
// import: a failure, and the object's end without keep(), removes them, and
// what was stored before stays as it was.
class ImportFiles {
public:
    ImportFiles(const QString& documentsDir, std::int64_t inspectionId, const QString& prefix);
    ~ImportFiles();
    ImportFiles(const ImportFiles&) = delete;
    ImportFiles& operator=(const ImportFiles&) = delete;

    // The path a file named `rest` of this import gets.
    QString pathOf(const QString& rest) const;
    static QString pathOf(const QString& documentsDir, std::int64_t inspectionId, const QString& prefix, qint64 stamp,
                          const QString& rest);

    // Writes a new file; throws AppException when it cannot, or when a file
    // of that name is there already.
    QString write(const QString& rest, const QByteArray& bytes);
    // Moves a temporary file to a new file of this import (a copy where the
    // temporary file lies on another disk); never over an existing file.
    QString take(const QString& temporary, const QString& rest);

    // The import's rows are committed: its files stay.
    void keep() { files_.clear(); }
    // Removes the files written so far.
    void discard();

    qint64 stamp() const { return stamp_; }

    // After the commit: each file that the replaced rows named goes when no
    // row refers to it any more. A failure is passed to `failed` and stops
    // nothing: the import itself has succeeded.
    static void releaseReplaced(DatabaseService& db, const std::vector<QString>& paths,
                                const std::function<void(const QString& error)>& failed);

private:
    QString documentsDir_;
    std::int64_t inspectionId_;
    QString prefix_;
    qint64 stamp_ = 0;
    std::vector<QString> files_;
};

} // namespace dovalek
