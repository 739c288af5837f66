/*
 * Checks a PhotoSlot on its own: the file it takes from a drop or a PhotoPicker, the copy it makes
 * in a background job, and the photo it shows from the ThumbnailCache. The path under test runs
 * from handleDrop() or pick() to a copy under photos/0 and ends in photoChosen; the slot shows a
 * new photo only after setPhotoPath(). Copies and decoded photos arrive while the test waits, so
 * it waits on a spy or a QTRY macro before judging the outcome. Pool and picker are shared by the
 * whole process, so a test that changes one undoes that at its end.
 */
#include "app/widgets/photo_slot.h"

#include "app/platform/photo_picker.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/thumbnail_cache.h"
#include "app/utils/app_exception.h"
#include "tests/support/temp_app_dirs.h"
#include "tests/support/thread_gate.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include <memory>

namespace photo_slot_test_unit {

using namespace dovalek;

namespace {

// Gives whatever the test set: a file, nothing (cancelled) or a failure.
class FakePicker final : public PhotoPicker {
public:
    std::optional<QString> pickImage(PhotoSource source, const PhotoPickerSettings&) override
    {
        // Noted before the throw, so the source can be checked after a failure as well.
        lastSource = source;
        if (fail)
            throw AppException(QStringLiteral("map niet leesbaar"));
        return answer;
    }
    bool hasCamera() const override { return false; }

