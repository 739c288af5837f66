/*
 * Checks the compound file reader against files that the fixture writer builds in memory, or
 * against a bare header where no sectors are needed. The tests that loop over kSources read the
 * same bytes through ReaderOf twice, once from the byte array and once from a file on disk, so
 * that both routes must give the same streams or the same error. Stream contents come from one
 * formula, so the expected bytes are computed again instead of stored. Damage is written into the
 * finished file at offsets asked from the writer after build(), since they depend on the layout it
 * chose.
 */
#include "app/formats/xls/compound_file_reader.h"
#include "app/formats/xls/xls_format_exception.h"
#include "app/utils/app_exception.h"
#include "tests/support/xls_fixture_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "tests/runner/test_main.h"
#include <functional>
#include <memory>

namespace compound_file_reader_test_unit {

using namespace dovalek;
using namespace dovalek::test;

namespace {

// The term i / 251 makes neighbouring sectors differ: 31 * 512 is a multiple of 256, so without it
// all 512-byte sectors would be alike and swapped ones would pass unnoticed. The bytes repeat
// after 251 * 256 = 64256 positions, which is not a whole number of such sectors. The seed shifts
// the values, so seed 1 starts with 7 and seed 2 with 14, which tells streams apart.
QByteArray pattern(qsizetype size, int seed = 1)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char((i * 31 + seed * 7 + i / 251) & 0xFF);
    return data;
}

void put32(QByteArray& bytes, qsizetype offset, std::uint32_t value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

void put16(QByteArray& bytes, qsizetype offset, std::uint16_t value)
{
    qToLittleEndian<quint16>(value, bytes.data() + offset);
}

QByteArray bareHeader(std::uint16_t sectorShift)
{
    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(header, 30, sectorShift);
    put16(header, 32, 6);
    put32(header, 48, 0xFFFFFFFE);
    put32(header, 56, 4096);
    put32(header, 60, 0xFFFFFFFE);
    put32(header, 68, 0xFFFFFFFE);
    // The 109 slots for FAT sector numbers start at 76 and fill the header to its end: 76 + 4 *
    // 109 = 512. All are marked unused.
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, 0xFFFFFFFF);
    return header;
}

// The bytes written to a file of their own and opened for reading.
class FileOf {
public:
    // Closes the file after writing so that the data reaches it, then opens it without QFile's own
    // buffer, so that reads go to the file as it is at that moment. A failure here says nothing
    // about the reader, hence the abort.
    explicit FileOf(const QByteArray& bytes)
        : file_(dir_.filePath(QStringLiteral("f.xls")))
    {
        if (!file_.open(QIODevice::WriteOnly) || file_.write(bytes) != bytes.size())
            qFatal("cannot write the compound file");
        file_.close();
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            qFatal("cannot open the compound file");
    }
    QFile& file() { return file_; }

private:
    // Declared before file_, whose path comes from it; on destruction the file is closed first and
    // the directory removed after.
    QTemporaryDir dir_;
    QFile file_;
};

enum class Source { Bytes, File };
const Source kSources[] = {Source::Bytes, Source::File};

// A reader over the bytes in memory or over a file that holds them.
class ReaderOf {
public:
    ReaderOf(const QByteArray& bytes, Source source)
    {
        if (source == Source::File) {
            file_ = std::make_unique<FileOf>(bytes);
            reader_.emplace(file_->file());
        } else {
            reader_.emplace(bytes);
        }
    }
    const CompoundFileReader& operator*() const { return *reader_; }
    const CompoundFileReader* operator->() const { return &*reader_; }

private:
    // Stays null for Source::Bytes. It comes before reader_ so that the reader is destroyed while
    // the file still exists.
    std::unique_ptr<FileOf> file_;
    std::optional<CompoundFileReader> reader_;
};

const char* nameOf(Source source)
{
    return source == Source::File ? "from a file" : "from bytes";
}

// Null when opening the file and asking for the stream both succeed, also when there is no such
// stream. Exceptions of another type pass through and fail the test.
QString failureOf(const QByteArray& bytes, Source source)
{
    try {
        const ReaderOf reader(bytes, source);
        reader->getStream(u"Workbook");
    } catch (const XlsFormatException& e) {
        return e.message();
    }
    return QString();
}

} // namespace

