#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace dovalek {

class FileMakerService;
class HerstelSyncService;

// Where the remote pages get their clients: one new client per run, never
// kept by a page. Tests put in factories that reach a loopback server.
class RemoteClients {
public:
    using FileMakerFactory =
        std::function<std::unique_ptr<FileMakerService>(const QString& host, const QString& database)>;
    using HerstelSyncFactory = std::function<std::unique_ptr<HerstelSyncService>()>;

    static std::unique_ptr<FileMakerService> fileMaker(const QString& host, const QString& database);
    static std::unique_ptr<HerstelSyncService> herstelSync();

    // An empty factory puts the real client back.
    static void setFileMakerFactory(FileMakerFactory factory);
    static void setHerstelSyncFactory(HerstelSyncFactory factory);
};

} // namespace dovalek
