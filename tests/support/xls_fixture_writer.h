#pragma once

#include "app/formats/xls/xls_cell.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdint>
#include <vector>

namespace dovalek {

// Readable cells in failed comparisons (found by QTest through the cell's namespace).
char* toString(const XlsCell& cell);

namespace test {

QByteArray le16(std::uint16_t value);
QByteArray le32(std::uint32_t value);
QByteArray le64(std::uint64_t value);
QByteArray leDouble(double value);

// Bodies and whole records of the BIFF8 record kinds, a few bytes each.
namespace biff {

QByteArray record(std::uint16_t type, const QByteArray& body);
QByteArray bof(std::uint16_t substreamType = 0x0010); // 0x0005 globals, 0x0010 worksheet, 0x0020 chart
QByteArray eof();
QByteArray boundSheet(std::uint32_t position, const QString& name, bool twoByte = false);
QByteArray number(int row, int column, double value);
QByteArray rk(int row, int column, std::uint32_t rkValue);
QByteArray mulRk(int row, int firstColumn, const std::vector<std::uint32_t>& rkValues);
QByteArray labelSst(int row, int column, std::uint32_t index);
QByteArray label(int row, int column, const QString& text, bool twoByte = false);
QByteArray boolErr(int row, int column, int value, bool isError);
QByteArray blank(int row, int column);
QByteArray formula(int row, int column, double cachedResult);
QByteArray formulaString(const QString& text); // the STRING record after a formula with a text result

// RK values: an integer (bit 1 set), or the upper half of a double; either
// optionally marked as hundredths (bit 0).
std::uint32_t rkInteger(std::int32_t value, bool hundredths = false);
std::uint32_t rkDouble(double value, bool hundredths = false);

struct SstString {
    QString text;
    int formattingRuns = 0; // rich text: 4 bytes each after the characters
    int extendedSize = 0; // extended data bytes after those
};

// The SST record and its CONTINUE records. No record body grows beyond
// chunkLimit bytes; a string that does not fit goes on in the next record
// with a flags byte that holds the width of its remaining characters. The
// limit must leave room for a string's header and its first character.
QByteArray sst(const std::vector<SstString>& strings, int chunkLimit = 8224);

} // namespace biff

// A BIFF8 workbook stream: the globals with the sheet list and the shared
// strings, then each sheet between its BOF and EOF.
class BiffWorkbookWriter {
public:
    std::uint32_t addSharedString(const QString& text);
    void addSheet(const QString& name, const QByteArray& cellRecords);
    void setSstChunkLimit(int limit) { sstChunkLimit_ = limit; }
    QByteArray build() const;

private:
    struct Sheet {
        QString name;
        QByteArray records;
    };
    std::vector<biff::SstString> strings_;
    std::vector<Sheet> sheets_;
    int sstChunkLimit_ = 8224;
};

// A compound file with 512- or 4096-byte sectors. Streams below 4096 bytes go
// into the mini stream, larger ones into regular sectors; more FAT sectors
// than the header holds bring DIFAT sectors.
class CompoundFileWriter {
public:
    explicit CompoundFileWriter(int sectorShift = 9);

    void addStream(const QString& name, const QByteArray& data);
    void addStorage(const QString& name);
    // Lays each regular stream's sectors out back to front, so that no chain
    // is contiguous.
    void setReversedChains(bool reversed) { reversed_ = reversed; }

    QByteArray build();

    // Where the last build put things, for tests that damage a file on purpose.
    qsizetype sectorOffset(std::uint32_t sector) const;
    qsizetype fatEntryOffset(std::uint32_t sector) const;
    qsizetype directoryEntryOffset(int index) const; // 0 is the root entry
    std::uint32_t startSector(const QString& name) const { return starts_.value(name); }
    std::uint32_t directoryStart() const { return directoryStart_; }

private:
    struct Entry {
        QString name;
        int type = 2;
        QByteArray data;
    };

    int shift_;
    bool reversed_ = false;
    std::vector<Entry> entries_;
    QMap<QString, std::uint32_t> starts_;
    std::vector<std::uint32_t> fatSectors_;
    std::uint32_t directoryStart_ = 0;
};

// A whole .xls file around a workbook stream.
QByteArray xlsFile(const QByteArray& workbookStream, int sectorShift = 9,
                   const QString& streamName = QStringLiteral("Workbook"));

} // namespace test
} // namespace dovalek
