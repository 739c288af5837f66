/*
 * Gives the files of one import names of their own and takes them back when the import does not
 * finish. The constructor makes the folder and picks one stamp, which pathOf() puts into each
 * name; write() and take() store files and list them in files_. That list is the record of
 * ownership: keep() empties it, and discard(), which the destructor also runs, deletes what is
 * still on it.
 */
#include "app/remote/import_files.h"

#include "app/db/database_service.h"
#include "app/platform/file_writing.h"
#include "app/utils/app_exception.h"
#include "app/utils/error_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>

namespace dovalek {

namespace {

// The first stamp from the current time on that no file of the folder carries yet.
qint64 importFilesFreeStamp(const QString& folder, const QString& prefix)
{
    const QDir dir(folder);
    // Counts up one millisecond at a time: with the clock at 1000 and a file
    // noodverlichting_1000_0_accu.jpg present, the result is 1001. The stamp is looked up, not
    // reserved.
    for (qint64 stamp = QDateTime::currentMSecsSinceEpoch();; ++stamp) {
        if (dir.entryList({QStringLiteral("%1_%2_*").arg(prefix, QString::number(stamp))}, QDir::Files).isEmpty())
            return stamp;
    }
}

constexpr FailureWords kPhotoNotStored{"Foto kon niet worden opgeslagen: %1 (%2)",
                                       "The photo could not be stored: %1 (%2)"};

} // namespace

ImportFiles::ImportFiles(const QString& documentsDir, std::int64_t inspectionId, const QString& prefix)
    : documentsDir_(documentsDir)
    , inspectionId_(inspectionId)
    , prefix_(prefix)
{
    const QString folder = documentsDir_ + QStringLiteral("/photos/") + QString::number(inspectionId_);
    if (!QDir().mkpath(folder))
        throw AppException(QStringLiteral("Map kan niet worden aangemaakt: ") + folder);
    stamp_ = importFilesFreeStamp(folder, prefix_);
}

ImportFiles::~ImportFiles()
{
    discard();
}

QString ImportFiles::pathOf(const QString& documentsDir, std::int64_t inspectionId, const QString& prefix, qint64 stamp,
                            const QString& rest)
{
    return documentsDir + QStringLiteral("/photos/") + QString::number(inspectionId) + QLatin1Char('/') + prefix
           + QLatin1Char('_') + QString::number(stamp) + QLatin1Char('_') + rest;
}

QString ImportFiles::pathOf(const QString& rest) const
{
    return pathOf(documentsDir_, inspectionId_, prefix_, stamp_, rest);
}

QString ImportFiles::write(const QString& rest, const QByteArray& bytes)
{
    const QString path = pathOf(rest);
    QFile out(path);
    // Never over another file: it may be a photo some row still shows.
    errno = 0;
    // NewOnly makes the check for an existing file and the creation one step. Unbuffered lets a
    // failing write show in writeWhole instead of at a later flush.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw FileFailure::of(out, errno).exception(kPhotoNotStored, path);
    // Listed before the bytes are written, so that discard() also removes a half-written file, but
    // after the open, so that a file that was there already is left alone.
    files_.push_back(path);
    if (const std::optional<FileFailure> failure = writeWhole(out, bytes))
        throw failure->exception(kPhotoNotStored, path);
    return path;
}

QString ImportFiles::take(const QString& temporary, const QString& rest)
{
    const QString path = pathOf(rest);
    // Neither a rename nor a copy replaces a file that is there already.
    if (QFile::exists(path))
        throw FileFailure::ofCode(EEXIST, path).exception(kPhotoNotStored, path);
    if (!QFile::rename(temporary, path)) {
        QFile copy(temporary);
        errno = 0;
        if (!copy.copy(path))
            throw FileFailure::of(copy, errno).exception(kPhotoNotStored, path);
    }
    // Listed only once the file is in place. After a copy the temporary file still exists and is
    // not on the list.
    files_.push_back(path);
    return path;
}

void ImportFiles::discard()
{
    // A file that cannot be removed is passed over, and the emptied list makes a second call do
    // nothing.
    for (const QString& f : files_)
        QFile::remove(f);
    files_.clear();
}

void ImportFiles::releaseReplaced(DatabaseService& db, const std::vector<QString>& paths,
                                  const std::function<void(const QString& error)>& failed)
{
    for (const QString& path : paths) {
        try {
            db.deleteFileIfUnreferenced(path);
        } catch (const std::exception& e) {
            failed(errorText(e));
        }
    }
}

} // namespace dovalek
