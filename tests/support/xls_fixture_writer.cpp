/*
 * Builds the bytes of an .xls file in two layers. The biff functions each return one record (sst
 * may return several), which BiffWorkbookWriter joins into a workbook stream; CompoundFileWriter
 * then packs streams into a sector-based container, and xlsFile does that for a single stream.
 * Both writers collect content first and produce bytes in build. The container's build also
 * remembers where it put the FAT and the directory, and the offset methods depend on that, so they
 * are meaningful only after it has run.
 */
#include "tests/support/xls_fixture_writer.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

namespace dovalek {

// Gives Qt Test a readable cell for its failure messages. The caller owns the returned array and
// frees it with delete[]. Seventeen significant digits make any two different doubles print
// differently.
char* toString(const XlsCell& cell)
{
    QByteArray out;
    if (cell.isEmpty())
        out = "(nothing)";
    else if (cell.isNumber())
        out = "number " + QByteArray::number(cell.number(), 'g', 17);
    else
        out = "text \"" + cell.text().toUtf8() + '"';
    char* result = new char[std::size_t(out.size()) + 1];
    // The extra byte is the terminating zero that QByteArray keeps after its data.
    std::memcpy(result, out.constData(), std::size_t(out.size()) + 1);
    return result;
}

namespace test {

namespace {

// Reserved values that stand in the FAT in place of a next sector number: end of a chain, unused,
// and sectors occupied by the FAT or DIFAT itself.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr int kMiniSectorSize = 64;
// Streams shorter than this are stored in 64-byte pieces inside the mini stream; from 4096 bytes
// on they get sectors of their own.
constexpr int kMiniCutoff = 4096;

// Starting at a later position lets sst choose the width for just the rest of a string. An empty
// range fits.
bool fitsLatin1(const QString& text, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i].unicode() > 0xFF)
            return false;
    }
    return true;
}

// In the one-byte form only the low byte survives, so the caller checks fitsLatin1 first: U+20AC
// would come out as 0xAC.
QByteArray chars(const QString& text, bool twoByte)
{
    QByteArray out;
    for (QChar c : text) {
        if (twoByte)
            out += le16(c.unicode());
        else
            out += char(c.unicode() & 0xFF);
    }
    return out;
}

QByteArray cellHeader(int row, int column)
{
    return le16(std::uint16_t(row)) + le16(std::uint16_t(column)) + le16(15); // format index 15
}

// Overwrites four bytes in place; they must exist already.
void put32(QByteArray& bytes, qsizetype offset, std::uint32_t value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

// Rounds up: with 512-byte sectors 0 bytes take 0, 512 take 1 and 513 take 2.
std::uint32_t sectorsFor(qsizetype bytes, qsizetype sectorSize)
{
    return std::uint32_t((bytes + sectorSize - 1) / sectorSize);
}

} // namespace

QByteArray le16(std::uint16_t value)
{
    QByteArray out(2, '\0');
    qToLittleEndian<quint16>(value, out.data());
    return out;
}

QByteArray le32(std::uint32_t value)
{
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(value, out.data());
    return out;
}

QByteArray le64(std::uint64_t value)
{
    QByteArray out(8, '\0');
    qToLittleEndian<quint64>(value, out.data());
    return out;
}

QByteArray leDouble(double value)
{
    return le64(std::bit_cast<std::uint64_t>(value));
}

