// Sends one find answer of zeros ({"response":{"data":[0,0,…]}}) of the given
// size in MB from a loopback TLS server and prints the find's wall time, its
// outcome and the process's peak memory (VmHWM) before and after the find.
// The fake server holds the answer too, so the baseline is already above it.
#include "app/remote/filemaker_service.h"

#include "tests/support/fake_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace dovalek;
using dovalek::test::FakeHttpServer;

namespace {

long long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 15;
    FakeHttpServer server(FakeHttpServer::Mode::Tls);
    QByteArray zeros(megabytes * 1024 * 1024, ',');
    for (qsizetype i = 0; i < zeros.size(); i += 2)
        zeros[i] = '0';
    zeros.chop(1);
    FakeHttpServer::Response answer;
    answer.body = R"({"response":{"data":[)" + zeros + "]}}";
    answer.contentType = "application/json";
    zeros.clear();
    zeros.squeeze();
    server.enqueue(std::move(answer));
    FileMakerService::Options options;
    options.findTimeout = std::chrono::minutes(5);
    const FileMakerService fm(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("db"),
                              HttpClient({server.caFile()}), options);

    const long long before = peakKiB();
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
        outcome = QStringLiteral("%1 records")
                      .arg(fm.findRecords(QStringLiteral("tok"), QStringLiteral("moduleSVI"),
                                          {{QStringLiteral("ID_rapport"), QStringLiteral("1")}})
                               .size());
    } catch (const std::exception& e) {
        const auto* refused = dynamic_cast<const AppException*>(&e);
        outcome = refused ? refused->message() : QString::fromUtf8(e.what());
    }
    std::printf("find answer of %lld MB: %lld ms, peak %lld MiB before the find, %lld MiB after; %s\n",
                static_cast<long long>(megabytes), static_cast<long long>(timer.elapsed()), before / 1024,
                peakKiB() / 1024, qPrintable(outcome));
    return 0;
}
