/*
 * Holds the conversions between records and sheet rows that the workbook services share. Writing
 * goes by position, with headerRow() and textRow() walking the same column list so that titles and
 * texts line up. Reading goes by name: headerIndex() is built once from the first row, and cell()
 * and number() then find their column through it.
 */
#include "app/workbooks/workbook_file.h"

#include "app/platform/photo_service.h"
#include "app/utils/app_exception.h"

#include <QDateTime>
#include <QDir>

#include <cmath>

namespace dovalek {

WorkbookFile::CellRow WorkbookFile::headerRow(const TextColumns& columns)
{
    CellRow cells;
    cells.reserve(columns.size());
    for (const auto& [title, column] : columns)
        cells.push_back(XlsxCell::text(title));
    return cells;
}

WorkbookFile::CellRow WorkbookFile::textRow(const TextColumns& columns, const Row& values)
{
    CellRow cells;
    cells.reserve(columns.size());
    for (const auto& [title, column] : columns) {
        // get_if gives null when the value is of another type than QString, so a number or a null
        // value is written as an empty cell instead of raising an exception.
        const auto* text = std::get_if<QString>(&values.value(column));
        cells.push_back(XlsxCell::text(text ? *text : QString()));
    }
    return cells;
}

QString WorkbookFile::exportPath(const QString& prefix)
{
    return QDir(PhotoService::instance().getExportsDir())
        .filePath(prefix + QLatin1Char('_') + QString::number(QDateTime::currentMSecsSinceEpoch())
                  + QStringLiteral(".xlsx"));
}

void WorkbookFile::requireXlsxName(const QString& path)
{
    if (!path.toLower().endsWith(QStringLiteral(".xlsx")))
        throw AppException(QStringLiteral("Selecteer een .xlsx-bestand."));
}

WorkbookFile::Header WorkbookFile::headerIndex(const CellRow& row, bool lowerCase)
{
    Header header;
    for (std::size_t i = 0; i < row.size(); ++i) {
        QString text = row[i].toText().trimmed();
        // Names looked up in a lower-cased index must be lower-cased by the caller too, since the
        // lookups compare exactly.
        if (lowerCase)
            text = text.toLower();
        if (!text.isEmpty())
            header.insert(text, static_cast<int>(i));
    }
    return header;
}

QString WorkbookFile::cell(const CellRow& row, const Header& header, const QString& name)
{
    const auto it = header.constFind(name);
    if (it == header.constEnd() || *it >= static_cast<int>(row.size()))
        return {};
    return row[static_cast<std::size_t>(*it)].toText().trimmed();
}

std::optional<double> WorkbookFile::number(const CellRow& row, const Header& header, const QString& name)
{
    const auto it = header.constFind(name);
    if (it == header.constEnd() || *it >= static_cast<int>(row.size()))
        return std::nullopt;
    const XlsxCell& source = row[static_cast<std::size_t>(*it)];
    if (source.isEmpty())
        return std::nullopt;
    double value = 0;
    if (source.isNumeric()) {
        value = source.numberValue();
    } else {
        QString text = source.toText().trimmed();
        // "12,5" is read as 12.5. Thousands separators aren't supported: "1.234,5" becomes
        // "1.234.5" and gives nothing, while "1.234" is read as 1.234.
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        value = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace dovalek