namespace biff {

// The length counts the body without these four leading bytes. It has 16 bits, so a longer body
// has to be divided over several records, as sst does.
QByteArray record(std::uint16_t type, const QByteArray& body)
{
    return le16(type) + le16(std::uint16_t(body.size())) + body;
}

QByteArray bof(std::uint16_t substreamType)
{
    return record(0x0809, le16(0x0600) + le16(substreamType) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(0x0206));
}

QByteArray eof()
{
    return record(0x000A, {});
}

// The position is the first field of the body, which build relies on when it fills in the real
// value later. The name's length is a single byte and counts characters, not bytes.
QByteArray boundSheet(std::uint32_t position, const QString& name, bool twoByte)
{
    QByteArray body = le32(position) + QByteArray(2, '\0');
    body += char(name.size());
    body += char(twoByte ? 1 : 0);
    body += chars(name, twoByte);
    return record(0x0085, body);
}

QByteArray number(int row, int column, double value)
{
    return record(0x0203, cellHeader(row, column) + leDouble(value));
}

QByteArray rk(int row, int column, std::uint32_t rkValue)
{
    return record(0x027E, cellHeader(row, column) + le32(rkValue));
}

// One record for neighbouring cells in a row, closed by the last column: three values from column
// 2 on end with 4. The list must not be empty, or the last column would lie before the first.
QByteArray mulRk(int row, int firstColumn, const std::vector<std::uint32_t>& rkValues)
{
    QByteArray body = le16(std::uint16_t(row)) + le16(std::uint16_t(firstColumn));
    for (std::uint32_t value : rkValues)
        body += le16(15) + le32(value);
    body += le16(std::uint16_t(firstColumn + int(rkValues.size()) - 1));
    return record(0x00BD, body);
}

QByteArray labelSst(int row, int column, std::uint32_t index)
{
    return record(0x00FD, cellHeader(row, column) + le32(index));
}

// The caller chooses the width, so a test can store plain text in the two-byte form as well. The
// length counts characters in both forms.
QByteArray label(int row, int column, const QString& text, bool twoByte)
{
    QByteArray body = cellHeader(row, column) + le16(std::uint16_t(text.size()));
    body += char(twoByte ? 1 : 0);
    body += chars(text, twoByte);
    return record(0x0204, body);
}

// The flag decides how the value byte is read, as a boolean or as an error code.
QByteArray boolErr(int row, int column, int value, bool isError)
{
    QByteArray body = cellHeader(row, column);
    body += char(value);
    body += char(isError ? 1 : 0);
    return record(0x0205, body);
}

QByteArray blank(int row, int column)
{
    return record(0x0201, cellHeader(row, column));
}

// Holds a result but no expression: the length of the formula's tokens is zero.
QByteArray formula(int row, int column, double cachedResult)
{
    return record(0x0006, cellHeader(row, column) + leDouble(cachedResult) + le16(0) + le32(0) + le16(0));
}

// The text result of the formula record before it, so it has to follow that record directly. The
// width is chosen here from the text.
QByteArray formulaString(const QString& text)
{
    const bool twoByte = !fitsLatin1(text);
    QByteArray body = le16(std::uint16_t(text.size()));
    body += char(twoByte ? 1 : 0);
    body += chars(text, twoByte);
    return record(0x0207, body);
}

// The value sits in the upper 30 bits; bit 1 marks an integer and bit 0 a division by 100. 1234
// with hundredths becomes 4936 + 2 + 1 = 4939 and reads as 12.34. Values that need more than 30
// signed bits lose their top bits.
std::uint32_t rkInteger(std::int32_t value, bool hundredths)
{
    return (std::uint32_t(value) << 2) | 0x02 | (hundredths ? 0x01 : 0x00);
}

// Keeps the upper 30 bits of the double and drops the other 34, so only values with zeros there
// survive exactly: 1.5 becomes 0x3FF80000. With hundredths the reader divides by 100, so the
// caller passes a value already multiplied.
std::uint32_t rkDouble(double value, bool hundredths)
{
    return (std::uint32_t(std::bit_cast<std::uint64_t>(value) >> 32) & 0xFFFFFFFCu) | (hundredths ? 0x01 : 0x00);
}

// Collects the string table in chunks of at most chunkLimit body bytes; the first becomes the SST
// record and the others CONTINUE records. The places where a chunk may end differ for headers,
// characters and trailing data, so each is handled separately below.
QByteArray sst(const std::vector<SstString>& strings, int chunkLimit)
{
    // The total and the unique count are the same, as the strings are not compared for duplicates.
    std::vector<QByteArray> chunks{le32(std::uint32_t(strings.size())) + le32(std::uint32_t(strings.size()))};
    auto room = [&] { return chunkLimit - int(chunks.back().size()); };
    // For the data after the characters, which may break between any two bytes and needs no flag
    // byte in the next record.
    auto putByte = [&](char byte) {
        if (room() < 1)
            chunks.emplace_back();
        chunks.back() += byte;
    };
    for (const SstString& s : strings) {
        bool twoByte = !fitsLatin1(s.text);
        // Two bytes of length and one of flags, then two for the number of formatting runs and
        // four for the extended size if present: 3 to 9 bytes.
        const int header = 3 + (s.formattingRuns ? 2 : 0) + (s.extendedSize ? 4 : 0);
        // The string's header and its first character stay in one record.
        if (room() < header + (s.text.isEmpty() ? 0 : (twoByte ? 2 : 1)))
            chunks.emplace_back();
        // This reference is used only before the character loop, since adding a chunk there may
        // move the chunks.
        QByteArray& head = chunks.back();
        head += le16(std::uint16_t(s.text.size()));
        head += char((twoByte ? 0x01 : 0) | (s.formattingRuns ? 0x08 : 0) | (s.extendedSize ? 0x04 : 0));
        if (s.formattingRuns)
            head += le16(std::uint16_t(s.formattingRuns));
        if (s.extendedSize)
            head += le32(std::uint32_t(s.extendedSize));
        for (qsizetype i = 0; i < s.text.size(); ++i) {
            // When characters continue in a new record, that record starts with its own flag byte
            // and the width is chosen again for the rest. A two-byte string whose only wide
            // character has been written goes on with one byte per character. A two-byte character
            // is never split.
            if (room() < (twoByte ? 2 : 1)) {
                twoByte = !fitsLatin1(s.text, i);
                chunks.emplace_back(1, char(twoByte ? 1 : 0));
            }
            chunks.back() += chars(QString(s.text[i]), twoByte);
        }
        // Filler for the formatting runs, four bytes each, and the extended data: 2 runs and a
        // size of 10 give 18 bytes.
        for (int i = 0; i < 4 * s.formattingRuns + s.extendedSize; ++i)
            putByte(char(0xA5));
    }
    QByteArray out = record(0x00FC, chunks.front());
    for (std::size_t i = 1; i < chunks.size(); ++i)
        out += record(0x003C, chunks[i]);
    return out;
}

} // namespace biff

