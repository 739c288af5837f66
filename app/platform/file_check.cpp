#include "app/platform/file_check.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPdfDocument>

#include <algorithm>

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

// The entropy-coded data starts after the first SOS segment; the EOI marker
// can only follow it there (an EXIF thumbnail before it has its own EOI).
bool fileCheckJpegComplete(const QByteArray& bytes)
{
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xFF)
            return false;
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const qsizetype length = (qsizetype(quint8(bytes[at + 2])) << 8) | quint8(bytes[at + 3]);
        if (marker == 0xDA)
            return bytes.indexOf("\xFF\xD9", at + 2 + length) >= 0;
        at += 2 + length;
    }
    return false;
}

bool fileCheckPngComplete(const QByteArray& bytes)
{
    static const QByteArray iend("IEND\xAE\x42\x60\x82", 8);
    return bytes.indexOf(iend, std::max<qsizetype>(0, bytes.size() - 4096)) >= 0;
}

// Decoded at a small size only: whether anything of the image shows at all.
bool fileCheckDecodesAtAll(const QString& path, QSize size)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (size.isValid() && (size.width() > 256 || size.height() > 256))
        reader.setScaledSize(size.scaled(256, 256, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return !reader.read().isNull();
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
    const QByteArray format = reader.format().toLower();
    static const QList<QByteArray> photoFormats = {"jpeg", "jpg", "png", "gif", "bmp", "webp", "heic", "heif"};
    static const QList<QByteArray> drawingFormats = {"jpeg", "jpg", "png"};
    const QList<QByteArray>& allowed = kind == FileCheck::Kind::Photo ? photoFormats : drawingFormats;
    if (format.isEmpty() || !allowed.contains(format))
        return fileCheckRefused(FileCheckProblem::WrongKind);

    FileCheck::Outcome outcome;
    outcome.pixels = reader.size();
    if (!outcome.pixels.isValid() || outcome.pixels.isEmpty())
        return fileCheckRefused(FileCheckProblem::DamagedImage);
    if (qint64(outcome.pixels.width()) * outcome.pixels.height() > FileCheck::maxPixels) {
        outcome.problem = FileCheckProblem::TooManyPixels;
        return outcome;
    }

    bool complete = false;
    if (format == "jpeg" || format == "jpg" || format == "png") {
        file.seek(0);
        const QByteArray bytes = file.readAll();
        complete = format == "png" ? fileCheckPngComplete(bytes) : fileCheckJpegComplete(bytes);
    }
    if (complete)
        return outcome;
    if (!fileCheckDecodesAtAll(path, outcome.pixels)) {
        outcome.problem = FileCheckProblem::DamagedImage;
        return outcome;
    }
    // A JPEG or PNG that got here lacks its end; the other formats decoded.
    outcome.damaged = format == "jpeg" || format == "jpg" || format == "png";
    return outcome;
}

} // namespace

FileCheck::Outcome FileCheck::check(const QString& path, Kind kind)
{
    const QFileInfo info(path);
    if (!info.exists())
        return fileCheckRefused(FileCheckProblem::Missing);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fileCheckRefused(FileCheckProblem::Unreadable);
    if (file.size() == 0)
        return fileCheckRefused(FileCheckProblem::Empty);
    // A drawing is shown as a PDF or as an image by its extension, so its
    // content must be what the name says.
    const bool wantsPdf = kind == Kind::Attachment
        || (kind == Kind::Drawing && info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0);
    if (wantsPdf) {
        if (!fileCheckLooksLikePdf(file))
            return fileCheckRefused(FileCheckProblem::WrongKind);
        file.close();
        return fileCheckPdf(path, info.size());
    }
    return fileCheckImage(path, file, kind);
}

} // namespace dovalek
