/*
 * Reads ZIP archives from memory and packs new ones, both through libzip. fromBytes() opens the
 * bytes with a strict consistency check and copies the table of contents into entries_; after that
 * read(), verify() and openEntry() go through stored_() and open_(), which look the entry up again
 * and refuse what they can before inflation. The libzip handle is shared, so read() holds mutex_
 * for one entry and an EntryReader holds it until it is finished or destroyed. bytes_ has to
 * outlive archive_, since libzip reads straight from it. encode() stands apart and touches no
 * ZipArchive object.
 */
#include "app/platform/zip_archive.h"

#include "app/platform/file_reading.h"
#include "app/platform/zip_failure.h"
#include "app/utils/app_exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <utility>

namespace dovalek {

namespace {

// The first name that two entries share, read without libzip's consistency
// check (which refuses such an archive without saying which name it is).
QString firstSharedName(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0,
                                                    &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    // Until the open succeeds the source is ours to free; after it, zip_discard() frees both. An
    // empty answer makes the message leave the name out.
    if (!archive) {
        if (source)
            zip_source_free(source);
        return {};
    }
    QSet<QByteArray> seen;
    QString shared;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && shared.isEmpty(); ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name)
            continue;
        const QByteArray raw(name);
        if (seen.contains(raw))
            shared = QString::fromUtf8(raw);
        seen.insert(raw);
    }
    zip_discard(archive);
    return shared;
}

} // namespace

ZipArchive ZipArchive::fromBytes(QByteArray bytes)
{
    // libzip takes no bytes at all for an empty archive; a file does not.
    if (bytes.isEmpty())
        throw ZipException(ZipProblem::Empty);
    ZipArchive result;
    // Moved in before the source is made, because libzip keeps the pointer from constData().
    // Moving a ZipArchive later hands over the same buffer, so that pointer stays good.
    result.bytes_ = std::move(bytes);

    zip_error_t error;
    zip_error_init(&error);
    // The source only borrows bytes_, which lives as long as the archive.
    zip_source_t* source = zip_source_buffer_create(result.bytes_.constData(),
                                                    static_cast<zip_uint64_t>(result.bytes_.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw ZipException(ZipProblem::OutOfMemory);
    }
    result.archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!result.archive_) {
        zip_source_free(source);
        // The code is copied out before the error is finalised and then sorted into problems. A
        // file that is no ZIP and one cut short both become NotAnArchive, told apart by the code
        // passed along.
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_EOF || code == ZIP_ER_READ)
            throw ZipException(ZipProblem::NotAnArchive, {}, 0, code);
        if (code == ZIP_ER_EXISTS)
            throw ZipException(ZipProblem::DuplicateName, firstSharedName(result.bytes_), 0, code);
        if (code == ZIP_ER_MULTIDISK)
            throw ZipException(ZipProblem::MultiPart, {}, 0, code);
        if (code == ZIP_ER_MEMORY)
            throw ZipException(ZipProblem::OutOfMemory, {}, 0, code);
        throw ZipException(ZipProblem::CannotOpen, {}, 0, code);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(result.archive_, 0);
    result.entries_.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(result.archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw ZipException(ZipProblem::TableUnreadable);
        Entry entry;
        // The index equals the entry's position in entries_, which stored_() depends on, so this
        // loop may not skip an entry.
        entry.index = static_cast<quint64>(i);
        entry.name = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
        // A field counts only when libzip marks it valid. Sizes are unsigned there; one above
        // INT64_MAX is clamped, as a negative size would slip under the cap in open_().
        entry.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(std::min<zip_uint64_t>(st.size, INT64_MAX)) : 0;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE)
                                   ? static_cast<qint64>(std::min<zip_uint64_t>(st.comp_size, INT64_MAX))
                                   : 0;
        entry.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        entry.isDirectory = entry.name.endsWith(QLatin1Char('/'));
        entry.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.mtime));
        result.entries_.push_back(std::move(entry));
    }
    return result;
}

ZipArchive ZipArchive::fromFile(const QString& path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    openForReading(file, name);
    return fromBytes(readRest(file, name));
}

