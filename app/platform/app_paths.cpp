/*
 * Resolves the program's folders, asking Qt for the platform's locations unless an override is
 * set. Both getters look at one shared, mutex-guarded pair of strings first, and an empty string
 * there means no override.
 */
#include "app/platform/app_paths.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace dovalek {

namespace {

struct Overrides {
    QMutex mutex;
    QString documents;
    QString appData;
};

Overrides& overrides()
{
    // Built on first use, so a call made during static initialisation elsewhere still finds it
    // ready.
    static Overrides o;
    return o;
}

} // namespace

QString AppPaths::documentsDir()
{
    {
        QMutexLocker lock(&overrides().mutex);
        if (!overrides().documents.isEmpty())
            return overrides().documents;
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    return dir;
}

QString AppPaths::appDataDir()
{
    {
        QMutexLocker lock(&overrides().mutex);
        if (!overrides().appData.isEmpty())
            return overrides().appData;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AppPaths::databasesDir()
{
    return QDir(appDataDir()).filePath(QStringLiteral("databases"));
}

// Both roots change under one lock; passing an empty string leaves that root at the platform's
// location.
void AppPaths::overrideRoots(const QString& documentsDir, const QString& appDataDir)
{
    QMutexLocker lock(&overrides().mutex);
    overrides().documents = documentsDir;
    overrides().appData = appDataDir;
}

void AppPaths::clearOverride()
{
    QMutexLocker lock(&overrides().mutex);
    overrides().documents.clear();
    overrides().appData.clear();
}

} // namespace dovalek
