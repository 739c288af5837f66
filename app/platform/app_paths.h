#pragma once

#include <QString>

namespace dovalek {

// Where the program keeps its files. Tests point both roots at a temporary
// folder so that they never touch the user's real data.
class AppPaths {
public:
    // The user's Documents folder: photos, exports, drawings, attachments.
    static QString documentsDir();
    // The per-user application-data folder; the database lives below it.
    static QString appDataDir();
    // appDataDir() + "/databases".
    static QString databasesDir();

    static void overrideRoots(const QString& documentsDir, const QString& appDataDir);
    static void clearOverride();
};

} // namespace dovalek