// Leaves other without archive and mutex: its destructor then has nothing to discard, and
// stored_() refuses a read before the null mutex is touched. The mutex sits behind a pointer, so a
// lock held by an EntryReader still points to it after the move.
ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : bytes_(std::move(other.bytes_))
    , archive_(std::exchange(other.archive_, nullptr))
    , entries_(std::move(other.entries_))
    , mutex_(std::move(other.mutex_))
{
}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept
{
    if (this != &other) {
        // The old archive goes first, while the bytes it borrows still exist. No EntryReader of
        // this object may be alive here, since its mutex is replaced below.
        if (archive_)
            zip_discard(archive_);
        bytes_ = std::move(other.bytes_);
        archive_ = std::exchange(other.archive_, nullptr);
        entries_ = std::move(other.entries_);
        mutex_ = std::move(other.mutex_);
    }
    return *this;
}

ZipArchive::~ZipArchive()
{
    if (archive_)
        zip_discard(archive_);
}

std::optional<ZipArchive::Entry> ZipArchive::find(const QString& name) const
{
    for (const Entry& entry : entries_) {
        if (entry.name == name)
            return entry;
    }
    return std::nullopt;
}

QByteArray ZipArchive::read(const QString& name, qint64 maxSize) const
{
    const std::optional<Entry> entry = find(name);
    if (!entry)
        throw ZipException(ZipProblem::EntryMissing, name);
    return read(*entry, maxSize);
}

// Only the index of the caller's entry counts; name, sizes and flags come from our own list, so a
// changed copy cannot lift a limit. With 3 entries, index 2 is the last one accepted. The
// reference lives as long as entries_.
const ZipArchive::Entry& ZipArchive::stored_(const Entry& entry) const
{
    if (!archive_ || entry.index >= entries_.size())
        throw ZipException(ZipProblem::EntryMissing, entry.name);
    return entries_[entry.index];
}

zip_file* ZipArchive::open_(const Entry& stored, qint64 maxSize) const
{
    if (stored.encrypted)
        throw ZipException(ZipProblem::Encrypted, stored.name);
    if (stored.isDirectory)
        return nullptr;
    if (stored.size > maxSize)
        throw ZipException(ZipProblem::EntryTooLarge, stored.name, maxSize);

    zip_file_t* file = zip_fopen_index(archive_, stored.index, 0);
    if (!file) {
        zip_error_t* error = zip_get_error(archive_);
        const int code = zip_error_code_zip(error);
        // The error sits on the shared archive; clearing it keeps it from showing up in a later
        // call.
        zip_error_clear(archive_);
        if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP)
            throw ZipException(ZipProblem::UnsupportedMethod, stored.name, 0, code);
        throw ZipException(ZipProblem::EntryCannotOpen, stored.name, 0, code);
    }
    return file;
}

QByteArray ZipArchive::read(const Entry& entry, qint64 maxSize) const
{
    const Entry& stored = stored_(entry);
    // A libzip handle is not for use by several threads at once, so reads take turns. The mutex is
    // not recursive: a thread still holding an unfinished EntryReader of this archive must not
    // call read() or verify().
    std::lock_guard lock(*mutex_);
    zip_file_t* file = open_(stored, maxSize);
    if (!file)
        return {};

    // An entry never holds more than its stated size, so inflation stops at the
    // first byte past the smaller of that size and the cap: a header claiming
    // 4 kB for a gigabyte is refused after 4 kB. A header claiming more is
    // never trusted further than the cap.
    const bool pastStated = stored.size < maxSize;
    // open_() has refused a stated size above the cap, so the limit is the stated size here. With
    // 4096 stated, the buffer gets 4097 bytes, and a filled last byte proves the entry too long.
    const qint64 limit = std::min(stored.size, maxSize);
    QByteArray data;
    // Room for one byte more than the limit, so a longer entry shows at once.
    // Pages not yet written cost nothing, and the buffer is never copied.
    data.resize(static_cast<qsizetype>(limit + 1));
    qint64 size = 0;
    for (;;) {
        // The request never drops to 0 bytes: once size equals limit it still asks for 1. An
        // answer of 0 therefore means the end, where libzip has also compared the CRC.
        const zip_int64_t n = zip_fread(file, data.data() + size, static_cast<zip_uint64_t>(limit + 1 - size));
        if (n < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file));
            zip_fclose(file);
            throw ZipException(ZipProblem::EntryUnreadable, stored.name, 0, code);
        }
        if (n == 0)
            break;
        size += n;
        if (size > limit) {
            zip_fclose(file);
            if (pastStated)
                throw ZipException(ZipProblem::EntryLargerThanStated, stored.name, stored.size);
            throw ZipException(ZipProblem::EntryTooLarge, stored.name, maxSize);
        }
    }
    data.resize(static_cast<qsizetype>(size));
    if (data.capacity() - size > size / 4)
        data.squeeze();
    const int closed = zip_fclose(file);
    if (closed != 0)
        throw ZipException(ZipProblem::EntryUnreadable, stored.name, 0, closed);
    if (data.size() != stored.size)
        throw ZipException(ZipProblem::EntryLengthDiffers, stored.name);
    return data;
}

