#pragma once

#include "app/utils/app_exception.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace dovalek {

// A download that could not keep what it fetched on this computer (a full
// disk, the photos' cap): not a connection failure, and told as what it is.
class DownloadStorageException : public AppException {
public:
    using AppException::AppException;
};

// The photos of one remote report download, each written to a temporary file
// as soon as it has arrived, so that memory holds one photo at a time. Their
// total is capped per download. The folder and whatever is still in it go
// with this object, on success and on every failure alike.
class DownloadedPhotos {
public:
    // The most that the photos of one download may hold together.
    static constexpr qint64 kMaxImportBytes = 2LL * 1024 * 1024 * 1024;

    // The temporary folder is made below `parentFolder` (the Documents folder
    // by default, so that taking the files over is a rename).
    explicit DownloadedPhotos(qint64 maxBytes = kMaxImportBytes, const QString& parentFolder = QString());
    DownloadedPhotos(const DownloadedPhotos&) = delete;
    DownloadedPhotos& operator=(const DownloadedPhotos&) = delete;

    // Writes one photo to a file of its own and returns its path. Throws
    // DownloadStorageException when the photos together would pass the cap (nothing is
    // written then) or when the file cannot be written.
    QString store(const QByteArray& bytes);

    qint64 totalBytes() const { return total_; }
    qint64 maxBytes() const { return max_; }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    qint64 max_;
    qint64 total_ = 0;
    int count_ = 0;
};

} // namespace dovalek
