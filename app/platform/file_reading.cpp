#include "app/platform/file_reading.h"

#include "app/utils/app_exception.h"

#include <QFile>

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
    QByteArray bytes = file.readAll();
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
