#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

namespace dovalek {

// Reading a file the user chose to import: whole, or opened for a reader that
// reads it as it goes. Both refuse files far larger than any import takes.

// The file opened for reading, unbuffered. Throws AppException when it cannot
// be opened or is too large to import.
std::unique_ptr<QFile> openFileForReading(const QString& path);
// The whole file. Throws AppException as openFileForReading does, or when
// reading fails.
QByteArray readWholeFile(const QString& path);

// The rest of an open file in one buffer of just its size (QIODevice::readAll
// grows its buffer to the next power of two: 8 MiB for a 4.3 MB photo). Empty,
// with the file's error set, when reading fails.
QByteArray readRestOfFile(QFile& file);

} // namespace dovalek
