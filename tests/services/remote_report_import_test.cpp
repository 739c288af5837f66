/*
 * Tests the import of a downloaded FileMaker report into a stored inspection, from single fields
 * up to the whole apply step. The conversion tests call wholeNumber, defectFrom and
 * switchboardFrom directly; the apply tests run against a real database in temporary directories
 * and then inspect records, photo files and the JSON written to the Documents folder.
 * downloadedReport supplies the shared sample, and its values return in the expected results, so
 * changing one means changing both. A fresh database and inspection are made before each test or
 * data row. The last tests cover an almost empty report and a failure halfway.
 */
#include "app/remote/remote_report_import.h"

#include "app/db/database_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>
#include "tests/runner/test_main.h"

namespace remote_report_import_test_unit {

using namespace dovalek;

namespace {

FileMakerRecord record(const char* id, const nlohmann::ordered_json& fields)
{
    FileMakerRecord r;
    r.recordId = QString::fromLatin1(id);
    r.fieldData = fields;
    return r;
}

// A file that cannot be opened gives the same empty result as an empty file, so compare only with
// content that is not empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A download as the client leaves it: the photos in temporary files.
FileMakerImportResult downloadedReport()
{
    FileMakerImportResult r;
    // The photo store is shared by pointer and belongs to the result, so the temporary files need
    // the result to stay alive until apply has taken them.
    r.photos = std::make_shared<DownloadedPhotos>();
    DownloadedPhotos& files = *r.photos;
    r.rapport = record("1", {{"ID_rapport", "R1"}, {"Datum", "03-04-2026"}});
    r.plan = record("p", {{"Omvang", ""}, {"omvang_beschrijving", "Hele gebouw"}, {"Norm", "NEN 1010"}});
    r.object = record("o", {{"Objectfoto", "/x"}});
    // The length is given explicitly, and the same 8 returns below as the "bytes" value in the
    // JSON.
    r.objectfoto = files.store(QByteArray("\x89PNG\r\n\x1a\n", 8));
    r.constateringen = {record("c1", {{"Locatie_Ruimte", "Hal"}, {"Afwijking", "Kap los"}, {"kwalificatie", "Rd"}}),
                        record("c2", {{"Afwijking", "A"}, {"afwijkingen", "B"}, {"kwalificatie", "rd"}})};
    // The photo lists run parallel to constateringen by index. The first finding has only a main
    // photo and the second only a detail photo, which later gives the file endings _0_1 and _1_2.
    r.constateringFotos = {files.store("f1"), std::nullopt};
    r.constateringDetailFotos = {std::nullopt, files.store("d2")};
    r.svi = {record("s1", {{"verdelerNaam", "V1"}, {"Locatie_Gebouwdeel", "A"}, {"Locatie_Verdieping", "1"},
                           {"1_aantal polen", "2.9"}, {"verdelerHoofdschakelaar 1_Vermogen", "63"},
                           {"verdelerVoeding_Voorbeveiliging_Karakteristiek", "C"}, {"Visuele inspectie1", " "},
                           {"Visuele inspectie11", "Ja"}, {"Metingen_4", "Nee"}})};
    r.sviFotos = {files.store("v1")};
    r.sviDetailFotos = {std::nullopt};
    return r;
}

// The temporary download folders left in the Documents folder.
QStringList downloadFolders(const QString& documents)
{
    // Names that start with a dot are hidden on Unix. Without QDir::Hidden the list would stay
    // empty there and the checks for leftovers would prove nothing.
    return QDir(documents).entryList({QStringLiteral(".download-*")}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

class RemoteReportImportTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempAppDirs> dirs_;
    // The database file lies inside dirs_. Members are destroyed in reverse order of declaration,
    // so this one must stay below dirs_.
    std::unique_ptr<DatabaseService> db_;
    std::int64_t inspection_ = 0;

    // Stores a defect that does not come from a download, so a test can see whether an import
    // replaces it or leaves it, and returns its id.
    std::int64_t handEnteredDefect()
    {
        Defect own;
        own.inspectionId = inspection_;
        own.description = QStringLiteral("met de hand");
        return db_->insertDefect(own);
    }

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
        inspection_ = db_->createInspection();
    }
    // Releases the database before the directories that hold its file, the reverse of init.
    void cleanup()
    {
        db_.reset();
        dirs_.reset();
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<std::int64_t>>("number");
        QTest::newRow("integer") << "3" << std::optional<std::int64_t>(3);
        QTest::newRow("point cut") << "2.9" << std::optional<std::int64_t>(2);
        // Cutting goes towards zero: -2.9 becomes -2, where rounding down would give -3.
        QTest::newRow("negative cut towards zero") << "-2.9" << std::optional<std::int64_t>(-2);
        // A decimal comma makes the whole text invalid; the 3 in front of it is not used.
        QTest::newRow("decimal comma") << "3,0" << std::optional<std::int64_t>();
        QTest::newRow("empty") << "" << std::optional<std::int64_t>();
        QTest::newRow("words") << "drie" << std::optional<std::int64_t>();
        // 1e400 is beyond the range of a double (about 1.8e308), so there is no value to convert
        // to an integer and the result is empty.
        QTest::newRow("infinite") << "1e400" << std::optional<std::int64_t>();
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<std::int64_t>, number);
        QCOMPARE(RemoteReportImport::wholeNumber(text), number);
    }

