/*
 * Checks the import of a downloaded report into an inspection: the conversion of single values and
 * records, and apply(), which changes database rows and files together. Conversion tests call
 * static functions on small records. The apply() tests feed it the fixture from downloadedReport()
 * and compare rows, photo files and the saved JSON afterwards. Several run it twice, with
 * differently tagged bytes, to show which download a file came from. Two make the database refuse
 * a row midway and require that rows and files are as they were before the call.
 */
#include "app/remote/remote_report_import.h"

#include "app/db/database_service.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/documents_files.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include "tests/runner/test_main.h"
#include <memory>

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

// A file that can't be opened reads as no bytes, so a comparison with non-empty bytes also fails
// when the file is missing.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A download as the client leaves it: the photos in temporary files, their
// bytes marked with `tag` so that two downloads tell apart.
FileMakerImportResult downloadedReport(const QByteArray& tag = QByteArray())
{
    FileMakerImportResult r;
    // The holder must exist before the first store() call below. The result keeps it through a
    // shared pointer, next to the entries that store() returns.
    r.photos = std::make_shared<DownloadedPhotos>();
    DownloadedPhotos& files = *r.photos;
    r.rapport = record("1", {{"ID_rapport", "R1"}, {"Datum", "03-04-2026"}});
    // Omvang is empty on purpose, so that the scope has to come from omvang_beschrijving.
    r.plan = record("p", {{"Omvang", ""}, {"omvang_beschrijving", "Hele gebouw"}, {"Norm", "NEN 1010"}});
    r.object = record("o", {{"Objectfoto", "/x"}});
    // The eight bytes of the PNG signature, with their length given explicitly; the JSON check
    // later expects that 8. They carry no tag, so this photo is the same in every download.
    r.objectfoto = files.store(QByteArray("\x89PNG\r\n\x1a\n", 8));
    // The two photo lists below run parallel to these records by index, with nullopt holding the
    // place of a photo that isn't there. So c1 has only a first photo and c2 only a detail photo.
    r.constateringen = {record("c1", {{"Locatie_Ruimte", "Hal"}, {"Afwijking", "Kap los"}, {"kwalificatie", "Rd"}}),
                        record("c2", {{"Afwijking", "A"}, {"afwijkingen", "B"}, {"kwalificatie", "rd"}})};
    r.constateringFotos = {files.store("f1" + tag), std::nullopt};
    r.constateringDetailFotos = {std::nullopt, files.store("d2" + tag)};
    // The values cover separate cases: "2.9" has to be cut to a whole number, the single blank is
    // an answer that counts as filled in, and inspection points left out must get a default.
    r.svi = {record("s1", {{"verdelerNaam", "V1"},
                           {"Locatie_Gebouwdeel", "A"},
                           {"Locatie_Verdieping", "1"},
                           {"1_aantal polen", "2.9"},
                           {"verdelerHoofdschakelaar 1_Vermogen", "63"},
                           {"verdelerVoeding_Voorbeveiliging_Karakteristiek", "C"},
                           {"Visuele inspectie1", " "},
                           {"Visuele inspectie11", "Ja"},
                           {"Metingen_4", "Nee"}})};
    r.sviFotos = {files.store("v1" + tag)};
    r.sviDetailFotos = {std::nullopt};
    return r;
}

