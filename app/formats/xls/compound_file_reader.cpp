/*
 * Opens an OLE2 compound file from a byte array or an open QFile, works out its sector layout and
 * allocation tables, and gives access to streams by name. Both constructors run readStructure,
 * which goes from the header to the FAT, the directory, the mini stream and the mini FAT, as later
 * steps need earlier ones. A lookup then finds a directory entry, whose size decides whether its
 * chain is followed through the FAT or the mini FAT. Copying reads go through readAt, which hides
 * the source, while contiguous chains in memory become views. A broken link cuts a stream's chain
 * short, but a loop throws.
 */
#include "app/formats/xls/compound_file_reader.h"

#include "app/formats/xls/xls_format_exception.h"
#include "app/platform/file_reading.h"
#include "app/utils/app_exception.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace dovalek {

namespace {

// Both markers end a chain walk, so a start sector holding either one gives an empty chain.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr qsizetype kHeaderSize = 512;
// The header's own list starts at offset 76, and 109 entries of 4 bytes fill it exactly up to byte
// 512.
constexpr int kHeaderDifatEntries = 109;
// These caps bound the chain walks whatever counts or links the file contains.
constexpr std::uint64_t kMaxChainSectors = 1000000;
constexpr std::uint64_t kMaxMiniFatSectors = 100000;
constexpr std::uint64_t kMaxDifatSectors = 10000;
constexpr qsizetype kDirEntrySize = 128;
constexpr int kNameFieldUnits = 32;

const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

XlsFormatException compoundDamaged(const QString& detail)
{
    return XlsFormatException(QStringLiteral("Beschadigd .xls bestand: ") + detail);
}

// Neither this nor the 32-bit variant checks bounds: the caller must know that the field lies
// within the data.
std::uint16_t compoundU16At(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<quint16>(data.data() + offset);
}

std::uint32_t compoundU32At(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.data() + offset);
}

// 2 to the power of shift; shifts of 32 and more give sizes beyond any file
// held in memory and count as "no sector fits" (0).
std::uint64_t sizeFromShift(std::uint16_t shift)
{
    // A shift of 9 gives 512 and 6 gives 64. The guard also matters because shifting a 64-bit
    // value by 64 or more is undefined, and the field can hold up to 65535.
    return shift < 32 ? (std::uint64_t(1) << shift) : 0;
}

} // namespace

// bytes_ is declared before sourceSize_, so it is already filled when its size is taken.
CompoundFileReader::CompoundFileReader(QByteArray bytes)
    : bytes_(std::move(bytes))
    , sourceSize_(bytes_.size())
{
    readStructure();
}

// A non-null file_ is what switches readAt and inPlace to file mode. The size is taken once, so a
// file that shrinks later makes readAt throw.
CompoundFileReader::CompoundFileReader(QFile& file)
    : file_(&file)
    , sourceSize_(file.size())
{
    readStructure();
}

