/*
 * Tests reading and writing of ZIP archives from both sides: archives packed by the project are
 * listed by Python's zipfile, and archives packed by Python are read by the project. Damage is
 * made by cutting bytes, changing them in place or rewriting the stated size. Content is read
 * either whole or through the piecewise reader, and the size, checksum and encryption cases demand
 * the same refusal from both ways. Failures pass through expectFailure, which also checks that no
 * libzip wording shows in the message. Running these tests needs python3 on the path.
 */
#include "app/platform/zip_archive.h"
#include "app/platform/zip_failure.h"
#include "app/utils/app_exception.h"
#include "tests/support/zip_size_claim.h"

#include "tests/runner/test_main.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <zip.h>

namespace zip_archive_test_unit {

using namespace dovalek;

namespace {

// Runs a python3 snippet with the archive at argv[1]; returns its output.
QByteArray python(const QString& script, const QByteArray& archive)
{
    // The directory and the archive in it are removed on return, after the process has ended.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(archive);
    // Closing flushes the bytes to disk; python opens the same path next and could otherwise see a
    // partial file.
    file.close();
    QProcess process;
    process.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    process.waitForFinished(30000);
    // A failing script is logged but not thrown: the caller gets whatever was printed and its own
    // comparison fails.
    if (process.exitCode() != 0)
        qWarning() << process.readAllStandardError();
    return process.readAllStandardOutput();
}

// An archive that python's zipfile writes: `body` fills the open ZipFile `z`.
QByteArray pythonArchive(const QString& body)
{
    // The body replaces %1 as one indented line inside the with block, so several statements must
    // be joined by semicolons, not newlines. Warnings are silenced because zipfile warns when a
    // name is written twice, which some callers do on purpose. The archive goes out through the
    // binary stdout buffer, since text output could not carry its bytes. If python fails, the
    // result is empty, which callers can check before they use it.
    QProcess process;
    process.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"), QStringLiteral("import zipfile,io,sys,warnings\n"
                                                        "warnings.simplefilter('ignore')\n"
                                                        "b=io.BytesIO()\n"
                                                        "with zipfile.ZipFile(b,'w',zipfile.ZIP_STORED) as z:\n"
                                                        "  %1\n"
                                                        "sys.stdout.buffer.write(b.getvalue())")
                                             .arg(body)});
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// A stored (uncompressed) entry written by python, so that its bytes can be
// changed in place.
QByteArray storedArchive()
{
    // Without compression the text "hello world" stands literally in the archive, where a byte
    // search can find it.
    return pythonArchive(QStringLiteral("z.writestr('a.txt', 'hello world')"));
}

// Every text libzip has for its error codes: none may reach the user.
QStringList libzipTexts()
{
    QStringList texts;
    // Starts at the first code after "no error" and runs to ZIP_ER_CANCELLED; codes that libzip
    // places after that one are not covered.
    for (int code = ZIP_ER_MULTIDISK; code <= ZIP_ER_CANCELLED; ++code) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // The text belongs to the error object, so it is copied into a QString before
        // zip_error_fini releases it.
        texts << QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
    }
    return texts;
}

// The entry through the piecewise reader, in small pieces.
QByteArray readInPieces(const ZipArchive& archive, const ZipArchive::Entry& entry, qint64 maxSize)
{
    ZipArchive::EntryReader reader = archive.openEntry(entry, maxSize);
    QByteArray whole;
    // An empty piece marks the end of the entry. Errors in opening or reading throw out of this
    // function, so no partial content is returned.
    for (QByteArray piece = reader.next(4096); !piece.isEmpty(); piece = reader.next(4096)) {
        // A marker text instead of an assertion: it differs from the expected content, so the
        // caller's comparison fails.
        if (piece.size() > 4096)
            return "piece too large";
        whole += piece;
    }
    return whole;
}

// Runs the action and requires a ZipException whose message contains the given part. An exception
// of another type is not caught and fails the test as unexpected. QFAIL and QVERIFY2 return from
// this helper only, so the calling test continues after a failure here, though it is already
// marked as failed.
void expectFailure(const std::function<void()>& action, const QString& part)
{
    try {
        action();
        QFAIL("no failure");
    } catch (const ZipException& e) {
        QVERIFY2(e.message().contains(part), qPrintable(e.message()));
        // Case is ignored, so a libzip text is also found when it was capitalised or lowered to
        // fit a sentence.
        for (const QString& words : libzipTexts()) {
            QVERIFY2(!e.message().contains(words, Qt::CaseInsensitive), qPrintable(e.message()));
            QVERIFY2(!e.inEnglish().contains(words, Qt::CaseInsensitive), qPrintable(e.inEnglish()));
        }
    }
}

} // namespace

