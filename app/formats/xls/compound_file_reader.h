#pragma once

#include "app/formats/xls/compound_stream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

class QFile;

namespace dovalek {

// Reads a compound file (the OLE2 structured-storage container of a legacy XLS
// workbook), held in memory or read from an open file as needed, and hands
// out its streams by name. Reads only the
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
    // Reads the open file as it goes; the file must outlive the reader and
    // its streams. A failing read throws AppException.
    explicit CompoundFileReader(QFile& file);

    // The bytes of the first stream whose name matches without regard to
    // letter case, or nothing when there is none.
    std::optional<QByteArray> getStream(QStringView name) const;

    // As getStream, but read by position: in place when the stream lies in
    // one piece in memory, else through a bounded window. Lives no longer
    // than this reader.
    std::optional<CompoundStream> openStream(QStringView name) const;

    // The directory entries in directory order, without the unused ones.
    const std::vector<DirEntry>& entries() const { return entries_; }

    std::uint64_t sectorSize() const { return sectorSize_; }
    std::uint64_t miniSectorSize() const { return miniSectorSize_; }
    std::uint32_t miniStreamCutoff() const { return miniStreamCutoff_; }

private:
    friend class CompoundStream;

    struct Span {
        qint64 offset = 0;
        qsizetype length = 0;
    };

    void readStructure();
    std::vector<std::uint32_t> chainSectors(std::uint32_t start) const;
    std::vector<std::uint32_t> miniChainSectors(std::uint32_t start) const;
    // The chain's bytes, in place when they lie in one piece in memory, else
    // gathered into storage.
    QByteArrayView chainView(std::uint32_t start, std::optional<std::uint64_t> knownSize, QByteArray& storage) const;
    QByteArrayView miniChainView(std::uint32_t start, std::uint64_t size, QByteArray& storage) const;
    qsizetype chainLength(const std::vector<std::uint32_t>& chain, std::optional<std::uint64_t> knownSize) const;
    bool inPlace(const std::vector<std::uint32_t>& chain) const;
    // n bytes from position on in the stream made of the chain's sectors.
    void readChain(const std::vector<std::uint32_t>& chain, qint64 position, char* out, qsizetype n) const;
    const DirEntry* findStream(QStringView name) const;
    std::vector<DirEntry> parseDirEntries(QByteArrayView directory) const;
    void readDifatAndFat();
    void readMiniFat(std::uint32_t firstMiniFatSector);
    std::uint32_t u32(qsizetype offset) const;
    Span sector(std::uint32_t n) const;
    QByteArray readSector(std::uint32_t n) const;
    void readAt(qint64 offset, char* out, qsizetype n) const;

    QByteArray bytes_;
    QFile* file_ = nullptr;
    qint64 sourceSize_ = 0;
    QByteArray header_;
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
