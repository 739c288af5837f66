#include "app/platform/xlsx_writer.h"

#include "app/utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

namespace dovalek {

namespace {

QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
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
        const bool forbidden = (u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF;
        const bool literalEscape = u == u'_' && i + 6 < n && text[i + 1] == u'x' && isHex(text[i + 2])
            && isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == u'_';
        if (forbidden || literalEscape) {
            if (!changed) {
                out.reserve(n + 16);
                out = text.left(i);
                changed = true;
            }
            // The escape stands for the character itself ("_" for a literal escape).
            out += QStringLiteral("_x") + QStringLiteral("%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0')).toUpper()
                + QLatin1Char('_');
            continue;
        }
        if (changed)
            out += c;
    }
    return changed ? out : text;
}

} // namespace

void XlsxWriter::addSheet(const QString& name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (name.isEmpty() || name.size() > 31)
        throw AppException(QStringLiteral("Ongeldige werkbladnaam \"%1\": 1 tot 31 tekens toegestaan").arg(name));
    for (const QChar c : name) {
        if (forbidden.contains(c))
            throw AppException(QStringLiteral("Ongeldige werkbladnaam \"%1\": het teken %2 is niet toegestaan")
                                   .arg(name, c));
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        throw AppException(QStringLiteral("Ongeldige werkbladnaam \"%1\"").arg(name));
    for (const Sheet& sheet : sheets_) {
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            throw AppException(QStringLiteral("Werkblad \"%1\" bestaat al").arg(name));
    }
    sheets_.push_back(Sheet{name, {}});
}

void XlsxWriter::appendRow(std::vector<XlsxCell> cells)
{
    if (sheets_.empty())
        throw AppException(QStringLiteral("Werkmap heeft nog geen werkblad"));
    Sheet& sheet = sheets_.back();
    if (sheet.rows.size() >= 1048576)
        throw AppException(QStringLiteral("Werkblad \"%1\" heeft te veel rijen").arg(sheet.name));
    if (cells.size() > 16384)
        throw AppException(QStringLiteral("Werkblad \"%1\" heeft te veel kolommen").arg(sheet.name));
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const XlsxCell& cell = cells[c];
        const qsizetype length = cell.kind() == XlsxCell::Kind::Text ? cell.textValue().size() : 0;
        if (length > maxTextLength)
            throw AppException(QStringLiteral("De tekst in cel %1%2 van werkblad \"%3\" is te lang: %4 tekens, "
                                              "een cel bevat er hooguit %5")
                                   .arg(columnName(static_cast<int>(c)))
                                   .arg(sheet.rows.size() + 1)
                                   .arg(sheet.name)
                                   .arg(length)
                                   .arg(maxTextLength));
    }
    sheet.rows.push_back(std::move(cells));
}

void XlsxWriter::save(const QString& path) const
{
    if (sheets_.empty())
        throw AppException(QStringLiteral("Werkmap heeft geen werkbladen"));
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // libxlsxwriter writes the file itself; it goes to a temporary name beside
    // the target and replaces it only when complete.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.%1-XXXXXX").arg(info.fileName()));
    if (!temp.open())
        throw AppException(QStringLiteral("Bestand kan niet worden geschreven: %1 (%2)")
                               .arg(info.fileName(), temp.errorString()));
    const QString tempPath = temp.fileName();
    temp.close();

    const QByteArray fileName = QFile::encodeName(tempPath);
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    options.use_zip64 = LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(fileName.constData(), &options);
    if (!workbook)
        throw AppException(QStringLiteral("Werkmap kan niet worden aangemaakt"));

    auto fail = [&](const QString& why) {
        workbook_close(workbook);
        QFile::remove(tempPath);
        throw AppException(QStringLiteral("Werkmap kan niet worden geschreven: %1").arg(why));
    };

    for (const Sheet& sheet : sheets_) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.constData());
        if (!worksheet)
            fail(QStringLiteral("werkblad \"%1\"").arg(sheet.name));
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            const auto& row = sheet.rows[r];
            for (std::size_t c = 0; c < row.size(); ++c) {
                const XlsxCell& cell = row[c];
                const auto rowIndex = static_cast<lxw_row_t>(r);
                const auto colIndex = static_cast<lxw_col_t>(c);
                lxw_error error = LXW_NO_ERROR;
                switch (cell.kind()) {
                case XlsxCell::Kind::Empty:
                    break;
                case XlsxCell::Kind::Integer:
                case XlsxCell::Kind::Number:
                    if (std::isfinite(cell.numberValue()))
                        error = worksheet_write_number(worksheet, rowIndex, colIndex, cell.numberValue(), nullptr);
                    break;
                case XlsxCell::Kind::Text: {
                    if (cell.textValue().isEmpty())
                        break;
                    const QByteArray text = escapeText(cell.textValue()).toUtf8();
                    error = worksheet_write_string(worksheet, rowIndex, colIndex, text.constData(), nullptr);
                    break;
                }
                default: {
                    const QByteArray text = cell.toText().toUtf8();
                    error = worksheet_write_string(worksheet, rowIndex, colIndex, text.constData(), nullptr);
                    break;
                }
                }
                if (error != LXW_NO_ERROR)
                    fail(QStringLiteral("cel %1%2 van werkblad \"%3\": %4")
                             .arg(columnName(static_cast<int>(c)))
                             .arg(r + 1)
                             .arg(sheet.name, QString::fromUtf8(lxw_strerror(error))));
            }
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(tempPath);
        throw AppException(QStringLiteral("Werkmap kan niet worden geschreven: %1")
                               .arg(QString::fromUtf8(lxw_strerror(closed))));
    }
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(tempPath).toStdString(), QFile::encodeName(path).toStdString(), error);
    if (error) {
        QFile::remove(tempPath);
        throw AppException(QStringLiteral("Bestand kan niet worden geschreven: %1 (%2)")
                               .arg(info.fileName(), QString::fromLocal8Bit(error.message().c_str())));
    }
    // The temporary file was private to us; the export is an ordinary document.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
}

QByteArray XlsxWriter::encode() const
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw AppException(QStringLiteral("Tijdelijke map kan niet worden aangemaakt"));
    const QString path = dir.filePath(QStringLiteral("workbook.xlsx"));
    save(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Werkmap kan niet worden gelezen: %1").arg(file.errorString()));
    return file.readAll();
}

} // namespace dovalek