// Names, order, content, limits and damage each have their own cases; the table-driven ones take
// their rows from the matching _data slot.
class ZipArchiveTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsOrderNamesAndBytes()
    {
        QByteArray pdf("%PDF-1.4 ");
        pdf.append(100000, 'x');
        const std::vector<ZipArchive::NewEntry> entries{
            {QStringLiteral("rapport_12_1700000000000.pdf"), pdf},
            {QStringLiteral("12_één_mm².xml"), QByteArray("<inspection/>")},
        };
        // A fixed moment in UTC makes the expected time below independent of when the test runs.
        const QDateTime packed(QDate(2024, 3, 5), QTime(14, 30, 10), QTimeZone::utc());
        const QByteArray bytes = ZipArchive::encode(entries, packed);

        const ZipArchive archive = ZipArchive::fromBytes(bytes);
        QCOMPARE(archive.entries().size(), std::size_t(2));
        QCOMPARE(archive.entries()[0].name, entries[0].name);
        QCOMPARE(archive.entries()[1].name, entries[1].name);
        QCOMPARE(archive.read(archive.entries()[0]), pdf);
        QCOMPARE(archive.read(entries[1].name), entries[1].data);
        // The data is 100009 bytes, nearly all the same letter, so Deflate must bring it under
        // 10000 bytes. A stored entry would fail this.
        QVERIFY(archive.entries()[0].compressedSize < pdf.size() / 10);
        // Throws on a bad entry, so returning at all is the check.
        archive.verify();

        // What another program sees: Deflate, mode 0644, UTF-8 flag, the time.
        const QByteArray seen = python(
            QStringLiteral(
                "import zipfile,sys\n"
                "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                "  print(i.filename, i.compress_type, oct(i.external_attr>>16), i.flag_bits & 0x800, i.date_time[:5])"),
            bytes);
        const QList<QByteArray> lines = seen.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        // ZIP time fields carry no time zone and are written in local time, so the expected text
        // is converted the same way and holds in whatever zone the test runs. Seconds are left out
        // on both sides, because the format keeps them in steps of two.
        const QDateTime local = packed.toLocalTime();
        const QByteArray time = QStringLiteral("(%1, %2, %3, %4, %5)")
                                    .arg(local.date().year())
                                    .arg(local.date().month())
                                    .arg(local.date().day())
                                    .arg(local.time().hour())
                                    .arg(local.time().minute())
                                    .toUtf8();
        // 8 is Deflate and 0o100644 is a regular file with mode 0644. The flag value is 0 for this
        // plain ASCII name and 2048 (0x800) for the accented one below.
        QCOMPARE(lines[0], "rapport_12_1700000000000.pdf 8 0o100644 0 " + time);
        QCOMPARE(QString::fromUtf8(lines[1]),
                 QStringLiteral("12_één_mm².xml 8 0o100644 2048 ") + QString::fromUtf8(time));
    }

    void writerRefusesUnsafeOrDuplicateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
        QTest::newRow("parent") << QStringLiteral("../x.xml");
        QTest::newRow("backslash") << QStringLiteral("a\\b.xml");
        // Clashes with the "a.xml" that the test packs in front of the name under test; the other
        // rows are refused for their own form.
        QTest::newRow("duplicate") << QStringLiteral("a.xml");
    }
    void writerRefusesUnsafeOrDuplicateNames()
    {
        QFETCH(QString, name);
        expectFailure(
            [&] {
                ZipArchive::encode({{QStringLiteral("a.xml"), "1"}, {name, "2"}});
            },
            QStringLiteral("ZIP aanmaken mislukt"));
    }

    void damagedArchivesFailClearly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = ZipArchive::encode({{QStringLiteral("a.xml"), QByteArray(5000, 'a')}});
        QTest::newRow("not a zip") << QByteArray("just some text, certainly no archive")
                                   << QStringLiteral("Geen geldig ZIP");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Geen geldig ZIP");
        // The end record of an archive without a comment takes 22 bytes, so cutting 30 removes it
        // and also bites into the central directory. For the cut archives only "ZIP" is required
        // of the message, as the exact wording depends on where reading gives up.
        QTest::newRow("truncated") << good.left(good.size() - 30) << QStringLiteral("ZIP");
        QTest::newRow("cut in half") << good.left(good.size() / 2) << QStringLiteral("ZIP");
    }
    void damagedArchivesFailClearly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        expectFailure(
            [&] {
                // Opening and verifying share one action, since damage may show at either step.
                const ZipArchive archive = ZipArchive::fromBytes(bytes);
                archive.verify();
            },
            message);
    }

    // A piecewise read given up halfway closes the entry and unlocks the archive.
    void droppedPiecewiseReadLeavesTheArchiveReadable()
    {
        const QByteArray data = QByteArray("regel\n").repeated(10000);
        const ZipArchive archive = ZipArchive::fromBytes(ZipArchive::encode({{QStringLiteral("a.xml"), data}}));
        {
            // The inner scope destroys the reader after 100 of the 60000 bytes. Both full reads
            // that follow would fail or come up short if it left the entry open or its position
            // behind.
            ZipArchive::EntryReader reader = archive.openEntry(archive.entries()[0]);
            QCOMPARE(reader.next(100), data.left(100));
        }
        QCOMPARE(archive.read(archive.entries()[0]), data);
        QCOMPARE(readInPieces(archive, archive.entries()[0], data.size()), data);
    }

    void entryPastItsCapIsRefusedQuickly()
    {
        // 64 MB of zeros deflate to about 64 kB: a classic bomb.
        const QByteArray bomb(64 * 1024 * 1024, '\0');
        const QByteArray bytes = ZipArchive::encode({{QStringLiteral("big.bin"), bomb}});
        const ZipArchive archive = ZipArchive::fromBytes(bytes);
        expectFailure([&] { archive.read(archive.entries()[0], 1024 * 1024); },
                      QStringLiteral("groter dan toegestaan"));
    }

    // Inflation stops at the first byte past the cap or past the stated size,
    // whichever comes first, whatever size the headers claim.
    void entryIsCappedWhileItInflates_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("claimed"); // -1: the headers tell the truth
        QTest::addColumn<QString>("message");
        constexpr qint64 cap = 1024 * 1024;
        QTest::newRow("at the cap") << cap << qint64(-1) << QString();
        // The header tells the truth here, so the cap is the limit that is hit.
        QTest::newRow("one byte past the cap") << cap + 1 << qint64(-1) << QStringLiteral("groter dan toegestaan");
        // This entry breaks both limits, but the claim is reached first: byte 4097 is past 4096
        // long before byte 1048577 passes the cap. So the message speaks of the stated size.
        QTest::newRow("one byte past the cap, claiming 4 kB")
            << cap + 1 << qint64(4096) << QStringLiteral("groter dan opgegeven");
        // Staying within the cap is not enough, as the stated size is a limit of its own.
        QTest::newRow("at the cap, claiming 4 kB") << cap << qint64(4096) << QStringLiteral("groter dan opgegeven");
        QTest::newRow("one byte past its claim")
            << qint64(4097) << qint64(4096) << QStringLiteral("groter dan opgegeven");
        // Data that ends early passes neither limit, so it is caught by comparing lengths at the
        // end, with a message of its own.
        QTest::newRow("one byte short of its claim") << qint64(4095) << qint64(4096) << QStringLiteral("andere lengte");
    }
    void entryIsCappedWhileItInflates()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, claimed);
        QFETCH(QString, message);
        // Must equal the cap in the _data slot, because the row sizes are built around that value.
        constexpr qint64 cap = 1024 * 1024;
        const QString name = QStringLiteral("big.xml");
        QByteArray bytes = ZipArchive::encode({{name, QByteArray(static_cast<qsizetype>(size), ' ')}});
        if (claimed >= 0)
            bytes = test::withClaimedSize(bytes, name, static_cast<quint32>(claimed));
        const ZipArchive archive = ZipArchive::fromBytes(bytes);
        // Confirms that the rewritten size is what the archive reports; otherwise the claiming
        // rows would not test what they say.
        QCOMPARE(archive.entries()[0].size, claimed >= 0 ? claimed : size);
        // A row without a message is expected to succeed.
        if (message.isEmpty()) {
            QCOMPARE(archive.read(archive.entries()[0], cap).size(), size);
            QCOMPARE(readInPieces(archive, archive.entries()[0], cap), QByteArray(static_cast<qsizetype>(size), ' '));
        } else {
            expectFailure([&] { archive.read(archive.entries()[0], cap); }, message);
            expectFailure([&] { readInPieces(archive, archive.entries()[0], cap); }, message);
        }
    }

    void corruptedDataFailsTheCrcCheck()
    {
        QByteArray bytes = storedArchive();
        QVERIFY(bytes.size() > 0);
        // The position must lie past 0, because a local header comes before the data.
        const qsizetype at = bytes.indexOf("hello world");
        QVERIFY(at > 0);
        // Makes it "jello world": the length stays the same, so only the checksum can reveal the
        // change.
        bytes[at] = 'j';
        const ZipArchive archive = ZipArchive::fromBytes(bytes);
        const QString message = QStringLiteral("onderdeel \"a.txt\" is onleesbaar (het controlegetal klopt niet)");
        expectFailure([&] { archive.read(QStringLiteral("a.txt")); }, message);
        expectFailure([&] { readInPieces(archive, archive.entries()[0], ZipArchive::defaultMaxEntrySize); }, message);
    }

    void encryptedEntryIsRefused()
    {
        QByteArray bytes = storedArchive();
        // Sets the "encrypted" flag in the local and the central header.
        const qsizetype local = bytes.indexOf("PK\x03\x04");
        const qsizetype central = bytes.indexOf("PK\x01\x02");
        // Both signatures must be found before the writes below, which would otherwise land at a
        // wrong offset.
        QVERIFY(local >= 0 && central > 0);
        // The flags follow the 4-byte signature and one 2-byte version in the local header, so
        // they start at offset 6. The central header has two version fields, which puts them at 8.
        // Bit 0 means encrypted; the data itself stays plain, so the refusal has to come from the
        // flag.
        bytes[local + 6] = static_cast<char>(bytes[local + 6] | 1);
        bytes[central + 8] = static_cast<char>(bytes[central + 8] | 1);
        const ZipArchive archive = ZipArchive::fromBytes(bytes);
        QVERIFY(archive.entries()[0].encrypted);
        expectFailure([&] { archive.read(archive.entries()[0]); }, QStringLiteral("versleuteld"));
        expectFailure([&] { archive.openEntry(archive.entries()[0]); }, QStringLiteral("versleuteld"));
    }

    // Two entries of one name are refused: which one is meant cannot be known.
    // The refusal names the entry in the program's words, in both languages.
    void entriesOfOneNameAreRefusedByName_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("name");
        // The repeated name is not the first entry, so the message must name the entry that
        // clashes and not simply the one at the front.
        QTest::newRow("two of one name") << QStringLiteral(
            "z.writestr('rapport.pdf', '%PDF'); z.writestr('12_keuring.xml', '<a/>'); "
            "z.writestr('12_keuring.xml', '<b/>')")
                                         << QStringLiteral("12_keuring.xml");
        QTest::newRow("in a folder, with accents")
            << QStringLiteral("z.writestr('map/één.xml', '<a/>'); z.writestr('map/één.xml', '<b/>')")
            << QStringLiteral("map/één.xml");
    }
    void entriesOfOneNameAreRefusedByName()
    {
        QFETCH(QString, body);
        QFETCH(QString, name);
        const QByteArray bytes = pythonArchive(body);
        // Catches a missing or failing python, whose empty output would be refused for another
        // reason than the double name.
        QVERIFY(bytes.startsWith("PK"));
        expectFailure([&] { ZipArchive::fromBytes(bytes); },
                      QStringLiteral("Het ZIP-bestand bevat twee onderdelen met dezelfde naam: \"%1\"").arg(name));
        // Opened a second time because expectFailure does not hand back the exception, and its
        // problem code and English text are needed here.
        try {
            ZipArchive::fromBytes(bytes);
        } catch (const ZipException& e) {
            QCOMPARE(e.problem(), ZipProblem::DuplicateName);
            QCOMPARE(e.inEnglish(),
                     QStringLiteral("The ZIP file holds two entries with the same name: \"%1\"").arg(name));
        }
        // Names that differ only in case are two entries, as on the machine that packed them.
        const ZipArchive archive = ZipArchive::fromBytes(
            pythonArchive(QStringLiteral("z.writestr('a.xml', '1'); z.writestr('A.xml', '2')")));
        QCOMPARE(archive.entries().size(), std::size_t(2));
    }

    void folderEntriesAreMarked()
    {
        // The slash at the end of the name is what makes an entry a folder; it has no data.
        const ZipArchive archive = ZipArchive::fromBytes(
            ZipArchive::encode({{QStringLiteral("map/"), {}}, {QStringLiteral("map/a.xml"), "x"}}));
        QVERIFY(archive.entries()[0].isDirectory);
        QVERIFY(!archive.entries()[1].isDirectory);
        QCOMPARE(archive.read(archive.entries()[1]), QByteArray("x"));
    }

    void storedEntriesRoundTrip()
    {
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 already compressed");
        const QByteArray bytes = ZipArchive::encode({{QStringLiteral("foto.jpg"), jpeg}}, QDateTime::currentDateTime(),
                                                    ZipArchive::Compression::Store);
        const ZipArchive archive = ZipArchive::fromBytes(bytes);
        // Nothing is compressed with Store, so both sizes must be equal.
        QCOMPARE(archive.entries()[0].compressedSize, jpeg.size());
        QCOMPARE(archive.read(archive.entries()[0]), jpeg);
    }

    void emptyArchiveRoundTrips()
    {
        // An archive without entries still has its end record and is valid, unlike the zero bytes
        // refused in damagedArchivesFailClearly.
        const ZipArchive archive = ZipArchive::fromBytes(ZipArchive::encode({}));
        QVERIFY(archive.entries().empty());
    }
};

DOVALEK_TEST_GUILESS_MAIN(ZipArchiveTest)

} // namespace zip_archive_test_unit
#include "zip_archive_test.moc"
