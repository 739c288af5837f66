/*
 * Checks the XML export of an inspection at two levels. Some tests hand a Content filled in memory
 * to the static buildDocument and look at its bytes or its list of lossy fields, without touching
 * the database. The others create records through a DatabaseService, call read or
 * exportInspection, and check the result, the file on disk and the inspection's status. New
 * temporary directories and a new database are made before a test and released after it, so ids,
 * files and statuses do not carry over.
 */
#include "app/db/database_service.h"
#include "app/exchange/xml_export_service.h"
#include "app/platform/photo_service.h"
#include "app/utils/app_exception.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

#include "tests/runner/test_main.h"
#include <memory>

// Lets a Content travel through Qt Test's data tables, which hold values as meta types. The macro
// specialises a template in the global namespace, so it has to stand before the test namespace
// opens and needs the type's full name.
Q_DECLARE_METATYPE(dovalek::XmlExportService::Content)

namespace xml_export_service_test_unit {

using namespace dovalek;

namespace {

// A missing golden file ends the run through qFatal with its name, so it is not mistaken for a
// document that differs. DOVALEK_TEST_FIXTURES must be a string literal, as it is joined to the
// path at compile time.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(DOVALEK_TEST_FIXTURES "/xml/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The times are fixed texts and not the clock, since the built document is compared byte by byte.
// The record's own id keeps its default; callers set the id on the Content.
Inspection inspection(const char* created, const char* updated, const char* status)
{
    Inspection i;
    i.createdAt = QString::fromUtf8(created);
    i.updatedAt = QString::fromUtf8(updated);
    i.status = QString::fromUtf8(status);
    return i;
}

// Title page, general data and details stay unset and the lists empty, which covers the path where
// a section has no data.
XmlExportService::Content smallContent()
{
    XmlExportService::Content c;
    c.id = 7;
    c.inspection = inspection("2026-03-01T09:15:00.000", "2026-03-02T10:00:00.000", "draft");
    return c;
}

// Every section, with the texts that the escaping and the trimming must handle.
XmlExportService::Content fullContent()
{
    XmlExportService::Content c;
    c.id = 42;
    c.inspection = inspection("2026-03-01T09:15:00.000", "2026-03-05T16:40:12.345", "completed");

    // Texts reading "not carried" mark fields meant to have no place in the XML. Were the export
    // to write one, the words would turn up in the document and the golden comparison would fail.
    TitlePage t;
    t.title = QStringLiteral("Keuring Hal 3 & <kantoor>");
    t.inspectionDate = QStringLiteral("05-03-2026");
    t.identificationCode = QStringLiteral("ID-2026-042");
    t.subtitle = QStringLiteral("not carried");
    c.titlePage = t;

    GeneralData g;
    g.clientCompany = QStringLiteral("Bakkerij \"De Korenaar\"");
    g.clientAddress = QStringLiteral("Molenweg 12");
    g.clientPostalCity = QStringLiteral("1234 AB  Ergens");
    // The outer spaces are there for the trimming; the double space in the postal city above
    // stands inside its text.
    g.clientContact = QStringLiteral("  J. de Vries  ");
    g.clientPhone = QStringLiteral("not carried");
    g.inspectionAddressName = QStringLiteral("Hal 3");
    g.inspectionAddressStreet = QStringLiteral("Industrieweg 1");
    g.inspectionAddressPostalCity = QStringLiteral("1234 AB Ergens");
    g.inspectorCompany = QStringLiteral("Inspectiebureau Noord");
    g.inspectorAddress = QStringLiteral("Postbus 5");
    g.inspectorPostalCity = QStringLiteral("9700 AA Groningen");
    g.inspectorPhone = QStringLiteral("050-1234567");
    g.inspectorEmail = QStringLiteral("info@example.nl");
    g.inspectorContact = QStringLiteral("P. Jansen");
    g.inspectors = QStringLiteral("P. Jansen, K. Bos");
    c.generalData = g;

    InspectionDetail d;
    d.scopeDescription = QStringLiteral("Laagspanningsinstallatie\nhal 3");
    d.notInspectedParts = QStringLiteral("Serverruimte");
    // The sequence ]]> may not stand unescaped in XML character data, so the > needs escaping here
    // even though a lone one would be legal.
    d.notInspectedReason = QStringLiteral("Geen toegang ]]> sleutel");
    d.inspectionReason = QStringLiteral("Periodiek");
    d.performedAccordingTo = QStringLiteral("NEN 3140");
    d.testedAgainst = QStringLiteral("NEN 1010 's-Hertogenbosch > eisen");
    d.inleiding = QStringLiteral("not carried");
    c.inspectionDetail = d;

    Switchboard a;
    a.name = QStringLiteral("HV-01");
    a.location = QStringLiteral("Kelder");
    a.locationA = QStringLiteral("not carried");
    a.shortCircuitCurrent = 6000;
    a.cableCrossSection = 16;
    a.cableLength = 25;
    a.mainSwitchCurrent = 63;
    a.mainSwitchPoles = 4;
    // Keys are harder than values: the import tests show them in the name attribute of an item,
    // where double quotes need escaping and a parser turns a raw tab or line break into a space.
    // They survive only as character references.
    a.visualInspection = {{QStringLiteral("Aanwezigheid \"schema\" & codering"), QStringLiteral("Ja")},
                          {QStringLiteral("Tab\thier\nnieuw"), QStringLiteral(" Nee ")}};
    a.measurements = {{QStringLiteral("Isolatieweerstand"), QStringLiteral("N.v.t.")}};
    Switchboard b;
    b.name = QStringLiteral("OV-02");
    // The second board empties the texts and lists that a new Switchboard may start with and sets
    // no numbers, so the document also shows a board with blanks.
    b.system.clear();
    b.protection.clear();
    b.protectionClass.clear();
    b.visualInspection = {};
    b.measurements = {};
    c.switchboards = {a, b};

    SolarInstallation s;
    s.location = QStringLiteral("Dak");
    s.panelSublocation = QStringLiteral("Oost");
    s.panelCount = 24;
    s.wattPeak = 9600;
    s.constructionType = QStringLiteral("2019");
    c.solarInstallations = {s};

    Defect d1;
    d1.location = QStringLiteral("Kelder");
    d1.classification = QStringLiteral("Rd");
    // The last visible character is a surrogate pair in a QString and must come out as one
    // four-byte character. The CR LF and the trailing space test line ends and trimming.
    d1.description = QStringLiteral("Kabel beschadigd.\r\nDirect herstellen: 230 V \u03A9 \U0001F600 ");
    Defect d2;
    // U+0001 is not allowed in XML 1.0 but U+0080 is, so the two control characters need different
    // treatment.
    d2.description = QStringLiteral("Stuurstroom\u0001 kring\u0080");
    c.defects = {d1, d2};
    return c;
}

// The leaf texts of an exported file by element name (the first of each).
QString leaf(const QByteArray& document, const QString& name)
{
    // Walks in document order, so "contact" gives the client's contact as long as the client comes
    // before the other parties. A damaged document ends the loop and gives the marker text, which
    // an empty element does not.
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            return reader.readElementText();
    }
    return QStringLiteral("<missing>");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class XmlExportServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // The database file lies inside the directories of dirs_, so this member is declared after it
    // and is destroyed first.
    std::unique_ptr<DatabaseService> db_;

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
    }

