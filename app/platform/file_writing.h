#pragma once

#include "app/platform/file_failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QFileDevice;

namespace dovalek {

// Writes all of `bytes` to the open, unbuffered file; the failure when it
// cannot, nothing when everything was written. A full disk (or quota, or
// file size limit) is named as such, whatever the system's own words.
std::optional<FileFailure> writeWhole(QFileDevice& out, const QByteArray& bytes);

// Makes the folder and those above it that are missing; the failure when it cannot.
std::optional<FileFailure> makeFolder(const QString& path);

// Writes `bytes` as the file `path`, which appears (or is replaced) only once
// it is complete; the failure when it cannot, the old file then untouched.
std::optional<FileFailure> saveWhole(const QString& path, const QByteArray& bytes);

} // namespace dovalek
