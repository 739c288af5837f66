/*
 * Builds an XLSX workbook through libxlsxwriter in a temporary folder and hands it out as a path,
 * a saved file or bytes. Rows go to the sheet added last, since the shared state keeps a single
 * current sheet and row count. finish() closes the workbook once, after which further sheets and
 * rows are refused. save() and encode() both go through finish() and can be repeated on the same
 * built file. The temporary folder belongs to the writer, so the built file lasts no longer than
 * the writer does.
 */
#include "app/platform/xlsx_writer.h"

#include "app/platform/file_reading.h"
#include "app/platform/file_writing.h"
#include "app/utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace dovalek {

namespace {

QString columnName(int column)
{
    QString name;
    // The letters have no zero digit, so each step takes one off before dividing by 26. Column 27
    // starts with c = 28: 27 % 26 gives B and 27 / 26 leaves 1, which gives A, so the name is AB.
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// libxlsxwriter's failure in the user's words; its own text is English jargon
// and goes to the log. `code` is errno after the call (0 when unknown).
QString xlsxWriterErrorText(lxw_error error, int code, bool english)
{
    const auto pick = [english](const char* nl, const char* en) { return QString::fromUtf8(english ? en : nl); };
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return pick("onvoldoende geheugen", "not enough memory");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // A recognised errno tells more than the library's code, so it is tried first.
        if (fileCauseOf(code) != FileCause::Other)
            return FileFailure::ofCode(code, {}).causeText(english);
        return pick("een tijdelijk bestand kon niet worden geschreven", "a temporary file could not be written");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return pick("de tekst is langer dan de cel mag bevatten", "the text is longer than the cell may hold");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return pick("de cel valt buiten het werkblad", "the cell lies outside the sheet");
    default: break;
    }
    return pick("interne fout van de werkmap (libxlsxwriter %1)", "internal error of the workbook (libxlsxwriter %1)")
        .arg(static_cast<int>(error));
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Characters that XML 1.0 cannot carry, and a carriage return that a reader
// would turn into a line feed, become "_xHHHH_"; a literal "_xHHHH_" in the
// text is protected by "_x005F_" so that it reads back unchanged.
QString escapeText(const QString& text)
{
    QString out;
    bool changed = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // Tab and line feed pass as they are; a vertical tab, 0x0B, goes out as "_x000B_".
        const bool forbidden = (u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF;
        // The pattern spans i to i + 6, so the bound is tested before the lookups. Only the
        // underscore is replaced and the scan goes on right behind it: "_x0041_" becomes
        // "_x005F_x0041_", and a closing underscore that opens another such pattern is tested in
        // its turn.
        const bool literalEscape = u == u'_' && i + 6 < n && text[i + 1] == u'x' && isHex(text[i + 2])
                                   && isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5])
                                   && text[i + 6] == u'_';
        if (forbidden || literalEscape) {
            // Copying starts at the first character that needs an escape, with all text before it
            // taken over at once. Text that needs none is returned as it came.
            if (!changed) {
                out.reserve(n + 16);
                out = text.left(i);
                changed = true;
            }
            // The escape stands for the character itself ("_" for a literal escape).
            out += QStringLiteral("_x")
                   + QStringLiteral("%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0')).toUpper()
                   + QLatin1Char('_');
            continue;
        }
        if (changed)
            out += c;
    }
    return changed ? out : text;
}

} // namespace

struct XlsxWriter::State {
    std::unique_ptr<QTemporaryDir> dir; // holds the file the library writes
    // Held here until finish() closes it. Freeing the workbook also frees its sheets and formats,
    // so the other library pointers are only borrowed.
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* worksheet = nullptr; // the last added sheet
    lxw_format* textFormat = nullptr; // made on first use, owned by the workbook
    lxw_format* sheetTextFormat = nullptr; // of the last added sheet: null on a plain one
    std::vector<QString> names;
    std::size_t rows = 0; // rows of the last added sheet
    bool finished = false;
    // One buffer for every cell's UTF-8: no allocation per cell.
    QStringEncoder encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<char> utf8;

