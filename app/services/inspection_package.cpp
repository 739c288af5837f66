/*
 * Names and writes the ZIP of one inspection. fileName turns a title into a usable file name,
 * while write reads both inputs into memory and encodes the archive before it touches the target
 * folder, so a failed read or encoding leaves nothing behind there.
 */
#include "app/services/inspection_package.h"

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
    // Cutting comes before the trimming below, since a cut can leave a new blank or dot at the
    // end.
    if (name.size() > maxBaseNameLength) {
        // Never cut a surrogate pair in half.
        int cut = maxBaseNameLength;
        // With a high surrogate at index 119, cut drops from 120 to 119 and the whole pair goes.
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name.truncate(cut);
    }
    // Windows drops trailing dots and blanks itself, which would change the name.
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    // A title such as "..." is empty by now, so id 7 gives "inspectie_7.zip".
    if (name.trimmed().isEmpty())
        name = QStringLiteral("inspectie_") + QString::number(inspectionId);
    return name + QStringLiteral(".zip");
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

    // A folder that cannot be made shows up as the failed open below.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppException(QStringLiteral("ZIP-bestand kan niet worden opgeslagen: ") + path);
    return path;
}

} // namespace dovalek
