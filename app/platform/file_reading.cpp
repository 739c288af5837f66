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
    QByteArray bytes = file->readAll();
    if (file->error() != QFileDevice::NoError)
        throw AppException(QStringLiteral("Bestand kan niet worden gelezen: %1 (%2)").arg(path, file->errorString()));
    return bytes;
}

} // namespace dovalek