    void cleanup()
    {
        // Closes the database before the object that holds its folder is released.
        db_.reset();
        dirs_.reset();
    }

    void matchesGoldenFile_data()
    {
        QTest::addColumn<XmlExportService::Content>("content");
        QTest::addColumn<QString>("golden");
        QTest::newRow("new inspection") << smallContent() << QStringLiteral("small.xml");
        QTest::newRow("every section") << fullContent() << QStringLiteral("full.xml");
    }

    void matchesGoldenFile()
    {
        QFETCH(XmlExportService::Content, content);
        QFETCH(QString, golden);
        // Raw bytes are compared, so a change in indentation, element order or escaping fails as
        // much as a wrong value.
        QCOMPARE(XmlExportService::buildDocument(content), fixture(golden));
    }

    // NUL, 0x01, ESC and BS cannot be written in XML 1.0: the file stays
    // well-formed, keeps the rest of each text, and the export names the fields.
    void controlCharactersAreLeftOutAndTheFieldsNamed()
    {
        XmlExportService::Content c = fullContent();
        c.titlePage->title = QStringLiteral("Hal") + QChar(0) + QStringLiteral(" 3");
        c.generalData->clientContact = QStringLiteral("Jan\x1B[1m");
        // A control character in a key is reported by section and not by key, and boards are
        // counted from 1: index 1 becomes "switchboard 2".
        c.switchboards[1].visualInspection = {{QStringLiteral("Kast\bdicht"), QStringLiteral("Ja")}};
        c.defects[1].description = QStringLiteral("Stuurstroom\u0001 kring");
        QStringList lossy;
        const QByteArray document = XmlExportService::buildDocument(c, &lossy);
        QXmlStreamReader reader(document);
        // The reader finds errors as it goes, so it must run to the end before hasError speaks for
        // the whole document.
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(leaf(document, QStringLiteral("title")), QStringLiteral("Hal 3"));
        QCOMPARE(leaf(document, QStringLiteral("contact")), QStringLiteral("Jan[1m"));
        // The list follows document order. The tab and line break in the first board's key and the
        // CR LF in the first defect are not on it, since XML can carry those.
        QCOMPARE(lossy, (QStringList{QStringLiteral("title_page/title"), QStringLiteral("general_data/client/contact"),
                                     QStringLiteral("switchboards/switchboard 2/visual_inspection"),
                                     QStringLiteral("defects/defect 2/description")}));

        // A text XML carries whole is not listed.
        QStringList none;
        XmlExportService::buildDocument(smallContent(), &none);
        QVERIFY(none.isEmpty());
    }

