/*
 * Keeps the photos of one download on disk in a hidden temporary folder and accounts for their
 * total size. The constructor makes the folder or throws, so store() can rely on it. Each store()
 * checks the cap, writes one numbered file and only then counts its bytes.
 */
#include "app/remote/downloaded_photos.h"

#include "app/platform/app_paths.h"
#include "app/platform/file_writing.h"
#include "app/utils/app_exception.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>

namespace dovalek {

namespace {

QString folderTemplate(const QString& parentFolder)
{
    const QString parent = parentFolder.isEmpty() ? AppPaths::documentsDir() : parentFolder;
    // QTemporaryDir makes only the last folder, so a missing parent has to be made first.
    QDir().mkpath(parent);
    return QDir(parent).filePath(QStringLiteral(".download-XXXXXX"));
}

// Uses the largest unit that divides exactly: 2147483648 gives "2 GB", while 1572864 stays in
// bytes.
QString photoSizeText(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes % (1024 * kMiB) == 0)
        return QStringLiteral("%1 GB").arg(bytes / (1024 * kMiB));
    if (bytes % kMiB == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

DownloadedPhotos::DownloadedPhotos(qint64 maxBytes, const QString& parentFolder)
    : dir_(folderTemplate(parentFolder))
    , max_(maxBytes)
{
    if (!dir_.isValid()) {
        const FileFailure failure = FileFailure::ofCode(errno, dir_.path(), dir_.errorString());
        const FailureWords words{"Tijdelijke map voor de foto's kon niet worden gemaakt: %2",
                                 "The temporary folder for the photos could not be made: %2"};
        throw DownloadStorageException(failure.text(words, {}, false), failure.text(words, {}, true),
                                       failure.systemText());
    }
}

QString DownloadedPhotos::store(const QByteArray& bytes)
{
    // Subtracting avoids the overflow that adding to total_ could cause. A photo that exactly
    // fills the cap is accepted.
    if (bytes.size() > max_ - total_)
        throw DownloadStorageException(QStringLiteral("De foto's van dit rapport zijn samen groter dan %1; "
                                                      "het rapport is niet geïmporteerd.")
                                           .arg(photoSizeText(max_)));
    const QString path = dir_.filePath(QStringLiteral("foto_%1.bin").arg(++count_));
    QFile file(path);
    std::optional<FileFailure> failure;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        failure = FileFailure::of(file, errno);
    else
        failure = writeWhole(file, bytes);
    // A half-written file is closed and removed. total_ stays as it was, but count_ has moved on,
    // so the number is not used again.
    if (failure) {
        file.close();
        QFile::remove(path);
        const FailureWords words{"Foto kon niet tijdelijk worden opgeslagen: %2",
                                 "The photo could not be kept for the import: %2"};
        throw DownloadStorageException(failure->text(words, {}, false), failure->text(words, {}, true),
                                       failure->systemText());
    }
    total_ += bytes.size();
    return path;
}

} // namespace dovalek
