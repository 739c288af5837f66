#include "app/widgets/photo_slot.h"

#include "app/platform/photo_picker.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/app_exception.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QToolButton>

using namespace dovalek;

namespace {

// Gives whatever the test set: a file, nothing (cancelled) or a failure.
class FakePicker final : public PhotoPicker {
public:
    std::optional<QString> pickImage(PhotoSource source, const PhotoPickerSettings&) override
    {
        lastSource = source;
        if (fail)
            throw AppException(QStringLiteral("map niet leesbaar"));
        return answer;
    }
    bool hasCamera() const override { return false; }

    std::optional<QString> answer;
    bool fail = false;
    std::optional<PhotoSource> lastSource;
};

} // namespace

class PhotoSlotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstImageByExtension_data()
    {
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
        const std::optional<QString> first = PhotoSlot::firstImage(dropped);
        QCOMPARE(first.value_or(QString()), taken);
    }

    void dropCopiesTheFirstImageIntoThePhotosFolder()
    {
        test::TempAppDirs dirs;
        const QString pdf = dirs.documents() + QStringLiteral("/plan.pdf");
        const QString png = dirs.documents() + QStringLiteral("/meterkast.PNG");
        QFile(pdf).open(QIODevice::WriteOnly);
        QImage(8, 6, QImage::Format_RGB32).save(png, "PNG");

        PhotoSlot slot(QStringLiteral("Foto"));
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
        PhotoSlot slot(QStringLiteral("Foto"));
        slot.setOnRemove([] {});
        slot.setPhotoPath(photo);
        slot.show();
        QVERIFY(slot.hasPhoto());
        QVERIFY(slot.removeButton()->isVisible());
        QFile::remove(photo);
        slot.setPhotoPath(photo);
        QVERIFY(!slot.hasPhoto());
        QVERIFY(!slot.removeButton()->isVisible());
    }

    void pickingGoesToTheGalleryAndShowsFailures_data()
    {
        QTest::addColumn<int>("answer"); // 0 cancelled, 1 a file, 2 a failure
        QTest::newRow("cancelled") << 0;
        QTest::newRow("picked") << 1;
        QTest::newRow("failed") << 2;
    }
    void pickingGoesToTheGalleryAndShowsFailures()
    {
        QFETCH(int, answer);
        test::TempAppDirs dirs;
        const QString source = dirs.documents() + QStringLiteral("/bron.jpg");
        QImage(4, 3, QImage::Format_RGB32).save(source, "JPG");
        auto picker = std::make_unique<FakePicker>();
        FakePicker* fake = picker.get();
        fake->answer = answer == 1 ? std::optional<QString>(source) : std::nullopt;
        fake->fail = answer == 2;
        PhotoPicker::install(std::move(picker));

        QWidget window;
        auto* messenger = new SnackMessenger(&window);
        auto* slot = new PhotoSlot(QStringLiteral("Foto"), &window);
        QStringList selected;
        slot->setOnPhotoSelected([&](const QString& path) { selected << path; });
        window.show();
        slot->pick();

        QCOMPARE(fake->lastSource, std::optional<PhotoSource>(PhotoSource::Gallery));
        QCOMPARE(selected.size(), answer == 1 ? 1 : 0);
        if (answer == 1)
            QVERIFY(selected.first().startsWith(QDir(dirs.documents()).filePath(QStringLiteral("photos/0/"))));
        QCOMPARE(messenger->currentText(), answer == 2 ? QStringLiteral("Fout: Exception: map niet leesbaar") : QString());
        PhotoPicker::uninstall();
    }

    void aspectRatioKeepsTheShape()
    {
        PhotoSlot slot(QStringLiteral(""));
        slot.setBoxHeight(500);
        slot.setAspectRatio(4.0 / 3.0);
        slot.resize(400, 600);
        slot.show();
        QWidget* box = slot.findChild<QWidget*>(QStringLiteral("PhotoBox"));
        QVERIFY(box);
        QTRY_COMPARE(box->height(), box->width() * 3 / 4);
    }
};

QTEST_MAIN(PhotoSlotTest)
#include "photo_slot_test.moc"