    const char* toUtf8(QStringView text)
    {
        // requiredSpace gives an upper bound, and the extra byte holds the terminating zero the C
        // library expects. The returned pointer is good until the next call, which overwrites the
        // buffer.
        utf8.resize(static_cast<std::size_t>(encoder.requiredSpace(text.size())) + 1);
        *encoder.appendToBuffer(utf8.data(), text) = '\0';
        return utf8.data();
    }

    QString filePath() const { return dir->filePath(QStringLiteral("workbook.xlsx")); }

    // This body runs before the members are destroyed, so the workbook is let go while its folder
    // still exists. The finished flag keeps a workbook that workbook_close has freed from being
    // freed twice.
    ~State()
    {
        // An unfinished workbook is dropped without being written.
        if (workbook && !finished)
            lxw_workbook_free(workbook);
    }
};

XlsxWriter::XlsxWriter()
    : state_(std::make_unique<State>())
{
}

XlsxWriter::~XlsxWriter() = default;

int XlsxWriter::sheetCount() const
{
    return static_cast<int>(state_->names.size());
}

void XlsxWriter::addSheet(const QString& name, TextCells textCells)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (state_->finished)
        throw AppException(QStringLiteral("Werkmap is al geschreven"));
    // The name is checked in full before the library is touched, so a refused name leaves the
    // workbook as it was. The length counts UTF-16 units.
    if (name.isEmpty() || name.size() > 31)
        throw AppException(QStringLiteral("Ongeldige werkbladnaam \"%1\": 1 tot 31 tekens toegestaan").arg(name));
    for (const QChar c : name) {
        if (forbidden.contains(c))
            throw AppException(
                QStringLiteral("Ongeldige werkbladnaam \"%1\": het teken %2 is niet toegestaan").arg(name, c));
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        throw AppException(QStringLiteral("Ongeldige werkbladnaam \"%1\"").arg(name));
    for (const QString& existing : state_->names) {
        // Case does not tell sheets apart: once "Data" exists, "data" is refused.
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            throw AppException(QStringLiteral("Werkblad \"%1\" bestaat al").arg(name));
    }
    // The folder and the workbook are made with the first sheet and reused for later ones; a
    // writer that gets no sheet puts nothing on disk.
    if (!state_->workbook) {
        // Cleared so that a code left behind by an earlier call is not reported as the cause. The
        // other calls whose errno is read get the same treatment.
        errno = 0;
        state_->dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/xlsx-XXXXXX"));
        if (!state_->dir->isValid())
            throw FileFailure::ofCode(errno, QDir::tempPath(), state_->dir->errorString())
                .exception(
                    {"Tijdelijke map kan niet worden aangemaakt (%2)", "The temporary folder cannot be made (%2)"});
        const QByteArray fileName = QFile::encodeName(state_->filePath());
        const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
        lxw_workbook_options options{};
        // With this off, the library keeps the cells in memory until the workbook is closed.
        options.constant_memory = LXW_FALSE;
        options.tmpdir = const_cast<char*>(tmpDir.constData());
        options.use_zip64 = LXW_FALSE;
        // The library keeps its own copies of both names.
        state_->workbook = workbook_new_opt(fileName.constData(), &options);
        if (!state_->workbook)
            throw AppException(QStringLiteral("Werkmap kan niet worden aangemaakt"));
    }
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* worksheet = workbook_add_worksheet(state_->workbook, utf8.constData());
    if (!worksheet)
        throw AppException(QStringLiteral("Werkmap kan niet worden geschreven: werkblad \"%1\"").arg(name));
    if (textCells == TextCells::Text && !state_->textFormat) {
        state_->textFormat = workbook_add_format(state_->workbook);
        if (!state_->textFormat)
            throw AppException(QStringLiteral("Werkmap kan niet worden geschreven: tekstopmaak"));
        format_set_num_format_index(state_->textFormat, 49); // the built-in "@"
    }
    state_->sheetTextFormat = textCells == TextCells::Text ? state_->textFormat : nullptr;
    // The state moves to the new sheet only after the library calls above have succeeded. From
    // here on earlier sheets can take no more rows.
    state_->worksheet = worksheet;
    state_->names.push_back(name);
    state_->rows = 0;
}

