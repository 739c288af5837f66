/*
 * Stores photos and other files below the documents folder and hands back the path of each new
 * file. The public methods choose a folder, which is made when missing, and a name stem taken from
 * the clock. Files on disk then go through copyExclusive(), while saveBytesAsPhoto() runs the same
 * name search for bytes in memory. Both try names from candidate() until one can be created
 * exclusively, and remove a half-written file before they throw. The only member shared between
 * calls is the atomic copy counter.
 */
#include "app/platform/photo_service.h"

#include "app/platform/app_paths.h"
#include "app/platform/file_writing.h"
#include "app/platform/photo_picker.h"
#include "app/utils/app_exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <optional>

namespace dovalek {

namespace {

// Hands the path back unchanged, so a caller can wrap the building of a path in it and never gets
// a folder that could not be made.
QString ensureDir(const QString& path)
{
    if (const std::optional<FileFailure> failure = makeFolder(path))
        throw failure->exception({"Map kan niet worden aangemaakt: %1 (%2)", "The folder cannot be made: %1 (%2)"},
                                 path);
    return path;
}

// Wall-clock time, which can be set back, so it does not make a name unique by itself.
qint64 nowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The first free name "<stem><ext>", "<stem>_1<ext>", ... in the folder. Two
// stores in the same millisecond must never overwrite each other, so callers
// create the file exclusively and ask again when another got there first.
QString candidate(const QDir& dir, const QString& stem, const QString& ext, int attempt)
{
    // `ext` carries its own dot: stem "1700" and ".jpg" give "1700.jpg", then "1700_1.jpg". The
    // single arg() call fills all places at once, so a "%1" inside an extension is not filled in
    // again.
    return dir.filePath(attempt == 0 ? stem + ext : QStringLiteral("%1_%2%3").arg(stem, QString::number(attempt), ext));
}

// Bounds the search: when suffix 999 is taken too, the store throws instead of looping on.
constexpr int kMaxNameAttempts = 1000;
constexpr FailureWords kPhotoCopyFailed{"Foto kopiëren mislukt: %2", "Copying the photo failed: %2"};
constexpr FailureWords kPhotoSaveFailed{"Foto opslaan mislukt: %2", "Saving the photo failed: %2"};

// Copies `source` to a new file in `dir` named by candidate(), never over an
// existing one; a failed copy leaves no file behind. `failed` words a failure
// of the copy ("%2" its cause).
QString copyExclusive(const QString& source, const QDir& dir, const QString& stem, const QString& ext,
                      FailureWords failed)
{
    // Opened once, before the name search. Nothing is read until a target has been created, so
    // every retry still starts at the first byte.
    QFile in(source);
    if (!QFileInfo::exists(source))
        throw AppException(QStringLiteral("Bestand niet gevonden: %1").arg(source),
                           QStringLiteral("File not found: %1").arg(source));
    // Cleared first, so that a failure that sets no code is not reported with one left by an
    // earlier call.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        throw FileFailure::of(in, errno).exception(
            {"Bestand kan niet worden gelezen: %1 (%2)", "The file cannot be read: %1 (%2)"}, source);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        QFile out(candidate(dir, stem, ext, attempt));
        errno = 0;
        // NewOnly makes the check and the creation one step, so two threads cannot both get the
        // same name. Unbuffered makes a full disk show up in the write itself, not at close, when
        // the result is no longer looked at.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            // Kept before exists(), which may change errno.
            const int code = errno;
            // Only a name already taken is worth another attempt. Any other cause, such as a
            // missing permission, would come back for every name, so it is thrown at once.
            if (out.exists())
                continue;
            throw FileFailure::of(out, code).exception(failed);
        }
        std::optional<FileFailure> failure;
        QByteArray chunk;
        for (;;) {
            errno = 0;
            // Pieces of 1 MiB keep memory use flat for large files. A file of 2.5 MiB normally
            // takes three reads with data and a fourth, empty one that ends the loop.
            chunk = in.read(1 << 20);
            // An empty result means either the end or an error, so the error is looked at first;
            // otherwise a broken read would pass for a complete copy.
            if (in.error() != QFileDevice::NoError) {
                failure = FileFailure::of(in, errno);
                break;
            }
            if (chunk.isEmpty() || (failure = writeWhole(out, chunk)))
                break;
        }
        if (failure) {
            // This call created the file itself, so the removal cannot hit a file that was there
            // before.
            out.close();
            out.remove();
            throw failure->exception(failed);
        }
        return out.fileName();
    }
    throw AppException(QStringLiteral("Geen vrije bestandsnaam in %1").arg(dir.path()),
                       QStringLiteral("No free file name in %1").arg(dir.path()));
}

} // namespace

