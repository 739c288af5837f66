#include "app/platform/photo_service.h"

#include "app/platform/app_paths.h"
#include "app/platform/file_writing.h"
#include "app/platform/photo_picker.h"
#include "app/utils/app_exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace dovalek {

namespace {

QString ensureDir(const QString& path)
{
    if (!QDir().mkpath(path))
        throw AppException(QStringLiteral("Map kan niet worden aangemaakt: %1").arg(path));
    return path;
}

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
    return dir.filePath(attempt == 0 ? stem + ext : QStringLiteral("%1_%2%3").arg(stem, QString::number(attempt), ext));
}

constexpr int kMaxNameAttempts = 1000;

// Copies `source` to a new file in `dir` named by candidate(), never over an
// existing one; a failed copy leaves no file behind. `what` starts the text of a failure.
QString copyExclusive(const QString& source, const QDir& dir, const QString& stem, const QString& ext,
                      const QString& what)
{
    QFile in(source);
    if (!QFileInfo::exists(source))
        throw AppException(QStringLiteral("Bestand niet gevonden: %1").arg(source));
    if (!in.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Bestand kan niet worden gelezen: %1 (%2)").arg(source, in.errorString()));
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        QFile out(candidate(dir, stem, ext, attempt));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (out.exists())
                continue;
            throw AppException(QStringLiteral("%1: %2").arg(what, out.errorString()));
        }
        QString failure;
        QByteArray chunk;
        while (failure.isEmpty() && !(chunk = in.read(1 << 20)).isEmpty())
            failure = writeWhole(out, chunk);
        if (failure.isEmpty() && in.error() != QFileDevice::NoError)
            failure = in.errorString();
        if (!failure.isEmpty()) {
            out.close();
            out.remove();
            throw AppException(QStringLiteral("%1: %2").arg(what, failure));
        }
        return out.fileName();
    }
    throw AppException(QStringLiteral("Geen vrije bestandsnaam in %1").arg(dir.path()));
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
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral(".jpg");
    return name.mid(dot);
}

QString PhotoService::saveBytesAsPhoto(const QByteArray& bytes, qint64 inspectionId) const
{
    const QDir dir(photosDir(inspectionId));
    const QString stem = QString::number(QDateTime::currentMSecsSinceEpoch());
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        QFile file(candidate(dir, stem, QStringLiteral(".jpg"), attempt));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (file.exists())
                continue;
            throw AppException(QStringLiteral("Foto opslaan mislukt: %1").arg(file.errorString()));
        }
        if (const QString reason = writeWhole(file, bytes); !reason.isEmpty()) {
            file.close();
            file.remove();
            throw AppException(QStringLiteral("Foto opslaan mislukt: %1").arg(reason));
        }
        return file.fileName();
    }
    throw AppException(QStringLiteral("Geen vrije bestandsnaam voor de foto in %1").arg(dir.path()));
}

std::optional<QString> PhotoService::copyPhotoToInspection(const std::optional<QString>& path, qint64 inspectionId)
{
    if (!path || path->isEmpty() || !QFileInfo::exists(*path))
        return path;
    const QDir dir(photosDir(inspectionId));
    const qint64 micros = nowMicroseconds();
    const qint64 n = copyCounter_.fetch_add(1);
    return copyExclusive(*path, dir, QStringLiteral("%1_%2").arg(QString::number(micros), QString::number(n)),
                         sourceExtension(*path), QStringLiteral("Foto kopiëren mislukt"));
}

QString PhotoService::copyIntoDocumentsFolder(const QString& source, const QString& folder,
                                              const QString& extension) const
{
    const QDir dir(ensureDir(QDir(AppPaths::documentsDir()).filePath(folder)));
    return copyExclusive(source, dir, QString::number(QDateTime::currentMSecsSinceEpoch()),
                         QLatin1Char('.') + extension, QStringLiteral("Kopiëren mislukt"));
}

QString PhotoService::copyIntoPhotosDir(const QString& path, const QString& extension) const
{
    const QDir dir(photosDir(0));
    // Named by the format its content was found to be, where that is known.
    return copyExclusive(path, dir, QString::number(QDateTime::currentMSecsSinceEpoch()),
                         extension.isEmpty() ? sourceExtension(path) : QLatin1Char('.') + extension,
                         QStringLiteral("Foto kopiëren mislukt"));
}

QString PhotoService::importDroppedFile(const QString& path, const QString& extension) const
{
    return copyIntoPhotosDir(path, extension);
}

std::optional<QString> PhotoService::pickFromGallery() const
{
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
