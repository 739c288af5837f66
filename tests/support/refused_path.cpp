#include "tests/support/refused_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace dovalek::test {

namespace {

#ifdef Q_OS_LINUX
bool refusedPathSetImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
#endif

// Whether a write is refused now: a new file in the folder, or the file opened for writing.
bool refusedPathRefuses(const QString& path)
{
    if (QFileInfo(path).isDir()) {
        QFile probe(QDir(path).filePath(QStringLiteral(".probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.close();
        probe.remove();
        return false;
    }
    QFile probe(path);
    return !probe.open(QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace

RefusedPath::RefusedPath(const QString& path)
    : path_(path)
{
    before_ = QFile::permissions(path_);
    const QFileDevice::Permissions writable = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                                              | QFileDevice::WriteOther;
    readOnly_ = QFile::setPermissions(path_, before_ & ~writable);
    refuses_ = readOnly_ && refusedPathRefuses(path_);
#ifdef Q_OS_LINUX
    if (!refuses_) {
        immutable_ = refusedPathSetImmutable(path_, true);
        refuses_ = immutable_ && refusedPathRefuses(path_);
    }
#endif
}

RefusedPath::~RefusedPath()
{
    release();
}

void RefusedPath::release()
{
#ifdef Q_OS_LINUX
    if (immutable_)
        refusedPathSetImmutable(path_, false);
#endif
    immutable_ = false;
    if (readOnly_)
        QFile::setPermissions(path_, before_);
    readOnly_ = false;
    refuses_ = false;
}

} // namespace dovalek::test
