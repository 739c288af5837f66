// The files that downloads, repair fetches and section copies leave in the
// Documents folder: every one of them is named by some row.
#include "app/db/database_service.h"
#include "app/platform/photo_service.h"
#include "app/remote/herstel_sync_service.h"
#include "app/remote/noodverlichting_remote_import.h"
#include "app/remote/remote_report_import.h"
#include "app/screens/remote/herstel_records.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/documents_files.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fresh_database.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "tests/runner/test_main.h"
#include <atomic>
#include <memory>

namespace remote_files_test_unit {

using namespace dovalek;
using dovalek::test::FakeHttpServer;

namespace {

// Passed to every fetch in this unit. The repair server below picks its answer by the end of the
// path alone, so nothing has to be registered under this token.
const QString kToken = QStringLiteral("AbCdEfGhIjKlMnOpQr-_12");

FakeHttpServer::Response answer(int status, const QByteArray& body, const QByteArray& type)
{
    FakeHttpServer::Response r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

// A repair project whose submission brings both photos, new bytes each time.
struct RepairProject {
    FakeHttpServer server;
    // Atomic, so that the count stays right even if the handler runs on another thread than the
    // test.
    std::atomic<int> served{0};

    RepairProject()
    {
        server.setHandler([this](const FakeHttpServer::Request& r) {
            // The count makes each photo's bytes unique: the first two photos served end in 1 and
            // 2, the next two in 3 and 4. A fetch can therefore never bring bytes that an earlier
            // one brought.
            if (r.path.endsWith("photo1.jpg") || r.path.endsWith("photo2.jpg"))
                return answer(200, "\xFF\xD8\xFF" + QByteArray::number(++served), "image/jpeg");
            return answer(200,
                          R"({"name":"x","fields":{"isHersteld":{"booleanValue":true},"naam":{"stringValue":"Piet"}}})",
                          "application/json");
        });
    }
    HerstelSyncService service()
    {
        // Both services point at the one loopback server, so the project has to outlive every
        // service made from it. The tests declare the project first for that reason.
        HerstelSyncService::Options options;
        options.firestore = options.storage = server.baseUrl();
        return HerstelSyncService(
            [] {
                CompanyDetails details;
                details.herstelFirebaseProjectId = QStringLiteral("proj-1");
                details.herstelFirebaseStorageBucket = QStringLiteral("proj-1.appspot.com");
                return std::optional(details);
            },
            options);
    }
};

FileMakerRecord record(const char* id, const nlohmann::ordered_json& fields)
{
    FileMakerRecord r;
    r.recordId = QString::fromLatin1(id);
    r.fieldData = fields;
    return r;
}

// Builds a finished download without any network. The tag ends up in the bytes of all six photos,
// so report("-ochtend") and report("-middag") share no photo content, while two calls with the
// same tag hold equal bytes.
FileMakerImportResult report(const QByteArray& tag)
{
    FileMakerImportResult r;
    // Has to exist before the first store() below, as every photo of the result goes through it.
    r.photos = std::make_shared<DownloadedPhotos>();
    r.rapport = record("1", {{"Datum", "03-04-2026"}});
    r.objectfoto = r.photos->store("object" + tag);
    r.constateringen = {record("c1", {{"Afwijking", "Kap los"}}), record("c2", {{"Afwijking", "Deur klemt"}})};
    r.constateringFotos = {r.photos->store("c1" + tag), r.photos->store("c2" + tag)};
    // The photo lists run parallel to the findings by position. The empty second entry keeps the
    // place of "Deur klemt", which has a photo but no detail photo.
    r.constateringDetailFotos = {r.photos->store("d1" + tag), std::nullopt};
    r.svi = {record("s1", {{"verdelerNaam", "V1"}})};
    r.sviFotos = {r.photos->store("v1" + tag)};
    r.sviDetailFotos = {r.photos->store("w1" + tag)};
    return r;
}

} // namespace

class RemoteFilesTest : public QObject {
    Q_OBJECT

private:
    // Made anew before each test and dropped after it, so the file counts below start from this
    // test's own Documents folder. db() and documents() are to be used only between init() and
    // cleanup().
    std::unique_ptr<test::FreshDatabase> fresh_;

    DatabaseService& db() { return DatabaseService::instance(); }
    QString documents() const { return fresh_->dirs().documents(); }

    // Returns the new row's id. The defect names no photo, so any file found later in Documents
    // comes from the fetches.
    std::int64_t defectOf(std::int64_t inspection)
    {
        Defect d;
        d.inspectionId = inspection;
        d.description = QStringLiteral("Aardlekschakelaar ontbreekt");
        return db().insertDefect(d);
    }

private slots:
    void init() { fresh_ = std::make_unique<test::FreshDatabase>(); }
    void cleanup() { fresh_.reset(); }

    // Each fetch brings two new photos; the two they replace go.
    void threeFetchesLeaveTwoPhotos()
    {
        RepairProject project;
        const HerstelSyncService service = project.service();
        const std::int64_t inspection = db().createInspection();
        const std::int64_t defect = defectOf(inspection);
        // Three rounds serve six different photos, of which only the last two may remain.
        for (int i = 0; i < 3; ++i) {
            const HerstelFetchOutcome outcome = HerstelRecords::fetch(service, db(), defect, kToken, inspection);
            QCOMPARE(int(outcome.kind), int(HerstelFetchOutcome::Kind::Updated));
        }
        const Herstel stored = *db().getHerstel(defect);
        QCOMPARE(test::documentsFiles(documents()).size(), 2);
        QCOMPARE(test::unreferencedFiles(db(), documents()), QStringList());
        // The check above finds files without a row; this one finds the opposite, a row whose file
        // was removed.
        QVERIFY(QFileInfo::exists(*stored.photo1Path) && QFileInfo::exists(*stored.photo2Path));
    }