ZipArchive::EntryReader ZipArchive::openEntry(const Entry& entry, qint64 maxSize) const
{
    const Entry& stored = stored_(entry);
    std::unique_lock lock(*mutex_);
    zip_file_t* file = open_(stored, maxSize);
    return EntryReader(std::move(lock), file, stored, maxSize);
}

ZipArchive::EntryReader::EntryReader(std::unique_lock<std::mutex> lock, zip_file* file, const Entry& entry,
                                     qint64 maxSize)
    : lock_(std::move(lock))
    , file_(file)
    , name_(entry.name)
    , stated_(entry.size)
    , maxSize_(maxSize)
{
    // A directory has nothing to read and holds nothing open.
    if (!file_)
        lock_ = {};
}

ZipArchive::EntryReader::EntryReader(EntryReader&& other) noexcept
    : lock_(std::move(other.lock_))
    , file_(std::exchange(other.file_, nullptr))
    , name_(std::move(other.name_))
    , stated_(other.stated_)
    , maxSize_(other.maxSize_)
    , size_(other.size_)
{
}

ZipArchive::EntryReader::~EntryReader()
{
    close_();
}

void ZipArchive::EntryReader::close_()
{
    // The file is closed while the lock is still held, because closing touches the shared archive.
    // A second call finds neither and does nothing. An entry left halfway is closed without its
    // length check.
    if (file_)
        zip_fclose(std::exchange(file_, nullptr));
    if (lock_.owns_lock())
        lock_.unlock();
}

QByteArray ZipArchive::EntryReader::next(qsizetype maxPiece)
{
    // Also the answer after a failed check, so a caller has to stop at the exception and not take
    // a later empty piece for a good end.
    if (!file_)
        return {};
    // As in read(): at most one byte past the smaller of the stated size and
    // the cap is ever inflated.
    const qint64 limit = std::min(stated_, maxSize_);
    // For 10 stated bytes and maxPiece 4, full reads ask for 4, 4, 3 and 1 bytes and yield 4, 4, 2
    // and 0. The last one finds the end.
    QByteArray piece(static_cast<qsizetype>(std::min<qint64>(std::max<qsizetype>(maxPiece, 1), limit + 1 - size_)),
                     Qt::Uninitialized);
    const zip_int64_t n = zip_fread(file_, piece.data(), static_cast<zip_uint64_t>(piece.size()));
    if (n < 0) {
        const int code = zip_error_code_zip(zip_file_get_error(file_));
        close_();
        throw ZipException(ZipProblem::EntryUnreadable, name_, 0, code);
    }
    size_ += n;
    if (size_ > limit) {
        close_();
        if (stated_ < maxSize_)
            throw ZipException(ZipProblem::EntryLargerThanStated, name_, stated_);
        throw ZipException(ZipProblem::EntryTooLarge, name_, maxSize_);
    }
    if (n > 0) {
        piece.resize(static_cast<qsizetype>(n));
        return piece;
    }
    // The end: closed here instead of through close_(), since the result of zip_fclose() is
    // needed. The lock is released before either check can throw.
    const int closed = zip_fclose(std::exchange(file_, nullptr));
    lock_.unlock();
    if (closed != 0)
        throw ZipException(ZipProblem::EntryUnreadable, name_, 0, closed);
    if (size_ != stated_)
        throw ZipException(ZipProblem::EntryLengthDiffers, name_);
    return {};
}

