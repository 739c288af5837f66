#include "app/pdf/image_decoder.h"
#include "app/platform/decode_budget.h"
#include "app/platform/image_loading.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include "tests/runner/test_main.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace decode_budget_test_unit {

using namespace dovalek;

using Decode = std::function<QImage(const QString& path)>;

} // namespace decode_budget_test_unit

Q_DECLARE_METATYPE(decode_budget_test_unit::Decode)

namespace decode_budget_test_unit {

class DecodeBudgetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Many threads at once never hold more than the allowance together; one
    // that asks for more than all of it runs alone, and after those before it.
    void decodesTogetherStayWithinTheAllowance()
    {
        DecodeBudget budget(100);
        std::atomic<qint64> held = 0;
        std::atomic<qint64> most = 0;
        std::atomic<bool> aloneWasAlone = true;
        std::vector<std::thread> threads;
        for (int i = 0; i < 12; ++i) {
            threads.emplace_back([&, i] {
                const qint64 want = i == 6 ? 500 : 30;
                const DecodeBudget::Lease lease = budget.acquire(want);
                const qint64 now = held += std::min<qint64>(want, 100);
                most = std::max<qint64>(most, now);
                if (i == 6 && now != 100)
                    aloneWasAlone = false;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                held -= std::min<qint64>(want, 100);
            });
        }
        for (std::thread& t : threads)
            t.join();
        QVERIFY(most <= 100);
        QVERIFY(aloneWasAlone);
        QCOMPARE(budget.peak(), qint64(100));
        QCOMPARE(budget.inUse(), qint64(0));
    }

    // Decodes larger than the shared allowance (progressive photos) run as
    // many at once as the total holds, beside the small ones, which stay
    // within the allowance; past the total the next waits its turn.
    void largeDecodesRunTogetherWithinTheTotal()
    {
        DecodeBudget budget(100, 250);
        DecodeBudget::Lease first = budget.acquire(120);
        DecodeBudget::Lease second = budget.acquire(120);
        QCOMPARE(budget.inUse(), qint64(240));
        std::atomic<bool> thirdIn = false;
        std::thread third([&] {
            const DecodeBudget::Lease lease = budget.acquire(120);
            thirdIn = true;
        });
        // A failed check must not leave a thread waiting.
        const auto settle = qScopeGuard([&] {
            first.release();
            second.release();
            if (third.joinable())
                third.join();
        });
        QTest::qWait(100);
        QVERIFY(!thirdIn);
        first.release();
        QTRY_VERIFY(thirdIn);
        third.join();
        second.release();
        QCOMPARE(budget.peak(), qint64(240));
        // Small ones beside a large one, within the allowance together.
        DecodeBudget::Lease large = budget.acquire(120);
        DecodeBudget::Lease a = budget.acquire(60);
        std::atomic<bool> bIn = false;
        std::thread b([&] {
            const DecodeBudget::Lease lease = budget.acquire(60);
            bIn = true;
        });
        const auto settleB = qScopeGuard([&] {
            a.release();
            if (b.joinable())
                b.join();
        });
        QTest::qWait(100);
        QVERIFY(!bIn);
        a.release();
        QTRY_VERIFY(bIn);
        b.join();
        QCOMPARE(budget.peak(), qint64(240));
        // One larger than the total runs alone.
        large.release();
        const DecodeBudget::Lease huge = budget.acquire(1000);
        QCOMPARE(budget.inUse(), qint64(250));
    }

