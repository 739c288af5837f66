#include "app/platform/file_check.h"

#include "app/platform/image_layout.h"
#include "app/platform/image_loading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPdfDocument>

#include <algorithm>
#include <vector>

namespace dovalek {

namespace {

using FileCheckProblem = FileCheck::Problem;

FileCheck::Outcome fileCheckRefused(FileCheckProblem problem)
{
    FileCheck::Outcome outcome;
    outcome.problem = problem;
    return outcome;
}

// Readers accept a few bytes of junk before the header, as Acrobat does.
bool fileCheckLooksLikePdf(QFile& file)
{
    return file.peek(1024).contains("%PDF-");
}

enum class FileCheckPixels { Complete, Truncated, None };

// The entropy-coded data starts after the first SOS segment; the EOI marker
// can only follow it there (an EXIF thumbnail before it has its own EOI).
// Headers without a scan, or a scan without a byte of data, decode to an
// even grey: that is no photo at all.
FileCheckPixels fileCheckJpegPixels(const QByteArray& bytes)
{
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xFF)
            return FileCheckPixels::None;
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const qsizetype length = (qsizetype(quint8(bytes[at + 2])) << 8) | quint8(bytes[at + 3]);
        if (marker == 0xDA) {
            const qsizetype data = at + 2 + length;
            const qsizetype end = bytes.indexOf("\xFF\xD9", data);
            if (data >= bytes.size() || end == data)
                return FileCheckPixels::None;
            return end >= 0 ? FileCheckPixels::Complete : FileCheckPixels::Truncated;
        }
        if (marker == 0xD9)
            return FileCheckPixels::None;
        at += 2 + length;
    }
    return FileCheckPixels::None;
}

