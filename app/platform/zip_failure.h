#pragma once

#include "app/utils/app_exception.h"

#include <QString>

namespace dovalek {

// What went wrong with a ZIP archive, said in the program's words: libzip's own
// texts are English library jargon ("File already exists") and never reach the user.
enum class ZipProblem {
    Empty, // the file holds no bytes at all
    NotAnArchive, // no ZIP, or one cut short; the reason says which
    CannotOpen, // a ZIP that libzip refuses for another reason
    DuplicateName, // two entries of one name: which one is meant is unknowable
    MultiPart, // an archive split over several files
    TableUnreadable, // the table of contents cannot be read
    EntryMissing,
    Encrypted,
    UnsupportedMethod,
    EntryCannotOpen,
    EntryUnreadable, // the data do not inflate or fail their check sum
    EntryTooLarge, // past the cap the caller set
    EntryLargerThanStated,
    EntryLengthDiffers,
    OutOfMemory,
    InvalidName, // packing: a name that could escape the folder it is unpacked into
    WriteFailed, // packing an archive
};

// The cause libzip gives, grouped as the user can act on it.
enum class ZipReason { None, NotZip, Truncated, Inconsistent, ReadError, Checksum, BadData, Memory, NameTaken, Other };

// The reason of one libzip error code.
ZipReason zipReasonOf(int libzipCode);

// A failure of a ZIP archive, read or packed. message() is the Dutch text,
// inEnglish() the English one.
class ZipException : public AppException {
public:
    ZipException(ZipProblem problem, QString entry = {}, qint64 bytes = 0, int libzipCode = 0);

    ZipProblem problem() const noexcept { return problem_; }
    // The entry's name as stored, or the name that is taken twice; empty for the archive.
    const QString& entry() const noexcept { return entry_; }
    // The limit or stated size a size problem names.
    qint64 bytes() const noexcept { return bytes_; }
    ZipReason reason() const noexcept { return reason_; }
    // libzip's code, kept for a support question (0 when libzip gave none).
    int libzipCode() const noexcept { return code_; }

    // The text of a failure in either language: the Dutch one is every ZipException's message.
    static QString text(ZipProblem problem, const QString& entry, qint64 bytes, ZipReason reason, int libzipCode,
                        bool english);

private:
    ZipProblem problem_;
    QString entry_;
    qint64 bytes_;
    ZipReason reason_;
    int code_;
};

// A size as a ZIP failure names it: whole megabytes from 1 MB, bytes below.
QString zipSizeText(qint64 bytes);

} // namespace dovalek
