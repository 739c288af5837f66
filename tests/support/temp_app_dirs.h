#pragma once

#include <QString>
#include <QTemporaryDir>

namespace dovalek::test {

// Points the program's Documents and application-data folders at a fresh
// temporary folder for the lifetime of the object.
class TempAppDirs {
public:
    TempAppDirs();
    ~TempAppDirs();
    TempAppDirs(const TempAppDirs&) = delete;
    TempAppDirs& operator=(const TempAppDirs&) = delete;

    QString documents() const;
    QString appData() const;
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

} // namespace dovalek::test