// A PNG's pixels are its IDAT chunks; IEND closes a complete file.
FileCheckPixels fileCheckPngPixels(const QByteArray& bytes)
{
    qsizetype at = 8;
    qint64 data = 0;
    while (at + 8 <= bytes.size()) {
        const quint32 length = (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
                               | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
        const QByteArray type = bytes.mid(at + 4, 4);
        if (type == "IDAT")
            data += std::min<qint64>(length, bytes.size() - (at + 8));
        if (type == "IEND")
            return data > 0 ? FileCheckPixels::Complete : FileCheckPixels::None;
        at += 12 + qsizetype(length);
    }
    return data > 0 ? FileCheckPixels::Truncated : FileCheckPixels::None;
}

struct FileCheckFormat {
    const char* name; // as QImageReader names it
    const char* label; // for the user
    const char* extension; // of the copy
    const char* suffixes[2]; // of the files the pickers offer; the second may be empty
};

// The image formats a photo may be, in the order they are named; a format
// counts only where this Qt has a reader for it.
const std::vector<FileCheckFormat>& fileCheckPhotoFormats()
{
    static const std::vector<FileCheckFormat> formats = {
        {"jpeg", "JPEG", "jpg", {"jpg", "jpeg"}},    {"png", "PNG", "png", {"png", nullptr}},
        {"gif", "GIF", "gif", {"gif", nullptr}},     {"bmp", "BMP", "bmp", {"bmp", nullptr}},
        {"webp", "WebP", "webp", {"webp", nullptr}}, {"heic", "HEIC", "heic", {"heic", nullptr}},
        {"heif", "HEIF", "heif", {"heif", nullptr}}, {"tiff", "TIFF", "tif", {"tif", "tiff"}},
    };
    return formats;
}

std::vector<FileCheckFormat> fileCheckFormatsOf(FileCheck::Kind kind)
{
    std::vector<FileCheckFormat> out;
    if (kind == FileCheck::Kind::Attachment)
        return out;
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    for (const FileCheckFormat& f : fileCheckPhotoFormats()) {
        if (kind == FileCheck::Kind::Drawing && qstrcmp(f.name, "jpeg") != 0 && qstrcmp(f.name, "png") != 0)
            continue;
        if (supported.contains(QByteArray(f.name)))
            out.push_back(f);
    }
    return out;
}

// Decoded at a small size only, as far as the data go: whether anything of
// the image shows at all.
bool fileCheckDecodesAtAll(const QString& path)
{
    QImageReader reader(path);
    return !ImageLoading::read(reader, QSize(256, 256)).isNull();
}

FileCheck::Outcome fileCheckPdf(const QString& path, qint64 bytes)
{
    if (bytes > FileCheck::maxPdfBytes) {
        FileCheck::Outcome outcome = fileCheckRefused(FileCheckProblem::TooLarge);
        outcome.limit = FileCheck::maxPdfBytes;
        return outcome;
    }
    QPdfDocument document;
    const QPdfDocument::Error error = document.load(path);
    FileCheck::Outcome outcome;
    outcome.isPdf = true;
    if (error == QPdfDocument::Error::IncorrectPassword)
        outcome.problem = FileCheckProblem::PdfPassword;
    else if (error == QPdfDocument::Error::FileNotFound)
        outcome.problem = FileCheckProblem::Unreadable;
    else if (error != QPdfDocument::Error::None)
        outcome.problem = FileCheckProblem::PdfDamaged;
    else if (document.pageCount() < 1)
        outcome.problem = FileCheckProblem::PdfNoPages;
    document.close();
    return outcome;
}

FileCheck::Outcome fileCheckImage(const QString& path, QFile& file, FileCheck::Kind kind)
{
    if (file.size() > FileCheck::maxImageBytes) {
        FileCheck::Outcome outcome = fileCheckRefused(FileCheckProblem::TooLarge);
        outcome.limit = FileCheck::maxImageBytes;
        return outcome;
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower() == "jpg" ? QByteArray("jpeg") : reader.format().toLower();
    const std::vector<FileCheckFormat> allowed = fileCheckFormatsOf(kind);
    const auto found = std::find_if(allowed.begin(), allowed.end(),
                                    [&](const FileCheckFormat& f) { return format == f.name; });
    if (format.isEmpty() || found == allowed.end())
        return fileCheckRefused(FileCheckProblem::WrongKind);

    FileCheck::Outcome outcome;
    // A name that already says the format keeps its extension as written.
    const QString suffix = QFileInfo(path).suffix();
    outcome.extension = std::any_of(std::begin(found->suffixes), std::end(found->suffixes),
                                    [&](const char* s) {
                                        return s && suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
                                    })
                            ? suffix
                            : QString::fromLatin1(found->extension);
    // Qt's PNG reader tells no size beyond a million pixels a side (and
    // warns); the header does.
    if (format == "png") {
        file.seek(0);
        outcome.pixels = ImageLayout::of(&file).stored;
    } else {
        outcome.pixels = reader.size();
    }
    const bool jpegOrPng = format == "jpeg" || format == "png";
    FileCheckPixels pixels = FileCheckPixels::Truncated;
    if (jpegOrPng) {
        file.seek(0);
        pixels = format == "png" ? fileCheckPngPixels(file.readAll()) : fileCheckJpegPixels(file.readAll());
    }
    if (!outcome.pixels.isValid() || outcome.pixels.isEmpty()) {
        outcome.problem = pixels == FileCheckPixels::None ? FileCheckProblem::NoImageData
                                                          : FileCheckProblem::DamagedImage;
        return outcome;
    }
    const qint64 limit = FileCheck::maxPixelsOf(format);
    if (qint64(outcome.pixels.width()) * outcome.pixels.height() > limit) {
        outcome.problem = FileCheckProblem::TooManyPixels;
        outcome.limit = limit;
        return outcome;
    }
    if (pixels == FileCheckPixels::None) {
        outcome.problem = FileCheckProblem::NoImageData;
        return outcome;
    }
    // Every page and report decodes within one bound on working memory;
    // an image that even a thumbnail of would pass it cannot be shown.
    if (const ImageLoading::Plan plan = ImageLoading::smallestPlan(path); !plan.fits) {
        outcome.problem = FileCheckProblem::TooMuchMemory;
        outcome.limit = ImageLoading::kMaxWorkingBytes;
        return outcome;
    }
    if (pixels == FileCheckPixels::Complete)
        return outcome;
    // Its bytes lack an end; whether the image is whole is the decoder's
    // word (a camera that lost a JPEG's end marker after its last scan).
    if (!ImageLoading::read(path, QSize(256, 256)).isNull())
        return outcome;
    if (!fileCheckDecodesAtAll(path)) {
        outcome.problem = FileCheckProblem::DamagedImage;
        return outcome;
    }
    // A JPEG or PNG that got here lacks its end; the other formats decoded.
    outcome.damaged = jpegOrPng;
    return outcome;
}

// Whether the nearest folder above a path that cannot be seen refuses to be
// read: then the file may well be there, and "missing" would be untrue.
bool fileCheckHiddenByFolder(const QFileInfo& info)
{
    QDir dir = info.absoluteDir();
    for (int depth = 0; depth < 64; ++depth) {
        const QFileInfo folder(dir.absolutePath());
        if (folder.exists())
            return folder.isDir() && !(folder.isReadable() && folder.isExecutable());
        if (!dir.cdUp())
            return false;
    }
    return false;
}

} // namespace

FileCheck::Outcome FileCheck::check(const QString& path, Kind kind)
{
    const QFileInfo info(path);
    if (!info.exists())
        return fileCheckRefused(fileCheckHiddenByFolder(info) ? FileCheckProblem::Unreadable
                                                              : FileCheckProblem::Missing);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fileCheckRefused(FileCheckProblem::Unreadable);
    if (file.size() == 0)
        return fileCheckRefused(FileCheckProblem::Empty);
    // A drawing is shown as a PDF or as an image by its extension, so its
    // content must be what the name says.
    const bool wantsPdf = kind == Kind::Attachment
                          || (kind == Kind::Drawing
                              && info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0);
    if (wantsPdf) {
        if (!fileCheckLooksLikePdf(file))
            return fileCheckRefused(FileCheckProblem::WrongKind);
        file.close();
        FileCheck::Outcome outcome = fileCheckPdf(path, info.size());
        outcome.extension = QStringLiteral("pdf");
        return outcome;
    }
    return fileCheckImage(path, file, kind);
}

qint64 FileCheck::maxPixelsOf(const QByteArray& format)
{
    return ImageLoading::maxStoredPixels(format, maxPixels);
}

QList<QByteArray> FileCheck::readableFormats(Kind kind)
{
    QList<QByteArray> out;
    for (const FileCheckFormat& f : fileCheckFormatsOf(kind))
        out << QByteArray(f.name);
    return out;
}

QStringList FileCheck::formatNames(Kind kind)
{
    QStringList out;
    for (const FileCheckFormat& f : fileCheckFormatsOf(kind))
        out << QString::fromLatin1(f.label);
    return out;
}

QString FileCheck::filterPatterns(Kind kind)
{
    QStringList suffixes;
    for (const FileCheckFormat& f : fileCheckFormatsOf(kind)) {
        for (const char* suffix : f.suffixes) {
            if (suffix)
                suffixes << QString::fromLatin1(suffix);
        }
    }
    if (kind != Kind::Photo)
        suffixes << QStringLiteral("pdf");
    // Linux dialogs match the case of the pattern.
    QStringList patterns;
    for (const QString& suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return patterns.join(QLatin1Char(' '));
}

} // namespace dovalek
