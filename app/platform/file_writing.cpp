#include "app/platform/file_writing.h"

#include <QFile>

#include <cerrno>

namespace dovalek {

namespace {

bool fileWritingDiskFull(int code)
{
#ifdef EDQUOT
    if (code == EDQUOT)
        return true;
#endif
    return code == ENOSPC || code == EFBIG;
}

} // namespace

QString writeWhole(QFile& out, const QByteArray& bytes)
{
    // A short write is tried again, so that the system names its reason (a
    // full disk gives a short write first and ENOSPC only on the next call).
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 written = out.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const int code = errno;
            if (fileWritingDiskFull(code))
                return QStringLiteral("de schijf is vol");
            const QString reason = out.errorString();
            return reason.isEmpty() || out.error() == QFileDevice::NoError ? QStringLiteral("schrijven mislukt")
                                                                           : reason;
        }
        done += written;
    }
    return {};
}

} // namespace dovalek