// Equal texts get separate entries, so each call returns a new index.
std::uint32_t BiffWorkbookWriter::addSharedString(const QString& text)
{
    strings_.push_back({text});
    return std::uint32_t(strings_.size() - 1);
}

void BiffWorkbookWriter::addSheet(const QString& name, const QByteArray& cellRecords)
{
    sheets_.push_back({name, cellRecords});
}

// Writes the workbook globals first and the sheets after them. A sheet's position is unknown while
// its BoundSheet record is written, so that field starts as 0 and is filled in once the sheet's
// start is reached.
QByteArray BiffWorkbookWriter::build() const
{
    QByteArray out = biff::bof(0x0005);
    std::vector<qsizetype> positionFields;
    for (const Sheet& sheet : sheets_) {
        // Skips the record's type and length. The opening BOF takes 20 bytes, so the first sheet's
        // field is at 24.
        positionFields.push_back(out.size() + 4);
        out += biff::boundSheet(0, sheet.name, !fitsLatin1(sheet.name));
    }
    if (!strings_.empty())
        out += biff::sst(strings_, sstChunkLimit_);
    out += biff::eof();
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        // Must come before the sheet is appended, while the size is still the offset of its BOF.
        put32(out, positionFields[i], std::uint32_t(out.size()));
        out += biff::bof(0x0010) + sheets_[i].records + biff::eof();
    }
    return out;
}

// The sector size as a power of two: 9 gives 512 bytes, 12 gives 4096.
CompoundFileWriter::CompoundFileWriter(int sectorShift)
    : shift_(sectorShift)
{
}

