#pragma once

#include "app/utils/app_exception.h"

#include <QString>

class QFileDevice;

namespace dovalek {

// Why a file could not be read or written, in terms the user can act on. The
// system's own words ("Permission denied") are English and never reach the user.
enum class FileCause {
    Missing,
    NoAccess,
    ReadOnlyDisk,
    DiskFull,
    IsFolder,
    Exists,
    DiskError,
    InUse,
    TooManyOpen,
    NameTooLong,
    Other,
};

// A failure text in both languages: "%1" stands for the file, "%2" for the cause.
struct FailureWords {
    const char* nl;
    const char* en;
};

// What a failed file operation tells: its cause, and the system's words for
// the log. Read it straight after the call that failed.
class FileFailure {
public:
    // After a call on `file` failed; `code` is errno read right after it (0
    // when the call sets none). Where the code says nothing, the file's state
    // (missing, a folder, its error kind) names the cause.
    static FileFailure of(const QFileDevice& file, int code);
    // After a call that is no QFile's (a rename, a folder) failed on `path`.
    static FileFailure ofCode(int code, const QString& path, const QString& systemText = {});

    FileCause cause() const { return cause_; }
    // The cause as every failure names it (a full disk is DiskFull, whatever
    // the route), for the exception this failure makes.
    FailureCause failureCause() const;
    int code() const { return code_; }
    // The cause in the user's words ("de schijf is vol").
    QString causeText(bool english) const;
    // What the system said, with its code: for the log only.
    const QString& systemText() const { return system_; }

    // `words` filled in with `subject` and the cause, in one language.
    QString text(FailureWords words, const QString& subject, bool english) const;
    // The failure as an AppException in both languages, the system's words as its detail.
    AppException exception(FailureWords words, const QString& subject = {}) const;

private:
    FileCause cause_ = FileCause::Other;
    int code_ = 0;
    QString system_;
};

// The cause of one errno value, or Other.
FileCause fileCauseOf(int code);

} // namespace dovalek