    std::optional<QString> answer;
    // Looked at first, so it wins over whatever `answer` holds.
    bool fail = false;
    // Empty until pickImage() has run, which tells a slot that never asked from one that asked for
    // the wrong source.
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
        // The first in drop order wins. Only the name is looked at, so a HEIC file counts here
        // whether or not this Qt can read one.
        QTest::newRow("two images") << QStringList({"/t/1.heic", "/t/2.jpg"}) << "/t/1.heic";
        // The whole file name is "jpg": without a dot before it, that is no extension.
        QTest::newRow("no extension") << QStringList({"/t/jpg"}) << "";
        // The only dot is in the folder's name; the file's own name has none.
        QTest::newRow("dot in folder") << QStringList({"/t.png/readme"}) << "";
    }
    void firstImageByExtension()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QString, taken);
        const std::optional<QString> first = PhotoSlot::firstImage(dropped);
        // nullopt becomes a null QString here, which Qt counts as equal to the empty text of the
        // rows without an image.
        QCOMPARE(first.value_or(QString()), taken);
    }

    void dropCopiesTheFirstImageOffTheUiThread()
    {
        test::TempAppDirs dirs;
        const QString pdf = dirs.documents() + QStringLiteral("/plan.pdf");
        const QString png = dirs.documents() + QStringLiteral("/meterkast.PNG");
        // An empty file will do: the PDF is passed over by its name.
        QFile(pdf).open(QIODevice::WriteOnly);
        QImage(8, 6, QImage::Format_RGB32).save(png, "PNG");

        PhotoSlot slot(QStringLiteral("Foto"));
        QSignalSpy chosen(&slot, &PhotoSlot::photoChosen);
        slot.show();
        slot.handleDrop({pdf});
        // isCopying() turns true inside handleDrop(), as the next drop shows, so this can be asked
        // at once: a drop without an image starts no job.
        QVERIFY(!slot.isCopying());
        slot.handleDrop({pdf, png});
        // The copy is under way in a job: nothing has arrived yet, the box shows it is busy.
        QVERIFY(slot.isCopying());
        QCOMPARE(slot.display(), PhotoSlot::Display::Copying);
        // The event loop has not run since the drop, so a result handed over through it cannot
        // have come in yet, however fast the job was.
        QCOMPARE(chosen.count(), 0);
        QVERIFY(chosen.wait(10000));
        QCOMPARE(chosen.count(), 1);
        const QString copy = chosen.at(0).at(0).toString();
        // The copy goes to photos/0 and keeps the extension as written, capitals included:
        // meterkast.PNG gives a name ending in .PNG.
        QCOMPARE(QFileInfo(copy).absolutePath(), QDir(dirs.documents()).filePath(QStringLiteral("photos/0")));
        QVERIFY(copy.endsWith(QLatin1String(".PNG")));
        QVERIFY(QFile::exists(copy));
        QVERIFY(!slot.isCopying());
        QVERIFY(!slot.isDragging());
        // The slot stores nothing: it shows the copy only once its caller sets it.
        QCOMPARE(slot.photoPath(), std::nullopt);
        QCOMPARE(slot.display(), PhotoSlot::Display::DropZone);
    }

    void failedCopyIsShownAndTheSlotKeepsItsPhoto()
    {
        test::TempAppDirs dirs;
        const QString photo = dirs.documents() + QStringLiteral("/oud.png");
        QImage(8, 6, QImage::Format_RGB32).save(photo, "PNG");
        QWidget window;
        // The slot is never handed the messenger: the two only share a window, and that must be
        // enough for the slot's message to end up here.
        auto* messenger = new SnackMessenger(&window);
        auto* slot = new PhotoSlot(QStringLiteral("Foto"), &window);
        slot->setPhotoPath(photo);
        QSignalSpy chosen(slot, &PhotoSlot::photoChosen);
        window.show();
        const QString gone = dirs.documents() + QStringLiteral("/weg.png");
        // The name ends in .png, so the drop is taken and a copy starts; that the file is missing
        // comes out only later, as a failed copy.
        slot->handleDrop({gone});
        QVERIFY(slot->isCopying());
        QTRY_VERIFY(!slot->isCopying());
        QCOMPARE(chosen.count(), 0);
        // Read without another wait: once the slot has stopped copying, its message must already
        // be there.
        QCOMPARE(messenger->currentText(),
                 QStringLiteral("\"weg.png\" kan niet worden toegevoegd: het bestand bestaat niet."));
        QCOMPARE(slot->photoPath(), std::optional<QString>(photo));
    }

    // Named like a photo but holding text: refused before the copy, and said so.
    void aFileThatIsNotAnImageIsRefusedAndTheSlotKeepsItsPhoto()
    {
        test::TempAppDirs dirs;
        const QString photo = dirs.documents() + QStringLiteral("/oud.png");
        QImage(8, 6, QImage::Format_RGB32).save(photo, "PNG");
        const QString fake = dirs.documents() + QStringLiteral("/notities.jpg");
        QFile file(fake);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("boodschappen: melk, brood\n");
        // Closing writes the buffered text to disk; before that the slot could meet an empty file.
        file.close();
        QWidget window;
        auto* messenger = new SnackMessenger(&window);
        auto* slot = new PhotoSlot(QStringLiteral("Foto"), &window);
        slot->setPhotoPath(photo);
        QSignalSpy chosen(slot, &PhotoSlot::photoChosen);
        window.show();
        slot->handleDrop({fake});
        QTRY_VERIFY(!slot->isCopying());
        QCOMPARE(chosen.count(), 0);
        // The formats this Qt reads, and no others.
        QVERIFY(messenger->currentText().startsWith(
            QStringLiteral("\"notities.jpg\" kan niet worden toegevoegd: het is geen afbeelding in JPEG, PNG, GIF")));
        // WebP support comes from a plugin that not every Qt installation has, so the message must
        // name it exactly when the list of readers holds it.
        QCOMPARE(messenger->currentText().contains(QLatin1String("WebP")),
                 QImageReader::supportedImageFormats().contains("webp"));
        QCOMPARE(slot->photoPath(), std::optional<QString>(photo));
        // entryList() is also empty for a folder that does not exist, so this holds whether or not
        // photos/0 was made.
        QVERIFY(QDir(dirs.documents() + QStringLiteral("/photos/0")).entryList(QDir::Files).isEmpty());
    }

    // The slot goes while its copy is still waiting for a thread: the copy
    // made afterwards reaches no caller and must not stay behind.
    void aCopyThatArrivesAfterTheSlotWentIsRemoved()
    {
        test::TempAppDirs dirs;
        const QString png = dirs.documents() + QStringLiteral("/meterkast.png");
        QImage(8, 6, QImage::Format_RGB32).save(png, "PNG");
        auto slot = std::make_unique<PhotoSlot>(QStringLiteral("Foto"));
        // Made before the pool is held: painting its icons uses the pool too.
        QThreadPool* pool = QThreadPool::globalInstance();
        // The pool belongs to the whole process, so its limit is kept here and set back below.
        const int threads = pool->maxThreadCount();
        // With one thread, and the gate's waiter sitting on it, the copy can only queue. The test
        // counts on the slot starting its job in this same pool.
        pool->setMaxThreadCount(1);
        test::ThreadGate release;
        pool->start(release.waiter());
        slot->handleDrop({png});
        QVERIFY(slot->isCopying());
        slot.reset();
        // The gate has to open before waitForDone(), which would otherwise wait for the waiter
        // forever.
        release.open();
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
        // What the copy posted on its end reaches the slot that went, or nobody.
        QCoreApplication::sendPostedEvents();
        QVERIFY(QDir(dirs.documents() + QStringLiteral("/photos/0")).entryList(QDir::Files).isEmpty());
    }

    void missingFileShowsTheEmptySlot()
    {
        test::TempAppDirs dirs;
        const QString photo = dirs.documents() + QStringLiteral("/weg.jpg");
        QImage(4, 3, QImage::Format_RGB32).save(photo, "JPG");
        PhotoSlot slot(QStringLiteral("Foto"));
        QSignalSpy removeRequested(&slot, &PhotoSlot::removeRequested);
        slot.setPhotoPath(photo);
        // isVisible() is true only inside a shown window, so the checks of the button need this
        // first.
        slot.show();
        QVERIFY(slot.hasPhoto());
        // A slot is not removable until told so: the button stays hidden although there is a
        // photo.
        QVERIFY(!slot.removeButton()->isVisible());
        slot.setRemovable(true);
        QVERIFY(slot.removeButton()->isVisible());
        slot.removeButton()->click();
        QCOMPARE(removeRequested.count(), 1);
        // Removing is the caller's: the slot still shows its photo.
        QCOMPARE(slot.photoPath(), std::optional<QString>(photo));
        QFile::remove(photo);
        // The same path as before, but the slot must look for the file again and find it gone.
        slot.setPhotoPath(photo);
        QVERIFY(!slot.hasPhoto());
        QVERIFY(!slot.removeButton()->isVisible());
        QCOMPARE(slot.display(), PhotoSlot::Display::DropZone);
        // Losing the file is no request to remove it: the count stays at the one click.
        QCOMPARE(removeRequested.count(), 1);
    }

    void photoComesFromTheCacheOrShowsItCannot_data()
    {
        QTest::addColumn<QByteArray>("format"); // empty: bytes that are no image
        // The enums travel as int, so they need no registration as meta types.
        QTest::addColumn<int>("fit");
        QTest::addColumn<int>("shown");
        QTest::newRow("cover") << QByteArray("JPG") << int(PhotoSlot::Fit::Cover) << int(PhotoSlot::Display::Photo);
        QTest::newRow("contain") << QByteArray("PNG") << int(PhotoSlot::Fit::Contain) << int(PhotoSlot::Display::Photo);
        // The file exists but holds text, so hasPhoto() stays true and only display() tells that
        // nothing can be drawn. A missing file gives DropZone instead.
        QTest::newRow("unreadable") << QByteArray() << int(PhotoSlot::Fit::Cover)
                                    << int(PhotoSlot::Display::CannotShow);
    }
    void photoComesFromTheCacheOrShowsItCannot()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, fit);
        QFETCH(int, shown);
        test::TempAppDirs dirs;
        const QString photo = dirs.documents() + QStringLiteral("/foto.")
                              + QString::fromLatin1(format.isEmpty() ? "jpg" : format.toLower());
        if (format.isEmpty()) {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("dit is geen foto");
        } else {
            // Wider than the 4:3 box, so cover and contain differ.
            QImage(1600, 900, QImage::Format_RGB32).save(photo, format.constData());
        }
        PhotoSlot slot(QStringLiteral("Foto"));
        slot.setFit(PhotoSlot::Fit(fit));
        slot.setAspectRatio(4.0 / 3.0);
        slot.setRemovable(true);
        slot.resize(400, 400);
        slot.setPhotoPath(photo);
        slot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slot));
        // The photo may be decoded after the slot is shown, so the display is polled.
        QTRY_COMPARE(int(slot.display()), shown);
        // A photo that cannot be shown can still be removed.
        QVERIFY(slot.hasPhoto());
        QVERIFY(slot.removeButton()->isVisible());
        if (shown != int(PhotoSlot::Display::Photo))
            return;
        // The cache holds it at the box's size in device pixels: covering the box, or inside it.
        const QWidget* box = slot.findChild<QWidget*>(QStringLiteral("PhotoBox"));
        // The request below repeats the slot's own, so its size must be in device pixels too: at a
        // pixel ratio of 2, a box of 400 by 300 asks for 800 by 600.
        const QSize device = box->size() * box->devicePixelRatioF();
        const bool cover = PhotoSlot::Fit(fit) == PhotoSlot::Fit::Cover;
        const QPixmap cached = ThumbnailCache::instance().get(
            photo, device, cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        QVERIFY(!cached.isNull());
        // The photo is 16:9 and the box 4:3, so cover fits the height and overshoots the width,
        // and contain fits the width and stays below the height. In a box of 400 by 300 that is
        // about 533 by 300 against 400 by 225.
        if (cover) {
            QCOMPARE(cached.height(), device.height());
            QVERIFY(cached.width() > device.width());
        } else {
            QCOMPARE(cached.width(), device.width());
            QVERIFY(cached.height() < device.height());
        }
    }

    // A large 16-bit photo takes a while to decode: meanwhile the slot shows
    // its busy sign and its bin waits, and both end as the photo shows.
    void aPhotoStillDecodingShowsTheBusySign()
    {
        test::TempAppDirs dirs;
        const QString photo = dirs.documents() + QStringLiteral("/groot.png");
        QProcess magick;
        magick.start(QStringLiteral("convert"),
                     {QStringLiteral("-size"), QStringLiteral("4000x3000"), QStringLiteral("-depth"),
                      QStringLiteral("16"), QStringLiteral("gradient:red-blue"), photo});
        // ImageMagick's `convert` must be installed: if it cannot start, this wait returns false
        // and the test fails here.
        QVERIFY(magick.waitForFinished(60000));
        QCOMPARE(magick.exitCode(), 0);
        // Makes sure the file really has 16 bits per channel. RGBX64 takes 8 bytes a pixel, so
        // decoding fills 4000 x 3000 x 8 = 96 million bytes, work enough for the busy sign to
        // matter.
        QCOMPARE(QImageReader(photo).imageFormat(), QImage::Format_RGBX64);
        // A thumbnail kept from an earlier use of this path could show without any decoding.
        ThumbnailCache::instance().invalidate(photo);
        PhotoSlot slot(QStringLiteral("Foto"));
        slot.setRemovable(true);
        slot.setAspectRatio(4.0 / 3.0);
        slot.resize(400, 340);
        auto* spinner = slot.findChild<QWidget*>(QStringLiteral("PhotoBusy"));
        QVERIFY(spinner);
        // What shows at each change, as it happens.
        struct Seen {
            bool decoding, busySign, binActive;
            bool operator==(const Seen&) const = default;
        };
        QList<Seen> seen;
        // The state is taken inside the signal, so the slot must have set its spinner and its
        // button before it emits. Connected before the path is set, so that the first change is
        // not missed.
        connect(&slot, &PhotoSlot::decodingChanged, &slot, [&](bool decoding) {
            seen.push_back({decoding, spinner->isVisible(), slot.removeButton()->isEnabled()});
        });
        // The path is set before show(), yet the first entry wants a visible spinner, and nothing
        // is visible until the window shows. The start of decoding may therefore be announced no
        // earlier than show().
        slot.setPhotoPath(photo);
        slot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slot));
        QTRY_COMPARE_WITH_TIMEOUT(int(slot.display()), int(PhotoSlot::Display::Photo), 60000);
        // One start and one end; a repeated decode before this point would add more.
        QTRY_COMPARE(seen.size(), 2);
        // The inner parentheses keep the commas of Seen{...} from splitting the macro's argument.
        QVERIFY(seen[0] == (Seen{true, true, false}));
        QVERIFY(seen[1] == (Seen{false, false, true}));
        QVERIFY(!slot.isDecoding());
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
        // install() takes the picker over; this plain pointer stays behind to set the answer and
        // read lastSource, and is not used after uninstall().
        FakePicker* fake = picker.get();
        fake->answer = answer == 1 ? std::optional<QString>(source) : std::nullopt;
        fake->fail = answer == 2;
        PhotoPicker::install(std::move(picker));

        QWidget window;
        auto* messenger = new SnackMessenger(&window);
        auto* slot = new PhotoSlot(QStringLiteral("Foto"), &window);
        QSignalSpy chosen(slot, &PhotoSlot::photoChosen);
        window.show();
        slot->pick();

        // pick() has asked the picker by the time it returns, so this needs no wait.
        QCOMPARE(fake->lastSource, std::optional<PhotoSource>(PhotoSource::Gallery));
        // Only a picked file starts a copy; a cancelled choice and a failure leave the slot idle.
        QCOMPARE(slot->isCopying(), answer == 1);
        if (answer == 1) {
            QVERIFY(chosen.wait(10000));
            QVERIFY(
                chosen.at(0).at(0).toString().startsWith(QDir(dirs.documents()).filePath(QStringLiteral("photos/0/"))));
        }
        QCOMPARE(chosen.count(), answer == 1 ? 1 : 0);
        // A cancelled choice shows no message at all; a failure shows the exception's own text
        // behind a fixed opening.
        QCOMPARE(messenger->currentText(),
                 answer == 2 ? QStringLiteral("Fout: Exception: map niet leesbaar") : QString());
        // Later tests in this process must not be given the fake.
        PhotoPicker::uninstall();
    }

    void aspectRatioKeepsTheShape()
    {
        PhotoSlot slot(QStringLiteral(""));
        slot.setBoxHeight(500);
        // The ratio takes the place of the fixed height of 500 set just before.
        slot.setAspectRatio(4.0 / 3.0);
        slot.resize(400, 600);
        slot.show();
        QWidget* box = slot.findChild<QWidget*>(QStringLiteral("PhotoBox"));
        QVERIFY(box);
        // Polled, as the layout may settle after show(). A box 400 wide must be 300 high; the
        // integer division drops the fraction, so 390 gives 292.
        QTRY_COMPARE(box->height(), box->width() * 3 / 4);
    }
};

DOVALEK_TEST_MAIN(PhotoSlotTest)

} // namespace photo_slot_test_unit
#include "photo_slot_test.moc"
