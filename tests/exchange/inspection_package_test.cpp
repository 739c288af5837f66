#include "app/exchange/inspection_package.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"

#include "tests/runner/test_main.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace inspection_package_test_unit {

using namespace dovalek;

// The tests share no fields: each packing test makes its own temporary directory, so they can run
// alone or in any order.
class InspectionPackageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this table with `fileName()` by the `_data` suffix and runs that test once per
    // row.
    void fileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain title keeps its blanks") << "Keuring hal 3"
                                                      << "Keuring hal 3.zip";
        QTest::newRow("slash, colon, question mark") << "A/B: klaar?"
                                                     << "A_B_ klaar_.zip";
        // The C++ escapes stand for nine characters, each replaced by its own underscore; only the
        // x survives.
        QTest::newRow("all nine reserved") << "\\/:*?\"<>|x"
                                           << "_________x.zip";
        QTest::newRow("control characters") << "Regel\neen\ttwee"
                                            << "Regel_een_twee.zip";
        // Dots and blanks alternate at the end, so trimming must go on through the mixture until
        // it meets the t.
        QTest::newRow("trailing dots and blanks") << "Rapport. . "
                                                  << "Rapport.zip";
        // With nothing usable in the title, the name falls back on the inspection id, the 12 that
        // `fileName()` passes.
        QTest::newRow("empty title") << ""
                                     << "inspectie_12.zip";
        QTest::newRow("only blanks and dots") << " .. "
                                              << "inspectie_12.zip";
        QTest::newRow("long title is cut") << QString(300, QLatin1Char('a'))
                                           << QString(InspectionPackage::maxBaseNameBytes, QLatin1Char('a')) + ".zip";
        // File systems count bytes: 120 euro signs are 360 bytes.
        const QChar euro(0x20AC);
        // Each euro sign takes three bytes in UTF-8, so the 40 that remain fill exactly 120 bytes.
        QTest::newRow("three-byte characters are cut in bytes") << QString(120, euro) << QString(40, euro) + ".zip";
        // The title is 1 + 60 * 2 = 121 bytes. Dropping one whole character leaves 119, since
        // filling the 120th byte would split a character.
        QTest::newRow("the cut falls between characters")
            << "a" + QString(60, QChar(0xE9)) << "a" + QString(59, QChar(0xE9)) + ".zip";
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        // Each face is four bytes in UTF-8 but two QChars. The title has 2 + 30 * 4 = 122 bytes
        // and is cut to 2 + 29 * 4 = 118; half a pair must not remain.
        QTest::newRow("a pair of surrogates stays whole")
            << "aa" + face.repeated(30) << "aa" + face.repeated(29) + ".zip";
        QTest::newRow("device name") << "CON"
                                     << "CON_.zip";
        // Windows reserves device names whatever their case or extension, so the underscore goes
        // before the first dot, not at the end.
        QTest::newRow("device name in lower case with an extension") << "nul.txt"
                                                                     << "nul_.txt.zip";
        QTest::newRow("numbered device") << "com1"
                                         << "com1_.zip";
        QTest::newRow("numbered device before a dot") << "LPT9.rapport"
                                                      << "LPT9_.rapport.zip";
        QTest::newRow("device name with a trailing dot") << "AUX."
                                                         << "AUX_.zip";
        QTest::newRow("a longer word is no device") << "Console"
                                                    << "Console.zip";
        QTest::newRow("a device name inside is no device") << "Hal CON"
                                                           << "Hal CON.zip";
    }
    void fileName()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(InspectionPackage::fileName(title, 12), expected);
        // The four extra bytes are ".zip"; the limit itself covers only the base name.
        QVERIFY(expected.toUtf8().size() <= InspectionPackage::maxBaseNameBytes + 4);
    }

    void writesThePdfThenTheXmlAndReplacesAnEarlierPackage()
    {
        QTemporaryDir dir;
        // QVERIFY leaves only the lambda on failure and needs it to return void. The file closes
        // when the lambda ends, so its bytes are on disk before packing starts.
        auto write = [&dir](const QString& name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(QStringLiteral("rapport_4_100.pdf"), "%PDF first");
        write(QStringLiteral("4_100.xml"), "<inspection/>");
        const QString out = dir.filePath(QStringLiteral("exports"));
        InspectionPackage::write(dir.filePath(QStringLiteral("rapport_4_100.pdf")),
                                 dir.filePath(QStringLiteral("4_100.xml")), out, QStringLiteral("Hal.zip"));
        write(QStringLiteral("rapport_4_200.pdf"), "%PDF second");
        const QString path = InspectionPackage::write(dir.filePath(QStringLiteral("rapport_4_200.pdf")),
                                                      dir.filePath(QStringLiteral("4_100.xml")), out,
                                                      QStringLiteral("Hal.zip"));
        QCOMPARE(path, QDir(out).filePath(QStringLiteral("Hal.zip")));
        // The second write used the same output name, so exactly one file may be left in the
        // folder.
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("Hal.zip")});
        const ZipArchive zip = ZipArchive::fromFile(path);
        // QCOMPARE wants both sides of one type, hence the std::size_t.
        QCOMPARE(zip.entries().size(), std::size_t(2));
        QCOMPARE(zip.entries()[0].name, QStringLiteral("rapport_4_200.pdf"));
        QCOMPARE(zip.entries()[1].name, QStringLiteral("4_100.xml"));
        // The content must come from the second PDF, which shows that the earlier archive was
        // replaced rather than kept or extended.
        QCOMPARE(zip.read(zip.entries()[0]), QByteArray("%PDF second"));
    }

    // Two inspections with one title: the second package takes the id in its
    // name instead of replacing the first; each inspection replaces only its own.
    void aPackageNeverReplacesAnotherInspectionsPackage()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("exports"));
        // Packs one inspection and returns the bare file name. The name is chosen against what
        // earlier calls left in `out`, so the order of the calls below matters. A source file that
        // can't be opened yields an empty string, which fails the comparison.
        const auto pack = [&](std::int64_t id, const QString& title) {
            const QString pdf = dir.filePath(QStringLiteral("rapport_%1_1.pdf").arg(id));
            const QString xml = dir.filePath(QStringLiteral("%1_1.xml").arg(id));
            for (const QString& path : {pdf, xml}) {
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly))
                    return QString();
                f.write("x");
            }
            return QFileInfo(
                       InspectionPackage::write(pdf, xml, out, InspectionPackage::availableFileName(out, title, id)))
                .fileName();
        };
        QCOMPARE(pack(4, QStringLiteral("Hal")), QStringLiteral("Hal.zip"));
        QCOMPARE(pack(7, QStringLiteral("Hal")), QStringLiteral("Hal_7.zip"));
        // Again: each replaces its own.
        QCOMPARE(pack(4, QStringLiteral("Hal")), QStringLiteral("Hal.zip"));
        QCOMPARE(pack(7, QStringLiteral("Hal")), QStringLiteral("Hal_7.zip"));
        // A file of that name that is no package of this inspection is never replaced either.
        QFile foreign(QDir(out).filePath(QStringLiteral("Depot_9.zip")));
        // The earlier calls to `pack` have already created `out`; QFile would not create the
        // directory itself.
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("not a zip");
        foreign.close();
        QFile other(QDir(out).filePath(QStringLiteral("Depot.zip")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not a zip either");
        other.close();
        // Both Depot.zip and Depot_9.zip are taken by files that are no packages, so the name gets
        // a counter after the id.
        QCOMPARE(pack(9, QStringLiteral("Depot")), QStringLiteral("Depot_9_2.zip"));
        // Hal.zip, Hal_7.zip, Depot.zip, Depot_9.zip and Depot_9_2.zip: the repeated packs added
        // no files.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 5);
        // The same archive is asked about under two ids; sharing the title "Hal" must not make it
        // a package of inspection 4.
        QVERIFY(InspectionPackage::isPackageOf(QDir(out).filePath(QStringLiteral("Hal_7.zip")), 7));
        QVERIFY(!InspectionPackage::isPackageOf(QDir(out).filePath(QStringLiteral("Hal_7.zip")), 4));
    }

    void aMissingFileFailsAndWritesNothing()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("exports"));
        // Neither source exists, and the failure must arrive as an AppException, not as a returned
        // path.
        QVERIFY_THROWS_EXCEPTION(AppException, InspectionPackage::write(dir.filePath(QStringLiteral("gone.pdf")),
                                                                        dir.filePath(QStringLiteral("gone.xml")), out,
                                                                        QStringLiteral("x.zip")));
        QVERIFY(!QFile::exists(QDir(out).filePath(QStringLiteral("x.zip"))));
    }
};

DOVALEK_TEST_GUILESS_MAIN(InspectionPackageTest)

} // namespace inspection_package_test_unit
#include "inspection_package_test.moc"
