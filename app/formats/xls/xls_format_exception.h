#pragma once

#include <QString>

#include <exception>
#include <string>

namespace dovalek {

// The failure of the XLS decoder on a file that is no readable legacy workbook
// (no compound file, no workbook stream, or damage found while decoding). The
// message is Dutch and names what is wrong.
class XlsFormatException : public std::exception {
public:
    explicit XlsFormatException(QString message);

    const QString& message() const noexcept { return message_; }
    QString displayText() const { return QStringLiteral("FormatException: ") + message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

} // namespace dovalek
