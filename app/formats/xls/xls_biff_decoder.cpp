/*
 * Turns the record stream of a workbook into sheets of number and text cells. decodeBytes and
 * decodeFile open the stream and hand it to Biff8Parser, which walks it for the sheet list and
 * shared strings, then for the record boundaries among the listed positions, and then up to twice
 * per sheet position: ExtentVisitor measures, charge checks the budget, FillVisitor writes. The
 * shared strings must be there before a sheet is filled, since cells refer to them by index.
 * Record bodies are views that the next read may replace, so what must last longer is copied
 * first.
 */
#include "app/formats/xls/xls_biff_decoder.h"

#include "app/formats/xls/compound_file_reader.h"
#include "app/formats/xls/compound_stream.h"
#include "app/formats/xls/xls_format_exception.h"
#include "app/platform/file_reading.h"

#include <QByteArrayView>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace dovalek {

namespace {

// Record types, compared with the first 16-bit word of a record's header.
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kMulRk = 0x00BD;

// What the decoded workbook may hold, in bytes, whatever the file's size: its
// rows, their cells up to each row's last value, and its texts. A real
// instrument export holds a small part of it.
constexpr std::uint64_t kHeldBytes = std::uint64_t(64) << 20;
constexpr std::uint64_t kRowBytes = sizeof(std::vector<XlsCell>);
constexpr std::uint64_t kCellBytes = sizeof(XlsCell);
// A text's node, string header and allocations besides its characters.
constexpr std::uint64_t kTextBytes = 64;

// A character counts two bytes, as QString holds UTF-16 even where the file stores one byte: 10
// characters cost 64 + 20 = 84.
std::uint64_t textBytes(qsizetype length)
{
    return kTextBytes + 2 * std::uint64_t(length);
}

XlsFormatException biffDamaged(const QString& detail)
{
    return XlsFormatException(QStringLiteral("Beschadigd .xls bestand: ") + detail);
}

// No bounds check: the caller makes sure that offset + 2 lies within data. The address need not be
// aligned.
std::uint16_t u16At(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<quint16>(data.data() + offset);
}

std::uint32_t u32At(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.data() + offset);
}

// The type is padded to four hex digits: type 0x85 at offset 20 gives "record 0x0085 op positie
// 20".
QString recordName(std::uint16_t type, qsizetype offset)
{
    return QStringLiteral("record 0x%1 op positie %2").arg(type, 4, 16, QLatin1Char('0')).arg(offset);
}