void CompoundFileReader::readStructure()
{
    // A source shorter than 512 bytes leaves header_ empty, so it fails with the same message as a
    // wrong signature, and memcmp never sees too few bytes.
    if (sourceSize_ >= kHeaderSize) {
        header_ = QByteArray(kHeaderSize, Qt::Uninitialized);
        readAt(0, header_.data(), kHeaderSize);
    }
    if (header_.size() < kHeaderSize || std::memcmp(header_.constData(), kSignature, sizeof kSignature) != 0)
        throw XlsFormatException(QStringLiteral("Geen geldig OLE2/CFB-bestand (.xls verwacht)"));

    const QByteArrayView header(header_);
    const std::uint16_t sectorShift = compoundU16At(header, 30);
    // A shift from 32 to 63 still gives a size here, but usable is then 0 and sectorCount_ stays
    // 0, so no sector number passes the range checks.
    sectorSize_ = sectorShift <= 63 ? (std::uint64_t(1) << sectorShift) : 0;
    miniSectorSize_ = sizeFromShift(compoundU16At(header, 32));
    miniStreamCutoff_ = compoundU32At(header, 56);
    // Version 3 files keep stream sizes below 2 GB; some writers leave garbage
    // in the upper half of the size field, which readers must ignore.
    ignoreHighSizeBits_ = sectorShift == 9;

    // A sector is as large as the sector size, and the header occupies a whole
    // first sector: 512 bytes in files with 512-byte sectors, 4096 bytes in
    // files with 4096-byte sectors.
    const std::uint64_t usable = sizeFromShift(sectorShift);
    if (usable > 0 && usable <= std::uint64_t(sourceSize_)) {
        // With 4096-byte sectors a file of 20480 bytes has a header span of 4096 and (20480 -
        // 4096) / 4096 = 4 sectors. The division drops a partial last sector, so a number below
        // sectorCount_ can be read in full.
        headerSpan_ = std::max<qsizetype>(kHeaderSize, qsizetype(usable));
        if (sourceSize_ >= headerSpan_)
            sectorCount_ = std::uint64_t(sourceSize_ - headerSpan_) / usable;
    }

    // This must come before the first chainView call, which follows links in fat_.
    readDifatAndFat();

    {
        QByteArray directoryStorage;
        // The directory is read without a known size, so it runs to the end of its chain. The view
        // may point into directoryStorage, which therefore has to live until the entries are
        // parsed.
        const QByteArrayView directory = chainView(compoundU32At(header, 48), std::nullopt, directoryStorage);
        entries_ = parseDirEntries(directory);
    }

    const auto root = std::find_if(entries_.begin(), entries_.end(), [](const DirEntry& e) { return e.type == 5; });
    if (root != entries_.end() && root->startSector != kEndOfChain) {
        QByteArray storage;
        const QByteArrayView mini = chainView(root->startSector, root->size, storage);
        // A gathered buffer is shared as it is; a view into bytes_ is copied, so miniStream_ owns
        // its bytes either way.
        miniStream_ = mini.data() == storage.constData() ? storage : mini.toByteArray();
    }
    // miniChainSectors checks its numbers against this count. A mini stream of 1000 bytes with
    // 64-byte mini sectors gives 15, without the partial sixteenth.
    if (miniSectorSize_ > 0)
        miniSectorCount_ = std::uint64_t(miniStream_.size()) / miniSectorSize_;

    readMiniFat(compoundU32At(header, 60));
}

void CompoundFileReader::readAt(qint64 offset, char* out, qsizetype n) const
{
    // The memory path copies unchecked and relies on callers passing only ranges inside the
    // source, which they ensure by testing sector numbers against sectorCount_.
    if (!file_) {
        std::memcpy(out, bytes_.constData() + offset, std::size_t(n));
        return;
    }
    qint64 done = 0;
    // Cleared first, so that the value passed to FileFailure below does not stem from an earlier
    // call.
    errno = 0;
    if (file_->seek(offset)) {
        // A read may return fewer bytes than asked for, so it is repeated until n bytes are in;
        // end of file and an error both leave done below n.
        while (done < n) {
            const qint64 got = file_->read(out + done, n - done);
            if (got <= 0)
                break;
            done += got;
        }
    }
    if (done < n) {
        // The header said more than the file holds now: it changed under the reader.
        if (file_->error() == QFileDevice::NoError)
            throw AppException(
                QStringLiteral("Bestand kan niet worden gelezen: %1 (het bestand is ingekort)").arg(file_->fileName()),
                QStringLiteral("The file cannot be read: %1 (the file was shortened)").arg(file_->fileName()));
        throw FileFailure::of(*file_, errno).exception(kFileUnreadable, file_->fileName());
    }
}

QByteArray CompoundFileReader::readSector(std::uint32_t n) const
{
    const Span span = sector(n);
    QByteArray bytes(span.length, Qt::Uninitialized);
    readAt(span.offset, bytes.data(), span.length);
    return bytes;
}

std::uint32_t CompoundFileReader::u32(qsizetype offset) const
{
    return compoundU32At(QByteArrayView(header_), offset);
}

// Sector numbers count from the end of the header span: with 512-byte sectors, sector 3 starts at
// 512 + 3 * 512 = 2048. The caller checks n first.
CompoundFileReader::Span CompoundFileReader::sector(std::uint32_t n) const
{
    return {qint64(headerSpan_) + qint64(n) * qint64(sectorSize_), qsizetype(sectorSize_)};
}

