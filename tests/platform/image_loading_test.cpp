#include "app/platform/image_loading.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"

namespace image_loading_test_unit {

using namespace dovalek;

class ImageLoadingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An A2 sheet at 300 dpi holds more pixels than Qt decodes at once; it
    // is read at a reduced size within the budget, in any box.
    void aScanBeyondTheAllocationLimitIsDecoded_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("box");
        QTest::newRow("JPEG, as large as allowed") << QByteArray("JPEG") << QSize();
        QTest::newRow("JPEG, in a box larger than the budget") << QByteArray("JPEG") << QSize(8192, 8192);
        QTest::newRow("JPEG, nine tenths of it") << QByteArray("JPEG") << QSize(4500, 6300);
        QTest::newRow("PNG, as large as allowed") << QByteArray("PNG") << QSize();
    }
    void aScanBeyondTheAllocationLimitIsDecoded()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, box);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.") + QString::fromLatin1(format).toLower());
        QImage scan(5000, 7000, QImage::Format_RGB32);
        scan.fill(Qt::white);
        QPainter(&scan).fillRect(0, 0, 2500, 3500, Qt::black);
        QVERIFY(scan.save(path, format.constData()));
        QVERIFY(qint64(5000) * 7000 * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024);

        const QImage shown = ImageLoading::read(path, box);
        QVERIFY(!shown.isNull());
        QVERIFY(qint64(shown.width()) * shown.height() <= ImageLoading::pixelBudget());
        QCOMPARE(shown.width() * 7 / 5, shown.height());
        // The top left quarter is still the black one.
        QCOMPARE(qGray(shown.pixel(shown.width() / 4, shown.height() / 4)) < 64, true);
        QCOMPARE(qGray(shown.pixel(shown.width() * 3 / 4, shown.height() * 3 / 4)) > 192, true);
    }

    void smallImagesAreNeverEnlarged()
    {
        QCOMPARE(ImageLoading::decodeSize(QSize(640, 480), QSize(2000, 2000)), QSize(640, 480));
        QCOMPARE(ImageLoading::decodeSize(QSize(640, 480), QSize(320, 320)), QSize(320, 240));
        QCOMPARE(ImageLoading::decodeSize(QSize(640, 480), QSize(320, 320), Qt::KeepAspectRatioByExpanding),
                 QSize(426, 320));
    }
};

DOVALEK_TEST_MAIN(ImageLoadingTest)

} // namespace image_loading_test_unit

#include "image_loading_test.moc"
