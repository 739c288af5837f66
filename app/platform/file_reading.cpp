#include "app/platform/file_reading.h"

#include "app/utils/app_exception.h"

#include <QFile>

#include <algorithm>

#include <cerrno>

namespace dovalek {

namespace {

// Far beyond any workbook or instrument file an inspector exchanges, and the
// readers' own bound.
constexpr qint64 kMaxImportFileSize = 512LL * 1024 * 1024;

} // namespace

void openForReading(QFile& file, const QString& shownName, QIODevice::OpenMode extra)
{
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | extra))
        throw FileFailure::of(file, errno).exception(kFileUnreadable, shownName);
}

QByteArray readRest(QFile& file, const QString& shownName)
{
    errno = 0;
    // One buffer of just the file's size: readAll grows its buffer to the next
    // power of two (8 MiB for a 4.3 MB photo), and a report holds many at once.
    const qint64 size = file.isSequential() ? 0 : file.size() - file.pos();
    QByteArray bytes;
    if (size > 0) {
        bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
        const qint64 read = file.read(bytes.data(), size);
        // A file that shrank meanwhile gives what it still holds.
        bytes.truncate(qsizetype(std::max<qint64>(read, 0)));
    } else {
        bytes = file.readAll();
    }
    if (file.error() != QFileDevice::NoError)
        throw FileFailure::of(file, errno).exception(kFileUnreadable, shownName);
    return bytes;
}

std::unique_ptr<QFile> openFileForReading(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    openForReading(*file, path, QIODevice::Unbuffered);
    if (file->size() > kMaxImportFileSize)
        throw AppException(QStringLiteral("Het bestand is te groot om te importeren: %1").arg(path),
                           QStringLiteral("The file is too large to import: %1").arg(path));
    return file;
}

QByteArray readWholeFile(const QString& path)
{
    const std::unique_ptr<QFile> file = openFileForReading(path);
    return readRest(*file, path);
}

} // namespace dovalek