// Collects the numbers of the FAT sectors, first from the header and then from the linked DIFAT
// sectors, and joins the contents of those sectors into fat_. Unlike a stream chain, a DIFAT link
// outside the file throws.
void CompoundFileReader::readDifatAndFat()
{
    const std::uint32_t fatSectorCount = u32(44);
    const std::uint32_t difatSectorCount = u32(72);
    const std::uint64_t perSector = sectorSize_ / 4;

    std::vector<std::uint32_t> difat;
    difat.reserve(kHeaderDifatEntries);
    for (int i = 0; i < kHeaderDifatEntries; ++i)
        difat.push_back(u32(76 + 4 * i));

    std::vector<bool> seen(sectorCount_);
    std::uint32_t s = u32(68);
    std::uint64_t read = 0;
    // The walk allows four sectors more than the header declares, but never more than
    // kMaxDifatSectors.
    while (s != kEndOfChain && s != kFree && read < std::uint64_t(difatSectorCount) + 4 && read < kMaxDifatSectors) {
        if (s >= sectorCount_)
            throw compoundDamaged(QStringLiteral("een DIFAT-sector ligt buiten het bestand"));
        if (perSector == 0)
            throw compoundDamaged(QStringLiteral("de sectorgrootte is ongeldig"));
        if (seen[s])
            throw compoundDamaged(QStringLiteral("de DIFAT-keten loopt in een kring"));
        seen[s] = true;
        const QByteArray entries = readSector(s);
        // The last number in a DIFAT sector is the link to the next one, not a FAT sector: a
        // 512-byte sector holds 127 entries and the link at offset 508.
        for (std::uint64_t i = 0; i + 1 < perSector; ++i)
            difat.push_back(compoundU32At(entries, qsizetype(4 * i)));
        s = compoundU32At(entries, entries.size() - 4);
        ++read;
    }

    for (std::uint32_t entry : difat) {
        if (entry == kFree || entry >= sectorCount_)
            continue;
        // Needed again here, because the header's entries can lead to this point without the DIFAT
        // loop having run.
        if (perSector == 0)
            throw compoundDamaged(QStringLiteral("de sectorgrootte is ongeldig"));
        const QByteArray entries = readSector(entry);
        for (std::uint64_t i = 0; i < perSector; ++i)
            fat_.push_back(compoundU32At(entries, qsizetype(4 * i)));
        // Entries beyond the last sector of the file can never be followed.
        if (fat_.size() / perSector >= std::uint64_t(fatSectorCount) + 8 || fat_.size() >= sectorCount_)
            break;
    }
}

// The mini FAT lies in ordinary sectors, so its chain is followed through fat_. A link outside the
// file ends the table early, and streams that need the absent part are cut short.
void CompoundFileReader::readMiniFat(std::uint32_t s)
{
    const std::uint64_t perSector = sectorSize_ / 4;
    std::vector<bool> seen(sectorCount_);
    std::uint64_t read = 0;
    while (s != kEndOfChain && s != kFree && read < kMaxMiniFatSectors) {
        if (s >= sectorCount_)
            break;
        if (seen[s])
            throw compoundDamaged(QStringLiteral("de keten van de mini-FAT loopt in een kring"));
        seen[s] = true;
        const QByteArray entries = readSector(s);
        for (std::uint64_t i = 0; i < perSector; ++i)
            miniFat_.push_back(compoundU32At(entries, qsizetype(4 * i)));
        ++read;
        if (s >= fat_.size())
            break;
        s = fat_[s];
    }
}

// Lists the sectors of a chain in stream order. With fat_[5] = 6, fat_[6] = 9 and an end marker in
// fat_[9], start 5 gives 5, 6, 9. A sector without a FAT entry is still kept as the last one.
std::vector<std::uint32_t> CompoundFileReader::chainSectors(std::uint32_t s) const
{
    std::vector<std::uint32_t> chain;
    std::vector<bool> seen(sectorCount_);
    while (s != kEndOfChain && s != kFree && chain.size() < kMaxChainSectors) {
        if (s >= sectorCount_)
            break;
        if (seen[s])
            throw compoundDamaged(QStringLiteral("een sectorketen loopt in een kring"));
        seen[s] = true;
        chain.push_back(s);
        if (s >= fat_.size())
            break;
        s = fat_[s];
    }
    return chain;
}