void CompoundFileWriter::addStream(const QString& name, const QByteArray& data)
{
    entries_.push_back({name, 2, data});
}

// A storage is written as an empty entry next to the others; nothing can be placed inside it.
void CompoundFileWriter::addStorage(const QString& name)
{
    entries_.push_back({name, 1, {}});
}

// The header fills a whole sector, so sector 0 starts at 512 for 512-byte sectors and at 4096 for
// 4096-byte ones.
qsizetype CompoundFileWriter::sectorOffset(std::uint32_t sector) const
{
    const qsizetype size = qsizetype(1) << shift_;
    return std::max<qsizetype>(512, size) + qsizetype(sector) * size;
}

// Where the FAT holds the link of a sector, for tests that alter it. With 512-byte sectors a FAT
// sector has 128 entries, so the link of sector 130 is 8 bytes into the second one.
qsizetype CompoundFileWriter::fatEntryOffset(std::uint32_t sector) const
{
    const std::uint32_t perSector = (1u << shift_) / 4;
    return sectorOffset(fatSectors_.at(sector / perSector)) + 4 * qsizetype(sector % perSector);
}

// Index 0 is the root entry, so the first added stream or storage is 1. A 512-byte sector holds
// four entries: index 5 is 128 bytes into the second directory sector.
qsizetype CompoundFileWriter::directoryEntryOffset(int index) const
{
    const int perSector = (1 << shift_) / 128;
    // The directory's sectors are laid out one after another.
    return sectorOffset(directoryStart_ + std::uint32_t(index / perSector)) + 128 * (index % perSector);
}

