#pragma once

#include <QString>

namespace dovalek::test {

// A self-signed certificate for 127.0.0.1 and localhost, made fresh for a
// test and written as PEM files into a folder the caller owns.
class TestCertificate {
public:
    // Writes cert.pem and key.pem into folder; throws std::runtime_error.
    explicit TestCertificate(const QString& folder);

    const QString& certificateFile() const { return certificateFile_; }
    const QString& keyFile() const { return keyFile_; }

private:
    QString certificateFile_;
    QString keyFile_;
};

} // namespace dovalek::test
