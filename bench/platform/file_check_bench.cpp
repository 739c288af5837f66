// The check a photo, drawing or attachment gets when it is added: prints the
// median and worst of 30 checks of a 12-megapixel JPEG (4000 × 3000, made
// once from noise, so that it is as large as a camera's), of the same JPEG cut
// in half (the damaged path, which decodes at a small size) and of a
// 30000 × 30000 PNG header (refused from its header alone). The aim is under
// 50 ms for the whole JPEG, so that adding a photo never waits on the check.
#include "app/platform/file_check.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

using namespace dovalek;

namespace {

void measure(const char* what, const QString& path, FileCheck::Kind kind)
{
    std::vector<double> ms;
    FileCheck::Outcome outcome;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer timer;
        timer.start();
        outcome = FileCheck::check(path, kind);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %7.2f ms  worst %7.2f ms  (accepted %d, damaged %d)\n", what, ms[ms.size() / 2],
                ms.back(), int(outcome.accepted()), int(outcome.damaged));
}

quint32 fileCheckBenchCrc(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG signature and header chunk for an image of that size, without pixels.
QByteArray fileCheckBenchPngHeader(quint32 width, quint32 height)
{
    auto be32 = [](quint32 v) {
        return QByteArray(std::array<char, 4>{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}.data(), 4);
    };
    const QByteArray chunk = QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x02\0\0\0", 5);
    // An empty data chunk after it: readers take the header as complete there.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(fileCheckBenchCrc(chunk)) + be32(0)
           + QByteArray("IDAT") + be32(fileCheckBenchCrc(QByteArray("IDAT")));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;

    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(12);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0x3F3F3Fu) | quint32((x + y) & 0xFF) << 8;
    }
    const QString jpeg = dir.filePath(QStringLiteral("foto.jpg"));
    image.save(jpeg, "JPEG", 90);
    std::printf("12 MP JPEG: %lld bytes\n", static_cast<long long>(QFile(jpeg).size()));

    QFile whole(jpeg);
    whole.open(QIODevice::ReadOnly);
    const QByteArray bytes = whole.readAll();
    const QString half = dir.filePath(QStringLiteral("half.jpg"));
    QFile cut(half);
    cut.open(QIODevice::WriteOnly);
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();

    // Only the signature and the header chunk: all the check ever reads of it.
    const QByteArray png = fileCheckBenchPngHeader(30000, 30000);
    const QString bomb = dir.filePath(QStringLiteral("bomb.png"));
    QFile out(bomb);
    out.open(QIODevice::WriteOnly);
    out.write(png);
    out.close();

    measure("12 MP JPEG as photo", jpeg, FileCheck::Kind::Photo);
    measure("12 MP JPEG cut in half", half, FileCheck::Kind::Photo);
    measure("30000 x 30000 PNG header", bomb, FileCheck::Kind::Photo);
    return 0;
}