void XlsxWriter::appendRow(const std::vector<XlsxCell>& cells)
{
    if (state_->finished)
        throw AppException(QStringLiteral("Werkmap is al geschreven"));
    if (state_->names.empty())
        throw AppException(QStringLiteral("Werkmap heeft nog geen werkblad"));
    const QString& sheetName = state_->names.back();
    // The count doubles as the index of the next row, so the last index allowed is 1048575. The
    // width below is a plain count, so exactly 16384 cells, up to column XFD, still fit.
    if (state_->rows >= 1048576)
        throw AppException(QStringLiteral("Werkblad \"%1\" heeft te veel rijen").arg(sheetName));
    if (cells.size() > 16384)
        throw AppException(QStringLiteral("Werkblad \"%1\" heeft te veel kolommen").arg(sheetName));
    // Every text is measured before any cell is written, so one that is too long leaves no
    // half-written row. The length is taken before escaping: a vertical tab counts as one here
    // although it is written as seven characters.
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const XlsxCell& cell = cells[c];
        const qsizetype length = cell.kind() == XlsxCell::Kind::Text ? cell.textValue().size() : 0;
        if (length > maxTextLength)
            throw AppException(QStringLiteral("De tekst in cel %1%2 van werkblad \"%3\" is te lang: %4 tekens, "
                                              "een cel bevat er hooguit %5")
                                   .arg(columnName(static_cast<int>(c)), QString::number(state_->rows + 1), sheetName,
                                        QString::number(length), QString::number(maxTextLength)));
    }

    lxw_worksheet* worksheet = state_->worksheet;
    const auto rowIndex = static_cast<lxw_row_t>(state_->rows);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const XlsxCell& cell = cells[c];
        const auto colIndex = static_cast<lxw_col_t>(c);
        lxw_error error = LXW_NO_ERROR;
        switch (cell.kind()) {
        // Nothing is stored, but the column index still moves on, so later cells keep their place.
        case XlsxCell::Kind::Empty: break;
        case XlsxCell::Kind::Integer:
        case XlsxCell::Kind::Number:
            // A number cell cannot hold NaN or infinity, so such a value leaves the cell empty
            // without an error.
            if (std::isfinite(cell.numberValue()))
                error = worksheet_write_number(worksheet, rowIndex, colIndex, cell.numberValue(), nullptr);
            break;
        case XlsxCell::Kind::Text:
            // The library keeps no empty string: an empty text on a text sheet
            // is a blank cell in the text format.
            if (cell.textValue().isEmpty()) {
                if (state_->sheetTextFormat)
                    error = worksheet_write_blank(worksheet, rowIndex, colIndex, state_->sheetTextFormat);
                break;
            }
            // The escaped text is a temporary; toUtf8 has encoded it into the shared buffer before
            // the library reads it.
            error = worksheet_write_string(worksheet, rowIndex, colIndex, state_->toUtf8(escapeText(cell.textValue())),
                                           state_->sheetTextFormat);
            break;
        default:
            // The remaining kinds are written as their text, without the text format even on a
            // text sheet.
            error = worksheet_write_string(worksheet, rowIndex, colIndex, state_->toUtf8(cell.toText()), nullptr);
            break;
        }
        if (error != LXW_NO_ERROR) {
            const QString where = columnName(static_cast<int>(c)) + QString::number(state_->rows + 1);
            // Passing all values to one arg call fills the places in a single pass, so a "%1"
            // inside a sheet name is left alone. The error text gets 0 because no errno was
            // recorded around the cell calls.
            throw AppException(QStringLiteral("Werkmap kan niet worden geschreven: cel %1 van werkblad \"%2\": %3")
                                   .arg(where, sheetName, xlsxWriterErrorText(error, 0, false)),
                               QStringLiteral("The workbook cannot be written: cell %1 of sheet \"%2\": %3")
                                   .arg(where, sheetName, xlsxWriterErrorText(error, 0, true)),
                               QString::fromUtf8(lxw_strerror(error)));
        }
    }
    // Raised only once the whole row is in; an exception above leaves the count where it was.
    ++state_->rows;
}