// One-byte text is Latin-1. Two-byte text is little-endian UTF-16, put together unit by unit so
// that the host's byte order does not matter; the division drops an odd last byte.
QString decodeChars(QByteArrayView chars, bool twoByte)
{
    if (!twoByte)
        return QString::fromLatin1(chars.data(), chars.size());
    QString text(chars.size() / 2, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(u16At(chars, 2 * i));
    return text;
}

struct BiffRecord {
    std::uint16_t type = 0;
    qsizetype offset = 0; // of the record's 4-byte header in the stream
    QByteArrayView body;
};

// Walks the records of a stream from a record boundary. A record whose body
// would end past the stream's end ends the walk, as do trailing bytes. A
// record's body lives until the next record is read.
class RecordCursor {
public:
    // Nothing here checks that position is a record boundary; from another offset, body bytes
    // would pass for headers. parse() establishes it for the sheets.
    RecordCursor(CompoundStream& stream, qsizetype position)
        : stream_(stream)
        , position_(position)
    {
    }

    bool next(BiffRecord& record)
    {
        // Zero or negative when position_ is at or past the end, which ends the walk too.
        const qsizetype left = stream_.size() - position_;
        if (left < 4)
            return false;
        const QByteArrayView head = stream_.read(position_, 4);
        // Both fields are taken out before the body is read, since that read may replace the
        // window that head points into.
        const std::uint16_t type = u16At(head, 0);
        const std::uint16_t length = u16At(head, 2);
        if (length > left - 4)
            return false;
        record = {type, position_, stream_.read(position_ + 4, length)};
        // At least 4, so an empty body still moves the walk forward.
        position_ += 4 + length;
        return true;
    }

    // After next(), the offset of the record that follows; readCells starts a sheet's cells there.
    qsizetype position() const { return position_; }

private:
    CompoundStream& stream_;
    qsizetype position_;
};

// Reads across the body of an SST record and its CONTINUE records. Reads past
// the last chunk give 0 without moving.
class ChunkReader {
public:
    // The chunks are views: their bytes must stay in place for as long as the reader is used.
    explicit ChunkReader(std::vector<QByteArrayView> chunks)
        : chunks_(std::move(chunks))
    {
        for (const QByteArrayView& chunk : chunks_)
            remaining_ += chunk.size();
    }

    // Steps over empty chunks first, so that trailing empty ones count as the end.
    bool atEnd()
    {
        skipEmpty();
        return index_ >= chunks_.size();
    }

    // Includes flags bytes and formatting data, so it is an upper bound for the characters left,
    // not their number.
    qsizetype remaining() const { return remaining_; }

    std::uint8_t readUint8()
    {
        skipEmpty();
        if (index_ >= chunks_.size())
            return 0;
        const auto byte = static_cast<std::uint8_t>(chunks_[index_][position_]);
        advance(1);
        return byte;
    }

    std::uint16_t readUint16()
    {
        // The low byte is read in a statement of its own, because the order of two reads within
        // one expression is not fixed. The two bytes may lie in different chunks.
        const std::uint16_t low = readUint8();
        return std::uint16_t(low | (std::uint16_t(readUint8()) << 8));
    }

    std::uint32_t readUint32()
    {
        const std::uint32_t low = readUint16();
        return low | (std::uint32_t(readUint16()) << 16);
    }

    // Up to count characters; a string that goes on in the next chunk starts
    // there with a new flags byte that may switch the character width.
    QString readCharArray(std::uint32_t count, bool oneByte)
    {
        QString text;
        // The count comes from the file and may be too high. A character takes at least one byte,
        // so the bytes left limit the reservation.
        text.reserve(qsizetype(std::min<std::uint64_t>(count, std::uint64_t(remaining_))));
        std::uint32_t collected = 0;
        while (collected < count) {
            skipEmpty();
            if (index_ >= chunks_.size())
                break;
            // A string that starts at the top of a chunk has had its flags already, hence the test
            // on collected. Take 5 one-byte characters with 3 in this chunk: if the next chunk
            // opens with flags byte 1, the last 2 take 4 bytes. Reading the flags moves position_
            // to 1, so they are read once per chunk.
            if (position_ == 0 && collected > 0) {
                oneByte = (readUint8() & 0x01) == 0;
                continue;
            }
            const QByteArrayView chunk = chunks_[index_];
            const qsizetype available = chunk.size() - position_;
            if (oneByte) {
                const qsizetype n = std::min<qsizetype>(count - collected, available);
                text.append(QLatin1String(chunk.data() + position_, n));
                advance(n);
                collected += std::uint32_t(n);
            } else if (available >= 2) {
                const qsizetype n = std::min<qsizetype>(count - collected, available / 2);
                text.append(decodeChars(chunk.sliced(position_, 2 * n), true));
                advance(2 * n);
                collected += std::uint32_t(n);
            } else {
                // A single byte is left for a two-byte character: readUint16 takes the other half
                // from the next chunk, with no flags byte in between.
                text.append(QChar(readUint16()));
                ++collected;
            }
        }
        text.squeeze();
        return text;
    }

    // Passes over bytes across chunk boundaries, without flags bytes.
    void skip(std::uint64_t count)
    {
        while (count > 0) {
            skipEmpty();
            if (index_ >= chunks_.size())
                return;
            // At least 1 after skipEmpty, so the loop comes to an end even for a huge count.
            const qsizetype n = qsizetype(
                std::min<std::uint64_t>(count, std::uint64_t(chunks_[index_].size() - position_)));
            advance(n);
            count -= std::uint64_t(n);
        }
    }

private:
    void skipEmpty()
    {
        // A loop, as several chunks in a row may be empty. Afterwards position_ lies inside a
        // chunk, or index_ is past the last one.
        while (index_ < chunks_.size() && position_ >= chunks_[index_].size()) {
            ++index_;
            position_ = 0;
        }
    }

    // n must not pass the end of the current chunk; position_ may rest on that end until the next
    // skipEmpty.
    void advance(qsizetype n)
    {
        position_ += n;
        remaining_ -= n;
    }

    std::vector<QByteArrayView> chunks_;
    std::size_t index_ = 0;
    qsizetype position_ = 0;
    qsizetype remaining_ = 0;
};

// Bit 1 chooses a signed 30-bit integer over the top 30 bits of a double, and bit 0 divides by
// 100. So 0x3FF00000 gives 1.0, and 49383, which is 12345 * 4 + 3, gives 123.45. The shift keeps
// the sign: 0xFFFFFFFA is -6, and -6 >> 2 gives -2.
double rkToDouble(std::uint32_t rk)
{
    double value;
    if (rk & 0x02)
        value = double(std::int32_t(rk) >> 2);
    else
        value = std::bit_cast<double>(std::uint64_t(rk & 0xFFFFFFFCu) << 32);
    if (rk & 0x01)
        value /= 100;
    return value;
}

// A string's place in the result is the index that LABELSST cells use, so none may be left out.
// When the bytes run out early the list is just shorter, and FillVisitor gives the empty text for
// indexes past it.
std::vector<XlsCell> parseSst(std::vector<QByteArrayView> chunks, const std::function<void(std::uint64_t)>& charge)
{
    ChunkReader reader(std::move(chunks));
    reader.readUint32(); // total count, not used
    const std::uint32_t unique = reader.readUint32();
    std::vector<XlsCell> strings;
    // Every string takes at least three bytes, whatever the count claims.
    strings.reserve(std::size_t(std::min<std::uint64_t>(unique, std::uint64_t(reader.remaining()) / 3)));
    for (std::uint32_t i = 0; i < unique; ++i) {
        if (reader.atEnd())
            break;
        // The optional run count and extension size stand between the flags and the characters,
        // though the data they measure comes after the characters.
        const std::uint16_t count = reader.readUint16();
        const std::uint8_t flags = reader.readUint8();
        const std::uint16_t runs = (flags & 0x08) ? reader.readUint16() : 0;
        std::uint32_t extSize = 0;
        if (flags & 0x04) {
            const std::uint32_t low = reader.readUint16();
            extSize = low | (std::uint32_t(reader.readUint16()) << 16);
        }
        // Charged by the claimed count before the text is built, so that the budget is checked
        // ahead of the allocation: 10 characters cost 84 + 8 = 92 bytes.
        charge(textBytes(count) + kCellBytes);
        strings.push_back(XlsCell::fromText(reader.readCharArray(count, (flags & 0x01) == 0)));
        // Runs of 4 bytes each and then the extension follow the characters; both must be passed
        // over for the next string to start at its own header.
        reader.skip(4 * std::uint64_t(runs));
        reader.skip(extSize);
    }
    return strings;
}

// The position is as the file gives it, unchecked until parse() matches it against the record
// boundaries.
struct BoundSheet {
    QString name;
    std::uint32_t position = 0;
};

BoundSheet parseBoundSheet(const BiffRecord& record)
{
    const QByteArrayView body = record.body;
    // The first 8 bytes hold the position, two bytes not used here, the name's length and its
    // flags, so this one check covers the fixed reads below.
    if (body.size() < 8)
        throw biffDamaged(recordName(record.type, record.offset) + QStringLiteral(" (werkbladlijst) is te kort"));
    const int count = static_cast<unsigned char>(body[6]);
    const bool twoByte = body[7] & 0x01;
    // The length is in characters: 5 two-byte ones take 10 bytes and need a body of at least 18.
    const qsizetype bytes = qsizetype(count) * (twoByte ? 2 : 1);
    if (bytes > body.size() - 8)
        throw biffDamaged(QStringLiteral("de naam in ") + recordName(record.type, record.offset)
                          + QStringLiteral(" loopt voorbij het einde van het record"));
    return {decodeChars(body.sliced(8, bytes), twoByte), u32At(body, 0)};
}

// Calls the visitor for every cell value of one sheet, from the record after
// its first record to its EOF. Embedded substreams (charts) are passed over;
// the start of another sheet ends the walk too, so a sheet without its EOF
// never runs on into the sheets after it.
template <class Visitor>
void walkSheetCells(CompoundStream& stream, qsizetype start, qsizetype nextSheet, Visitor& visitor)
{
    RecordCursor cursor(stream, start);
    BiffRecord record;
    // The sheet's first record has been read by the caller, so the walk starts inside one level. A
    // BOF from here on opens an embedded substream, whose EOF brings the depth back to 1.
    int depth = 1;
    while (cursor.next(record)) {
        // Must come before the BOF test, or the next sheet's BOF would pass for an embedded
        // substream. For the last sheet nextSheet is -1, which no offset equals.
        if (record.offset == nextSheet)
            break;
        if (record.type == kBof) {
            ++depth;
            continue;
        }
        if (record.type == kEof) {
            if (depth == 1)
                break;
            --depth;
            continue;
        }
        const QByteArrayView body = record.body;
        // Bodies under 6 bytes are skipped even for a cell type, which keeps the row and column
        // reads in bounds. From 6 bytes on, requireSize refuses a cell record that is too short.
        if (depth != 1 || body.size() < 6)
            continue;
        const int row = u16At(body, 0);
        const int column = u16At(body, 2);
        auto requireSize = [&](qsizetype size) {
            if (body.size() < size)
                throw biffDamaged(recordName(record.type, record.offset) + QStringLiteral(" is te kort voor een cel"));
        };
        switch (record.type) {
        case kNumber:
            requireSize(14);
            visitor.number(row, column, std::bit_cast<double>(qFromLittleEndian<quint64>(body.data() + 6)));
            break;
        case kLabel: {
            requireSize(9);
            const std::uint16_t count = u16At(body, 6);
            const bool twoByte = body[8] & 0x01;
            const qsizetype bytes = qsizetype(count) * (twoByte ? 2 : 1);
            if (bytes > body.size() - 9)
                throw biffDamaged(QStringLiteral("de tekst in ") + recordName(record.type, record.offset)
                                  + QStringLiteral(" loopt voorbij het einde van het record"));
            visitor.label(row, column, body.sliced(9, bytes), twoByte);
            break;
        }
        case kLabelSst:
            requireSize(10);
            visitor.sharedString(row, column, u32At(body, 6));
            break;
        case kRk:
            requireSize(10);
            visitor.number(row, column, rkToDouble(u32At(body, 6)));
            break;
        case kMulRk: {
            // Row, first column and a closing field take 6 bytes together, and each entry takes 6:
            // two passed over, then the RK value. A body of 18 bytes gives (18 - 6) / 6 = 2
            // entries, with values at 6 and 12.
            const qsizetype entries = (body.size() - 6) / 6;
            for (qsizetype i = 0; i < entries; ++i)
                visitor.number(row, column + int(i), rkToDouble(u32At(body, 6 + 6 * i)));
            break;
        }
        default: break;
        }
    }
}

// First pass over a sheet: the width of each row up to its last value, and
// the bytes of its own texts, before anything is allocated.
struct ExtentVisitor {
    std::vector<std::uint32_t> widths; // a damaged MULRK may reach past column 65535
    std::uint64_t labelBytes = 0;

    void take(int row, int column)
    {
        // Rows may come in any order; those skipped over get width 0. A value in column 3 makes
        // its row at least 4 wide.
        if (widths.size() <= std::size_t(row))
            widths.resize(std::size_t(row) + 1);
        widths[std::size_t(row)] = std::max(widths[std::size_t(row)], std::uint32_t(column) + 1);
    }
    void number(int row, int column, double) { take(row, column); }
    void label(int row, int column, QByteArrayView chars, bool twoByte)
    {
        take(row, column);
        // Only a sheet's own texts count here; shared strings were charged when parseSst read
        // them, and cells just refer to them.
        labelBytes += textBytes(twoByte ? chars.size() / 2 : chars.size());
    }
    void sharedString(int row, int column, std::uint32_t) { take(row, column); }
};

// Second pass: the values into the dense grid; a later value replaces an earlier one.
struct FillVisitor {
    std::vector<std::vector<XlsCell>>& rows;
    const std::vector<XlsCell>& sharedStrings;
    const XlsCell& emptyText;

    // Row and column are not checked: the grid must have been sized by an ExtentVisitor that
    // walked the same records.
    void number(int row, int column, double value) { rows[row][column] = XlsCell::fromNumber(value); }
    void label(int row, int column, QByteArrayView chars, bool twoByte)
    {
        rows[row][column] = XlsCell::fromText(decodeChars(chars, twoByte));
    }
    void sharedString(int row, int column, std::uint32_t index)
    {
        // Copying a cell shares its text node, so a repeated string takes no more text memory. An
        // index past the list gives a text cell with the empty text, not an empty cell.
        rows[row][column] = index < sharedStrings.size() ? sharedStrings[index] : emptyText;
    }
};

// Meant for one parse() call, since the sheet list and the byte count build up and are not reset.
class Biff8Parser {
public:
    explicit Biff8Parser(CompoundStream& stream)
        : stream_(stream)
    {
    }

    std::vector<XlsSheet> parse()
    {
        readGlobals();

        // Sheet positions that fall on a record boundary, in stream order.
        std::vector<qsizetype> starts;
        // Positions come from the file and may point into the middle of a record, so they are
        // matched against real record offsets before use.
        for (const BoundSheet& sheet : boundSheets_)
            starts.push_back(qsizetype(sheet.position));
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        std::vector<qsizetype> boundaries;
        {
            RecordCursor cursor(stream_, 0);
            BiffRecord record;
            auto wanted = starts.begin();
            // Both sequences rise, so one walk is enough. With starts 100 and 205 and records at
            // 100, 200 and 210, 100 is kept and 205 is dropped once 210 is reached.
            while (wanted != starts.end() && cursor.next(record)) {
                while (wanted != starts.end() && *wanted < record.offset)
                    ++wanted;
                if (wanted != starts.end() && *wanted == record.offset)
                    boundaries.push_back(record.offset);
            }
        }

        std::vector<XlsSheet> sheets;
        std::unordered_map<qsizetype, std::size_t> parsed; // position -> index in sheets
        for (const BoundSheet& bound : boundSheets_) {
            const qsizetype position = qsizetype(bound.position);
            const auto at = std::lower_bound(boundaries.begin(), boundaries.end(), position);
            // A listed sheet whose position is no record boundary is left out without an error.
            if (at == boundaries.end() || *at != position)
                continue;
            XlsSheet sheet;
            sheet.name = bound.name;
            if (const auto earlier = parsed.find(position); earlier != parsed.end()) {
                // Two sheets that share one position: the same cells, counted again.
                const auto& rows = sheets[earlier->second].rows;
                // Texts are not counted again, because the copied cells share their text nodes
                // with the earlier sheet.
                std::uint64_t cost = kRowBytes * rows.size();
                for (const auto& row : rows)
                    cost += kCellBytes * row.size();
                charge(cost, bound.name);
                sheet.rows = rows;
            } else {
                // The next start in stream order, which need not belong to the next sheet in the
                // list.
                const qsizetype next = std::next(at) != boundaries.end() ? *std::next(at) : -1;
                sheet.rows = readCells(position, next, bound.name);
                // An index, not a pointer, because sheets moves its elements as it grows. It names
                // the sheet pushed just below.
                parsed.emplace(position, sheets.size());
            }
            sheets.push_back(std::move(sheet));
        }
        return sheets;
    }

private:
    void readGlobals()
    {
        RecordCursor cursor(stream_, 0);
        BiffRecord record;
        // True while record holds a record still to be handled. The SST branch leaves one behind,
        // as the end of the CONTINUE run shows only in the record after it.
        bool pending = cursor.next(record);
        while (pending) {
            if (record.type == kBoundSheet) {
                boundSheets_.push_back(parseBoundSheet(record));
            } else if (record.type == kSst) {
                // The bodies are gathered, for a record's body lives only until the next is read.
                charge(std::uint64_t(record.body.size()), QString());
                QByteArray bodies(record.body.toByteArray());
                std::vector<qsizetype> ends{bodies.size()};
                while ((pending = cursor.next(record)) && record.type == kContinue) {
                    bodies.append(record.body);
                    ends.push_back(bodies.size());
                    charge(std::uint64_t(record.body.size()), QString());
                }
                // Views are made only now, since append may move the bytes. The pieces stay apart
                // because readCharArray needs their borders: ends 10 and 25 give chunks of 10 and
                // 15 bytes.
                std::vector<QByteArrayView> chunks;
                chunks.reserve(ends.size());
                qsizetype begin = 0;
                for (qsizetype end : ends) {
                    chunks.push_back(QByteArrayView(bodies).sliced(begin, end - begin));
                    begin = end;
                }
                sharedStrings_ = parseSst(std::move(chunks), [&](std::uint64_t cost) { charge(cost, QString()); });
                // The bodies go at the end of this block: only the strings stay.
                heldBytes_ -= std::min<std::uint64_t>(heldBytes_, std::uint64_t(bodies.size()));
                continue; // the record after the last CONTINUE is read next
            }
            pending = cursor.next(record);
        }
    }

    // Needs a position that is a record boundary, so that the read of the first record succeeds;
    // that record's type is not looked at.
    std::vector<std::vector<XlsCell>> readCells(qsizetype position, qsizetype nextSheet, const QString& name)
    {
        RecordCursor first(stream_, position);
        BiffRecord bof;
        first.next(bof);
        const qsizetype start = first.position();

        ExtentVisitor extent;
        walkSheetCells(stream_, start, nextSheet, extent);
        if (extent.widths.empty())
            return {};
        // Widths 3 and 0 cost two rows and 3 * 8 = 24 bytes of cells, plus the label texts.
        std::uint64_t cost = kRowBytes * extent.widths.size() + extent.labelBytes;
        for (const std::uint32_t width : extent.widths)
            cost += kCellBytes * width;
        charge(cost, name);

        // Allocated only after charge has accepted the cost. New cells are empty, so gaps in a row
        // need no writing.
        std::vector<std::vector<XlsCell>> rows(extent.widths.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            rows[r].resize(extent.widths[r]);
        FillVisitor fill{rows, sharedStrings_, emptyText_};
        walkSheetCells(stream_, start, nextSheet, fill);
        return rows;
    }

    // Counts bytes about to be held; a sheet (or, without a name, the shared
    // strings) that takes the total past the budget is refused.
    void charge(std::uint64_t cost, const QString& name)
    {
        // heldBytes_ stays at or below kHeldBytes, so this subtraction cannot wrap, and no sum
        // that might overflow is formed.
        if (cost > kHeldBytes - heldBytes_) {
            const QString what = name.isNull() ? QStringLiteral("de gedeelde teksten nemen")
                                               : QStringLiteral("het werkblad \"%1\" neemt").arg(name);
            throw XlsFormatException(
                QStringLiteral("Het .xls bestand is te groot om in te lezen: %1 meer dan %2 MB in beslag")
                    .arg(what)
                    .arg(kHeldBytes >> 20));
        }
        heldBytes_ += cost;
    }

    CompoundStream& stream_;
    std::uint64_t heldBytes_ = 0;
    std::vector<BoundSheet> boundSheets_;
    std::vector<XlsCell> sharedStrings_;
    // One text node, shared by the cells whose string index is out of range.
    const XlsCell emptyText_ = XlsCell::fromText(QString());
};

// The stream refers to the reader, so file must live until parsing is done.
std::vector<XlsSheet> decodeWorkbook(const CompoundFileReader& file)
{
    std::optional<CompoundStream> stream = file.openStream(u"Workbook");
    if (!stream)
        stream = file.openStream(u"Book");
    if (!stream)
        throw XlsFormatException(QStringLiteral("Geen Workbook-stream gevonden in .xls bestand"));
    return Biff8Parser(*stream).parse();
}

} // namespace

std::vector<XlsSheet> XlsBiffDecoder::decodeBytes(const QByteArray& bytes)
{
    // The temporary reader lives until the end of the full expression, and so through the whole
    // decoding.
    return decodeWorkbook(CompoundFileReader(bytes));
}

std::vector<XlsSheet> XlsBiffDecoder::decodeFile(const QString& path)
{
    // Declared before the reader, which reads from it during decoding, so that it is closed only
    // afterwards.
    const std::unique_ptr<QFile> file = openFileForReading(path);
    return decodeWorkbook(CompoundFileReader(*file));
}

} // namespace dovalek
