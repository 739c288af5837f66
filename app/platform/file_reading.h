#pragma once

#include "app/platform/file_failure.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

class QFile;

namespace dovalek {

// "Bestand kan niet worden gelezen: <file> (<cause>)", in both languages.
inline constexpr FailureWords kFileUnreadable{"Bestand kan niet worden gelezen: %1 (%2)",
                                              "The file cannot be read: %1 (%2)"};

// Opens `file` for reading; throws its failure as kFileUnreadable, naming the file as `shownName`.
void openForReading(QFile& file, const QString& shownName, QIODevice::OpenMode extra = {});
// The rest of the open `file`; throws its failure as kFileUnreadable.
QByteArray readRest(QFile& file, const QString& shownName);

// Reading a file the user chose to import: whole, or opened for a reader that
// reads it as it goes. Both refuse files far larger than any import takes.

// The file opened for reading, unbuffered. Throws AppException when it cannot
// be opened or is too large to import.
std::unique_ptr<QFile> openFileForReading(const QString& path);
// The whole file. Throws AppException as openFileForReading does, or when
// reading fails.
QByteArray readWholeFile(const QString& path);

} // namespace dovalek