    // A fetch whose write is refused keeps the record's photos and leaves
    // none of the fetched ones behind.
    void aRefusedFetchKeepsTheStoredPhotos()
    {
        RepairProject project;
        const HerstelSyncService service = project.service();
        const std::int64_t inspection = db().createInspection();
        const std::int64_t defect = defectOf(inspection);
        // The first fetch has to succeed: it stores the photos that the refused one must leave
        // alone.
        QCOMPARE(int(HerstelRecords::fetch(service, db(), defect, kToken, inspection).kind),
                 int(HerstelFetchOutcome::Kind::Updated));
        // The whole map is compared afterwards, not just its size, so swapping a stored photo for
        // a fetched one would show as well.
        const QMap<QString, QByteArray> before = test::documentsFiles(documents());

        // Set up only after the first fetch, so that the second is the one refused. RAISE(ABORT)
        // makes SQLite fail the UPDATE and undo that statement. The trigger disappears with this
        // test's database.
        DatabaseServiceTestAccess::database(db()).execute(QStringLiteral(
            "CREATE TRIGGER weiger BEFORE UPDATE ON herstel BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        const HerstelFetchOutcome refused = HerstelRecords::fetch(service, db(), defect, kToken, inspection);
        QCOMPARE(int(refused.kind), int(HerstelFetchOutcome::Kind::OtherFailed));
        QCOMPARE(test::documentsFiles(documents()), before);
    }

    // A day's work on two inspections: downloads, a duplicate, fetches,
    // section copies with "replace", and the imports once more. Nothing in
    // Documents is left that no row names.
    void aDayOfWorkLeavesNoFileWithoutARow()
    {
        RepairProject project;
        const HerstelSyncService service = project.service();
        const std::int64_t office = db().createInspection();
        const std::int64_t school = db().createInspection();

        RemoteReportImport::apply(db(), office, report("-ochtend"));
        // Duplicated between two imports: the copy comes from the morning's report, after which
        // the office alone receives the afternoon's.
        const std::int64_t copy = db().duplicateInspection(office, QStringLiteral(" (kopie)"));
        RemoteReportImport::apply(db(), office, report("-middag"));

        // Answers with the address itself behind three JPEG start bytes, so "/a" and "/b" give
        // different photos and a repeated import gives the same bytes again. An empty address
        // yields no photo.
        const NoodverlichtingRemoteImport::Fetch fetch = [](const QString& address) -> std::optional<QByteArray> {
            if (address.isEmpty())
                return std::nullopt;
            return QByteArray("\xFF\xD8\xFF") + address.toUtf8();
        };
        const std::vector<FileMakerRecord> fittings = {
            record("n1", {{"Component_Naam", "Uitgang"}, {"Component_Afbeelding", "/a"}, {"Afbeelding 1", "/b"}})};
        const auto quiet = [](const QString&) {};
        NoodverlichtingRemoteImport::apply(fetch, fittings, school, documents(), quiet);

        // Read after the afternoon import, so that it is a defect the office has at this point.
        // The report carries two findings, which is why front() has something to return.
        const std::int64_t defect = *db().getDefects(office).front().id;
        for (int i = 0; i < 3; ++i)
            HerstelRecords::fetch(service, db(), defect, kToken, office);

        SolarInstallation solar;
        solar.inspectionId = office;
        solar.photoRoof1Path = PhotoService::instance().saveBytesAsPhoto("dak", office);
        // Inserted before its inverter, which needs the new id to refer to.
        const std::int64_t from = db().insertSolarInstallation(solar);
        SolarInverter inverter;
        inverter.solarInstallationId = from;
        inverter.photoPath = PhotoService::instance().saveBytesAsPhoto("omvormer", office);
        db().insertSolarInverter(inverter);
        // The first copy has no choices to follow and gives the school its own installation. The
        // second maps the same source to "replace" and to the row just made, so that row and its
        // photos have to give way.
        db().copySolarInstallationsToInspection(office, school, {}, {});
        const std::int64_t replaced = *db().getSolarInstallations(school).front().id;
        db().copySolarInstallationsToInspection(office, school, {{from, DuplicateCopyAction::replace}},
                                                {{from, replaced}});
        // The same kind of replacement for defects: the office's defect, repair photos included,
        // takes the place of the copy's first one.
        const std::int64_t target = *db().getDefects(copy).front().id;
        db().copyDefectsToInspection(office, copy, {{defect, DuplicateCopyAction::replace}}, {{defect, target}});

        // The last imports come after all copying, so they have to clear up rows that were
        // themselves copied or replaced.
        RemoteReportImport::apply(db(), copy, report("-avond"));
        RemoteReportImport::apply(db(), office, report("-avond"));
        NoodverlichtingRemoteImport::apply(fetch, fittings, school, documents(), quiet);

        QCOMPARE(test::unreferencedFiles(db(), documents()), QStringList());
        // And what the rows name is there.
        for (const Defect& d : db().getDefects(copy))
            QVERIFY(!d.photo1Path || QFileInfo::exists(*d.photo1Path));
    }
};

DOVALEK_TEST_GUILESS_MAIN(RemoteFilesTest)

} // namespace remote_files_test_unit

#include "remote_files_test.moc"
