#include "tests/support/zip_size_claim.h"

#include <QtEndian>

namespace dovalek::test {

QByteArray withClaimedSize(QByteArray archive, const QString& entryName, quint32 size)
{
    const QByteArray name = entryName.toUtf8();
    // The name follows a local header after 30 bytes and a central one after 46.
    for (qsizetype at = archive.indexOf(name); at >= 0; at = archive.indexOf(name, at + 1)) {
        if (at >= 30 && archive.mid(at - 30, 4) == QByteArrayView("PK\x03\x04"))
            qToLittleEndian(size, archive.data() + at - 30 + 22);
        else if (at >= 46 && archive.mid(at - 46, 4) == QByteArrayView("PK\x01\x02"))
            qToLittleEndian(size, archive.data() + at - 46 + 24);
    }
    return archive;
}

} // namespace dovalek::test
