#include "app/platform/file_writing.h"

#include <QDir>
#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>

namespace dovalek {

std::optional<FileFailure> writeWhole(QFileDevice& out, const QByteArray& bytes)
{
    // A short write is tried again, so that the system names its reason (a
    // full disk gives a short write first and ENOSPC only on the next call).
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 written = out.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return FileFailure::of(out, errno);
        done += written;
    }
    return std::nullopt;
}

std::optional<FileFailure> makeFolder(const QString& path)
{
    errno = 0;
    if (QDir().mkpath(path))
        return std::nullopt;
    return FileFailure::ofCode(errno, path);
}

std::optional<FileFailure> saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that each write meets the system at once and its cause is known.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileFailure::of(file, errno);
    if (std::optional<FileFailure> failure = writeWhole(file, bytes)) {
        file.cancelWriting();
        return failure;
    }
    errno = 0;
    if (!file.commit())
        return FileFailure::of(file, errno);
    return std::nullopt;
}

} // namespace dovalek