// The temporary download folders left in the Documents folder.
QStringList downloadFolders(const QString& documents)
{
    // The names start with a dot, which makes them hidden on Unix; without QDir::Hidden the list
    // would be empty there even if folders were left behind.
    return QDir(documents).entryList({QStringLiteral(".download-*")}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

class RemoteReportImportTest : public QObject {
    Q_OBJECT

private:
    // Declared before db_, so that on destruction, too, the database goes first and the folder it
    // lives in after it.
    std::unique_ptr<test::TempAppDirs> dirs_;
    std::unique_ptr<DatabaseService> db_;
    std::int64_t inspection_ = 0;

    // Adds a defect that no download contains and returns its id. Tests use it to see whether an
    // import replaced the defects or left them alone.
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
        // Qt Test runs this before each test function and each data row, so no test sees rows or
        // files of another. The folders come first because the database path is taken from them.
        dirs_ = std::make_unique<test::TempAppDirs>();
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
        inspection_ = db_->createInspection();
    }
    void cleanup()
    {
        // Closes the database before its folder is removed, as some platforms refuse to delete an
        // open file.
        db_.reset();
        dirs_.reset();
    }

    // A decimal point is accepted and the fraction cut towards zero: "2.9" gives 2 and "-2.9"
    // gives -2, not -3. A decimal comma gives no number. "1e400" is beyond the range of a double
    // and must give nothing, since an infinite value can't be converted to an integer.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<std::int64_t>>("number");
        QTest::newRow("integer") << "3" << std::optional<std::int64_t>(3);
        QTest::newRow("point cut") << "2.9" << std::optional<std::int64_t>(2);
        QTest::newRow("negative cut towards zero") << "-2.9" << std::optional<std::int64_t>(-2);
        QTest::newRow("decimal comma") << "3,0" << std::optional<std::int64_t>();
        QTest::newRow("empty") << "" << std::optional<std::int64_t>();
        QTest::newRow("words") << "drie" << std::optional<std::int64_t>();
        QTest::newRow("infinite") << "1e400" << std::optional<std::int64_t>();
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<std::int64_t>, number);
        QCOMPARE(RemoteReportImport::wholeNumber(text), number);
    }

    // Only an exact code is kept. "rd" in lower case and "Rd " with a blank both end up as "Gr",
    // just like an unknown or empty value, so neither case nor blanks are smoothed over here.
    void findingsBecomeDefects_data()
    {
        QTest::addColumn<QString>("kwalificatie");
        QTest::addColumn<QString>("classification");
        QTest::newRow("known") << "Or"
                               << "Or";
        QTest::newRow("green") << "Gr"
                               << "Gr";
        QTest::newRow("lower case") << "rd"
                                    << "Gr";
        QTest::newRow("unknown") << "Er"
                                 << "Gr";
        QTest::newRow("padded") << "Rd "
                                << "Gr";
        QTest::newRow("empty") << ""
                               << "Gr";
    }
    void findingsBecomeDefects()
    {
        QFETCH(QString, kwalificatie);
        QFETCH(QString, classification);
        // The empty Locatie_Gebouwdeel must not leave a separator in the location, and afwijkingen
        // without Afwijking must not start the description with a line break.
        const Defect d = RemoteReportImport::defectFrom(record("1", {{"kwalificatie", kwalificatie.toStdString()},
                                                                     {"Locatie_Ruimte", "Hal"},
                                                                     {"Locatie_Gebouwdeel", ""},
                                                                     {"afwijkingen", "tweede"}}),
                                                        7, QStringLiteral("/p1"), std::nullopt);
        QCOMPARE(d.classification, classification);
        QCOMPARE(d.location, QStringLiteral("Hal"));
        QCOMPARE(d.description, QStringLiteral("tweede"));
        QCOMPARE(d.photo1Path, std::optional<QString>(QStringLiteral("/p1")));
        QCOMPARE(d.inspectionId, std::int64_t(7));
        // The record has nothing for these, so they stay unset instead of getting an invented
        // value.
        QVERIFY(!d.defectNumber && !d.scope8 && d.naamCode.isEmpty());
    }

    void switchboardRecordsBecomeSwitchboards()
    {
        // Takes the fixture's switchboard record without photos; 7 is the inspection it would
        // belong to.
        const Switchboard s = RemoteReportImport::switchboardFrom(downloadedReport().svi[0], 7, std::nullopt,
                                                                  std::nullopt);
        QCOMPARE(s.name, QStringLiteral("V1"));
        QCOMPARE(s.location, QStringLiteral("A 1"));
        // No field of the record holds a system, so this is the default, as is the protection
        // class below. The cable cross-section has no default and stays empty.
        QCOMPARE(s.system, QStringLiteral("TN-S"));
        QCOMPARE(s.protection, QStringLiteral("C"));
        QCOMPARE(s.mainSwitchPoles, std::optional<std::int64_t>(2));
        QCOMPARE(s.mainSwitchCurrent, std::optional<std::int64_t>(63));
        QCOMPARE(s.cableCrossSection, std::optional<std::int64_t>());
        QCOMPARE(s.protectionClass, QStringLiteral("IP54"));
        // A blank answer is kept as it is. Only a point whose field is absent becomes "N.v.t.", as
        // the third of these checks shows.
        QCOMPARE(s.visualInspection.value(u"Verdeler eenduidig herkenbaar"), QStringLiteral(" "));
        QCOMPARE(s.visualInspection.value(u"Beveiligingstoestellen juist gekozen zijn"), QStringLiteral("Ja"));
        QCOMPARE(s.visualInspection.value(u"Schakelaars/scheiders juist gekozen zijn"), QStringLiteral("N.v.t."));
        // The labels must also come in the default order, not in that of the record's fields.
        QCOMPARE(s.visualInspection.keys(), Switchboard::defaultVisualInspectionLabels());
        QCOMPARE(s.measurements.value(u"Thermografie"), QStringLiteral("Nee"));
        QCOMPARE(s.measurements.value(u"Isolatieweerstand"), QStringLiteral("N.v.t."));
        // With no fields at all the protection is "B 40 A". The fixture gives just the
        // characteristic and gets "C", so the default is not used to fill up a partly known value.
        const Switchboard bare = RemoteReportImport::switchboardFrom(record("2", {}), 7, std::nullopt, std::nullopt);
        QCOMPARE(bare.protection, QStringLiteral("B 40 A"));
    }

    void applyReplacesTheSectionsAndWritesTheFiles()
    {
        // This defect must be gone after the import: the count of two below leaves no room for it.
        handEnteredDefect();
        const QString docs = dirs_->documents();
        QString text;
        text = RemoteReportImport::apply(*db_, inspection_, downloadedReport());
        // The downloaded result was a temporary and ended with the statement above, so by now its
        // folder has to be gone too.
        QCOMPARE(downloadFolders(docs), QStringList());
        const QString id = QString::number(inspection_);

        // Names of this download below the inspection's photos folder.
        const auto inFolder = [&](const std::optional<QString>& path, const QString& ending) {
            // Checks folder, prefix and ending but not the part between them, which belongs to the
            // single download and can't be predicted.
            return path && QFileInfo(*path).path() == docs + "/photos/" + id
                   && QFileInfo(*path).fileName().startsWith(QStringLiteral("quarvelo_")) && path->endsWith(ending);
        };
        const auto defects = db_->getDefects(inspection_);
        QCOMPARE(defects.size(), std::size_t(2));
        QCOMPARE(defects[0].description, QStringLiteral("Kap los"));
        QCOMPARE(defects[0].classification, QStringLiteral("Rd"));
        // The ending holds the record's index from 0 and the photo's place from 1: _0_1 is the
        // first photo of the first finding, and _1_2 further down the detail photo of the second.
        QVERIFY(inFolder(defects[0].photo1Path, QStringLiteral("_constatering_0_1.jpg")));
        QCOMPARE(defects[0].photo2Path, std::optional<QString>());
        // When both Afwijking and afwijkingen are filled they are joined by a line break, in that
        // order.
        QCOMPARE(defects[1].description, QStringLiteral("A\nB"));
        QVERIFY(inFolder(defects[1].photo2Path, QStringLiteral("_constatering_1_2.jpg")));
        QCOMPARE(fileBytes(*defects[1].photo2Path), QByteArray("d2"));
        // The object photo lies outside the photos folder under a fixed name for each inspection.
        QCOMPARE(fileBytes(docs + "/quarvelo_objectfoto_" + id + ".jpg"), QByteArray("\x89PNG\r\n\x1a\n", 8));

        const auto boards = db_->getSwitchboards(inspection_);
        QCOMPARE(boards.size(), std::size_t(1));
        QVERIFY(inFolder(boards[0].photo1Path, QStringLiteral("_verdeler_0_1.jpg")));
        QCOMPARE(fileBytes(*boards[0].photo1Path), QByteArray("v1"));

        const auto detail = db_->getInspectionDetail(inspection_);
        QVERIFY(detail);
        QCOMPARE(detail->scopeDescription, QStringLiteral("Hele gebouw"));
        QCOMPARE(detail->testedAgainst, QStringLiteral("NEN 1010"));
        // The date is taken over as text, in the form the record has it.
        QCOMPARE(db_->getOrCreateTitlePage(inspection_).inspectionDate, QStringLiteral("03-04-2026"));

        // apply() returns the same text it saves, byte for byte in UTF-8.
        QCOMPARE(QString::fromUtf8(fileBytes(docs + "/download_" + id + ".json")), text);
        const auto json = nlohmann::ordered_json::parse(text.toStdString());
        // ordered_json keeps the keys in the order of the file, so this checks their sequence as
        // well as their presence. moduleKlant is there although the fixture sets no client.
        std::vector<std::string> keys;
        for (const auto& [key, value] : json.items())
            keys.push_back(key);
        QCOMPARE(keys, (std::vector<std::string>{"moduleRapport", "moduleKlant", "moduleObject", "modulePlan",
                                                 "moduleConstatering", "moduleSVI", "Objectfoto"}));
        QVERIFY(json["moduleKlant"].empty());
        // The photo appears in the JSON with its size, here the eight bytes stored by the fixture.
        QCOMPARE(json["Objectfoto"]["bytes"].get<int>(), 8);
        QVERIFY(text.contains(QStringLiteral("\n  \"moduleRapport\": {\n    \"recordId\": \"1\",")));

        // The same report again gives the same inspection, not twice the
        // records, and the replaced rows' photos go with them.
        RemoteReportImport::apply(*db_, inspection_, downloadedReport());
        QCOMPARE(db_->getDefects(inspection_).size(), std::size_t(2));
        QCOMPARE(db_->getSwitchboards(inspection_).size(), std::size_t(1));
        QCOMPARE(test::unreferencedFiles(*db_, docs), QStringList());
    }

    // A duplicate shares its source's files: a later download into the
    // source writes files of its own and leaves the duplicate's as they were.
    void aSecondDownloadLeavesTheDuplicatesPhotos()
    {
        const QString docs = dirs_->documents();
        RemoteReportImport::apply(*db_, inspection_, downloadedReport("-eerste"));
        const std::int64_t copy = db_->duplicateInspection(inspection_, QStringLiteral(" (kopie)"));
        // Maps each photo path of the duplicate to the bytes it holds before the second download.
        QMap<QString, QByteArray> shown;
        for (const Defect& d : db_->getDefects(copy)) {
            for (const auto& path : {d.photo1Path, d.photo2Path}) {
                if (path)
                    shown.insert(*path, fileBytes(*path));
            }
        }
        for (const Switchboard& s : db_->getSwitchboards(copy)) {
            if (s.photo1Path)
                shown.insert(*s.photo1Path, fileBytes(*s.photo1Path));
        }
        // One photo of the first finding, one of the second and one of the switchboard; fewer
        // would mean that the comparison below checks too little.
        QCOMPARE(shown.size(), 3);

        RemoteReportImport::apply(*db_, inspection_, downloadedReport("-tweede"));
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QCOMPARE(fileBytes(it.key()), it.value());
        const auto boards = db_->getSwitchboards(inspection_);
        // The tag shows that the source now has the second download's photo, and the next check
        // that it lies at a path the duplicate doesn't use.
        QCOMPARE(fileBytes(*boards[0].photo1Path), QByteArray("v1-tweede"));
        QVERIFY(!shown.contains(*boards[0].photo1Path));
        // The first download's files are still in use by the duplicate, so even they don't count
        // as left over.
        QCOMPARE(test::unreferencedFiles(*db_, docs), QStringList());
    }

    void emptyPartsLeaveTheInspectionAlone()
    {
        const std::int64_t own = handEnteredDefect();
        // Has no findings, no switchboards, no photos and no photo holder, and its one field is
        // empty. apply() has to cope with all of these being absent.
        FileMakerImportResult bare;
        bare.rapport = record("1", {{"Datum", ""}});
        RemoteReportImport::apply(*db_, inspection_, bare);
        const auto defects = db_->getDefects(inspection_);
        QCOMPARE(defects.size(), std::size_t(1));
        // The same id shows that the row itself was left, not removed and entered again.
        QCOMPARE(defects[0].id, std::optional<std::int64_t>(own));
        const auto detail = db_->getInspectionDetail(inspection_);
        QVERIFY(detail && detail->scopeDescription.isEmpty());
        // Asks the table directly, because getOrCreateTitlePage() would create the row whose
        // absence is checked here.
        QVERIFY(DatabaseServiceTestAccess::database(*db_)
                    .rawQuery(QStringLiteral("SELECT id FROM title_pages WHERE inspection_id = ?"), {inspection_})
                    .empty());
        QVERIFY(!QFile::exists(dirs_->documents() + "/quarvelo_objectfoto_" + QString::number(inspection_) + ".jpg"));
    }

    // Refused at the switchboards, after the defects were replaced within
    // the transaction: rows and files both stay as the first download left them.
    void failureMidwayChangesNothingStored()
    {
        const QString docs = dirs_->documents();
        RemoteReportImport::apply(*db_, inspection_, downloadedReport("-eerste"));
        const auto defectsBefore = db_->getDefects(inspection_);
        const auto boardsBefore = db_->getSwitchboards(inspection_);
        // Holds names and bytes of all files before the second attempt; the different tag makes
        // any overwritten photo show up. The check below makes sure the saved JSON is part of it.
        const QMap<QString, QByteArray> filesBefore = test::documentsFiles(docs);
        QVERIFY(filesBefore.contains("download_" + QString::number(inspection_) + ".json"));

        // The trigger makes SQLite abort each insert into switchboards, which brings about a
        // failure at a known point.
        DatabaseServiceTestAccess::database(*db_).execute(QStringLiteral(
            "CREATE TRIGGER weiger BEFORE INSERT ON switchboards BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 RemoteReportImport::apply(*db_, inspection_, downloadedReport("-tweede")));
        // The temporary result is destroyed while the exception passes, so its download folder
        // must be gone in this case as well.
        QCOMPARE(downloadFolders(docs), QStringList());
        const auto defects = db_->getDefects(inspection_);
        QCOMPARE(defects.size(), defectsBefore.size());
        for (std::size_t i = 0; i < defects.size(); ++i) {
            // Equal ids and paths mean that the old rows came back, not new rows with the same
            // content.
            QCOMPARE(defects[i].id, defectsBefore[i].id);
            QCOMPARE(defects[i].photo1Path, defectsBefore[i].photo1Path);
            QCOMPARE(defects[i].photo2Path, defectsBefore[i].photo2Path);
        }
        QCOMPARE(db_->getSwitchboards(inspection_).size(), boardsBefore.size());
        QCOMPARE(db_->getSwitchboards(inspection_)[0].photo1Path, boardsBefore[0].photo1Path);
        QCOMPARE(test::documentsFiles(docs), filesBefore);
    }

    // Into an inspection without any row before: nothing is left over either.
    void failureOnAFreshInspectionLeavesNoFile()
    {
        // Gives the import something to replace, so that undoing it can be seen on a row of the
        // user's own.
        const std::int64_t own = handEnteredDefect();
        DatabaseServiceTestAccess::database(*db_).execute(QStringLiteral(
            "CREATE TRIGGER weiger BEFORE INSERT ON switchboards BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        QVERIFY_THROWS_EXCEPTION(std::exception, RemoteReportImport::apply(*db_, inspection_, downloadedReport()));
        // The database lies below the app data folder, so the Documents folder has to be entirely
        // empty.
        QCOMPARE(test::documentsFiles(dirs_->documents()).keys(), QStringList());
        const auto defects = db_->getDefects(inspection_);
        QCOMPARE(defects.size(), std::size_t(1));
        QCOMPARE(defects[0].id, std::optional<std::int64_t>(own));
        // No detail row either: the one a successful import leaves, even for an empty report, must
        // be undone too.
        QVERIFY(!db_->getInspectionDetail(inspection_));
    }
};

DOVALEK_TEST_GUILESS_MAIN(RemoteReportImportTest)

} // namespace remote_report_import_test_unit
#include "remote_report_import_test.moc"