PhotoService& PhotoService::instance()
{
    static PhotoService service;
    return service;
}

QString PhotoService::getExportsDir() const
{
    return ensureDir(QDir(AppPaths::documentsDir()).filePath(QStringLiteral("exports")));
}

QString PhotoService::photosDir(qint64 inspectionId) const
{
    return ensureDir(QDir(AppPaths::documentsDir()).filePath(QStringLiteral("photos/%1").arg(inspectionId)));
}

QString PhotoService::sourceExtension(const QString& path)
{
    // Only the last segment is searched, so a dot in a folder name does not count: "a.b/scan"
    // gives ".jpg" and "a.b/scan.tar.gz" gives ".gz".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral(".jpg");
    return name.mid(dot);
}

QString PhotoService::saveBytesAsPhoto(const QByteArray& bytes, qint64 inspectionId) const
{
    const QDir dir(photosDir(inspectionId));
    // Taken once, so that retries differ only in their suffix.
    const QString stem = QString::number(QDateTime::currentMSecsSinceEpoch());
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        QFile file(candidate(dir, stem, QStringLiteral(".jpg"), attempt));
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            const int code = errno;
            if (file.exists())
                continue;
            throw FileFailure::of(file, code).exception(kPhotoSaveFailed);
        }
        if (const std::optional<FileFailure> failure = writeWhole(file, bytes)) {
            file.close();
            file.remove();
            throw failure->exception(kPhotoSaveFailed);
        }
        return file.fileName();
    }
    throw AppException(QStringLiteral("Geen vrije bestandsnaam voor de foto in %1").arg(dir.path()),
                       QStringLiteral("No free file name for the photo in %1").arg(dir.path()));
}

std::optional<QString> PhotoService::copyPhotoToInspection(const std::optional<QString>& path, qint64 inspectionId)
{
    // Checked before photosDir(), so that a call with nothing to copy makes no folder either.
    if (!path || path->isEmpty() || !QFileInfo::exists(*path))
        return path;
    const QDir dir(photosDir(inspectionId));
    const qint64 micros = nowMicroseconds();
    // fetch_add returns the old value and is atomic, so calls within one microsecond still get
    // different names. The count restarts at 0 with the program; the time keeps runs apart.
    const qint64 n = copyCounter_.fetch_add(1);
    return copyExclusive(*path, dir, QStringLiteral("%1_%2").arg(QString::number(micros), QString::number(n)),
                         sourceExtension(*path), kPhotoCopyFailed);
}

QString PhotoService::copyIntoDocumentsFolder(const QString& source, const QString& folder,
                                              const QString& extension) const
{
    // The folder is made before the source is looked at, so it stays behind even when the source
    // turns out to be missing.
    const QDir dir(ensureDir(QDir(AppPaths::documentsDir()).filePath(folder)));
    return copyExclusive(source, dir, QString::number(QDateTime::currentMSecsSinceEpoch()),
                         QLatin1Char('.') + extension, {"Kopiëren mislukt: %2", "Copying failed: %2"});
}

QString PhotoService::copyIntoPhotosDir(const QString& path, const QString& extension) const
{
    // `extension` comes without its dot, which is added here; an empty one falls back to the
    // ending of the source's name.
    const QDir dir(photosDir(0));
    // Named by the format its content was found to be, where that is known.
    return copyExclusive(path, dir, QString::number(QDateTime::currentMSecsSinceEpoch()),
                         extension.isEmpty() ? sourceExtension(path) : QLatin1Char('.') + extension, kPhotoCopyFailed);
}

QString PhotoService::importDroppedFile(const QString& path, const QString& extension) const
{
    return copyIntoPhotosDir(path, extension);
}

std::optional<QString> PhotoService::pickFromGallery() const
{
    // The picked file is copied, so the returned path keeps working when the original is moved or
    // deleted.
    const std::optional<QString> picked = PhotoPicker::instance().pickImage(PhotoSource::Gallery, {});
    if (!picked)
        return std::nullopt;
    return copyIntoPhotosDir(*picked);
}

std::optional<QString> PhotoService::takePhoto() const
{
    const std::optional<QString> picked = PhotoPicker::instance().pickImage(PhotoSource::Camera, {});
    if (!picked)
        return std::nullopt;
    return copyIntoPhotosDir(*picked);
}

} // namespace dovalek
