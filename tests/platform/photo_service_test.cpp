/*
 * Exercises PhotoService against real files in temporary application folders: copying photos into
 * an inspection's folder, importing dropped files, storing bytes, copying documents and picking
 * from the gallery. The service is one instance for the whole process, so its state outlives a
 * test, while init and cleanup give every test function and data row fresh folders. The tests
 * check the returned path, the folder it lies in, the shape of the file name and what is left on
 * disk after a failure. Picking goes through a fake that is installed in place of the platform's
 * picker.
 */
#include "app/platform/photo_picker.h"
#include "app/platform/photo_service.h"
#include "tests/support/full_disk_child.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "tests/runner/test_main.h"

namespace photo_service_test_unit {

using namespace dovalek;

namespace {

// Replaces a file already at that path, and ends the process if the file cannot be opened. The
// file is closed on return, so the caller can copy it at once.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    f.write(bytes);
    return path;
}

// Answers pickImage with whatever the test put in next and records the arguments of the last call.
// As long as next is unset, the answer is that of a user who cancels.
class FakePicker final : public PhotoPicker {
public:
    std::optional<QString> next;
    PhotoSource lastSource = PhotoSource::Gallery;
    PhotoPickerSettings lastSettings;
    std::optional<QString> pickImage(PhotoSource source, const PhotoPickerSettings& settings) override
    {
        lastSource = source;
        lastSettings = settings;
        return next;
    }
    bool hasCamera() const override { return false; }
};

} // namespace

class PhotoServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before each test function and each of its data rows, and cleanup after it,
    // so dirs_ may be dereferenced in a test without a check and files of one row are gone in the
    // next.
    void init() { dirs_ = std::make_unique<test::TempAppDirs>(); }
    void cleanup() { dirs_.reset(); }

    // Has to run before any other test that copies through copyPhotoToInspection: the name must
    // end in _0, and the service keeps its counter for the life of the process. QtTest runs the
    // slots in the order they are declared, so this one stays first.
    void firstCopyOfTheProcessEndsInCounterZeroAndCopiesDiffer()
    {
        const QString source = writeFile(dirs_->documents() + QStringLiteral("/bron.png"), "png");
        PhotoService& service = PhotoService::instance();
        const auto first = service.copyPhotoToInspection(source, 7);
        const auto second = service.copyPhotoToInspection(source, 7);
        // Must come before the dereferences below, since QVERIFY leaves the test when either copy
        // gave nothing.
        QVERIFY(first && second);
        QVERIFY(first->endsWith(QStringLiteral("_0.png")));
        QVERIFY(*first != *second);
        QCOMPARE(QFileInfo(*first).absolutePath(), QDir(dirs_->documents()).filePath(QStringLiteral("photos/7")));
        QVERIFY(
            QRegularExpression(QStringLiteral("^\\d{16}_\\d+\\.png$")).match(QFileInfo(*second).fileName()).hasMatch());
    }

    // Three inputs without a file to copy. The bool column is there because a QString column
    // cannot tell an absent path from an empty one.
    void copyLeavesMissingInputsAlone_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QString>("path");
        QTest::newRow("nothing") << true << QString();
        QTest::newRow("empty") << false << QString();
        QTest::newRow("deleted file") << false << QStringLiteral("/nonexistent/weg.jpg");
    }

    void copyLeavesMissingInputsAlone()
    {
        QFETCH(bool, absent);
        QFETCH(QString, path);
        const std::optional<QString> input = absent ? std::nullopt : std::optional<QString>(path);
        // The input comes back unchanged: nullopt stays nullopt, an empty path stays an empty path
        // and a dead path is not cleared. The next check adds that no folder was made for
        // inspection 3 on the way.
        QCOMPARE(PhotoService::instance().copyPhotoToInspection(input, 3), input);
        QVERIFY(!QDir(dirs_->documents() + QStringLiteral("/photos/3")).exists());
    }

    void dropKeepsTheExtensionAsCased_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("pattern");
        // The extension is kept as the source spells it, so .JPG does not become .jpg; a source
        // without one gets .jpg.
        QTest::newRow("capitals") << QStringLiteral("IMG_1.JPG") << QStringLiteral("^\\d{13}\\.JPG$");
        QTest::newRow("no extension") << QStringLiteral("foto") << QStringLiteral("^\\d{13}\\.jpg$");
        // The dot belongs to the folder map.d, not to the file foto. Looking for the last dot in
        // the whole path would take "d/foto" for the extension.
        QTest::newRow("dot in folder only") << QStringLiteral("map.d/foto") << QStringLiteral("^\\d{13}\\.jpg$");
    }

    void dropKeepsTheExtensionAsCased()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, pattern);
        const QString source = dirs_->documents() + QLatin1Char('/') + sourceName;
        // The row map.d/foto needs its folder before the source can be written; for the other rows
        // the folder exists already.
        QDir().mkpath(QFileInfo(source).absolutePath());
        writeFile(source, "x");
        const QString copy = PhotoService::instance().importDroppedFile(source);
        QCOMPARE(QFileInfo(copy).absolutePath(), QDir(dirs_->documents()).filePath(QStringLiteral("photos/0")));
        QVERIFY2(QRegularExpression(pattern).match(QFileInfo(copy).fileName()).hasMatch(), qPrintable(copy));
    }

    // Fifty stores in a tight loop can easily fall in the same millisecond, so a name made of the
    // time alone would repeat.
    void storesInOneMillisecondNeverOverwrite()
    {
        QStringList paths;
        for (int i = 0; i < 50; ++i)
            paths << PhotoService::instance().saveBytesAsPhoto(QByteArray::number(i), 5);
        // The set drops duplicates, so equal sizes mean fifty different paths. Reading each file
        // back then shows that path i still holds the number i and was not written over by a later
        // store.
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            QFile f(paths[i]);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray::number(i));
        }
    }

    void documentCopiesInOneMillisecondNeverOverwrite()
    {
        // The source ends in .PDF while the call passes "pdf", and the pattern below wants .pdf:
        // the copy's extension comes from the argument, not from the source.
        const QString source = writeFile(dirs_->documents() + QStringLiteral("/Plan.PDF"), "pdf");
        QStringList paths;
        for (int i = 0; i < 30; ++i)
            paths << PhotoService::instance().copyIntoDocumentsFolder(source, QStringLiteral("tekeningen/sub"),
                                                                      QStringLiteral("pdf"));
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), paths.size());
        const QRegularExpression name(QStringLiteral("^\\d+(_\\d+)?\\.pdf$"));
        for (const QString& path : paths) {
            QCOMPARE(QFileInfo(path).absolutePath(), dirs_->documents() + QStringLiteral("/tekeningen/sub"));
            QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
        }
        // Counts what is really on disk: thirty copies and no temporary file beside them.
        QCOMPARE(QDir(dirs_->documents() + QStringLiteral("/tekeningen/sub")).entryList(QDir::Files).size(), 30);
    }

    void aFailedDocumentCopyLeavesNothing()
    {
        // A folder cannot be read as a file: the copy fails and no file is left.
        QDir().mkpath(dirs_->documents() + QStringLiteral("/map.pdf"));
        QVERIFY_THROWS_EXCEPTION(AppException, PhotoService::instance().copyIntoDocumentsFolder(
                                                   dirs_->documents() + QStringLiteral("/map.pdf"),
                                                   QStringLiteral("bijlagen"), QStringLiteral("pdf")));
        QVERIFY_THROWS_EXCEPTION(AppException, PhotoService::instance().copyIntoDocumentsFolder(
                                                   dirs_->documents() + QStringLiteral("/weg.pdf"),
                                                   QStringLiteral("bijlagen"), QStringLiteral("pdf")));
        // Holds whether or not the folder was made, as the entry list of a folder that does not
        // exist is empty too.
        QCOMPARE(QDir(dirs_->documents() + QStringLiteral("/bijlagen")).entryList(QDir::Files).size(), 0);
    }

