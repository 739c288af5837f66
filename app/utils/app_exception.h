#pragma once

#include <QString>

#include <exception>
#include <string>

namespace dovalek {

// A general failure with a Dutch message. Pages show displayText(), which reads
// "Exception: " + message, the form in which the program reports such failures.
class AppException : public std::exception {
public:
    explicit AppException(QString message);

    const QString& message() const noexcept { return message_; }
    QString displayText() const { return QStringLiteral("Exception: ") + message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

} // namespace dovalek
