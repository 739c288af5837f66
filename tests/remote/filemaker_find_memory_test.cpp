#include "app/remote/filemaker_service.h"

#include "tests/support/fake_http_server.h"

#include <QTest>

#include <malloc.h>

#include "tests/runner/test_main.h"
#include <atomic>
#include <cstdlib>
#include <new>

namespace filemaker_find_memory_test_unit {

using namespace dovalek;
using dovalek::test::FakeHttpServer;

// Counts what the test thread allocates through operator new (the JSON values,
// the records, any std::string copy of the answer) so that a find's peak can
// be held to a budget. The fake server's own copies are on its threads.
namespace {

thread_local bool counting = false;
thread_local long long liveBytes = 0;
thread_local long long peakBytes = 0;

void* allocate(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    if (counting) {
        liveBytes += static_cast<long long>(malloc_usable_size(p));
        peakBytes = std::max(peakBytes, liveBytes);
    }
    return p;
}

void release(void* p) noexcept
{
    if (p && counting)
        liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

} // namespace

namespace {

// Peak bytes allocated on this thread while the action runs.
template <typename F>
long long peakOf(F&& action)
{
    liveBytes = peakBytes = 0;
    counting = true;
    try {
        action();
    } catch (...) {
        counting = false;
        throw;
    }
    counting = false;
    return peakBytes;
}

FakeHttpServer::Response jsonAnswer(QByteArray body)
{
    FakeHttpServer::Response r;
    r.body = std::move(body);
    r.contentType = "application/json";
    return r;
}

} // namespace

class FileMakerFindMemoryTest : public QObject {
    Q_OBJECT

private slots:
    // A 15 MB list of zeros would be millions of records; it stops at the first.
    void answerOfZerosIsRefusedWithinBudget()
    {
        FakeHttpServer server(FakeHttpServer::Mode::Tls);
        QByteArray zeros(15 * 1024 * 1024, ',');
        for (qsizetype i = 0; i < zeros.size(); i += 2)
            zeros[i] = '0';
        zeros.chop(1);
        server.enqueue(jsonAnswer(R"({"response":{"data":[)" + zeros + "]}}"));
        const FileMakerService fm(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("db"),
                                  HttpClient({server.caFile()}));
        QString error;
        const long long peak = peakOf([&] {
            try {
                fm.findRecords(QStringLiteral("tok"), QStringLiteral("moduleSVI"), {{"ID_rapport", "1"}});
            } catch (const FileMakerException& e) {
                error = e.message();
            }
        });
        QCOMPARE(error,
                 QStringLiteral("Onverwacht antwoord op de zoekvraag in moduleSVI: een record zonder veldgegevens."));
        qInfo("peak for a 15 MB answer of zeros: %lld bytes", peak);
        QVERIFY2(peak < 1024 * 1024, qPrintable(QString::number(peak)));
    }

    // A real answer: its records hold the answer's texts once, not a copy more.
    void answerOfRecordsStaysWithinTwiceItsSize()
    {
        FakeHttpServer server(FakeHttpServer::Mode::Tls);
        const QByteArray photo(5000, 'A');
        QByteArray data;
        for (int i = 0; i < 1000; ++i)
            data += QByteArray(i ? "," : "") + "{\"recordId\":\"" + QByteArray::number(i)
                    + "\",\"fieldData\":{\"ID_rapport\":\"1\",\"foto_base64\":\"" + photo + "\"}}";
        const QByteArray body = R"({"response":{"data":[)" + data + "]}}";
        server.enqueue(jsonAnswer(body));
        const FileMakerService fm(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("db"),
                                  HttpClient({server.caFile()}));
        std::size_t found = 0;
        const long long peak = peakOf([&] {
            found = fm.findRecords(QStringLiteral("tok"), QStringLiteral("moduleSVI"), {{"ID_rapport", "1"}}).size();
        });
        QCOMPARE(found, std::size_t(1000));
        qInfo("peak for a %lld byte answer of 1000 records: %lld bytes", static_cast<long long>(body.size()), peak);
        QVERIFY2(peak < 2 * body.size(), qPrintable(QString::number(peak)));
    }
};

DOVALEK_TEST_GUILESS_MAIN(FileMakerFindMemoryTest)

} // namespace filemaker_find_memory_test_unit

// The whole program allocates through the counter, so this test is a program
// of its own.
void* operator new(std::size_t size)
{
    return filemaker_find_memory_test_unit::allocate(size);
}
void* operator new[](std::size_t size)
{
    return filemaker_find_memory_test_unit::allocate(size);
}
void operator delete(void* p) noexcept
{
    filemaker_find_memory_test_unit::release(p);
}
void operator delete[](void* p) noexcept
{
    filemaker_find_memory_test_unit::release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    filemaker_find_memory_test_unit::release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    filemaker_find_memory_test_unit::release(p);
}

#include "filemaker_find_memory_test.moc"