#ifdef Q_OS_UNIX
    // A disk that fills up during the copy, made by a small file-size limit
    // in a child process (SIGXFSZ ignored, so the write fails instead): the
    // user reads that the disk is full, and no partial copy stays.
    void aFullDiskIsNamedAndLeavesNothing_data()
    {
        QTest::addColumn<bool>("photo");
        QTest::newRow("attachment") << false;
        QTest::newRow("photo") << true;
    }
    void aFullDiskIsNamedAndLeavesNothing()
    {
        QFETCH(bool, photo);
        const QString source = dirs_->documents() + QStringLiteral("/groot.pdf");
        {
            // The block closes the file, so its 3 MiB are written out before the child starts. The
            // source has to be made here, outside the 256 KiB limit that applies in the child.
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(3 * 1024 * 1024, 'x'));
        }
        PhotoService::instance().photosDir(0);
        // An exception cannot cross from the child to this process, so its text travels back as
        // bytes. "copied" comes back only if the copy went through, and then the comparison with
        // the message fails.
        const test::FullDiskAnswer child = test::runOnAFullDisk(256 * 1024, [photo, &source]() -> QByteArray {
            try {
                if (photo)
                    PhotoService::instance().importDroppedFile(source);
                else
                    PhotoService::instance().copyIntoDocumentsFolder(source, QStringLiteral("bijlagen"),
                                                                     QStringLiteral("pdf"));
            } catch (const std::exception& e) {
                return QByteArray(e.what());
            }
            return QByteArray("copied");
        });
        QVERIFY(child.exited);
        QCOMPARE(QString::fromUtf8(child.answer), photo ? QStringLiteral("Foto kopiëren mislukt: de schijf is vol")
                                                        : QStringLiteral("Kopiëren mislukt: de schijf is vol"));
        const QString folder = dirs_->documents() + (photo ? QStringLiteral("/photos/0") : QStringLiteral("/bijlagen"));
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    }
#endif

    void droppingAMissingFileFails()
    {
        // Unlike copyPhotoToInspection, which hands a dead path back, a drop of a missing file is
        // an error.
        QVERIFY_THROWS_EXCEPTION(AppException, PhotoService::instance().importDroppedFile(QStringLiteral("/nope.jpg")));
    }

    void foldersAreMadeAgainWhenDeleted()
    {
        const QString exports = PhotoService::instance().getExportsDir();
        QCOMPARE(PhotoService::instance().getExportsDir(), exports);
        // Deletes the folder behind the service's back. The next call must give the same path and
        // have the folder on disk again, so a remembered path alone is not enough.
        QVERIFY(QDir(exports).removeRecursively());
        QCOMPARE(PhotoService::instance().getExportsDir(), exports);
        QVERIFY(QDir(exports).exists());
    }

    void pickingCopiesIntoFolderZeroAndCancelGivesNothing()
    {
        auto picker = std::make_unique<FakePicker>();
        // The raw pointer is taken before the move because install gets the ownership; it serves
        // to steer and question the fake while it is installed.
        FakePicker* fake = picker.get();
        PhotoPicker::install(std::move(picker));

        // Nothing has been put in next yet, so this is the cancelled pick.
        QVERIFY(!PhotoService::instance().pickFromGallery());
        fake->next = writeFile(dirs_->documents() + QStringLiteral("/gekozen.webp"), "w");
        const auto picked = PhotoService::instance().pickFromGallery();
        QVERIFY(picked && picked->endsWith(QStringLiteral(".webp")));
        QVERIFY(picked->contains(QStringLiteral("/photos/0/")));
        QCOMPARE(fake->lastSource, PhotoSource::Gallery);
        // The service must ask the picker itself for an image within 1920 by 1080 at quality 85;
        // the fake does not scale anything.
        QCOMPARE(fake->lastSettings.maxWidth, 1920);
        QCOMPARE(fake->lastSettings.maxHeight, 1080);
        QCOMPARE(fake->lastSettings.imageQuality, 85);
        PhotoPicker::uninstall();
    }

private:
    std::unique_ptr<test::TempAppDirs> dirs_;
};

DOVALEK_TEST_GUILESS_MAIN(PhotoServiceTest)

} // namespace photo_service_test_unit
#include "photo_service_test.moc"