// Works like chainSectors, but the numbers count mini sectors within miniStream_ and the links
// come from miniFat_.
std::vector<std::uint32_t> CompoundFileReader::miniChainSectors(std::uint32_t s) const
{
    std::vector<std::uint32_t> chain;
    std::vector<bool> seen(miniSectorCount_);
    while (s != kEndOfChain && s != kFree && chain.size() < kMaxChainSectors) {
        if (s >= miniSectorCount_)
            break;
        if (seen[s])
            throw compoundDamaged(QStringLiteral("een keten in de ministream loopt in een kring"));
        seen[s] = true;
        chain.push_back(s);
        if (s >= miniFat_.size())
            break;
        s = miniFat_[s];
    }
    return chain;
}

// The smaller of recorded size and chain capacity: three 512-byte sectors hold 1536 bytes, so a
// known size of 1200 gives 1200, while 5000 or no size gives 1536. A false size thus never reaches
// past the chain.
qsizetype CompoundFileReader::chainLength(const std::vector<std::uint32_t>& chain,
                                          std::optional<std::uint64_t> knownSize) const
{
    const std::uint64_t total = std::uint64_t(chain.size()) * sectorSize_;
    return qsizetype(knownSize && *knownSize < total ? *knownSize : total);
}

// An empty chain counts as in place, so callers must rule it out before they use chain.front().
bool CompoundFileReader::inPlace(const std::vector<std::uint32_t>& chain) const
{
    if (file_)
        return false;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (chain[i] != chain[i - 1] + 1)
            return false;
    }
    return true;
}

// Sectors 5, 6, 9 of 512 bytes, read from position 600 for 800 bytes: index 1, offset 88 within
// sector 6, gives 424 bytes, then sector 9 gives the other 376. The sector size must not be zero.
void CompoundFileReader::readChain(const std::vector<std::uint32_t>& chain, qint64 position, char* out,
                                   qsizetype n) const
{
    const qint64 size = qint64(sectorSize_);
    while (n > 0) {
        const std::size_t index = std::size_t(position / size);
        if (index >= chain.size()) { // past the chain: never asked for, read as zeros
            std::memset(out, 0, std::size_t(n));
            return;
        }
        const qint64 within = position % size;
        // Sectors that follow one another in the file are read in one go.
        qint64 run = size - within;
        // Reading the same chain from position 0 for 1536 bytes extends the run over sectors 5 and
        // 6 to 1024 bytes and stops at 9, which needs a second read.
        for (std::size_t last = index; run < n && last + 1 < chain.size() && chain[last + 1] == chain[last] + 1; ++last)
            run += size;
        const qsizetype take = qsizetype(std::min<qint64>(run, n));
        readAt(sector(chain[index]).offset + within, out, take);
        out += take;
        position += take;
        n -= take;
    }
}

// The view may point into storage, so the caller must keep storage alive and unchanged for as long
// as it uses the view.
QByteArrayView CompoundFileReader::chainView(std::uint32_t start, std::optional<std::uint64_t> knownSize,
                                             QByteArray& storage) const
{
    const std::vector<std::uint32_t> chain = chainSectors(start);
    if (chain.empty() || sectorSize_ == 0)
        return {};
    const qsizetype length = chainLength(chain, knownSize);
    if (inPlace(chain))
        return QByteArrayView(bytes_.constData() + sector(chain.front()).offset, length);
    storage = QByteArray(length, Qt::Uninitialized);
    readChain(chain, 0, storage.data(), length);
    return QByteArrayView(storage);
}

QByteArrayView CompoundFileReader::miniChainView(std::uint32_t start, std::uint64_t size, QByteArray& storage) const
{
    const std::vector<std::uint32_t> chain = miniChainSectors(start);
    if (chain.empty() || miniSectorSize_ == 0)
        return {};
    const std::uint64_t total = std::uint64_t(chain.size()) * miniSectorSize_;
    const qsizetype length = qsizetype(size < total ? size : total);
    const qsizetype piece = qsizetype(miniSectorSize_);
    bool contiguous = true;
    for (std::size_t i = 1; i < chain.size() && contiguous; ++i)
        contiguous = chain[i] == chain[i - 1] + 1;
    // Possible in file mode too, since miniStream_ is always in memory. Mini sectors 2 and 3 of 64
    // bytes with size 100 give a view of 100 bytes from offset 128.
    if (contiguous)
        return QByteArrayView(miniStream_.constData() + qsizetype(chain.front()) * piece, length);
    storage = QByteArray(length, Qt::Uninitialized);
    qsizetype written = 0;
    for (std::uint32_t s : chain) {
        // The last piece is cut to what remains: with mini sectors 2 and 5 and size 100, 64 bytes
        // come from offset 128 and 36 from offset 320.
        const qsizetype n = std::min(piece, length - written);
        if (n <= 0)
            break;
        std::memcpy(storage.data() + written, miniStream_.constData() + qsizetype(s) * piece, std::size_t(n));
        written += n;
    }
    return QByteArrayView(storage);
}

