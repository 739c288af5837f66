// Downloads one report with container photos from a loopback TLS server
// (default 12 photos of 60 MB: six findings with two photos each) and prints
// the download's wall time and the process's peak memory (VmHWM) before and
// after it. The server serves one shared body, so the baseline holds it once.
#include "app/platform/app_paths.h"
#include "app/remote/filemaker_service.h"

#include "tests/support/fake_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace dovalek;
using dovalek::test::FakeHttpServer;

namespace {

// The mark only rises, and nothing here resets it, so the growth between two calls is what the
// work in between added above the earlier peak. Gives -1 when the figure can't be read.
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
    // At least 2, because each finding carries two photos and photos / 2 would otherwise leave
    // none.
    const int photos = argc > 1 ? std::max(2, atoi(argv[1])) : 12;
    const qint64 megabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 60;
    QTemporaryDir home;
    // Points both roots into the temporary directory, which is deleted with `home` at the end of
    // main.
    AppPaths::overrideRoots(home.filePath(QStringLiteral("documents")), home.filePath(QStringLiteral("data")));

    QByteArray photo(megabytes * 1024 * 1024, 'j');
    // FF D8 FF is how a JPEG begins; the rest stays filler, so the body resembles a JPEG by its
    // first bytes only and can't be decoded as a picture.
    photo[0] = '\xFF';
    photo[1] = '\xD8';
    photo[2] = '\xFF';
    QByteArray findings = R"({"response":{"data":[)";
    // Finding 0 becomes {"recordId":"0","fieldData":{"foto":"/f0.jpg","foto detail":"/d0.jpg"}},
    // with a comma before each later one. The .jpg ending matters: the handler recognises photo
    // requests by it.
    for (int i = 0; i < photos / 2; ++i)
        findings += QByteArray(i ? "," : "") + R"({"recordId":")" + QByteArray::number(i)
                    + R"(","fieldData":{"foto":"/f)" + QByteArray::number(i) + R"(.jpg","foto detail":"/d)"
                    + QByteArray::number(i) + R"(.jpg"}})";
    findings += "]}}";

    FakeHttpServer server(FakeHttpServer::Mode::Tls);
    // Captures `photo` and `findings` by reference; both are declared before the server and so
    // outlive it.
    server.setHandler([&](const FakeHttpServer::Request& r) {
        FakeHttpServer::Response answer;
        if (r.path.endsWith(".jpg")) {
            answer.body = photo;
            answer.contentType = "image/jpeg";
        } else if (r.path.contains("moduleConstatering")) {
            answer.body = findings;
            answer.contentType = "application/json";
        } else {
            // Requests for anything else find nothing, so only findings and photos carry data.
            answer.status = 404;
            answer.body = "{}";
        }
        return answer;
    });
    FileMakerService::Options options;
    options.containerTimeout = std::chrono::minutes(5);
    FileMakerService fm(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("db"),
                        HttpClient({server.caFile()}), options);
    FileMakerRecord rapport;
    // The handler never looks at this number: any path containing moduleConstatering gets the same
    // findings.
    rapport.fieldData = {{"ID_rapport", "R1"}};

    // Read after the photo, findings and server exist, so their memory is already in the baseline.
    const long long before = peakKiB();
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
        const FileMakerImportResult result = fm.fetchImportData(QStringLiteral("tok"), rapport, true);
        int kept = 0;
        // The two photo lists are read by the finding's index, and an entry counts only if it
        // holds something. With the defaults, 12 means that every photo arrived.
        for (std::size_t i = 0; i < result.constateringen.size(); ++i)
            kept += int(bool(result.constateringFotos[i])) + int(bool(result.constateringDetailFotos[i]));
        outcome = QStringLiteral("%1 photos kept").arg(kept);
    } catch (const std::exception& e) {
        // A failure becomes the outcome text, so the time and peak up to that point are still
        // printed.
        const auto* failure = dynamic_cast<const AppException*>(&e);
        outcome = failure ? failure->message() : QString::fromUtf8(e.what());
    }
    std::printf("%d photos of %lld MB: %lld ms, peak %lld MiB before the download, %lld MiB after; %s\n", photos,
                static_cast<long long>(megabytes), static_cast<long long>(timer.elapsed()), before / 1024,
                peakKiB() / 1024, qPrintable(outcome));
    return 0;
}
