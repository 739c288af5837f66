#pragma once

#include <QFileDevice>
#include <QString>

namespace dovalek::test {

// A file or folder that refuses to be written while this object lives: made
// read-only, and, where that refuses nothing (the tests run as root), marked
// immutable, which refuses root too. refuses() is false when neither could
// be done; the caller then skips. Restored when the object goes.
class RefusedPath {
public:
    explicit RefusedPath(const QString& path);
    ~RefusedPath();
    RefusedPath(const RefusedPath&) = delete;
    RefusedPath& operator=(const RefusedPath&) = delete;

    bool refuses() const { return refuses_; }
    void release();

private:
    QString path_;
    QFileDevice::Permissions before_;
    bool immutable_ = false;
    bool readOnly_ = false;
    bool refuses_ = false;
};

} // namespace dovalek::test
