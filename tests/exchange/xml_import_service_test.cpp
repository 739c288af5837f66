/*
 * Feeds ZIP archives built in memory to the XML import and checks what lands in the database.
 * Helpers stack up the input: titled and document make the XML, package wraps it beside a fake
 * PDF, and rawZip takes entries whose headers may disagree with their data. The archive goes
 * through import, which returns the id of the new inspection, and the records are read back
 * through the same DatabaseService. For refused input failureOf turns the exception into text, and
 * the tests then check that no inspection stayed behind.
 */
#include "app/db/database_service.h"
#include "app/exchange/inspection_xml_reader.h"
#include "app/exchange/xml_export_service.h"
#include "app/exchange/xml_import_service.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/raw_zip.h"
#include "tests/support/temp_app_dirs.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/resource.h>
#include <zlib.h>

#include "tests/runner/test_main.h"
#include <memory>

namespace xml_import_service_test_unit {

using namespace dovalek;
using test::RawEntry;
using test::rawZip;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The PDF goes first, so the import has to step over an entry that is not XML. The default name
// has the form that the export gives its files.
QByteArray package(const QByteArray& xml, const QString& name = QStringLiteral("12_1700000000000.xml"))
{
    return ZipArchive::encode(
        {{QStringLiteral("rapport_12_1700000000000.pdf"), QByteArray("%PDF-1.4 fake")}, {name, xml}});
}

QByteArray document(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<inspection>\n  <id>1</id>\n" + body + "\n</inspection>";
}

// `count` empty attributes, a0="" a1="" ..., for the attribute bound.
QByteArray attributes(int count)
{
    // The names are numbered because a repeated attribute name is an XML error of its own, and the
    // input would then be refused for that and not for the count.
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "=\"\"";
    return out;
}

// Takes raw bytes and not a QString, so that tests can put in byte sequences that are not valid
// UTF-8.
QByteArray titled(const QByteArray& title)
{
    return document("<title_page><title>" + title + "</title></title_page>");
}

// ZIP uses the same CRC-32 as zlib, started from 0, so the value fits an entry's header as it is.
quint32 crcOf(const QByteArray& data)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

// The fields in order are name, data, compression method 0 for stored, flags 0, CRC-32 and the
// declared unpacked size. Tests that need a false header fill in a RawEntry by hand.
RawEntry stored(const QByteArray& name, const QByteArray& data)
{
    return {name, data, 0, 0, crcOf(data), quint32(data.size())};
}

// Raw Deflate data of `megabytes` MB of zeros, about 1 KB per MB: one
// compressed megabyte repeated, each piece ending in a full flush so that
// pieces stand alone.
QByteArray zeroBomb(int megabytes, bool oneByteMore = false)
{
    z_stream z{};
    // Negative window bits give Deflate without the zlib header and trailer, which is the form a
    // ZIP entry holds.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray zeros(1 << 20, '\0');
    // Far more room than a megabyte of zeros needs once compressed, so a single deflate call can
    // take the whole input and finish the flush.
    QByteArray piece(64 * 1024, '\0');
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = uInt(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = uInt(piece.size());
    // A full flush ends on a byte boundary and forgets the earlier data, so no piece refers back
    // to the one before it. That is what makes plain repetition valid.
    deflate(&z, Z_FULL_FLUSH);
    // avail_out is the room left over, so this cuts the buffer to the bytes written.
    piece.resize(piece.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    QByteArray out;
    for (int i = 0; i < megabytes; ++i)
        out.append(piece);
    // No block so far is marked as last, so one of these two endings must close the stream. The
    // stored block reads 01 for last and stored, 0001 for the length, FFFE for its complement,
    // then the byte itself. Lengths are passed because the bytes contain zeros.
    if (oneByteMore)
        out.append("\x01\x01\x00\xFE\xFF\x00", 6); // final stored block of one zero byte
    else
        out.append("\x03\x00", 2); // final, empty fixed-Huffman block
    return out;
}

// A text long enough to be kept past the XML reader: `lines` lines, each
// with a two-byte character.
QByteArray longText(int lines, const QByteArray& tag = "groep")
{
    // With the default tag a line takes 37 bytes, with a one-letter tag 33, so 4000 lines of the
    // latter make 132,000 bytes. The text ends in a line break, which the import trims.
    return QByteArray("Kabel \xCE\xA9 " + tag + " 12 opnieuw aansluiten\n").repeated(lines);
}

// Decodes UTF-8 and nothing more. References and tags are not resolved, so callers pass the text
// as it should read after parsing.
QString described(const QByteArray& xml)
{
    return QString::fromUtf8(xml);
}

// On Linux ru_maxrss is in kilobytes and gives the highest use since the process began. It never
// falls, so the difference of two readings is growth beyond the earlier peak, not the memory that
// one step used.
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Catches AppException alone; another type of exception escapes and fails the test. When nothing
// is thrown the marker text comes back, which contains none of the expected messages, so a check
// on the message then fails.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppException& e) {
        return e.displayText();
    }
    return QStringLiteral("<no failure>");
}

} // namespace

class XmlImportServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Its file lies in a folder of dirs_, hence the order in init and the reverse order in
    // cleanup.
    std::unique_ptr<DatabaseService> db_;

    std::int64_t import(const QByteArray& zip) { return XmlImportService(*db_).importFromZip(zip); }

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        db_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
    }

    void cleanup()
    {
        db_.reset();
        dirs_.reset();
    }

    // Export, package, import: every field that the file carries comes back
    // as it was, the rest of the new records is empty.
    void roundTripGivesBackEveryCarriedField()
    {
        // A parser turns a raw CR LF into LF, so this text comes back equal only if the export
        // writes the CR as a reference. The last character needs four bytes in UTF-8 and two units
        // in a QString.
        const QString tricky = QStringLiteral("A & B <c> \"d\" 'e'\nregel 2\r\nregel 3\t\u03A9 \U0001F600");
        const std::int64_t source = db_->createInspection();

        TitlePage page = db_->getOrCreateTitlePage(source);
        page.title = tricky;
        page.inspectionDate = QStringLiteral("05-03-2026");
        page.identificationCode = QStringLiteral("ID ]]> 1");
        page.projectNumber = QStringLiteral("P-1");
        // This phrase marks fields that the export leaves out. The checks below expect them empty
        // in the copy, so a field that began to travel would fail there.
        page.subtitle = QStringLiteral("niet in het bestand");
        db_->updateTitlePage(page);

        GeneralData g;
        g.inspectionId = source;
        g.clientCompany = tricky;
        g.clientAddress = QStringLiteral("Molenweg 12");
        g.clientPostalCity = QStringLiteral("1234 AB  Ergens");
        g.clientContact = QStringLiteral("J. de Vries");
        g.clientPhone = QStringLiteral("niet in het bestand");
        g.inspectionAddressName = QStringLiteral("Hal 3");
        g.inspectionAddressStreet = QStringLiteral("Industrieweg 1");
        g.inspectionAddressPostalCity = QStringLiteral("geëxporteerd");
        g.inspectionAddressContact = QStringLiteral("K. Bos");
        g.inspectorCompany = QStringLiteral("Bureau");
        g.inspectorAddress = QStringLiteral("Postbus 5");
        g.inspectorPostalCity = QStringLiteral("9700 AA");
        g.inspectorPhone = QStringLiteral("050-1");
        g.inspectorEmail = QStringLiteral("a@b.nl");
        g.inspectorContact = QStringLiteral("P. Jansen");
        g.inspectors = QStringLiteral("P. Jansen, K. Bos");
        db_->insertGeneralData(g);

        InspectionDetail d;
        d.inspectionId = source;
        d.scopeDescription = tricky;
        d.notInspectedParts = QStringLiteral("Serverruimte");
        d.notInspectedReason = QStringLiteral("Geen sleutel");
        d.inspectionReason = QStringLiteral("Periodiek");
        d.performedAccordingTo = QStringLiteral("NEN 3140");
        d.testedAgainst = QStringLiteral("mm\u00B2");
        d.inleiding = QStringLiteral("niet in het bestand");
        db_->insertInspectionDetail(d);

        Switchboard s1;
        s1.inspectionId = source;
        s1.name = QStringLiteral("HV-01");
        s1.location = tricky;
        s1.shortCircuitCurrent = 6000;
        // A negative number shows that the sign survives the way to text and back.
        s1.cableCrossSection = -16;
        s1.mainSwitchPoles = 4;
        // The key has to come back exactly although it travels in an attribute, where a parser
        // makes spaces of raw line breaks and tabs.
        s1.visualInspection.set(QStringLiteral("Regel \"met\" & <tekens>\n\tnieuw"), QStringLiteral("Nee"));
        s1.opmerking = QStringLiteral("niet in het bestand");
        Switchboard s2;
        s2.inspectionId = source;
        s2.name = QStringLiteral("OV-02");
        // Blank on purpose: if the import filled gaps with the values of a new Switchboard, the
        // copy would differ from this one.
        s2.system.clear();
        s2.visualInspection = {};
        s2.measurements = {};
        db_->insertSwitchboard(s1);
        db_->insertSwitchboard(s2);

        SolarInstallation solar;
        solar.inspectionId = source;
        solar.location = QStringLiteral("Dak");
        solar.panelSublocation = tricky;
        solar.panelCount = 24;
        solar.wattPeak = 9600;
        solar.constructionType = QStringLiteral("2019");
        solar.roofType = QStringLiteral("niet in het bestand");
        db_->insertSolarInstallation(solar);

        // Neither code is Ge, which the import falls back on, so a lost classification would show.
        // The code is also added to the description, so that two swapped defects would show as
        // well.
        for (const char* code : {"Rd", "Or"}) {
            Defect defect;
            defect.inspectionId = source;
            defect.location = QStringLiteral("Kelder");
            defect.classification = QString::fromLatin1(code);
            defect.description = tricky + QString::fromLatin1(code);
            defect.toelichting = QStringLiteral("niet in het bestand");
            db_->insertDefect(defect);
        }

        const QString xmlPath = XmlExportService(*db_).exportInspection(source);
        const std::int64_t copy = import(package(readFile(xmlPath), QFileInfo(xmlPath).fileName()));
        QVERIFY(copy != source);
        // The export has just set the source to "exported"; the copy starts over as a draft.
        QCOMPARE(db_->getInspection(copy)->status, QStringLiteral("draft"));

        const TitlePage t = *db_->getTitlePage(copy);
        QCOMPARE(t.title, page.title);
        QCOMPARE(t.inspectionDate, page.inspectionDate);
        QCOMPARE(t.identificationCode, page.identificationCode);
        QCOMPARE(t.projectNumber, page.projectNumber);
        QCOMPARE(t.subtitle, QString());

        GeneralData expectedGeneral = g;
        expectedGeneral.clientPhone.clear();
        GeneralData gotGeneral = *db_->getGeneralData(copy);
        // Ids differ by nature, so they are taken from the copy before the records are compared as
        // a whole. The detail, switchboard, solar and defect checks below work the same way.
        expectedGeneral.id = gotGeneral.id;
        expectedGeneral.inspectionId = copy;
        QCOMPARE(gotGeneral, expectedGeneral);

        InspectionDetail expectedDetail = d;
        expectedDetail.inleiding.clear();
        InspectionDetail gotDetail = *db_->getInspectionDetail(copy);
        expectedDetail.id = gotDetail.id;
        expectedDetail.inspectionId = copy;
        QCOMPARE(gotDetail, expectedDetail);

        const std::vector<Switchboard> boards = db_->getSwitchboards(copy);
        QCOMPARE(boards.size(), std::size_t(2));
        for (std::size_t i = 0; i < 2; ++i) {
            Switchboard expected = i == 0 ? s1 : s2;
            expected.opmerking.clear();
            expected.id = boards[i].id;
            expected.inspectionId = copy;
            // The sort order is taken from the copy too, so the order is checked by position
            // alone: s1 must be found at 0 and s2 at 1.
            expected.sortOrder = boards[i].sortOrder;
            QCOMPARE(boards[i], expected);
        }

        const std::vector<SolarInstallation> solars = db_->getSolarInstallations(copy);
        QCOMPARE(solars.size(), std::size_t(1));
        SolarInstallation expectedSolar = solar;
        expectedSolar.roofType.reset();
        expectedSolar.id = solars[0].id;
        expectedSolar.inspectionId = copy;
        QCOMPARE(solars[0], expectedSolar);

        const std::vector<Defect> defects = db_->getDefects(copy);
        // The inserted defects were not kept, so the expected values are read back from the
        // source, with whatever else a new Defect holds.
        const std::vector<Defect> originals = db_->getDefects(source);
        QCOMPARE(defects.size(), std::size_t(2));
        for (std::size_t i = 0; i < 2; ++i) {
            Defect expected = originals[i];
            expected.toelichting.clear();
            expected.id = defects[i].id;
            expected.inspectionId = copy;
            expected.sortOrder = defects[i].sortOrder;
            QCOMPARE(defects[i], expected);
        }
    }

    void choosesTheFirstXmlFileEntry_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<QString>("title");
        const QByteArray pdf("%PDF-1.4");
        QTest::newRow("after the PDF") << package(titled("een")) << QStringLiteral("een");
        // With z before a, archive order is told from alphabetical order.
        QTest::newRow("first of two, in archive order") << ZipArchive::encode(
            {{QStringLiteral("z.xml"), titled("eerste")}, {QStringLiteral("a.xml"), titled("tweede")}})
                                                        << QStringLiteral("eerste");
        // The suffix counts without regard to case, and the folder in front does not matter.
        QTest::newRow("upper case, inside a folder") << ZipArchive::encode(
            {{QStringLiteral("r.pdf"), pdf}, {QStringLiteral("map/INSPECTIE.XML"), titled("hoofd")}})
                                                     << QStringLiteral("hoofd");
        // In a ZIP file a name that ends in a slash is a folder, so the next entry is taken.
        QTest::newRow("a folder named like a file does not count")
            << ZipArchive::encode({{QStringLiteral("oud.xml/"), QByteArray()}, {QStringLiteral("b.Xml"), titled("b")}})
            << QStringLiteral("b");
        // Used as a path, this name would lead out of a target folder. Here it just has to end in
        // .xml, and the slot checks that no such file appears beside the documents folder.
        QTest::newRow("entry names are never paths")
            << rawZip({stored("../../buiten.xml", titled("veilig"))}) << QStringLiteral("veilig");
    }

    void choosesTheFirstXmlFileEntry()
    {
        QFETCH(QByteArray, zip);
        QFETCH(QString, title);
        QCOMPARE(db_->getTitlePage(import(zip))->title, title);
        QVERIFY(!QFileInfo::exists(QFileInfo(dirs_->documents()).dir().filePath(QStringLiteral("buiten.xml"))));
    }

    // What the document lacks stays empty: no defaults of a new record are put in.
    void takesValuesByTheDocumentsRules()
    {
        // Repeats, blanks, odd numbers and unknown elements in one document. A repeated section or
        // single value counts by its first occurrence, a repeated map item by its last.
        const std::int64_t id = import(package(
            document("<switchboards><switchboard><name>A</name><cable_length>12.5</cable_length>"
                     "<main_switch_current>+40</main_switch_current><main_switch_poles>vier</main_switch_poles>"
                     "<measurements><item name=\"x\">Ja</item><item>zonder naam</item><item name=\"x\">Nee</item>"
                     "<other>overgeslagen</other></measurements><name>tweede naam</name></switchboard></switchboards>"
                     "<solar_installations><solar_installation><panel_count>12.5</panel_count>"
                     "<watt_peak> 300 </watt_peak></solar_installation></solar_installations>"
                     "<defects><defect><description>a<b>b</b><![CDATA[<c>]]></description></defect>"
                     "<defect><classification> </classification></defect></defects>"
                     "<defects><defect/></defects>")));
        const Switchboard s = db_->getSwitchboards(id).at(0);
        QCOMPARE(s.name, QStringLiteral("A"));
        QCOMPARE(s.system, QString());
        QCOMPARE(s.protection, QString());
        QVERIFY(s.visualInspection.empty());
        // x comes twice and keeps one entry with the later value Nee, an item without a name goes
        // under the empty key, and the element called other is dropped.
        QCOMPARE(s.measurements, (OrderedStringMap{{QStringLiteral("x"), QStringLiteral("Nee")},
                                                   {QString(), QStringLiteral("zonder naam")}}));
        // A number must be whole: 12.5 and vier give no value instead of 12 or 0, while +40 is
        // read as 40. For the solar installation below, the spaces around 300 are ignored.
        QVERIFY(!s.cableLength);
        QCOMPARE(s.mainSwitchCurrent, std::optional<std::int64_t>(40));
        QVERIFY(!s.mainSwitchPoles);
        const SolarInstallation solar = db_->getSolarInstallations(id).at(0);
        QVERIFY(!solar.panelCount);
        QCOMPARE(solar.wattPeak, std::optional<std::int64_t>(300));
        const std::vector<Defect> defects = db_->getDefects(id);
        // Two and not three, because the second defects section is passed over.
        QCOMPARE(defects.size(), std::size_t(2));
        // A child element gives its text and loses its tags, while character data is taken
        // literally, angle brackets included.
        QCOMPARE(defects[0].description, QStringLiteral("ab<c>"));
        // The first defect has no classification and the second a blank one; both become Ge.
        QCOMPARE(defects[0].classification, QStringLiteral("Ge"));
        QCOMPARE(defects[1].classification, QStringLiteral("Ge"));
        // An absent section creates no row, so there is nothing to find, not even a blank record.
        QVERIFY(!db_->getTitlePage(id));
        QVERIFY(!db_->getGeneralData(id));
    }

    void bareDocumentGivesAnEmptyDraftEachTime()
    {
        const QByteArray zip = package(document("  <created_at>2000</created_at>\n  <status>exported</status>"));
        // The same bytes twice are no error and are not recognised as a repeat; the second import
        // adds a separate inspection.
        const std::int64_t first = import(zip);
        const std::int64_t second = import(zip);
        QVERIFY(first != second);
        for (std::int64_t id : {first, second}) {
            const Inspection i = *db_->getInspection(id);
            // Status and creation time come from the import and not from the file, which says
            // "exported" and 2000.
            QCOMPARE(i.status, QStringLiteral("draft"));
            QVERIFY(i.createdAt.startsWith(QString::number(QDate::currentDate().year())));
            QVERIFY(db_->getDefects(id).empty());
            QVERIFY(!db_->getInspectionDetail(id));
        }
    }

    // A description just under the document cap, its characters of one to
    // four bytes split across the pieces the reader decodes, comes in whole;
    // the document is taken as UTF-8 whatever its declaration says.
    void longDescriptionUnderTheCapImportsWhole()
    {
        const QString unit = QStringLiteral("Kabel \u03A9 \U0001F600 & <b> regel\n");
        // The ampersand goes first; replaced last, it would escape the references made for the
        // angle brackets a second time. The unit grows from 26 to 36 bytes.
        const QByteArray escapedUnit = unit.toUtf8().replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
        // 32,505,856 divided by 36 rounds down to 902,940 repeats, so the escaped text stays just
        // under 31 MB and leaves room for the tags around it.
        const qsizetype repeats = 31 * 1024 * 1024 / escapedUnit.size();
        const QString description = unit.repeated(repeats);
        QByteArray escaped = escapedUnit.repeated(repeats);
        // The bytes are UTF-8 although the declaration claims otherwise. A reader that believed it
        // would make two characters of U+03A9.
        const QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<inspection><defects><defect><description>" + escaped
            + "</description></defect></defects></inspection>";
        // Guards the premise: were the cap lowered below this size, the test would stop here and
        // not with a refusal inside the import.
        QVERIFY(xml.size() > 30 * 1024 * 1024 && xml.size() < XmlImportService::maxXmlSize);
        // xml holds its own copy, so some 31 MB can be given back before the import.
        escaped.clear();
        const std::int64_t id = import(package(xml));
        const auto defects = db_->getDefects(id);
        QCOMPARE(defects.size(), std::size_t(1));
        // Sizes go first, so a text that was cut off shows as two numbers. The unit ends in a line
        // break, hence the trimming on the expected side.
        QCOMPARE(defects[0].description.size(), description.trimmed().size());
        QVERIFY(defects[0].description == description.trimmed());
    }

    // A long text comes in as written wherever it stands among comments,
    // character data and child elements, and whatever the reader skips.
    void longTextsComeInAsWritten_data()
    {
        QTest::addColumn<QByteArray>("defects");
        QTest::addColumn<QStringList>("descriptions");
        // The two texts differ in one word on each line, so a mix-up between them cannot pass.
        const QByteArray a = longText(4000, "a");
        const QByteArray b = longText(4000, "b");
        const QString ta = described(a).trimmed();
        QTest::newRow("alone, trimmed") << "<defect><description>  " + a + "  </description></defect>"
                                        << QStringList{ta};
        // The comment vanishes without a gap, and the character data and the child's text join on
        // in document order.
        QTest::newRow("among a comment, character data and a child")
            << "<defect><description>" + a + "<!-- tussen -->" + b + "<![CDATA[<c>]]><b>x</b></description></defect>"
            << QStringList{described(a + b + "<c>x").trimmed()};
        // Line breaks inside comments are not text, so the description must be the same as when it
        // stands alone.
        QTest::newRow("beside comments of line breaks only")
            << "<defect><!--\n--><description><!--\n\n-->" + a + "<!--\n--></description><!--\n--></defect>"
            << QStringList{ta};
        // toelichting is not imported; its long text must be passed over without ending up in the
        // description that follows.
        QTest::newRow("after a long text that is passed over")
            << "<defect><toelichting>" + b + "</toelichting><description>" + a + "</description></defect>"
            << QStringList{ta};
        // In XML a > within quotes does not end the tag, and a slash there does not make the
        // element empty. Both kinds of quote occur, so finding the end of the tag means knowing
        // which one opened the value.
        QTest::newRow("in a tag whose attribute holds '>' and '/'")
            << "<defect><description note=\"a>b/\" x='/'>" + a + "</description></defect>" << QStringList{ta};
        QTest::newRow("two defects, in order")
            << "<defect><description>" + a + "</description></defect><defect><description>" + b
                   + "</description></defect>"
            << QStringList{ta, described(b).trimmed()};
        // XML turns CR LF into LF, so the expected text is that of the first row. The copy of a is
        // needed because replace changes its array in place.
        QTest::newRow("with CR LF line ends")
            << "<defect><description>" + QByteArray(a).replace("\n", "\r\n") + "</description></defect>"
            << QStringList{ta};
        // Hexadecimal 3A9 is the character whose UTF-8 bytes are CE A9, so the reference must come
        // out the same as the character written directly.
        QTest::newRow("with references") << "<defect><description>" + a + "&amp;&#x3A9;" + b + "</description></defect>"
                                         << QStringList{described(a + "&\xCE\xA9" + b).trimmed()};
    }

    void longTextsComeInAsWritten()
    {
        QFETCH(QByteArray, defects);
        QFETCH(QStringList, descriptions);
        const std::vector<Defect> stored = db_->getDefects(
            import(package(document("<defects>" + defects + "</defects>"))));
        QStringList found;
        for (const Defect& d : stored)
            found << d.description;
        // Counts go first, as the loop below indexes both lists.
        QCOMPARE(found.size(), descriptions.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(found[i] == descriptions[i], qPrintable(QStringLiteral("defect %1").arg(i)));
    }

    // An error after a long multi-line text is reported on its own line.
    void errorAfterALongTextNamesItsLine()
    {
        const QByteArray xml = "<inspection><defects><defect><description>" + longText(5000)
                               + "</wrong></defect></defects></inspection>";
        const QString failure = failureOf([&] { import(package(xml)); });
        QVERIFY2(failure.contains(QStringLiteral("ongeldig (regel 5001,")), qPrintable(failure));
        // The XML reader's own English never reaches the user.
        QVERIFY2(failure.endsWith(QStringLiteral("het XML is niet goed opgebouwd")), qPrintable(failure));
        QVERIFY(db_->getInspections().empty());
    }

    void refusesDamagedAndHostileInput_data()
    {
        QTest::addColumn<QByteArray>("zip");
        // A fragment is enough, as the slot looks for it inside the failure text. The rows below
        // stream plain literals, which Qt Test stores as QString to match this column.
        QTest::addColumn<QString>("message");
        const QByteArray xml = titled("x");
        const QByteArray deep = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
        QTest::newRow("not a ZIP file") << QByteArray("no archive at all") << "Geen geldig ZIP-bestand";
        // The second entry has valid content but is called xml without a dot, so it does not count
        // as an XML file.
        QTest::newRow("no XML entry") << ZipArchive::encode(
            {{QStringLiteral("rapport.pdf"), QByteArray("%PDF")}, {QStringLiteral("xml"), xml}})
                                      << "Exception: Geen XML-bestand gevonden in ZIP";
        QTest::newRow("not well-formed") << package("<inspection><title_page></inspection>")
                                         << "XML-bestand is ongeldig";
        QTest::newRow("no root element") << package("<?xml version=\"1.0\"?>\n") << "XML-bestand is ongeldig";
        QTest::newRow("trailing damage") << package(xml + "<second/>") << "XML-bestand is ongeldig";
        // Ten times ten times ten characters: fully expanded this makes just 1000, so size is no
        // ground for refusal and the message has to name the DTD.
        QTest::newRow("entity expansion")
            << package("<?xml version=\"1.0\"?><!DOCTYPE i [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;"
                       "&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><i><title_page><title>&c;"
                       "</title></title_page></i>")
            << "DTD";
        QTest::newRow("external entity") << package(
            "<!DOCTYPE i [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><i>&x;</i>")
                                         << "DTD";
        QTest::newRow("undeclared entity") << package("<i><title_page><title>&x;</title></title_page></i>") << "XML";
        QTest::newRow("another program's document")
            << package("<?xml version=\"1.0\"?>\n<album><photo file=\"IMG_0001.jpg\"/><title>Strand</title></album>")
            << "Exception: Het XML-bestand bevat geen inspectie (hoofdelement \"album\")";
        // 100,000 levels inside a root that is not an inspection either, yet the nesting is what
        // must be reported.
        QTest::newRow("absurd nesting") << package("<i>" + deep + "</i>") << "te diep genest";
        QTest::newRow("absurd number of records") << package(document(
            "<defects>" + QByteArray("<defect/>").repeated(InspectionXmlReader::maxRecords + 1) + "</defects>"))
                                                  << "te veel onderdelen";
        // One over the limit. The 64 is written out in the expected text, so it has to change
        // along with the constant.
        QTest::newRow("element with one attribute too many")
            << package(document("<defects><defect" + attributes(InspectionXmlReader::maxAttributes + 1)
                                + "><description>d</description></defect></defects>"))
            << "Exception: Het XML-bestand bevat een element met te veel attributen (meer dan 64)";
        // The quoted value leaves x a single attribute, and the ones after it bring the root to
        // one over the limit, which holds for the root as it does for a record.
        QTest::newRow("root with one attribute too many, split in quotes")
            << package("<inspection x=\"a=b\"" + attributes(InspectionXmlReader::maxAttributes) + "/>")
            << "te veel attributen";
        // C3 opens a two-byte character, but the next byte is already the start of the end tag.
        QTest::newRow("invalid UTF-8") << package(titled("caf\xC3")) << "geen geldige UTF-8";
        QTest::newRow("control character in a long text")
            << package(document("<defects><defect><description>" + longText(4000) + "\x01" + longText(10)
                                + "</description></defect></defects>"))
            << "XML-bestand is ongeldig";
        QTest::newRow("long text after the root element")
            << package(document("") + longText(4000)) << "XML-bestand is ongeldig";
        QTest::newRow("long text in an unclosed element")
            << package("<inspection><defects><defect><description>" + longText(4000)) << "XML-bestand is ongeldig";
        // These bytes would stand for U+D800, half of a surrogate pair, which UTF-8 does not
        // allow.
        QTest::newRow("encoded surrogate") << package(titled("\xED\xA0\x80")) << "geen geldige UTF-8";
        // Bit 0 of the flags says encrypted. The data itself is plain, so the refusal must come
        // from the flag.
        QTest::newRow("encrypted entry") << rawZip({{"a.xml", xml, 0, 1, crcOf(xml), quint32(xml.size())}})
                                         << "versleuteld";
        // Flips one bit of the right checksum; data and size still agree, so nothing but the CRC
        // can give the damage away.
        QTest::newRow("CRC mismatch") << rawZip({{"a.xml", xml, 0, 0, crcOf(xml) ^ 1, quint32(xml.size())}})
                                      << "ZIP-bestand beschadigd";
        // The declared size is the true 67,108,864 bytes. The CRC is left at 0 here and in the two
        // rows below, yet the expected message is about size and not damage.
        QTest::newRow("inflates past the cap, honestly declared")
            << rawZip({{"a.xml", zeroBomb(64), 8, 0, 0, 64u << 20}}) << "te groot";
        // The shift turns the cap into megabytes and the extra block adds the one byte. The header
        // admits to just 4096, so the excess has to be noticed while unpacking.
        QTest::newRow("inflates one byte past the cap, declared small")
            << rawZip({{"a.xml", zeroBomb(XmlImportService::maxXmlSize >> 20, true), 8, 0, 0, 4096}})
            << "groter dan opgegeven";
        // About 1 MB of compressed data stands for 1 GB, so this row depends on the memory limit
        // in the slot to show that unpacking stopped early.
        QTest::newRow("inflates past the cap, declared small")
            << rawZip({{"a.xml", zeroBomb(1024), 8, 0, 0, 1000}}) << "groter dan opgegeven";
    }

    void refusesDamagedAndHostileInput()
    {
        QFETCH(QByteArray, zip);
        QFETCH(QString, message);
        // Read before the import, so that the 307,200 KB allowed below measure growth over the
        // peak that earlier rows had already reached.
        const long peakBefore = peakMemoryKb();
        const QString failure = failureOf([&] { import(zip); });
        QVERIFY2(failure.contains(message), qPrintable(failure));
        QVERIFY(db_->getInspections().empty());
        // A capped read stays far below what an unbounded one would take (1 GB).
        QVERIFY2(peakMemoryKb() - peakBefore < 300 * 1024, qPrintable(QString::number(peakMemoryKb() - peakBefore)));
    }

    // The most attributes an element may have still read as usual; an equals
    // sign inside a value is no attribute.
    void elementWithTheMostAttributesImports()
    {
        // The numbered attributes stop one short and note fills the last place. Counting equals
        // signs instead would come out two over the limit and refuse the element.
        const std::int64_t id = import(
            package(document("<defects><defect" + attributes(InspectionXmlReader::maxAttributes - 1)
                             + " note=\"a=b=c\"><description>d</description></defect></defects>")));
        QCOMPARE(db_->getDefects(id).size(), std::size_t(1));
    }

    // The import numbers the new inspection's defects itself, in document
    // order from 0; a defect added afterwards still goes last.
    void importedDefectsAreNumberedInOrder()
    {
        QByteArray defects;
        for (int i = 0; i < 5; ++i)
            defects += "<defect><description>d" + QByteArray::number(i) + "</description></defect>";
        const std::int64_t id = import(package(document("<defects>" + defects + "</defects>")));
        std::vector<std::int64_t> order;
        QStringList descriptions;
        for (const Defect& d : db_->getDefects(id)) {
            order.push_back(d.sortOrder);
            descriptions << d.description;
        }
        QCOMPARE(order, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
        QCOMPARE(descriptions, (QStringList{"d0", "d1", "d2", "d3", "d4"}));
        Defect later;
        later.inspectionId = id;
        // The imported defects end at 4, so the next number is 5. Reading the defect back by its
        // new id shows what was stored.
        QCOMPARE(db_->getDefect(db_->insertDefect(later))->sortOrder, std::int64_t{5});
    }

    // One transaction: a write that fails midway leaves no new inspection.
    void failedWriteLeavesNothing()
    {
        const QByteArray zip = package(document("<general_data><client><company>C</company></client></general_data>"
                                                "<switchboards><switchboard><name>A</name></switchboard></switchboards>"
                                                "<defects><defect><description>d</description></defect></defects>"));
        // Without its table the write of the defects fails, while the tables for the other
        // sections still work.
        DatabaseServiceTestAccess::database(*db_).execute(QStringLiteral("DROP TABLE defects"));
        QVERIFY(!failureOf([&] { import(zip); }).isEmpty());
        auto& raw = DatabaseServiceTestAccess::database(*db_);
        // Counted with plain SQL, since rows left in general_data or switchboards would not show
        // in the list of inspections.
        for (const char* table : {"inspections", "general_data", "switchboards"})
            QCOMPARE(raw.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table)))
                         .at(0)
                         .value(QStringLiteral("n")),
                     SqlValue(std::int64_t(0)));
    }
};

DOVALEK_TEST_GUILESS_MAIN(XmlImportServiceTest)

} // namespace xml_import_service_test_unit
#include "xml_import_service_test.moc"
