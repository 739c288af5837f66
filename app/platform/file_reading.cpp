#include "app/platform/file_reading.h"

#include "app/utils/app_exception.h"

#include <QFile>

namespace dovalek {

namespace {

// Far beyond any workbook or instrument file an inspector exchanges, and the
// readers' own bound.
constexpr qint64 kMaxImportFileSize = 512LL * 1024 * 1024;

} // namespace

std::unique_ptr<QFile> openFileForReading(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw AppException(QStringLiteral("Bestand kan niet worden gelezen: %1 (%2)").arg(path, file->errorString()));
    if (file->size() > kMaxImportFileSize)
        throw AppException(QStringLiteral("Het bestand is te groot om te importeren: %1").arg(path));
    return file;
}

QByteArray readWholeFile(const QString& path)
{
    const std::unique_ptr<QFile> file = openFileForReading(path);
    QByteArray bytes = readRestOfFile(*file);
    if (file->error() != QFileDevice::NoError)
        throw AppException(QStringLiteral("Bestand kan niet worden gelezen: %1 (%2)").arg(path, file->errorString()));
    return bytes;
}

QByteArray readRestOfFile(QFile& file)
{
    const qint64 size = file.isSequential() ? 0 : file.size() - file.pos();
    if (size <= 0)
        return file.readAll();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), size);
    if (read < 0)
        return QByteArray();
    // A file that shrank meanwhile gives what it still holds.
    bytes.truncate(qsizetype(read));
    return bytes;
}

} // namespace dovalek
