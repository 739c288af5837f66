#pragma once

// What the Documents folder holds, for tests of the files that imports,
// fetches and copies leave behind.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace dovalek {
class DatabaseService;
}

namespace dovalek::test {

// Every file below `documents` (hidden folders, such as a download's
// temporary one, left out), by its path relative to it, with its bytes.
QMap<QString, QByteArray> documentsFiles(const QString& documents);

// The files below `documents` that no row of any table names, besides each
// existing inspection's record file and object photo of the remote report
// import (no row refers to those by design; they carry the inspection's id).
QStringList unreferencedFiles(DatabaseService& db, const QString& documents);

} // namespace dovalek::test
