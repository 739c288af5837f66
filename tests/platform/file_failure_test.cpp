#include "app/exchange/inspection_package.h"
#include "app/pdf/display_list.h"
#include "app/pdf/pdf_file_backend.h"
#include "app/platform/file_failure.h"
#include "app/platform/file_reading.h"
#include "app/platform/file_writing.h"
#include "app/platform/photo_service.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/platform/zip_archive.h"
#include "tests/support/full_disk_child.h"
#include "tests/support/refused_path.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "tests/runner/test_main.h"

#include <cstring>
#include <functional>
#include <memory>

namespace file_failure_test_unit {

using namespace dovalek;

namespace {

// How a route is made to fail: its file is not there, is a folder, or its
// folder refuses new files.
enum class Fault { Missing, Folder, RefusedFolder };

enum class Route { ZipRead, XlsxRead, ImportRead, PackageRead, PackageWrite, XlsxSave, PdfWrite, PhotoSave };

QString writeFixture(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}

DisplayList onePage()
{
    DisplayList list;
    list.pages.emplace_back();
    return list;
}

// A report and its XML to pack, beside the route's target: a report that
// does not shrink in the archive, so that the package outgrows a small limit.
void writePackageFiles(const QString& scratch)
{
    QByteArray report(8192, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : report) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    writeFixture(scratch + QStringLiteral("/r.pdf"), report);
    writeFixture(scratch + QStringLiteral("/r.xml"), "<x/>");
}

// Runs the route on `target` (the file it reads, or the folder it writes into).
void runRoute(Route route, const QString& target, const QString& scratch)
{
    switch (route) {
    case Route::ZipRead: ZipArchive::fromFile(target); return;
    case Route::XlsxRead: XlsxReader::readFile(target); return;
    case Route::ImportRead: readWholeFile(target); return;
    case Route::PackageRead:
        InspectionPackage::write(target, scratch + QStringLiteral("/r.xml"), scratch, QStringLiteral("p.zip"));
        return;
    case Route::PackageWrite:
        InspectionPackage::write(scratch + QStringLiteral("/r.pdf"), scratch + QStringLiteral("/r.xml"), target,
                                 QStringLiteral("p.zip"));
        return;
    case Route::XlsxSave: {
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("Blad"));
        writer.appendRow({XlsxCell::text(QStringLiteral("a"))});
        writer.save(target + QStringLiteral("/werkmap.xlsx"));
        return;
    }
    case Route::PdfWrite: PdfFileBackend(target + QStringLiteral("/rapport.pdf")).render(onePage()); return;
    case Route::PhotoSave: PhotoService::instance().saveBytesAsPhoto("jpeg", 3); return;
    }
}

// The words the system uses for these failures: none may reach the user.
QStringList systemWords()
{
    QStringList words;
    for (const int code : {ENOENT, EACCES, EPERM, EISDIR, ENOSPC, EFBIG})
        words << QString::fromLocal8Bit(std::strerror(code));
    words << QStringLiteral("directory") << QStringLiteral("denied");
    return words;
}

} // namespace

class FileFailureTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { dirs_ = std::make_unique<test::TempAppDirs>(); }
    void cleanup() { dirs_.reset(); }

    // Every file route names its cause in the user's words, in Dutch and in
    // English, and keeps the system's words for the log.
    void fileRoutesNameTheirCause_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("dutch");
        QTest::addColumn<QString>("english");
        const QString missingNl = QStringLiteral("(het bestand of de map bestaat niet)");
        const QString missingEn = QStringLiteral("(the file or folder does not exist)");
        const QString refusedNl = QStringLiteral("geen toegang: het bestand of de map is beveiligd of alleen-lezen");
        const QString refusedEn = QStringLiteral("no access: the file or folder is protected or read-only");
        QTest::newRow("ZIP, missing") << Route::ZipRead << Fault::Missing
                                      << "Bestand kan niet worden gelezen: weg " + missingNl
                                      << "The file cannot be read: weg " + missingEn;
        QTest::newRow("ZIP, a folder") << Route::ZipRead << Fault::Folder
                                       << "Bestand kan niet worden gelezen: weg (dit is een map, geen bestand)"
                                       << "The file cannot be read: weg (this is a folder, not a file)";
        QTest::newRow("workbook, missing")
            << Route::XlsxRead << Fault::Missing << "Bestand kan niet worden gelezen: weg " + missingNl
            << "The file cannot be read: weg " + missingEn;
        QTest::newRow("import, missing") << Route::ImportRead << Fault::Missing << missingNl << missingEn;
        QTest::newRow("package, missing report") << Route::PackageRead << Fault::Missing << missingNl << missingEn;
        QTest::newRow("package, refused folder")
            << Route::PackageWrite << Fault::RefusedFolder << refusedNl << refusedEn;
        QTest::newRow("workbook export, refused folder")
            << Route::XlsxSave << Fault::RefusedFolder
            << "Bestand kan niet worden geschreven: werkmap.xlsx (" + refusedNl + ")"
            << "The file cannot be written: werkmap.xlsx (" + refusedEn + ")";
        QTest::newRow("document, refused folder") << Route::PdfWrite << Fault::RefusedFolder << refusedNl << refusedEn;
        QTest::newRow("photo, refused folder")
            << Route::PhotoSave << Fault::RefusedFolder << "Foto opslaan mislukt: " + refusedNl
            << "Saving the photo failed: " + refusedEn;
    }
    void fileRoutesNameTheirCause()
    {
        QFETCH(Route, route);
        QFETCH(Fault, fault);
        QFETCH(QString, dutch);
        QFETCH(QString, english);
        const QString scratch = dirs_->documents();
        writePackageFiles(scratch);
        QString target = QDir(scratch).filePath(QStringLiteral("weg"));
        std::unique_ptr<test::RefusedPath> refused;
        if (fault == Fault::Folder)
            QVERIFY(QDir().mkpath(target));
        if (fault == Fault::RefusedFolder) {
            target = route == Route::PhotoSave ? PhotoService::instance().photosDir(3) : target;
            QVERIFY(QDir().mkpath(target));
            refused = std::make_unique<test::RefusedPath>(target);
            if (!refused->refuses())
                QSKIP("this system cannot make a folder refuse writes");
        }
        try {
            runRoute(route, target, scratch);
            QFAIL("the route did not fail");
        } catch (const AppException& e) {
            QVERIFY2(e.message().contains(dutch), qPrintable(e.message()));
            QVERIFY2(e.inEnglish().contains(english), qPrintable(e.inEnglish()));
            for (const QString& word : systemWords()) {
                QVERIFY2(!e.message().contains(word, Qt::CaseInsensitive), qPrintable(e.message()));
                QVERIFY2(!e.inEnglish().contains(word, Qt::CaseInsensitive), qPrintable(e.inEnglish()));
            }
            // The system's own words stay for a support question.
            QVERIFY2(!e.detail().isEmpty(), qPrintable(e.message()));
            if (fault == Fault::RefusedFolder)
                QCOMPARE(e.cause(), FailureCause::NoAccess);
        }
    }

    // Each system code is worded by its cause alone: the file and its folder
    // are there, so nothing but the code decides.
    void aSystemCodeIsWordedByItsCause_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("dutch");
        QTest::addColumn<QString>("english");
        const QString refusedNl = QStringLiteral("geen toegang: het bestand of de map is beveiligd of alleen-lezen");
        const QString refusedEn = QStringLiteral("no access: the file or folder is protected or read-only");
        QTest::newRow("full disk") << ENOSPC << int(FailureCause::DiskFull) << "de schijf is vol"
                                   << "the disk is full";
        QTest::newRow("read-only disk") << EROFS << int(FailureCause::ReadOnly) << "de schijf is alleen-lezen"
                                        << "the disk is read-only";
        QTest::newRow("access refused") << EACCES << int(FailureCause::NoAccess) << refusedNl << refusedEn;
        QTest::newRow("not permitted") << EPERM << int(FailureCause::NoAccess) << refusedNl << refusedEn;
        QTest::newRow("missing") << ENOENT << int(FailureCause::Missing) << "het bestand of de map bestaat niet"
                                 << "the file or folder does not exist";
    }
    void aSystemCodeIsWordedByItsCause()
    {
        QFETCH(int, code);
        QFETCH(int, cause);
        QFETCH(QString, dutch);
        QFETCH(QString, english);
        const QString path = writeFixture(QDir(dirs_->documents()).filePath(QStringLiteral("er.txt")), "x");
        const FileFailure failure = FileFailure::ofCode(code, path);
        QCOMPARE(failure.causeText(false), dutch);
        QCOMPARE(failure.causeText(true), english);
        const AppException e = failure.exception({"Mislukt: %1 (%2)", "Failed: %1 (%2)"}, QStringLiteral("er.txt"));
        QCOMPARE(e.message(), "Mislukt: er.txt (" + dutch + ")");
        QCOMPARE(e.inEnglish(), "Failed: er.txt (" + english + ")");
        QCOMPARE(int(e.cause()), cause);
        QVERIFY2(e.detail().contains(QString::fromLocal8Bit(std::strerror(code))), qPrintable(e.detail()));
    }

    // A real full disk (ENOSPC, as /dev/full gives) is named as one.
    void aFullDiskIsNamedAsOne()
    {
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        const std::optional<FileFailure> failure = writeWhole(full, QByteArray(64 * 1024, 'x'));
        QVERIFY(failure);
        QCOMPARE(failure->code(), ENOSPC);
        QCOMPARE(failure->causeText(false), QStringLiteral("de schijf is vol"));
        QCOMPARE(failure->causeText(true), QStringLiteral("the disk is full"));
        QVERIFY2(failure->systemText().contains(QStringLiteral("/dev/full")), qPrintable(failure->systemText()));
    }

