#pragma once

#include <QString>

#include <exception>
#include <string>

namespace dovalek {

// What went wrong, in terms the user can act on, where a failure knows it (a
// database names its file's state); the toolkit puts it into the user's words.
// WriteRefused: a write on an open database that its file or folder refuses.
// Missing and NoAccess: a file or folder that is not there, or that refuses access.
// Incomplete: a database that lacks a table or column a statement names.
// UnreadableImage: a file or data that the image readers cannot decode.
// NotUpgradable: a database file that opening cannot bring up to date (its
// tables are not of a form any release wrote); it is left as it was.
enum class FailureCause {
    Unknown,
    Locked,
    DiskFull,
    ReadOnly,
    WriteRefused,
    Damaged,
    DiskError,
    CannotOpen,
    Missing,
    NoAccess,
    Incomplete,
    UnreadableImage,
    NotUpgradable,
};

// A general failure with a Dutch message. Pages show displayText(), which reads
// "Exception: " + message, the form in which the program reports such failures.
class AppException : public std::exception {
public:
    explicit AppException(QString message);
    // A failure worded in both languages; `detail` is what the system or a
    // library said about it, which only the log shows.
    AppException(QString message, QString inEnglish, QString detail = {}, FailureCause cause = FailureCause::Unknown);
    ~AppException() override = default;

    const QString& message() const noexcept { return message_; }
    QString displayText() const { return QStringLiteral("Exception: ") + message_; }
    const char* what() const noexcept override { return what_.c_str(); }
    virtual FailureCause cause() const noexcept { return cause_; }
    // A code kept for a support question beside the cause (0 when there is none).
    virtual int causeCode() const noexcept { return 0; }
    // The message in English, where the failure has its words in both
    // languages (empty otherwise); the toolkit shows it where the program speaks English.
    const QString& inEnglish() const noexcept { return english_; }
    const QString& detail() const noexcept { return detail_; }
    // The file the failure is about, where it knows one (a database's own
    // file); the toolkit names it beside the cause. Empty otherwise.
    virtual QString file() const { return {}; }

private:
    QString message_;
    QString english_;
    QString detail_;
    std::string what_;
    FailureCause cause_ = FailureCause::Unknown;
};

} // namespace dovalek
