#pragma once

#include <QByteArray>
#include <QString>

namespace dovalek::test {

// Rewrites the uncompressed size that an archive's local and central headers
// declare for one entry, so that a test can make the headers lie.
QByteArray withClaimedSize(QByteArray archive, const QString& entryName, quint32 size);

} // namespace dovalek::test
