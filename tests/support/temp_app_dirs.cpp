/*
 * Creates Documents and AppData in a temporary folder and points AppPaths at them; the destructor
 * lifts the override before its member dir_ goes and removes the folder.
 */
#include "tests/support/temp_app_dirs.h"

#include "app/platform/app_paths.h"

#include <QDir>

namespace dovalek::test {

TempAppDirs::TempAppDirs()
{
    QDir(dir_.path()).mkpath(QStringLiteral("Documents"));
    QDir(dir_.path()).mkpath(QStringLiteral("AppData"));
    AppPaths::overrideRoots(documents(), appData());
}

TempAppDirs::~TempAppDirs()
{
    AppPaths::clearOverride();
}

QString TempAppDirs::documents() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("Documents"));
}

QString TempAppDirs::appData() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("AppData"));
}

} // namespace dovalek::test