#ifdef Q_OS_UNIX
    // The routes that replace a file only when it is complete name a full
    // disk too, the buffered document among them.
    void aFullDiskIsNamedWhereAFileIsReplaced_data()
    {
        QTest::addColumn<Route>("route");
        QTest::newRow("package") << Route::PackageWrite;
        QTest::newRow("document") << Route::PdfWrite;
    }
    void aFullDiskIsNamedWhereAFileIsReplaced()
    {
        QFETCH(Route, route);
        const QString scratch = dirs_->documents();
        const QString folder = QDir(scratch).filePath(QStringLiteral("uit"));
        QVERIFY(QDir().mkpath(folder));
        writePackageFiles(scratch);
        const test::FullDiskAnswer child = test::runOnAFullDisk(256, [&]() -> QByteArray {
            try {
                runRoute(route, folder, scratch);
            } catch (const AppException& e) {
                return (e.message() + QLatin1Char('|') + e.inEnglish() + QLatin1Char('|')
                        + QString::number(int(e.cause())))
                    .toUtf8();
            }
            return "written";
        });
        QVERIFY(child.exited);
        const QString answer = QString::fromUtf8(child.answer);
        QVERIFY2(answer.endsWith(QLatin1Char('|') + QString::number(int(FailureCause::DiskFull))), qPrintable(answer));
        QVERIFY2(answer.contains(QStringLiteral("de schijf is vol")), qPrintable(answer));
        QVERIFY2(answer.contains(QStringLiteral("the disk is full")), qPrintable(answer));
        QVERIFY2(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty(), qPrintable(answer));
    }
#endif

private:
    std::unique_ptr<test::TempAppDirs> dirs_;
};

DOVALEK_TEST_MAIN(FileFailureTest)

} // namespace file_failure_test_unit
#include "file_failure_test.moc"