    void findingsBecomeDefects_data()
    {
        QTest::addColumn<QString>("kwalificatie");
        QTest::addColumn<QString>("classification");
        QTest::newRow("known") << "Or" << "Or";
        QTest::newRow("green") << "Gr" << "Gr";
        // Codes are compared exactly. A different case, as here, or a trailing blank, as in "Rd ",
        // makes the code unknown, and unknown codes fall back to "Gr".
        QTest::newRow("lower case") << "rd" << "Gr";
        QTest::newRow("unknown") << "Er" << "Gr";
        QTest::newRow("padded") << "Rd " << "Gr";
        QTest::newRow("empty") << "" << "Gr";
    }
    void findingsBecomeDefects()
    {
        QFETCH(QString, kwalificatie);
        QFETCH(QString, classification);
        // Afwijking is absent and Locatie_Gebouwdeel is empty, so the checks below also show that
        // missing parts leave no stray newline or blank: the description is just "tweede" and the
        // location just "Hal".
        const Defect d = RemoteReportImport::defectFrom(
            record("1", {{"kwalificatie", kwalificatie.toStdString()}, {"Locatie_Ruimte", "Hal"},
                         {"Locatie_Gebouwdeel", ""}, {"afwijkingen", "tweede"}}),
            7, QStringLiteral("/p1"), std::nullopt);
        QCOMPARE(d.classification, classification);
        QCOMPARE(d.location, QStringLiteral("Hal"));
        QCOMPARE(d.description, QStringLiteral("tweede"));
        QCOMPARE(d.photo1Path, std::optional<QString>(QStringLiteral("/p1")));
        QCOMPARE(d.inspectionId, std::int64_t(7));
        QVERIFY(!d.defectNumber && !d.scope8 && d.naamCode.isEmpty());
    }