    // The document carries the state from before the export; afterwards the
    // inspection is "exported" with a fresh updated_at.
    void writesIntoTheExportsFolderThenMarksExported()
    {
        const std::int64_t id = db_->createInspection();
        db_->updateInspectionStatus(id, QStringLiteral("completed"));
        const Inspection before = *db_->getInspection(id);
        // Lets the clock move on; two timestamps within one millisecond could be equal and the
        // strict comparison at the end would fail.
        QThread::msleep(2);

        const QString path = XmlExportService(*db_).exportInspection(id);
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), QDir(dirs_->documents()).filePath(QStringLiteral("exports")));
        // The pattern is anchored at both ends: the id, an underscore and exactly thirteen digits,
        // as in 12_1700000000000.xml.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1_\\d{13}\\.xml$").arg(id)).match(info.fileName()).hasMatch(),
                 qPrintable(info.fileName()));

        const QByteArray written = readFile(path);
        QCOMPARE(leaf(written, QStringLiteral("status")), QStringLiteral("completed"));
        QCOMPARE(leaf(written, QStringLiteral("updated_at")), before.updatedAt);
        const Inspection after = *db_->getInspection(id);
        QCOMPARE(after.status, QStringLiteral("exported"));
        QVERIFY(after.updatedAt > before.updatedAt);
    }

    // An inspection deleted meanwhile is not exported as an empty document.
    void idWithoutInspectionWritesNoFile()
    {
        QVERIFY_THROWS_EXCEPTION(AppException, XmlExportService(*db_).exportInspection(999));
        // Counts files and not folders, so an exports folder made before the failure would still
        // pass.
        QVERIFY(QDir(PhotoService::instance().getExportsDir()).entryList(QDir::Files).isEmpty());
        QVERIFY(db_->getInspections().empty());
    }

    // Switchboards and defects follow the report's order, not the insertion order.
    void recordsInTheirStoredOrder()
    {
        const std::int64_t id = db_->createInspection();
        std::vector<std::int64_t> boards;
        for (const char* name : {"A", "B", "C"}) {
            Switchboard s;
            s.inspectionId = id;
            s.name = QString::fromLatin1(name);
            boards.push_back(db_->insertSwitchboard(s));
        }
        // Gives C, A, B, which differs from both insertion order and name order and so cannot come
        // out by chance.
        db_->updateSwitchboardOrder({boards[2], boards[0], boards[1]});
        const XmlExportService::Content c = XmlExportService(*db_).read(id);
        QStringList names;
        for (const Switchboard& s : c.switchboards)
            names << s.name;
        QCOMPARE(names, (QStringList{"C", "A", "B"}));
    }

    // A failed write leaves the status as it was.
    void failedWriteChangesNoStatus()
    {
        const std::int64_t id = db_->createInspection();
        const QString exports = QDir(dirs_->documents()).filePath(QStringLiteral("exports"));
        QFile blocker(exports);
        // The documents folder must exist already, or the blocker cannot be made. With a file of
        // that name in place the folder cannot be created, and the export has to throw.
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder must be
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(AppException, XmlExportService(*db_).exportInspection(id));
        QCOMPARE(db_->getInspection(id)->status, QStringLiteral("draft"));
    }
};

// The class sits in a .cpp file, so its meta-object code comes in through the .moc include below;
// without it the test would not link.
DOVALEK_TEST_GUILESS_MAIN(XmlExportServiceTest)

} // namespace xml_export_service_test_unit
#include "xml_export_service_test.moc"
