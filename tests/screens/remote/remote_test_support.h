/*
 * Lets page tests run the repair sync against a loopback server and fill the database they start
 * from. While a FakeRepairProject exists, RemoteClients makes its sync services through a factory
 * aimed at that server. A test answers requests with answer() and document(), and adds local rows
 * with addDefect(), whose id goes into addHerstel().
 */
#pragma once

// A loopback stand-in for the company's repair project, and the pieces the
// repair page tests share.

#include "app/db/database_service.h"
#include "app/remote/herstel_sync_service.h"
#include "app/screens/remote/remote_clients.h"
#include "app/ui/db_queue.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/fake_http_server.h"

#include <QByteArray>

namespace dovalek::test {

// Firestore and Storage on one loopback server; the pages' repair services
// are made against it while this object lives.
struct FakeRepairProject {
    FakeHttpServer server;

    FakeRepairProject()
    {
        // Holds a pointer to this object, so the project must stay where it was made. Each call
        // builds a separate service.
        RemoteClients::setHerstelSyncFactory([this] {
            HerstelSyncService::Options options;
            options.firestore = options.storage = server.baseUrl();
            return std::make_unique<HerstelSyncService>(
                [] {
                    CompanyDetails details;
                    details.herstelFirebaseProjectId = QStringLiteral("proj-1");
                    details.herstelFirebaseStorageBucket = QStringLiteral("proj-1.appspot.com");
                    return std::optional(details);
                },
                options);
        });
    }
    // Takes the factory away before the server goes, as it would otherwise refer to a dead object.
    ~FakeRepairProject() { RemoteClients::setHerstelSyncFactory({}); }

    static FakeHttpServer::Response answer(int status, const QByteArray& body = "{}",
                                           const QByteArray& type = "application/json")
    {
        FakeHttpServer::Response r;
        r.status = status;
        r.body = body;
        r.contentType = type;
        return r;
    }

    // A submission document as the web form leaves it.
    static QByteArray document(bool repaired, const QString& naam, const QString& datum, const QString& toelichting)
    {
        // The texts go in unescaped, so they must not contain a double quote or a backslash.
        // Replacing all four in one arg() call keeps a "%1" inside a name as plain text.
        return QStringLiteral(R"({"name":"x","fields":{"isHersteld":{"booleanValue":%1},"naam":{"stringValue":"%2"},)"
                              R"("datum":{"stringValue":"%3"},"toelichting":{"stringValue":"%4"}}})")
            .arg(repaired ? QStringLiteral("true") : QStringLiteral("false"), naam, datum, toelichting)
            .toUtf8();
    }
};

inline std::int64_t addDefect(std::int64_t inspectionId, const QString& location)
{
    Defect defect;
    defect.inspectionId = inspectionId;
    defect.location = location;
    defect.description = QStringLiteral("Aardlekschakelaar ontbreekt");
    return DatabaseService::instance().insertDefect(defect);
}

inline Herstel addHerstel(std::int64_t defectId, bool repaired, const std::optional<QString>& token)
{
    Herstel record;
    record.defectId = defectId;
    record.isHersteld = repaired;
    record.herstelToken = token;
    // A recognisable name, so a test can tell this local record from one the server sent.
    record.naam = QStringLiteral("Lokaal");
    // The id is filled in after the insert, so the caller gets the record complete with its key.
    record.id = DatabaseService::instance().insertHerstel(record);
    return record;
}

} // namespace dovalek::test
