#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct zip;
struct zip_file;

namespace dovalek {

// A ZIP archive held in memory, read through libzip. Entries are listed and
// read into memory only: nothing is ever extracted to a path taken from an
// entry name. Failures throw ZipException (app/platform/zip_failure.h), never
// with libzip's own words.
class ZipArchive {
public:
    // Unless told otherwise, one entry is never inflated beyond this size.
    static constexpr qint64 defaultMaxEntrySize = 128LL * 1024 * 1024;

    struct Entry {
        quint64 index = 0;
        QString name; // as stored, UTF-8 decoded; may contain folders
        qint64 size = 0; // uncompressed size as declared by the archive
        qint64 compressedSize = 0;
        quint32 crc = 0;
        bool isDirectory = false;
        bool encrypted = false;
        QDateTime modified;
    };

    // What the writer packs: the name inside the archive and the bytes.
    struct NewEntry {
        QString name;
        QByteArray data;
    };

    static ZipArchive fromBytes(QByteArray bytes);
    static ZipArchive fromFile(const QString& path);

    ZipArchive(ZipArchive&& other) noexcept;
    ZipArchive& operator=(ZipArchive&& other) noexcept;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // The first entry of exactly this name.
    std::optional<Entry> find(const QString& name) const;

    // Inflates one entry into memory. Refuses encrypted entries and entries
    // larger than maxSize (declared or actual); a CRC mismatch is an error.
    QByteArray read(const Entry& entry, qint64 maxSize = defaultMaxEntrySize) const;
    QByteArray read(const QString& name, qint64 maxSize = defaultMaxEntrySize) const;

    // One entry inflated a piece at a time, with the checks of read(): the cap,
    // the stated size (inflation stops at the first byte past the smaller of
    // the two), the CRC and the length, the last two when the end is reached.
    // The archive stays locked while the reader lives.
    class EntryReader {
    public:
        EntryReader(EntryReader&& other) noexcept;
        EntryReader& operator=(EntryReader&&) = delete;
        EntryReader(const EntryReader&) = delete;
        EntryReader& operator=(const EntryReader&) = delete;
        ~EntryReader();

        // The next piece of at most maxPiece bytes; empty once the whole entry
        // was read and checked. A failed check throws.
        QByteArray next(qsizetype maxPiece);

    private:
        friend class ZipArchive;
        EntryReader(std::unique_lock<std::mutex> lock, zip_file* file, const Entry& entry, qint64 maxSize);
        void close_();

        std::unique_lock<std::mutex> lock_;
        zip_file* file_ = nullptr;
        QString name_;
        qint64 stated_ = 0;
        qint64 maxSize_ = 0;
        qint64 size_ = 0;
    };

    // Opens one entry for a piecewise read; refuses what read() refuses before
    // inflating (encryption, a stated size above maxSize, a method it cannot read).
    EntryReader openEntry(const Entry& entry, qint64 maxSize = defaultMaxEntrySize) const;

    // Reads every file entry once, so that a damaged archive fails here.
    void verify(qint64 maxEntrySize = defaultMaxEntrySize) const;

    enum class Compression { Deflate, Store };

    // Packs the entries in the given order: Deflate (or stored as they are,
    // for data that is compressed already), Unix mode 0644, UTF-8 names and
    // packedAt as the time of every entry.
    static QByteArray encode(const std::vector<NewEntry>& entries,
                             const QDateTime& packedAt = QDateTime::currentDateTime(),
                             Compression compression = Compression::Deflate);

private:
    ZipArchive() = default;
    // The checks before inflation and the open; the caller holds the lock.
    // Null for a directory entry.
    zip_file* open_(const Entry& stored, qint64 maxSize) const;
    const Entry& stored_(const Entry& entry) const;

    QByteArray bytes_;
    zip* archive_ = nullptr;
    std::vector<Entry> entries_;
    std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();
};

} // namespace dovalek
