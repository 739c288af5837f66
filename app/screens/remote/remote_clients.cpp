/*
 * Hands out the remote clients, from a replaceable factory if one is set and otherwise as the real
 * class. The factories are shared by the whole process, so one that is set stays in use until it
 * is replaced or emptied.
 */
#include "app/screens/remote/remote_clients.h"

#include "app/db/database_service.h"
#include "app/remote/filemaker_service.h"
#include "app/remote/herstel_sync_service.h"

namespace dovalek {

namespace {

// Returns a reference to a static created at first use, so the setter can assign through it.
RemoteClients::FileMakerFactory& fileMakerFactory()
{
    static RemoteClients::FileMakerFactory factory;
    return factory;
}

RemoteClients::HerstelSyncFactory& herstelSyncFactory()
{
    static RemoteClients::HerstelSyncFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<FileMakerService> RemoteClients::fileMaker(const QString& host, const QString& database)
{
    // An empty std::function tests as false, which selects the real client below.
    if (fileMakerFactory())
        return fileMakerFactory()(host, database);
    return std::make_unique<FileMakerService>(host, database);
}

std::unique_ptr<HerstelSyncService> RemoteClients::herstelSync()
{
    if (herstelSyncFactory())
        return herstelSyncFactory()();
    return std::make_unique<HerstelSyncService>(DatabaseService::instance());
}

void RemoteClients::setFileMakerFactory(FileMakerFactory factory)
{
    fileMakerFactory() = std::move(factory);
}

void RemoteClients::setHerstelSyncFactory(HerstelSyncFactory factory)
{
    herstelSyncFactory() = std::move(factory);
}

} // namespace dovalek
