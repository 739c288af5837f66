/*
 * Names, recognises and writes the ZIP package of one inspection. The title is turned into a file
 * name, that name is checked against what the folder already holds, and the PDF and XML are then
 * packed in memory and saved under the name the caller passes. No state is kept between calls:
 * ownership of a package is read back from its entry names, so the XML must be named with the id
 * and an underscore in front for a later export to recognise it. The write step does not check
 * whose file it replaces; that depends on the name chosen beforehand.
 */
#include "app/exchange/inspection_package.h"

#include "app/platform/file_reading.h"
#include "app/platform/file_writing.h"
#include "app/platform/zip_archive.h"
#include "app/platform/zip_failure.h"
#include "app/utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dovalek {

namespace {

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    openForReading(file, path);
    return readRest(file, path);
}

} // namespace

namespace {

// Windows opens the device instead of a file for these names, whatever follows the first dot.
bool packageStemIsDeviceName(const QString& stem)
{
    // Compared as whole names, so "CONTRACT" passes; COM and LPT need a digit and are tested
    // apart.
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"),    QStringLiteral("AUX"),
                                        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    const QString upper = stem.trimmed().toUpper();
    if (devices.contains(upper))
        return true;
    // The length test comes first and keeps at(3) in range. COM1 to COM9 match, as do the
    // superscripts ¹, ² and ³; COM0 and COM10 do not.
    return upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT"))
           && ((upper.at(3) >= u'1' && upper.at(3) <= u'9') || upper.at(3) == QChar(0xB9) || upper.at(3) == QChar(0xB2)
               || upper.at(3) == QChar(0xB3));
}

// The longest start of `name` whose UTF-8 form fits in `maxBytes`, never
// ending inside a character.
QString packageNameCutToBytes(const QString& name, int maxBytes)
{
    int bytes = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        // A surrogate pair is measured and taken as one character of 4 bytes, so the cut cannot
        // split it.
        const bool pair = name.at(end).isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate();
        const char32_t u = pair ? QChar::surrogateToUcs4(name.at(end), name.at(end + 1)) : name.at(end).unicode();
        const int width = u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
        // With a limit of 120 and 119 bytes used, an "é" (2 bytes) would make 121, so the name
        // ends at 119.
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        end += pair ? 2 : 1;
    }
    return name.left(end);
}

} // namespace

QString InspectionPackage::fileName(const QString& title, std::int64_t inspectionId)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name.append(forbidden.contains(c) || c.category() == QChar::Other_Control ? QChar(u'_') : c);
    // File systems count bytes (255 at most), not characters.
    name = packageNameCutToBytes(name, maxBaseNameBytes);
    // Windows drops trailing dots and blanks itself, which would change the name.
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    // Reached with nothing left for titles such as "..." or only blanks; id 7 then gives
    // "inspectie_7".
    if (name.trimmed().isEmpty())
        name = QStringLiteral("inspectie_") + QString::number(inspectionId);
    // Only the part before the first dot counts: "nul.txt" becomes "nul_.txt", and "CON" without a
    // dot becomes "CON_".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (packageStemIsDeviceName(dot < 0 ? name : name.left(dot)))
        name.insert(dot < 0 ? name.size() : dot, QLatin1Char('_'));
    return name + QStringLiteral(".zip");
}

bool InspectionPackage::isPackageOf(const QString& path, std::int64_t inspectionId)
{
    try {
        const ZipArchive zip = ZipArchive::fromFile(path);
        // The underscore closes the number, so id 1 does not claim an entry of inspection 12.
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
    // A file that cannot be read as a ZIP counts as taken, because isPackageOf then answers false.
    const auto usable = [&](const QString& name) {
        const QString path = dir.filePath(name);
        return !QFileInfo::exists(path) || isPackageOf(path, inspectionId);
    };
    if (usable(wanted))
        return wanted;
    const QString withId = base + QLatin1Char('_') + QString::number(inspectionId);
    if (usable(withId + QStringLiteral(".zip")))
        return withId + QStringLiteral(".zip");
    // Title "Dak" with id 7 tries "Dak.zip", "Dak_7.zip", then "Dak_7_2.zip" and onwards until a
    // name is usable.
    for (int counter = 2;; ++counter) {
        const QString name = withId + QLatin1Char('_') + QString::number(counter) + QStringLiteral(".zip");
        if (usable(name))
            return name;
    }
}

QString InspectionPackage::write(const QString& pdfPath, const QString& xmlPath, const QString& folder,
                                 const QString& fileName, const QDateTime& packedAt)
{
    // Both files are read before the folder is made or the target touched, so a failed read leaves
    // an earlier package as it was.
    const std::vector<ZipArchive::NewEntry> entries = {
        {QFileInfo(pdfPath).fileName(), readWhole(pdfPath)},
        {QFileInfo(xmlPath).fileName(), readWhole(xmlPath)},
    };
    // The encoder's failure is worded in both languages; it passes on as it is.
    const QByteArray bytes = ZipArchive::encode(entries, packedAt);
    if (bytes.isEmpty())
        throw ZipException(ZipProblem::WriteFailed);

    const QString path = QDir(folder).filePath(fileName);
    // Saving is tried only once the folder is there, so the failure reported is the first one met.
    std::optional<FileFailure> failure = makeFolder(folder);
    if (!failure)
        failure = saveWhole(path, bytes);
    if (failure)
        throw failure->exception(
            {"ZIP-bestand kan niet worden opgeslagen: %1 (%2)", "The ZIP file cannot be saved: %1 (%2)"}, path);
    return path;
}

} // namespace dovalek