std::vector<CompoundFileReader::DirEntry> CompoundFileReader::parseDirEntries(QByteArrayView directory) const
{
    std::vector<DirEntry> result;
    // An incomplete record at the end is ignored.
    for (qsizetype base = 0; base + kDirEntrySize <= directory.size(); base += kDirEntrySize) {
        const QByteArrayView raw = directory.sliced(base, kDirEntrySize);
        DirEntry entry;
        entry.type = static_cast<unsigned char>(raw[66]);
        if (entry.type == 0)
            continue;
        const std::uint16_t nameBytes = compoundU16At(raw, 64);
        // The stored length is in bytes and includes the terminating null: 22 bytes mean 10
        // characters. A length of 0 or 1 gives an empty name.
        const int units = nameBytes < 2 ? 0 : nameBytes / 2 - 1;
        // 32 units fill the 64 bytes before the length field at offset 64; more would take other
        // fields of the record for text.
        if (units > kNameFieldUnits)
            throw compoundDamaged(QStringLiteral("de naam van een directory-item is langer dan zijn veld"));
        entry.name.resize(units);
        for (int i = 0; i < units; ++i)
            entry.name[i] = QChar(compoundU16At(raw, 2 * i));
        entry.startSector = compoundU32At(raw, 116);
        entry.size = qFromLittleEndian<quint64>(raw.data() + 120);
        if (ignoreHighSizeBits_)
            entry.size &= 0xFFFFFFFFu;
        result.push_back(std::move(entry));
    }
    return result;
}

const CompoundFileReader::DirEntry* CompoundFileReader::findStream(QStringView name) const
{
    const QString wanted = name.toString().toLower();
    for (const DirEntry& entry : entries_) {
        // The type test keeps a storage or the root with the same name from being returned as a
        // stream.
        if (entry.type == 2 && entry.name.toLower() == wanted)
            return &entry;
    }
    return nullptr;
}

std::optional<CompoundStream> CompoundFileReader::openStream(QStringView name) const
{
    const DirEntry* entry = findStream(name);
    if (!entry)
        return std::nullopt;
    // With a cutoff of 4096, a stream of 4095 bytes is looked up in the mini stream and one of
    // 4096 in ordinary sectors.
    if (entry->size < miniStreamCutoff_) {
        QByteArray storage;
        const QByteArrayView view = miniChainView(entry->startSector, entry->size, storage);
        // Gathered bytes sit in a local buffer, so the buffer itself is handed to the stream.
        // Otherwise the view points into miniStream_, which lives as long as the reader.
        if (view.data() == storage.constData() && !storage.isNull())
            return CompoundStream(std::move(storage));
        return CompoundStream(view);
    }
    std::vector<std::uint32_t> chain = chainSectors(entry->startSector);
    if (chain.empty() || sectorSize_ == 0)
        return CompoundStream(QByteArrayView());
    const qsizetype length = chainLength(chain, entry->size);
    if (inPlace(chain))
        return CompoundStream(QByteArrayView(bytes_.constData() + sector(chain.front()).offset, length));
    // Nothing is read yet: the stream gets the chain and this reader, and so must not outlive it.
    return CompoundStream(*this, std::move(chain), length);
}

std::optional<QByteArray> CompoundFileReader::getStream(QStringView name) const
{
    std::optional<CompoundStream> stream = openStream(name);
    if (!stream)
        return std::nullopt;
    // The copy makes the result independent of the local stream and of this reader's buffers.
    return stream->read(0, stream->size()).toByteArray();
}

} // namespace dovalek