    // The shared budget fixes glibc's mapping threshold: blocks from
    // kMappedBytes up are mapped for themselves and given back as they are
    // freed, however large a block freed before (glibc would otherwise
    // raise its threshold to it), and smaller ones stay in the pools.
    void largeBlocksAreMappedForThemselves()
    {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DECODE_BUDGET_TEST_SANITIZED
#endif
#endif
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(DECODE_BUDGET_TEST_SANITIZED)
        QSKIP("glibc's own allocator only");
#else
        (void)DecodeBudget::shared();
        const auto mapped = [] { return qint64(mallinfo2().hblkhd); };
        const auto mappedFor = [&](qint64 bytes) {
            const qint64 before = mapped();
            // Volatile, or the compiler drops the unused block.
            void* volatile block = std::malloc(size_t(bytes));
            const qint64 grew = mapped() - before;
            std::free(block);
            return grew;
        };
        QVERIFY(mappedFor(DecodeBudget::kMappedBytes) >= DecodeBudget::kMappedBytes);
        // A 12-megapixel progressive photo's luma coefficients (glibc raises its
        // threshold to a freed block of up to 32 MB), then a smaller block past ours.
        QVERIFY(mappedFor(24LL * 1024 * 1024) >= 24LL * 1024 * 1024);
        QVERIFY(mappedFor(DecodeBudget::kMappedBytes + 4096) >= DecodeBudget::kMappedBytes);
        QCOMPARE(mappedFor(DecodeBudget::kMappedBytes - 64 * 1024), qint64(0));
#endif
#undef DECODE_BUDGET_TEST_SANITIZED
    }

    // Pages, thumbnails and the report all wait for the one allowance of the
    // process: while it is taken whole, none of them decodes.
    void everyDecodePathWaitsForTheSharedAllowance_data()
    {
        QTest::addColumn<Decode>("decode");
        QTest::newRow("page or thumbnail")
            << Decode([](const QString& path) { return ImageLoading::read(path, QSize(40, 40)); });
        QTest::newRow("report, from the file") << Decode(
            [](const QString& path) { return ImageDecoder::decode(ImageDecoder::fromFile(path), QSize(40, 40)); });
        QTest::newRow("report, a rendered page") << Decode([](const QString& path) {
            return ImageDecoder::decode(ImageDecoder::fromBytes(ImageDecoder::pack(QImage(path))), QSize(40, 40));
        });
    }
    void everyDecodePathWaitsForTheSharedAllowance()
    {
        QFETCH(Decode, decode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.png"));
        QImage image(120, 80, QImage::Format_Grayscale8);
        image.fill(90);
        QVERIFY(image.save(path));

        DecodeBudget::Lease all = DecodeBudget::shared().acquire(DecodeBudget::kSharedBytes);
        QFuture<QImage> pending = QtConcurrent::run([&] { return decode(path); });
        // A failed check must not free what the waiting decode still reads.
        const auto settle = qScopeGuard([&] {
            all.release();
            pending.waitForFinished();
        });
        QTest::qWait(150);
        QVERIFY(!pending.isFinished());
        all.release();
        pending.waitForFinished();
        QVERIFY(!pending.result().isNull());
        QCOMPARE(DecodeBudget::shared().inUse(), qint64(0));
    }

    // A photo file read whole for the report is read once its decode has its
    // turn, its bytes counted in that turn: decodes waiting for the allowance
    // hold none of their files.
    void photoFileIsReadOnlyInItsTurn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("foto.jpg"));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path, "JPEG", 95));

        DecodeBudget::Lease all = DecodeBudget::shared().acquire(DecodeBudget::kSharedBytes);
        QFuture<QImage> pending = QtConcurrent::run(
            [&] { return ImageDecoder::decode(ImageDecoder::fromFile(path), QSize(64, 48)); });
        // A failed check must not free what the waiting decode still reads.
        const auto settle = qScopeGuard([&] {
            all.release();
            pending.waitForFinished();
        });
        QTest::qWait(150);
        QVERIFY(!pending.isFinished());
        // Written over in place while it waits: what it then reads is the new photo.
        image.fill(Qt::blue);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(image.save(&file, "JPEG", 95));
        QVERIFY(file.resize(file.pos()));
        file.close();
        all.release();
        pending.waitForFinished();
        const QColor shown = pending.result().pixelColor(32, 24);
        QVERIFY2(shown.blue() > 200 && shown.red() < 60, qPrintable(shown.name()));
    }
};

DOVALEK_TEST_MAIN(DecodeBudgetTest)

} // namespace decode_budget_test_unit

#include "decode_budget_test.moc"