    void switchboardRecordsBecomeSwitchboards()
    {
        const Switchboard s = RemoteReportImport::switchboardFrom(downloadedReport().svi[0], 7, std::nullopt, std::nullopt);
        QCOMPARE(s.name, QStringLiteral("V1"));
        QCOMPARE(s.location, QStringLiteral("A 1"));
        QCOMPARE(s.system, QStringLiteral("TN-S"));
        QCOMPARE(s.protection, QStringLiteral("C"));
        // The text "2.9" in the sample is cut to 2 poles, as in wholeNumbers.
        QCOMPARE(s.mainSwitchPoles, std::optional<std::int64_t>(2));
        QCOMPARE(s.mainSwitchCurrent, std::optional<std::int64_t>(63));
        QCOMPARE(s.cableCrossSection, std::optional<std::int64_t>());
        QCOMPARE(s.protectionClass, QStringLiteral("IP54"));
        // A single blank counts as an answer and is kept. Only questions absent from the record
        // get "N.v.t.", as two lines further down.
        QCOMPARE(s.visualInspection.value(u"Verdeler eenduidig herkenbaar"), QStringLiteral(" "));
        QCOMPARE(s.visualInspection.value(u"Beveiligingstoestellen juist gekozen zijn"), QStringLiteral("Ja"));
        QCOMPARE(s.visualInspection.value(u"Schakelaars/scheiders juist gekozen zijn"), QStringLiteral("N.v.t."));
        // The keys must equal the default labels in full, so unanswered questions are still
        // listed.
        QCOMPARE(s.visualInspection.keys(), Switchboard::defaultVisualInspectionLabels());
        QCOMPARE(s.measurements.value(u"Thermografie"), QStringLiteral("Nee"));
        QCOMPARE(s.measurements.value(u"Isolatieweerstand"), QStringLiteral("N.v.t."));
        // A record without fields shows the default for protection, which gave way to "C" above.
        const Switchboard bare = RemoteReportImport::switchboardFrom(record("2", {}), 7, std::nullopt, std::nullopt);
        QCOMPARE(bare.protection, QStringLiteral("B 40 A"));
    }

    void applyReplacesTheSectionsAndWritesTheFiles()
    {
        // This defect must disappear: two defects are expected after the import, not three.
        handEnteredDefect();
        const QString docs = dirs_->documents();
        QString text;
        {
            // The inner block limits the life of the download. Its photo store is released at the
            // closing brace, which is why the temporary folder can be checked for right after it.
            const FileMakerImportResult downloaded = downloadedReport();
            text = RemoteReportImport::apply(*db_, inspection_, downloaded);
            // The photos were moved, not copied.
            QCOMPARE(QDir(downloaded.photos->folder()).entryList(QDir::Files), QStringList());
        }
        QCOMPARE(downloadFolders(docs), QStringList());
        const QString id = QString::number(inspection_);

        const auto defects = db_->getDefects(inspection_);
        QCOMPARE(defects.size(), std::size_t(2));
        QCOMPARE(defects[0].description, QStringLiteral("Kap los"));
        QCOMPARE(defects[0].classification, QStringLiteral("Rd"));
        // The name holds the inspection id, the zero-based index of the finding and then 1 for the
        // main photo or 2 for the detail photo.
        QCOMPARE(defects[0].photo1Path, std::optional<QString>(docs + "/constatering_" + id + "_0_1.jpg"));
        QCOMPARE(defects[0].photo2Path, std::optional<QString>());
        // The second finding fills both Afwijking and afwijkingen, and the two texts are joined by
        // a newline.
        QCOMPARE(defects[1].description, QStringLiteral("A\nB"));
        QCOMPARE(defects[1].photo2Path, std::optional<QString>(docs + "/constatering_" + id + "_1_2.jpg"));
        QCOMPARE(fileBytes(docs + "/constatering_" + id + "_1_2.jpg"), QByteArray("d2"));
        // The bytes are stored unchanged: PNG data stays PNG data although the file name ends in
        // .jpg.
        QCOMPARE(fileBytes(docs + "/quarvelo_objectfoto_" + id + ".jpg"), QByteArray("\x89PNG\r\n\x1a\n", 8));

        const auto boards = db_->getSwitchboards(inspection_);
        QCOMPARE(boards.size(), std::size_t(1));
        QCOMPARE(boards[0].photo1Path, std::optional<QString>(docs + "/verdeler_" + id + "_0_1.jpg"));

        const auto detail = db_->getInspectionDetail(inspection_);
        QVERIFY(detail);
        QCOMPARE(detail->scopeDescription, QStringLiteral("Hele gebouw"));
        QCOMPARE(detail->testedAgainst, QStringLiteral("NEN 1010"));
        QCOMPARE(db_->getOrCreateTitlePage(inspection_).inspectionDate, QStringLiteral("03-04-2026"));

        // The text that apply returns and the file it writes must be identical.
        QCOMPARE(QString::fromUtf8(fileBytes(docs + "/download_" + id + ".json")), text);
        const auto json = nlohmann::ordered_json::parse(text.toStdString());
        // ordered_json keeps keys in the order of the text, so this list checks their sequence as
        // well as their presence.
        std::vector<std::string> keys;
        for (const auto& [key, value] : json.items())
            keys.push_back(key);
        QCOMPARE(keys, (std::vector<std::string>{"moduleRapport", "moduleKlant", "moduleObject", "modulePlan",
                                                 "moduleConstatering", "moduleSVI", "Objectfoto"}));
        // The sample has no customer record, yet its key must be present with an empty value.
        QVERIFY(json["moduleKlant"].empty());
        QCOMPARE(json["Objectfoto"]["bytes"].get<int>(), 8);
        QVERIFY(text.contains(QStringLiteral("\n  \"moduleRapport\": {\n    \"recordId\": \"1\",")));

        // The same report again gives the same inspection, not twice the records.
        RemoteReportImport::apply(*db_, inspection_, downloadedReport());
        QCOMPARE(db_->getDefects(inspection_).size(), std::size_t(2));
        QCOMPARE(db_->getSwitchboards(inspection_).size(), std::size_t(1));
    }

