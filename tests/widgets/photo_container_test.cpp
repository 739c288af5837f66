/*
 * Checks a PhotoContainer from the outside: which of several dropped files it takes, where the
 * copy lands, and what it shows once a photo's file is gone. The tests that touch files make their
 * own TempAppDirs, whose documents folder must receive the copy. The container calls back before
 * handleDrop() returns, so the drop test reads its list at once; only the box's shape is polled,
 * as a layout may settle later.
 */
#include "app/widgets/photo_container.h"

#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QToolButton>

using namespace dovalek;

class PhotoContainerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstImageByExtension_data()
    {
        // The test creates none of these files: the choice rests on the name alone. "/t/jpg" has
        // no dot and "/t.png/readme" has its dot in the folder, so neither counts as an image.
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("taken");
        QTest::newRow("pdf alone") << QStringList({"/t/a.pdf"}) << "";
        QTest::newRow("pdf then png") << QStringList({"/t/a.pdf", "/t/b.png"}) << "/t/b.png";
        QTest::newRow("capital JPEG") << QStringList({"/t/FOTO.JPEG"}) << "/t/FOTO.JPEG";
        QTest::newRow("two images") << QStringList({"/t/1.heic", "/t/2.jpg"}) << "/t/1.heic";
        QTest::newRow("no extension") << QStringList({"/t/jpg"}) << "";
        QTest::newRow("dot in folder") << QStringList({"/t.png/readme"}) << "";
    }
    void firstImageByExtension()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QString, taken);
        const std::optional<QString> first = PhotoContainer::firstImage(dropped);
        QCOMPARE(first.value_or(QString()), taken);
    }

    void dropCopiesTheFirstImageIntoThePhotosFolder()
    {
        test::TempAppDirs dirs;
        const QString pdf = dirs.documents() + QStringLiteral("/plan.pdf");
        const QString png = dirs.documents() + QStringLiteral("/meterkast.PNG");
        QFile(pdf).open(QIODevice::WriteOnly);
        QImage(8, 6, QImage::Format_RGB32).save(png, "PNG");

        PhotoContainer slot(QStringLiteral("Foto"));
        QStringList selected;
        slot.setOnPhotoSelected([&](const QString& path) { selected << path; });
        slot.handleDrop({pdf});
        QVERIFY(selected.isEmpty());
        slot.handleDrop({pdf, png});
        QCOMPARE(selected.size(), 1);
        QCOMPARE(QFileInfo(selected.first()).absolutePath(), QDir(dirs.documents()).filePath(QStringLiteral("photos/0")));
        QVERIFY(selected.first().endsWith(QLatin1String(".PNG")));
        QVERIFY(QFile::exists(selected.first()));
        QVERIFY(!slot.isDragging());
    }

    void missingFileShowsTheEmptySlot()
    {
        test::TempAppDirs dirs;
        const QString photo = dirs.documents() + QStringLiteral("/weg.jpg");
        QImage(4, 3, QImage::Format_RGB32).save(photo, "JPG");
        PhotoContainer slot(QStringLiteral("Foto"));
        slot.setOnRemove([] {});
        slot.setPhotoPath(photo);
        slot.show();
        QVERIFY(slot.hasPhoto());
        QVERIFY(slot.removeButton()->isVisible());
        QFile::remove(photo);
        // Setting the same path again must look at the disk anew, not skip it as unchanged.
        slot.setPhotoPath(photo);
        QVERIFY(!slot.hasPhoto());
        QVERIFY(!slot.removeButton()->isVisible());
    }

    void aspectRatioKeepsTheShape()
    {
        PhotoContainer slot(QStringLiteral(""));
        slot.setBoxHeight(500);
        slot.setAspectRatio(4.0 / 3.0);
        slot.resize(400, 600);
        slot.show();
        QWidget* box = slot.findChild<QWidget*>(QStringLiteral("PhotoBox"));
        QVERIFY(box);
        // The ratio wins over the box height of 500 set before: a box 400 wide must be 300 high.
        // The division is on integers, so 398 wide asks for 298.
        QTRY_COMPARE(box->height(), box->width() * 3 / 4);
    }
};

QTEST_MAIN(PhotoContainerTest)
#include "photo_container_test.moc"
