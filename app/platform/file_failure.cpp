/*
 * Turns an errno value, and a Qt file object where there is one, into a FileFailure, and that into
 * texts or an AppException in Dutch and English. fileCauseOf maps the code first; ofCode and then
 * of look at the file system only when that gives Other, so a code in the table wins over what is
 * found on disk. After that only the stored cause, code and system line are used, so a FileFailure
 * may outlive the file object. The cause picks the words for the user and, separately, the
 * FailureCause of the exception.
 */
#include "app/platform/file_failure.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace dovalek {

namespace {

// Dutch and English side by side, so the two can never say different things.
QString fileFailurePick(bool english, const char* nl, const char* en)
{
    return QString::fromUtf8(english ? en : nl);
}

// "%1" and "%2" replaced in one pass, so a file name holding "%2" stays as it is.
QString fileFailureFill(const QString& words, const QString& subject, const QString& cause)
{
    QString out;
    out.reserve(words.size() + subject.size() + cause.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        // The length test keeps words[i + 1] inside the text; a "%" at the end, or before another
        // character, is copied as it stands.
        if (words[i] == QLatin1Char('%') && i + 1 < words.size()
            && (words[i + 1] == QLatin1Char('1') || words[i + 1] == QLatin1Char('2'))) {
            out += words[i + 1] == QLatin1Char('1') ? subject : cause;
            // Moves onto the digit; the loop's own step then moves past it.
            ++i;
            continue;
        }
        out += words[i];
    }
    return out;
}

} // namespace

FileCause fileCauseOf(int code)
{
    switch (code) {
    case ENOENT:
    // ENOTDIR means that a part of the path meant as a folder is a file, so nothing can exist
    // below it.
    case ENOTDIR: return FileCause::Missing;
    case EACCES:
    case EPERM: return FileCause::NoAccess;
    case EROFS: return FileCause::ReadOnlyDisk;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileCause::DiskFull;
    case EISDIR: return FileCause::IsFolder;
    case EEXIST: return FileCause::Exists;
    case EIO: return FileCause::DiskError;
    case EBUSY:
    case ETXTBSY: return FileCause::InUse;
    case EMFILE:
    case ENFILE: return FileCause::TooManyOpen;
    case ENAMETOOLONG: return FileCause::NameTooLong;
    // A code of 0 lands here too, which lets the callers look at the file itself for the cause.
    default: return FileCause::Other;
    }
}

FileFailure FileFailure::of(const QFileDevice& file, int code)
{
    // The cause may already be Missing here without a known code, when ofCode found no folder at
    // the path.
    FileFailure failure = ofCode(code, file.fileName(), file.errorString());
    if (failure.cause_ != FileCause::Other)
        return failure;
    // Qt opens a folder without complaint from the system and refuses it itself;
    // a buffered write reports a full disk only as a resource error.
    const QFileInfo info(file.fileName());
    // The last test asks for code 0, so a code outside the table is not turned into Missing here
    // and its number still reaches the user.
    if (info.isDir())
        failure.cause_ = FileCause::IsFolder;
    else if (file.error() == QFileDevice::ResourceError)
        failure.cause_ = FileCause::DiskFull;
    else if (code == 0 && file.error() == QFileDevice::OpenError && !info.exists())
        failure.cause_ = FileCause::Missing;
    return failure;
}

FileFailure FileFailure::ofCode(int code, const QString& path, const QString& systemText)
{
    FileFailure failure;
    failure.code_ = code;
    failure.cause_ = fileCauseOf(code);
    // For code 0 strerror would describe a success, so the text stays empty instead. strerror
    // answers in the locale's encoding.
    const QString said = systemText.isEmpty() && code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : systemText;
    // One arg call fills in all three, so a "%2" in the path is not replaced. On Linux, code 13
    // for "/a/b.pdf" gives "/a/b.pdf: Permission denied (errno 13)".
    failure.system_ = QStringLiteral("%1: %2 (errno %3)").arg(path, said, QString::number(code));
    if (failure.cause_ == FileCause::Other && !path.isEmpty()) {
        // A folder on the way that is not there is named so, whatever the call said.
        const QFileInfo info(path);
        // For "/a/b/c.pdf" a missing "/a/b" gives Missing. With only c.pdf absent the cause stays
        // Other, since a file about to be created is not there yet either.
        if (!info.exists() && !QFileInfo(info.absolutePath()).isDir())
            failure.cause_ = FileCause::Missing;
    }
    return failure;
}

QString FileFailure::causeText(bool english) const
{
    const auto pick = [english](const char* nl, const char* en) { return fileFailurePick(english, nl, en); };
    // There is no default label, so a compiler can warn when a new cause has no text.
    switch (cause_) {
    case FileCause::Missing: return pick("het bestand of de map bestaat niet", "the file or folder does not exist");
    case FileCause::NoAccess:
        return pick("geen toegang: het bestand of de map is beveiligd of alleen-lezen",
                    "no access: the file or folder is protected or read-only");
    case FileCause::ReadOnlyDisk: return pick("de schijf is alleen-lezen", "the disk is read-only");
    case FileCause::DiskFull: return pick("de schijf is vol", "the disk is full");
    case FileCause::IsFolder: return pick("dit is een map, geen bestand", "this is a folder, not a file");
    case FileCause::Exists: return pick("er staat al een bestand met die naam", "a file of that name is there already");
    case FileCause::DiskError:
        return pick("de schijf gaf een lees- of schrijffout", "the disk reported a read or write error");
    case FileCause::InUse: return pick("het bestand is in gebruik", "the file is in use");
    case FileCause::TooManyOpen:
        return pick("er zijn te veel bestanden tegelijk geopend", "too many files are open at once");
    case FileCause::NameTooLong: return pick("de naam of het pad is te lang", "the name or path is too long");
    case FileCause::Other: break;
    }
    // A code of 0 tells the user nothing and is left out; on Linux, EINVAL ends as "unknown file
    // error (system code 22)".
    if (code_ == 0)
        return pick("onbekende bestandsfout", "unknown file error");
    return pick("onbekende bestandsfout (systeemcode %1)", "unknown file error (system code %1)").arg(code_);
}

QString FileFailure::text(FailureWords words, const QString& subject, bool english) const
{
    // Words without "%2" simply leave the cause out.
    return fileFailureFill(fileFailurePick(english, words.nl, words.en), subject, causeText(english));
}

FailureCause FileFailure::failureCause() const
{
    switch (cause_) {
    case FileCause::DiskFull: return FailureCause::DiskFull;
    case FileCause::ReadOnlyDisk: return FailureCause::ReadOnly;
    case FileCause::DiskError: return FailureCause::DiskError;
    case FileCause::Missing: return FailureCause::Missing;
    case FileCause::NoAccess: return FailureCause::NoAccess;
    case FileCause::InUse: return FailureCause::Locked;
    // These come out as Unknown, though the exception's texts still name them exactly.
    case FileCause::IsFolder:
    case FileCause::Exists:
    case FileCause::TooManyOpen:
    case FileCause::NameTooLong:
    case FileCause::Other: break;
    }
    return FailureCause::Unknown;
}

AppException FileFailure::exception(FailureWords words, const QString& subject) const
{
    // Dutch goes before English; both are QStrings, so a swap would still compile.
    return AppException(text(words, subject, false), text(words, subject, true), system_, failureCause());
}

} // namespace dovalek
