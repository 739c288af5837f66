#pragma once

#include "app/platform/xlsx_cell.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace dovalek::test {

// An .xlsx workbook of one sheet as another program writes it: python's
// zipfile and handwritten parts (tests/fixtures/xlsx/rows_workbook.py), texts
// as shared strings, so a text repeated in many cells is stored once. Empty
// cells are left out; every other cell is a number or its text.
inline QByteArray pythonWorkbook(const QString& sheetName, const std::vector<std::vector<XlsxCell>>& rows)
{
    QJsonArray strings;
    QHash<QString, int> index;
    QJsonArray jsonRows;
    for (const auto& row : rows) {
        QJsonArray cells;
        for (const XlsxCell& cell : row) {
            if (cell.isEmpty()) {
                cells.append(QJsonValue::Null);
            } else if (cell.isNumeric()) {
                cells.append(cell.numberValue());
            } else {
                const QString text = cell.toText();
                auto at = index.constFind(text);
                if (at == index.constEnd()) {
                    at = index.insert(text, static_cast<int>(strings.size()));
                    strings.append(text);
                }
                cells.append(QJsonObject{{QStringLiteral("s"), *at}});
            }
        }
        jsonRows.append(cells);
    }
    const QJsonObject workbook{{QStringLiteral("strings"), strings},
                               {QStringLiteral("sheets"), QJsonArray{QJsonObject{{QStringLiteral("name"), sheetName},
                                                                                 {QStringLiteral("rows"), jsonRows}}}}};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("workbook.xlsx"));
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(DOVALEK_TEST_FIXTURES "/xlsx/rows_workbook.py"), path});
    python.write(QJsonDocument(workbook).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        qFatal("rows_workbook.py failed: %s", python.readAllStandardError().constData());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("rows_workbook.py wrote no workbook");
    return file.readAll();
}

} // namespace dovalek::test
