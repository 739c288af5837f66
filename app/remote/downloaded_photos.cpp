#include "app/remote/downloaded_photos.h"

#include "app/platform/app_paths.h"
#include "app/platform/file_writing.h"
#include "app/utils/app_exception.h"

#include <QDir>
#include <QFile>

namespace dovalek {

namespace {

QString folderTemplate(const QString& parentFolder)
{
    const QString parent = parentFolder.isEmpty() ? AppPaths::documentsDir() : parentFolder;
    QDir().mkpath(parent);
    return QDir(parent).filePath(QStringLiteral(".download-XXXXXX"));
}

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
    if (!dir_.isValid())
        throw DownloadStorageException(
            QStringLiteral("Tijdelijke map voor de foto's kon niet worden gemaakt: %1").arg(dir_.errorString()));
}

QString DownloadedPhotos::store(const QByteArray& bytes)
{
    if (bytes.size() > max_ - total_)
        throw DownloadStorageException(QStringLiteral("De foto's van dit rapport zijn samen groter dan %1; "
                                                      "het rapport is niet geïmporteerd.")
                                           .arg(photoSizeText(max_)));
    const QString path = dir_.filePath(QStringLiteral("foto_%1.bin").arg(++count_));
    QFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        error = file.errorString();
    else
        error = writeWhole(file, bytes);
    if (!error.isEmpty()) {
        file.close();
        QFile::remove(path);
        throw DownloadStorageException(QStringLiteral("Foto kon niet tijdelijk worden opgeslagen: %1").arg(error));
    }
    total_ += bytes.size();
    return path;
}

} // namespace dovalek
