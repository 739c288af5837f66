#include "app/exchange/inspection_package.h"

#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dovalek {

namespace {

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Bestand kan niet worden gelezen: ") + path);
    return file.readAll();
}

} // namespace

QString InspectionPackage::fileName(const QString& title, std::int64_t inspectionId)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name.append(forbidden.contains(c) || c.category() == QChar::Other_Control ? QChar(u'_') : c);
    if (name.size() > maxBaseNameLength) {
        // Never cut a surrogate pair in half.
        int cut = maxBaseNameLength;
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name.truncate(cut);
    }
    // Windows drops trailing dots and blanks itself, which would change the name.
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("inspectie_") + QString::number(inspectionId);
    return name + QStringLiteral(".zip");
}

bool InspectionPackage::isPackageOf(const QString& path, std::int64_t inspectionId)
{
    try {
        const ZipArchive zip = ZipArchive::fromFile(path);
        const QString prefix = QString::number(inspectionId) + QLatin1Char('_');
        for (const ZipArchive::Entry& entry : zip.entries())
            if (entry.name.startsWith(prefix) && entry.name.endsWith(QLatin1String(".xml")))
                return true;
    } catch (const std::exception&) {
        // Not a package at all: never ours to replace.
    }
    return false;
}

QString InspectionPackage::availableFileName(const QString& folder, const QString& title, std::int64_t inspectionId)
{
    const QString wanted = fileName(title, inspectionId);
    const QString base = wanted.chopped(4); // without ".zip"
    const QDir dir(folder);
    const auto usable = [&](const QString& name) {
        const QString path = dir.filePath(name);
        return !QFileInfo::exists(path) || isPackageOf(path, inspectionId);
    };
    if (usable(wanted))
        return wanted;
    const QString withId = base + QLatin1Char('_') + QString::number(inspectionId);
    if (usable(withId + QStringLiteral(".zip")))
        return withId + QStringLiteral(".zip");
    for (int counter = 2;; ++counter) {
        const QString name = withId + QLatin1Char('_') + QString::number(counter) + QStringLiteral(".zip");
        if (usable(name))
            return name;
    }
}

QString InspectionPackage::write(const QString& pdfPath, const QString& xmlPath, const QString& folder,
                                 const QString& fileName, const QDateTime& packedAt)
{
    const std::vector<ZipArchive::NewEntry> entries = {
        {QFileInfo(pdfPath).fileName(), readWhole(pdfPath)},
        {QFileInfo(xmlPath).fileName(), readWhole(xmlPath)},
    };
    QByteArray bytes;
    try {
        bytes = ZipArchive::encode(entries, packedAt);
    } catch (const std::exception&) {
        throw AppException(QStringLiteral("ZIP aanmaken mislukt"));
    }
    if (bytes.isEmpty())
        throw AppException(QStringLiteral("ZIP aanmaken mislukt"));

    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppException(QStringLiteral("ZIP-bestand kan niet worden opgeslagen: ") + path);
    return path;
}

} // namespace dovalek