using Damage = std::function<void(QByteArray&, const CompoundFileWriter&)>;
} // namespace compound_file_reader_test_unit
// Lets a Damage function be a column of a test table. The macro has to stand at global scope,
// which is why the namespace closes before it and opens again after it.
Q_DECLARE_METATYPE(compound_file_reader_test_unit::Damage)
namespace compound_file_reader_test_unit {

// Qt Test runs the private slots as tests; one that ends in _data fills the table for the slot of
// the same name without that suffix, which then runs once per row.
class CompoundFileReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rejectsWhatIsNoCompoundFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("511 bytes") << bareHeader(9).left(511);
        QByteArray wrong = bareHeader(9);
        wrong[7] = 'X';
        QTest::newRow("wrong signature") << wrong;
        QTest::newRow("a zip file") << (QByteArray("PK\x03\x04", 4) + QByteArray(600, '\0'));
    }

    void rejectsWhatIsNoCompoundFile()
    {
        QFETCH(QByteArray, bytes);
        for (Source source : kSources)
            QCOMPARE(failureOf(bytes, source), QStringLiteral("Geen geldig OLE2/CFB-bestand (.xls verwacht)"));
    }

    // Sector shifts from 40 up describe sectors far larger than the file, and shifting a 64-bit
    // value by 64 is undefined in C++, so the reader has to cope without computing that size. A
    // directory that is not there gives an empty list and no streams, not an error.
    void acceptsAHeaderWithoutSectors_data()
    {
        QTest::addColumn<int>("sectorShift");
        QTest::newRow("512-byte sectors") << 9;
        QTest::newRow("4096-byte sectors") << 12;
        QTest::newRow("sector shift 40") << 40;
        QTest::newRow("sector shift 63") << 63;
        QTest::newRow("sector shift 64") << 64;
    }

    void acceptsAHeaderWithoutSectors()
    {
        QFETCH(int, sectorShift);
        QByteArray bytes = bareHeader(std::uint16_t(sectorShift));
        put32(bytes, 48, 0); // a directory in sector 0, which the file does not hold
        put32(bytes, 76, 0);
        for (Source source : kSources) {
            const ReaderOf reader(bytes, source);
            QVERIFY(reader->entries().empty());
            QVERIFY(!reader->getStream(u"Workbook"));
        }
    }

    void readsStreams_data()
    {
        QTest::addColumn<int>("sectorShift");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<int>("size");
        for (int shift : {9, 12}) {
            for (bool reversed : {false, true}) {
                // Streams below 4096 bytes live in the mini stream, from 4096 on in sectors of
                // their own, so the sizes lie on both sides of that edge. 4096 also fills its last
                // sector exactly, while 4097 spills one byte into a further one.
                for (int size : {1, 100, 4095, 4096, 4097, 70000}) {
                    QTest::addRow("shift %d%s, %d bytes", shift, reversed ? " reversed" : "", size)
                        << shift << reversed << size;
                }
            }
        }
    }

    void readsStreams()
    {
        QFETCH(int, sectorShift);
        QFETCH(bool, reversed);
        QFETCH(int, size);
        CompoundFileWriter writer(sectorShift);
        // With reversed chains a stream's sectors do not follow each other in the file, so the
        // reader has to go by the FAT instead of reading straight on.
        writer.setReversedChains(reversed);
        writer.addStorage(QStringLiteral("_VBA_PROJECT_CUR"));
        writer.addStream(QStringLiteral("\x05SummaryInformation"), pattern(300, 2));
        writer.addStream(QStringLiteral("Workbook"), pattern(size));
        writer.addStream(QStringLiteral("Extra"), pattern(5000, 3));
        const QByteArray file = writer.build();

        for (Source source : kSources) {
            const ReaderOf reader(file, source);
            QCOMPARE(reader->sectorSize(), std::uint64_t(1) << sectorShift);
            QCOMPARE(reader->entries().size(), std::size_t(5));
            QCOMPARE(reader->entries().front().name, QStringLiteral("Root Entry"));
            QCOMPARE(reader->getStream(u"WORKBOOK").value(), pattern(size));
            QCOMPARE(reader->getStream(u"\x05summaryinformation").value(), pattern(300, 2));
            QCOMPARE(reader->getStream(u"extra").value(), pattern(5000, 3));
            QVERIFY(!reader->getStream(u"_VBA_PROJECT_CUR")); // a storage, not a stream
            // The root entry has a start sector and a size of its own, for the mini stream, but is
            // not to be served as a stream.
            QVERIFY(!reader->getStream(u"Root Entry"));
            QVERIFY(!reader->getStream(u"Book"));
        }
    }

    // The header has room for 109 FAT sectors. This stream takes 7,443,424 bytes, or 14,538
    // sectors of 512, which need at least 114 FAT sectors, so the remaining ones have to be found
    // through DIFAT sectors.
    void followsDifatSectors()
    {
        // More than 109 FAT sectors of 128 entries each.
        const QByteArray data = pattern(109 * 128 * 512 + 300000);
        CompoundFileWriter writer(9);
        writer.addStream(QStringLiteral("Workbook"), data);
        const QByteArray file = writer.build();
        // Makes sure the built file has DIFAT sectors at all; without them the test would pass and
        // prove nothing.
        QVERIFY(qFromLittleEndian<quint32>(file.constData() + 72) > 0);
        for (Source source : kSources)
            QCOMPARE(ReaderOf(file, source)->getStream(u"Workbook").value(), data);
    }

    void cutsStreamsAtTheFilesEnd()
    {
        // A 6000-byte stream fills 12 sectors; its last sector's successor is
        // a partial sector at the end of the file, and its size claims more.
        CompoundFileWriter writer(9);
        writer.addStream(QStringLiteral("Workbook"), pattern(6000));
        QByteArray file = writer.build();
        const std::uint32_t sectors = std::uint32_t((file.size() - 512) / 512);
        // The sectors are numbered in a row because the chains are not reversed, so the twelfth is
        // the start plus 11.
        const std::uint32_t lastOfStream = writer.startSector(QStringLiteral("Workbook")) + 11;
        put32(file, writer.fatEntryOffset(lastOfStream), sectors);
        // 9000 exceeds both the 6144 bytes of the full sectors and the 6444 with the partial one,
        // so the end of the file, not the size field, sets the limit.
        put32(file, writer.directoryEntryOffset(1) + 120, 9000);
        file += QByteArray(300, 'x');
        for (Source source : kSources) {
            const QByteArray stream = ReaderOf(file, source)->getStream(u"Workbook").value();
            QCOMPARE(stream.size(), 12 * 512);
            QCOMPARE(stream.left(6000), pattern(6000));
        }
    }

    void readsDirectoryNames()
    {
        CompoundFileWriter writer(9);
        writer.addStream(QStringLiteral("A"), pattern(10));
        writer.addStream(QStringLiteral("B"), pattern(10));
        writer.addStream(QStringLiteral("C"), pattern(10));
        QByteArray file = writer.build();
        // The name length at offset 64 counts bytes including the terminating zero, so "A"
        // normally has 4. Lengths of 0 and 1 leave no character, and such entries stay in the list
        // with an empty name.
        put16(file, writer.directoryEntryOffset(1) + 64, 0);
        put16(file, writer.directoryEntryOffset(2) + 64, 1);
        file[writer.directoryEntryOffset(3) + 66] = 0; // unused entry
        const CompoundFileReader reader(file);
        QCOMPARE(reader.entries().size(), std::size_t(3));
        QCOMPARE(reader.entries()[1].name, QString());
        QCOMPARE(reader.entries()[2].name, QString());
        QVERIFY(!reader.getStream(u"C"));
    }

    // Each row holds a function that damages a freshly built file, because the offsets are not
    // known before the build. The messages leave out their common prefix, which the test adds.
    void endsDamageWithAFormatError_data()
    {
        QTest::addColumn<int>("sectorShift");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("message");

        for (int shift : {9, 12}) {
            const QByteArray tag = shift == 9 ? "512: " : "4096: ";
            QTest::newRow((tag + "cyclic stream chain").constData())
                << shift << Damage([](QByteArray& f, const CompoundFileWriter& w) {
                       const std::uint32_t s = w.startSector(QStringLiteral("Workbook"));
                       put32(f, w.fatEntryOffset(s + 1), s);
                   })
                << "een sectorketen loopt in een kring";
            QTest::newRow((tag + "chain pointing at itself").constData())
                << shift << Damage([](QByteArray& f, const CompoundFileWriter& w) {
                       const std::uint32_t s = w.startSector(QStringLiteral("Workbook"));
                       put32(f, w.fatEntryOffset(s), s);
                   })
                << "een sectorketen loopt in een kring";
            QTest::newRow((tag + "cyclic directory chain").constData())
                << shift << Damage([](QByteArray& f, const CompoundFileWriter& w) {
                       put32(f, w.fatEntryOffset(w.directoryStart()), w.directoryStart());
                   })
                << "een sectorketen loopt in een kring";
            QTest::newRow((tag + "cyclic mini chain").constData())
                << shift << Damage([](QByteArray& f, const CompoundFileWriter& w) {
                       // The small stream's first mini FAT entry points at itself.
                       const std::uint32_t miniFat = qFromLittleEndian<quint32>(f.constData() + 60);
                       const std::uint32_t s = w.startSector(QStringLiteral("Small"));
                       // s counts mini sectors here, not sectors, so its entry is sought in the
                       // mini FAT, at 4 bytes each from the start of its first sector.
                       put32(f, w.sectorOffset(miniFat) + 4 * s, s);
                   })
                << "een keten in de ministream loopt in een kring";
            QTest::newRow((tag + "cyclic mini FAT chain").constData())
                << shift << Damage([](QByteArray& f, const CompoundFileWriter& w) {
                       const std::uint32_t miniFat = qFromLittleEndian<quint32>(f.constData() + 60);
                       put32(f, w.fatEntryOffset(miniFat), miniFat);
                   })
                << "de keten van de mini-FAT loopt in een kring";
            QTest::newRow((tag + "directory name past its field").constData())
                << shift << Damage([](QByteArray& f, const CompoundFileWriter& w) {
                       put16(f, w.directoryEntryOffset(1) + 64, 200);
                   })
                << "de naam van een directory-item is langer dan zijn veld";
            QTest::newRow((tag + "DIFAT sector outside the file").constData())
                << shift << Damage([](QByteArray& f, const CompoundFileWriter&) {
                       put32(f, 68, 5000000);
                       put32(f, 72, 1);
                   })
                << "een DIFAT-sector ligt buiten het bestand";
            QTest::newRow((tag + "cyclic DIFAT chain").constData())
                << shift << Damage([](QByteArray& f, const CompoundFileWriter& w) {
                       // A DIFAT sector (taken from the data) whose last entry names itself.
                       const std::uint32_t s = w.startSector(QStringLiteral("Workbook"));
                       // The last four bytes of sector s, where a DIFAT sector keeps the number of
                       // the next one.
                       const qsizetype end = w.sectorOffset(s + 1) - 4;
                       put32(f, 68, s);
                       put32(f, 72, 3);
                       put32(f, end, s);
                   })
                << "de DIFAT-keten loopt in een kring";
        }
        QTest::newRow("sector size 2") << 9 << Damage([](QByteArray& f, const CompoundFileWriter&) { put16(f, 30, 1); })
                                       << "de sectorgrootte is ongeldig";
    }

    void endsDamageWithAFormatError()
    {
        QFETCH(int, sectorShift);
        QFETCH(Damage, damage);
        QFETCH(QString, message);
        CompoundFileWriter writer(sectorShift);
        writer.addStream(QStringLiteral("Workbook"), pattern(20000));
        writer.addStream(QStringLiteral("Small"), pattern(1000));
        QByteArray file = writer.build();
        // Shows that the file reads well before the damage, so that the failure below can be put
        // down to it.
        QCOMPARE(CompoundFileReader(file).getStream(u"Small").value(), pattern(1000));
        damage(file, writer);
        for (Source source : kSources) {
            QString failure;
            try {
                const ReaderOf reader(file, source);
                reader->getStream(u"Workbook");
                reader->getStream(u"Small");
            } catch (const XlsFormatException& e) {
                failure = e.message();
            }
            QVERIFY2(failure == QStringLiteral("Beschadigd .xls bestand: ") + message,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(nameOf(source)), failure)));
        }
    }

    void ignoresTheUpperHalfOfSizesWith512ByteSectors()
    {
        CompoundFileWriter writer(9);
        writer.addStream(QStringLiteral("Workbook"), pattern(1000));
        QByteArray file = writer.build();
        // Read as the upper half of a 64-bit size this would be far beyond the mini stream's
        // 4096-byte limit, and the chain would be sought in the wrong table. With 512-byte sectors
        // the lower half, 1000, has to count alone.
        put32(file, writer.directoryEntryOffset(1) + 124, 0xDEADBEEF);
        QCOMPARE(CompoundFileReader(file).getStream(u"Workbook").value(), pattern(1000));
    }

    // Reads anywhere in a stream give its bytes, across sector boundaries,
    // the edges of the read window and the stream's end, also when a read
    // is larger than the window.
    void readsStreamsByPosition_data()
    {
        QTest::addColumn<int>("sectorShift");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<int>("size");
        for (int shift : {9, 12}) {
            for (bool reversed : {false, true}) {
                QTest::addRow("shift %d%s, large", shift, reversed ? " reversed" : "") << shift << reversed << 300000;
                QTest::addRow("shift %d%s, mini", shift, reversed ? " reversed" : "") << shift << reversed << 3000;
            }
        }
    }
    void readsStreamsByPosition()
    {
        QFETCH(int, sectorShift);
        QFETCH(bool, reversed);
        QFETCH(int, size);
        CompoundFileWriter writer(sectorShift);
        writer.setReversedChains(reversed);
        // Keeps Workbook from being the first stream in the file, and its other seed makes bytes
        // taken from it show up as wrong.
        writer.addStream(QStringLiteral("Before"), pattern(size, 5));
        writer.addStream(QStringLiteral("Workbook"), pattern(size));
        const QByteArray file = writer.build();
        const QByteArray data = pattern(size);
        // The reads go forward and back. Some cross 512, 4096, 65536 or 131072; {size - 3, 10}
        // gets the 3 bytes that are left, and reads from size on get nothing. For the mini stream
        // of 3000 bytes the far positions lie past the end.
        const std::pair<qsizetype, qsizetype> reads[] = {
            {0, 4},         {511, 2},    {4095, 4}, {65530, 12}, {65536, 1},     {1000, 70000}, {size - 3, 3},
            {size - 3, 10}, {0, 200000}, {size, 4}, {5, 9},      {size + 10, 1}, {131070, 4}};
        for (Source source : kSources) {
            const ReaderOf reader(file, source);
            std::optional<CompoundStream> stream = reader->openStream(u"Workbook");
            QVERIFY(stream);
            QCOMPARE(stream->size(), qsizetype(size));
            for (const auto& [position, length] : reads) {
                const QByteArray expected = position < size ? data.mid(position, length) : QByteArray();
                QVERIFY2(stream->read(position, length).toByteArray() == expected,
                         qPrintable(QStringLiteral("%1: %2 bytes at %3")
                                        .arg(QLatin1String(nameOf(source)))
                                        .arg(length)
                                        .arg(position)));
            }
        }
    }

    // A file that shrinks under the reader fails as an unreadable file.
    void reportsAFileThatCannotBeReadFurther()
    {
        CompoundFileWriter writer(9);
        writer.addStream(QStringLiteral("Workbook"), pattern(300000));
        FileOf onDisk(writer.build());
        const CompoundFileReader reader(onDisk.file());
        std::optional<CompoundStream> stream = reader.openStream(u"Workbook");
        QVERIFY(stream);
        QCOMPARE(stream->read(0, 100).toByteArray(), pattern(100));
        QFile shrink(onDisk.file().fileName());
        QVERIFY(shrink.open(QIODevice::ReadWrite));
        QVERIFY(shrink.resize(100000));
        QString failure;
        try {
            // Position 200000 is past the new end of 100000 and too far from the first read to be
            // answered from bytes fetched then.
            stream->read(200000, 100);
        } catch (const AppException& e) {
            failure = e.message();
        }
        QVERIFY2(failure.startsWith(QStringLiteral("Bestand kan niet worden gelezen: ") + onDisk.file().fileName()),
                 qPrintable(failure));
    }
};

DOVALEK_TEST_APPLESS_MAIN(CompoundFileReaderTest)

} // namespace compound_file_reader_test_unit
#include "compound_file_reader_test.moc"