void ZipArchive::verify(qint64 maxEntrySize) const
{
    // Each entry is inflated and dropped before the next, so memory holds one at a time. The first
    // failure ends the loop; an encrypted entry fails too.
    for (const Entry& entry : entries_) {
        if (!entry.isDirectory)
            read(entry, maxEntrySize);
    }
}

QByteArray ZipArchive::encode(const std::vector<NewEntry>& entries, const QDateTime& packedAt, Compression compression)
{
    if (entries.empty()) {
        // libzip writes nothing for an empty archive; an empty ZIP is just the
        // end-of-central-directory record.
        QByteArray empty("PK\x05\x06", 4);
        empty.append(18, '\0');
        return empty;
    }

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        throw ZipException(ZipProblem::WriteFailed, {}, 0, ZIP_ER_MEMORY);
    }
    // zip_close() drops the archive's hold on the target; this extra reference keeps the packed
    // bytes readable afterwards.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        zip_source_free(target);
        throw ZipException(ZipProblem::WriteFailed, {}, 0, code);
    }
    zip_error_fini(&error);

    // Always throws. It drops the archive first and then our own hold on the target. Arguments are
    // evaluated before the call, so lastError() still reads a live archive.
    auto fail = [&](ZipProblem problem, const QString& name, int code) {
        zip_discard(archive);
        zip_source_free(target);
        throw ZipException(problem, name, 0, code);
    };
    auto lastError = [&]() { return zip_error_code_zip(zip_get_error(archive)); };

    const time_t mtime = static_cast<time_t>(
        (packedAt.isValid() ? packedAt : QDateTime::currentDateTime()).toSecsSinceEpoch());
    for (const NewEntry& entry : entries) {
        // Refuses names like /a, a\b and a/../b; a..b passes, since .. counts only as a whole part
        // of the path.
        if (entry.name.isEmpty() || entry.name.startsWith(QLatin1Char('/')) || entry.name.contains(QLatin1Char('\\'))
            || entry.name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            fail(ZipProblem::InvalidName, entry.name, 0);
        // The data stay owned by the caller's vector, which outlives zip_close.
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(),
                                                 static_cast<zip_uint64_t>(entry.data.size()), 0);
        if (!source)
            fail(ZipProblem::WriteFailed, entry.name, lastError());
        const QByteArray name = entry.name.toUtf8();
        // Without an overwrite flag libzip refuses a name already added, so a duplicate fails
        // here. From success on the archive owns the source.
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            const int code = lastError();
            zip_source_free(source);
            fail(ZipProblem::WriteFailed, entry.name, code);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        const zip_int32_t method = compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive, i, method, compression == Compression::Store ? 0 : 6) != 0
            || zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, (0100644u) << 16) != 0
            || zip_file_set_mtime(archive, i, mtime, 0) != 0)
            fail(ZipProblem::WriteFailed, entry.name, lastError());
    }
    // Only now are the buffers read and compressed. Success frees the archive, so nothing below
    // may call fail(); after a failure it still exists and fail() discards it.
    if (zip_close(archive) != 0)
        fail(ZipProblem::WriteFailed, {}, lastError());

    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) != 0 || zip_source_open(target) != 0) {
        zip_source_free(target);
        throw ZipException(ZipProblem::WriteFailed);
    }
    out.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t n = zip_source_read(target, out.data(), st.size);
    zip_source_close(target);
    zip_source_free(target);
    if (n != static_cast<zip_int64_t>(st.size))
        throw ZipException(ZipProblem::WriteFailed);
    return out;
}

} // namespace dovalek