// Lays the sectors out as large streams, mini stream, mini FAT, directory, FAT and DIFAT. All
// counts are settled first, because the FAT also has to cover its own sectors; the placing steps
// below must use exactly these counts.
QByteArray CompoundFileWriter::build()
{
    const qsizetype sectorSize = qsizetype(1) << shift_;
    const std::uint32_t perSector = std::uint32_t(sectorSize / 4);

    // Mini stream and mini FAT for the small streams.
    QByteArray miniStream;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> entryStart(entries_.size(), kEndOfChain);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Storages, large streams and empty ones stay out; an empty stream keeps the end-of-chain
        // mark as its start.
        if (e.type != 2 || e.data.size() >= kMiniCutoff || e.data.isEmpty())
            continue;
        const std::uint32_t first = std::uint32_t(miniStream.size() / kMiniSectorSize);
        const std::uint32_t count = sectorsFor(e.data.size(), kMiniSectorSize);
        // A stream's pieces are consecutive, so each points to the next: 150 bytes starting at
        // piece 4 give 5, 6 and the end mark.
        for (std::uint32_t k = 0; k < count; ++k)
            miniFat.push_back(k + 1 < count ? first + k + 1 : kEndOfChain);
        miniStream += e.data;
        // Padding to whole pieces, 42 bytes for a stream of 150, keeps the division for the next
        // stream's start exact.
        miniStream += QByteArray(qsizetype(count) * kMiniSectorSize - e.data.size(), '\0');
        entryStart[i] = first;
    }

    // Sector counts of everything but the FAT and DIFAT.
    std::uint32_t dataSectors = 0;
    for (const Entry& e : entries_) {
        if (e.type == 2 && e.data.size() >= kMiniCutoff)
            dataSectors += sectorsFor(e.data.size(), sectorSize);
    }
    const std::uint32_t miniStreamSectors = sectorsFor(miniStream.size(), sectorSize);
    const std::uint32_t miniFatSectors = sectorsFor(qsizetype(miniFat.size()) * 4, sectorSize);
    // One more entry than was added, for the root.
    const std::uint32_t directorySectors = sectorsFor(qsizetype(entries_.size() + 1) * 128, sectorSize);
    const std::uint32_t fixed = dataSectors + miniStreamSectors + miniFatSectors + directorySectors;
    std::uint32_t fatCount = 1;
    std::uint32_t difatCount = 0;
    // FAT and DIFAT sectors need FAT entries too, so the counts are raised until they cover
    // themselves. With 512-byte sectors, 127 other sectors and 1 FAT sector just fit in 128
    // entries; 128 others need a second FAT sector.
    for (;;) {
        const std::uint32_t needFat = sectorsFor(qsizetype(fixed + fatCount + difatCount) * 4, sectorSize);
        // The header lists 109 FAT sectors. Each DIFAT sector lists one fewer than it has slots,
        // as its last slot links to the next: at 512 bytes, 110 to 236 FAT sectors need one and
        // 237 need two.
        const std::uint32_t needDifat = needFat > 109 ? (needFat - 109 + perSector - 2) / (perSector - 1) : 0;
        if (needFat == fatCount && needDifat == difatCount)
            break;
        fatCount = std::max(fatCount, needFat);
        difatCount = std::max(difatCount, needDifat);
    }
    const std::uint32_t total = fixed + fatCount + difatCount;
    std::vector<std::uint32_t> fat(std::size_t(fatCount) * perSector, kFree);
    std::vector<QByteArray> sectors(total);
    std::uint32_t next = 0;

    // Takes the next free sectors, fills them and links them in the FAT, then returns the chain's
    // first sector. Backwards, three sectors from 5 on are chained 7, 6, 5 and 7 is returned, so a
    // reader that ignores the FAT gets the wrong order. Empty data takes no sector and returns the
    // end mark.
    auto placeChain = [&](const QByteArray& data, bool backwards) {
        const std::uint32_t count = sectorsFor(data.size(), sectorSize);
        const std::uint32_t first = next;
        next += count;
        std::vector<std::uint32_t> order(count);
        for (std::uint32_t k = 0; k < count; ++k)
            order[k] = backwards ? first + count - 1 - k : first + k;
        for (std::uint32_t k = 0; k < count; ++k) {
            QByteArray piece = data.mid(qsizetype(k) * sectorSize, sectorSize);
            piece += QByteArray(sectorSize - piece.size(), '\0');
            sectors[order[k]] = piece;
            fat[order[k]] = k + 1 < count ? order[k + 1] : kEndOfChain;
        }
        return count ? order.front() : kEndOfChain;
    };

    starts_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.type == 2 && e.data.size() >= kMiniCutoff)
            entryStart[i] = placeChain(e.data, reversed_);
        // For a small stream this number counts 64-byte pieces in the mini stream, not sectors of
        // the file.
        starts_.insert(e.name, entryStart[i]);
    }
    const std::uint32_t miniStreamStart = miniStream.isEmpty() ? kEndOfChain : placeChain(miniStream, false);
    QByteArray miniFatBytes;
    for (std::uint32_t v : miniFat)
        miniFatBytes += le32(v);
    // Bytes of 0xFF make the remaining entries read as unused.
    miniFatBytes += QByteArray(qsizetype(miniFatSectors) * sectorSize - miniFatBytes.size(), char(0xFF));
    const std::uint32_t miniFatStart = miniFat.empty() ? kEndOfChain : placeChain(miniFatBytes, false);

    QByteArray directory;
    // Each entry is exactly 128 bytes. The name field has 64 of them including a closing zero, so
    // a name may have at most 31 characters. The stored length counts bytes with that zero: "Root
    // Entry" gives 22, an unused entry 0.
    auto dirEntry = [](const QString& name, int type, std::uint32_t right, std::uint32_t child, std::uint32_t start,
                       std::uint64_t size) {
        QByteArray e;
        for (QChar c : name)
            e += le16(c.unicode());
        e += QByteArray(64 - e.size(), '\0');
        e += le16(std::uint16_t(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e += char(type);
        e += char(1); // black
        e += le32(kFree) + le32(right) + le32(child);
        e += QByteArray(16 + 4 + 16, '\0'); // class id, state bits, times
        e += le32(start) + le64(size);
        return e;
    };
    // The root entry holds the mini stream's start and size, and its child is the first added
    // entry.
    directory += dirEntry(QStringLiteral("Root Entry"), 5, kFree, entries_.empty() ? kFree : 1, miniStreamStart,
                          std::uint64_t(miniStream.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Entry i has directory index i + 1, so its right neighbour is i + 2. The entries thus
        // form one chain to the right, without left links.
        const std::uint32_t right = i + 1 < entries_.size() ? std::uint32_t(i + 2) : kFree;
        directory += dirEntry(entries_[i].name, entries_[i].type, right, kFree, entryStart[i],
                              std::uint64_t(entries_[i].data.size()));
    }
    while (directory.size() < qsizetype(directorySectors) * sectorSize)
        directory += dirEntry(QString(), 0, kFree, kFree, 0, 0);
    directoryStart_ = placeChain(directory, false);

    fatSectors_.clear();
    // The FAT's own sectors are marked before any of it is turned into bytes; written earlier, the
    // table would lack these marks and those of the DIFAT.
    for (std::uint32_t k = 0; k < fatCount; ++k) {
        fatSectors_.push_back(next);
        fat[next++] = kFatSector;
    }
    std::vector<std::uint32_t> difatSectors;
    for (std::uint32_t k = 0; k < difatCount; ++k) {
        difatSectors.push_back(next);
        fat[next++] = kDifatSector;
    }
    for (std::uint32_t k = 0; k < fatCount; ++k) {
        QByteArray piece;
        for (std::uint32_t j = 0; j < perSector; ++j)
            piece += le32(fat[std::size_t(k) * perSector + j]);
        sectors[fatSectors_[k]] = piece;
    }
    for (std::uint32_t k = 0; k < difatCount; ++k) {
        QByteArray piece;
        for (std::uint32_t j = 0; j + 1 < perSector; ++j) {
            // Continues after the 109 numbers in the header: with 128 slots per sector the second
            // DIFAT sector starts at 109 + 127 = 236.
            const std::size_t index = 109 + std::size_t(k) * (perSector - 1) + j;
            piece += le32(index < fatSectors_.size() ? fatSectors_[index] : kFree);
        }
        piece += le32(k + 1 < difatCount ? difatSectors[k + 1] : kEndOfChain);
        sectors[difatSectors[k]] = piece;
    }

    QByteArray header;
    header += QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += QByteArray(16, '\0');
    // Sectors of 4096 bytes belong to major version 4, those of 512 to version 3. The closing 6 is
    // the mini sector size as a power of two, 64, and has to agree with kMiniSectorSize.
    header += le16(0x003E) + le16(shift_ == 12 ? 4 : 3) + le16(0xFFFE) + le16(std::uint16_t(shift_)) + le16(6);
    header += QByteArray(6, '\0');
    // Version 3 files leave the number of directory sectors at 0.
    header += le32(shift_ == 12 ? directorySectors : 0) + le32(fatCount) + le32(directoryStart_) + le32(0);
    header += le32(kMiniCutoff) + le32(miniFatStart) + le32(miniFatSectors);
    header += le32(difatCount ? difatSectors.front() : kEndOfChain) + le32(difatCount);
    for (std::uint32_t k = 0; k < 109; ++k)
        header += le32(k < fatSectors_.size() ? fatSectors_[k] : kFree);
    // The fields end at 512 bytes; with larger sectors zeros fill up the first one, as
    // sectorOffset assumes.
    header += QByteArray(std::max<qsizetype>(512, sectorSize) - header.size(), '\0');

    QByteArray out = header;
    out.reserve(header.size() + qsizetype(total) * sectorSize);
    // In order of sector number, so a sector's place in the file follows from its number alone.
    for (const QByteArray& piece : sectors)
        out += piece;
    return out;
}

QByteArray xlsFile(const QByteArray& workbookStream, int sectorShift, const QString& streamName)
{
    CompoundFileWriter writer(sectorShift);
    writer.addStream(streamName, workbookStream);
    return writer.build();
}

} // namespace test
} // namespace dovalek
