#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// Reads a compound file (the OLE2 structured-storage container of a legacy XLS
// workbook) held in memory and hands out its streams by name. Reads only the
// header, the DIFAT, the FAT, the mini FAT, the directory as a flat list and
// stream chains; every loop is bounded by the file's size. A file that is no
// compound file, or one whose structure is damaged beyond reading, throws
// XlsFormatException.
class CompoundFileReader {
public:
    struct DirEntry {
        QString name;
        int type = 0; // 1 storage, 2 stream, 5 root; other values as read
        std::uint32_t startSector = 0;
        std::uint64_t size = 0;
    };

    explicit CompoundFileReader(QByteArray bytes);

    // The bytes of the first stream whose name matches without regard to
    // letter case, or nothing when there is none.
    std::optional<QByteArray> getStream(QStringView name) const;

    // As getStream, but without a copy when the stream's sectors follow one
    // another in the file. The view refers to this reader's bytes or to
    // storage, and lives as long as both do.
    std::optional<QByteArrayView> streamView(QStringView name, QByteArray& storage) const;

    // The directory entries in directory order, without the unused ones.
    const std::vector<DirEntry>& entries() const { return entries_; }

    std::uint64_t sectorSize() const { return sectorSize_; }
    std::uint64_t miniSectorSize() const { return miniSectorSize_; }
    std::uint32_t miniStreamCutoff() const { return miniStreamCutoff_; }

private:
    struct Span {
        qsizetype offset = 0;
        qsizetype length = 0;
    };

    std::vector<std::uint32_t> chainSectors(std::uint32_t start) const;
    std::vector<std::uint32_t> miniChainSectors(std::uint32_t start) const;
    QByteArrayView chainView(std::uint32_t start, std::optional<std::uint64_t> knownSize, QByteArray& storage) const;
    QByteArrayView miniChainView(std::uint32_t start, std::uint64_t size, QByteArray& storage) const;
    const DirEntry* findStream(QStringView name) const;
    QByteArrayView streamOf(const DirEntry& entry, QByteArray& storage) const;
    std::vector<DirEntry> parseDirEntries(QByteArrayView directory) const;
    void readDifatAndFat();
    void readMiniFat(std::uint32_t firstMiniFatSector);
    std::uint32_t u32(qsizetype offset) const;
    Span sector(std::uint32_t n) const;

    QByteArray bytes_;
    std::uint64_t sectorSize_ = 0;
    std::uint64_t miniSectorSize_ = 0;
    std::uint32_t miniStreamCutoff_ = 0;
    // Whole sectors (mini sectors) in the file (mini stream); a sector size
    // that exceeds the file gives none.
    std::uint64_t sectorCount_ = 0;
    std::uint64_t miniSectorCount_ = 0;
    qsizetype headerSpan_ = 512;
    bool ignoreHighSizeBits_ = false;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<DirEntry> entries_;
    QByteArray miniStream_;
};

} // namespace dovalek
