#pragma once

#include "app/models/measurement_value.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace dovalek {

class DatabaseService;

// Turns the spreadsheet a measuring instrument's software exports (XLSX, or
// XLS through our own decoder) into measurement groups and readings of an
// inspection, groups without a switchboard.
class MeasurementImportService {
public:
    // One cell as both decoders deliver it.
    struct Cell {
        enum class Kind : std::uint8_t { Empty, Number, Text, Boolean };
        Kind kind = Kind::Empty;
        double number = 0;
        bool boolean = false;
        QString text;
    };
    using Rows = std::vector<std::vector<Cell>>;
    struct Sheet {
        QString name;
        Rows rows;
    };

    struct ParsedReading {
        QString puntNummer;
        QString metingType;
        std::vector<MeasurementValue> values;
    };
    struct ParsedGroup {
        QString label;
        QString groepNummer;
        QString puntNummer;
        QString omschrijving;
        std::vector<ParsedReading> readings;
    };

    // The longest text one cell may give a group or a reading: what a
    // spreadsheet cell holds, for remarks run long. The most text one import
    // takes over in all, each text counting textOverhead characters more:
    // that, not the cell, stops a shared string repeated in many cells. And
    // the most groups and readings together, ten times a large instrument
    // export. Characters are code points, as the user counts them.
    static constexpr qsizetype maxTextLength = 32'767;
    static constexpr qint64 maxImportText = 16'000'000;
    static constexpr qint64 textOverhead = 8;
    static constexpr qint64 maxImportRecords = 200'000;

    explicit MeasurementImportService(DatabaseService& database);

    // Imports the file into the inspection and returns the number of groups
    // made. All groups and readings are written in one transaction, numbered
    // after the inspection's groups already there. Throws AppException (an
    // unsupported extension, an unreadable file, an import already running),
    // the XLSX reader's or XLS decoder's failure, or a database failure; in
    // every case nothing is stored. A text past maxTextLength is refused
    // naming its row and sheet; so is a file with more text than
    // maxImportText or more groups and readings than maxImportRecords.
    int importFile(const QString& path, std::int64_t inspectionId);

    // The sheets as the import reads them; each row ends at its last value.
    static std::vector<Sheet> decodeXlsx(const QByteArray& bytes);
    // The sheets of the .xls file at path, read from the file as it goes.
    static std::vector<Sheet> decodeXls(const QString& path);

    // The groups of one sheet, in order, each with its readings. Rows read as
    // the import reads them: each ends at its last value. Throws
    // AppException as importFile for a text past the limits.
    static std::vector<ParsedGroup> parseSheet(const QString& name, const Rows& rows);

    static QString cellStr(const std::vector<Cell>& row, std::size_t index);
    static bool cellIsNum(const std::vector<Cell>& row, std::size_t index);

private:
    DatabaseService& database_;
};

} // namespace dovalek