    void emptyPartsLeaveTheInspectionAlone()
    {
        const std::int64_t own = handEnteredDefect();
        FileMakerImportResult bare;
        // Only the report record is given and its date is empty, so there is nothing to fill a
        // section or the title page with.
        bare.rapport = record("1", {{"Datum", ""}});
        RemoteReportImport::apply(*db_, inspection_, bare);
        const auto defects = db_->getDefects(inspection_);
        QCOMPARE(defects.size(), std::size_t(1));
        QCOMPARE(defects[0].id, std::optional<std::int64_t>(own));
        const auto detail = db_->getInspectionDetail(inspection_);
        QVERIFY(detail && detail->scopeDescription.isEmpty());
        // The table is queried directly because getOrCreateTitlePage could create the very row
        // whose absence is checked here.
        QVERIFY(DatabaseServiceTestAccess::database(*db_)
                    .rawQuery(QStringLiteral("SELECT id FROM title_pages WHERE inspection_id = ?"), {inspection_})
                    .empty());
        QVERIFY(!QFile::exists(dirs_->documents() + "/quarvelo_objectfoto_" + QString::number(inspection_) + ".jpg"));
    }

    void failureMidwayChangesNothingStored()
    {
        const std::int64_t own = handEnteredDefect();
        // The trigger makes SQLite refuse the insert of a switchboard, so apply fails although the
        // defects in the download are valid.
        DatabaseServiceTestAccess::database(*db_).execute(
            QStringLiteral("CREATE TRIGGER weiger BEFORE INSERT ON switchboards BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        QVERIFY_THROWS_EXCEPTION(std::exception, RemoteReportImport::apply(*db_, inspection_, downloadedReport()));
        QCOMPARE(downloadFolders(dirs_->documents()), QStringList());
        const auto defects = db_->getDefects(inspection_);
        QCOMPARE(defects.size(), std::size_t(1));
        // The same id shows that the original row is still there, not a copy put back after a
        // deletion.
        QCOMPARE(defects[0].id, std::optional<std::int64_t>(own));
        // No detail row may remain either, whereas a successful import leaves one even for an
        // almost empty report.
        QVERIFY(!db_->getInspectionDetail(inspection_));
    }
};

DOVALEK_TEST_GUILESS_MAIN(RemoteReportImportTest)

} // namespace remote_report_import_test_unit
#include "remote_report_import_test.moc"