QString XlsxWriter::finish()
{
    // Without a sheet there is no workbook and no folder yet, so this check also protects the
    // pointers used below.
    if (state_->names.empty())
        throw AppException(QStringLiteral("Werkmap heeft geen werkbladen"));
    // Only the first call closes the workbook; later ones go straight to the check of the file.
    if (!state_->finished) {
        // workbook_close frees the workbook whatever it answers.
        state_->finished = true;
        errno = 0;
        const lxw_error closed = workbook_close(state_->workbook);
        // Read at once, before removing the file or building the messages can change it.
        const int code = errno;
        state_->workbook = nullptr;
        state_->worksheet = nullptr;
        if (closed != LXW_NO_ERROR) {
            // A later call skips the close because the flag stays set, so a partial file must not
            // be there to pass the existence check below.
            QFile::remove(state_->filePath());
            throw AppException(
                QStringLiteral("Werkmap kan niet worden geschreven: %1").arg(xlsxWriterErrorText(closed, code, false)),
                QStringLiteral("The workbook cannot be written: %1").arg(xlsxWriterErrorText(closed, code, true)),
                QStringLiteral("libxlsxwriter: %1 (errno %2)")
                    .arg(QString::fromUtf8(lxw_strerror(closed)), QString::number(code)));
        }
    }
    if (!QFile::exists(state_->filePath()))
        throw AppException(QStringLiteral("Werkmap kan niet worden geschreven"));
    return state_->filePath();
}

void XlsxWriter::save(const QString& path)
{
    // Comes first, so a workbook that cannot be built leaves the target and its folder untouched.
    const QString built = finish();
    const QFileInfo info(path);
    const FailureWords cannotWrite{"Bestand kan niet worden geschreven: %1 (%2)",
                                   "The file cannot be written: %1 (%2)"};
    if (const std::optional<FileFailure> failure = makeFolder(info.absolutePath()))
        throw failure->exception(cannotWrite, info.fileName());
    // The finished workbook is copied to a temporary name beside the target,
    // which it replaces only when complete.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.%1-XXXXXX").arg(info.fileName()));
    QFile source(built);
    // The cause comes from whichever file failed, while the message names the target in both
    // cases.
    const auto failed = [&](const QFileDevice& file, int code) {
        return FileFailure::of(file, code).exception(cannotWrite, info.fileName());
    };
    errno = 0;
    if (!temp.open())
        throw failed(temp, errno);
    errno = 0;
    if (!source.open(QIODevice::ReadOnly))
        throw failed(source, errno);
    // Copies 1 MiB at a time: 2.5 MiB takes two full chunks and a half one, and then a read of 0
    // ends the loop. A short write counts as a failure, since the rest of the chunk would be lost.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 n = source.read(chunk.data(), chunk.size());
        if (n < 0)
            throw failed(source, errno);
        if (n == 0)
            break;
        errno = 0;
        if (temp.write(chunk.constData(), n) != n)
            throw failed(temp, errno);
    }
    errno = 0;
    // Pushes out what Qt still buffers while a failure can be reported; close() returns nothing.
    if (!temp.flush())
        throw failed(temp, errno);
    // Asked for while the file is open: on Linux, Qt may give a temporary file its name only at
    // this point.
    const QString tempPath = temp.fileName();
    temp.close();
    std::error_code error;
    // Both names lie in one folder, so no data is copied, and on POSIX an existing target is
    // replaced in one step. Failure comes back in the error code instead of as an exception, and
    // temp then still removes its own file.
    std::filesystem::rename(QFile::encodeName(tempPath).toStdString(), QFile::encodeName(path).toStdString(), error);
    if (error)
        throw FileFailure::ofCode(error.value(), path, QString::fromLocal8Bit(error.message().c_str()))
            .exception(cannotWrite, info.fileName());
    temp.setAutoRemove(false); // renamed: nothing left to remove
    // The temporary file was private to us; the export is an ordinary document.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
}

QByteArray XlsxWriter::encode()
{
    // The built file stays in the temporary folder after it is read, so encode() and save() can
    // follow each other in either order.
    QFile file(finish());
    const QString name = QFileInfo(file.fileName()).fileName();
    openForReading(file, name);
    return readRest(file, name);
}

} // namespace dovalek
