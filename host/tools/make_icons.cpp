// Renders the application icon from its SVG into the PNG and ICO forms the
// build installs and embeds. Run at build time, so no bitmap is committed.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

QImage render(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so what the SVG leaves unpainted would otherwise show
    // garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a target rectangle the drawing is stretched over the whole square, whatever its own
    // aspect ratio.
    renderer.render(&painter);
    return image;
}

QByteArray toPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes the low byte first on any build machine, as the ICO format demands.
void appendLe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void appendLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// An ICO file whose images are PNG streams (understood since Windows Vista).
QByteArray toIco(const std::vector<QImage>& images)
{
    // Encoded before anything is written, because the directory states the byte size and offset of
    // every image ahead of the image data.
    std::vector<QByteArray> pngs;
    for (const QImage& image : images)
        pngs.push_back(toPng(image));
    QByteArray out;
    // The file header: a reserved zero, type 1 for icons, then the number of images.
    appendLe16(out, 0);
    appendLe16(out, 1);
    appendLe16(out, quint16(images.size()));
    // Image data begins after the 6-byte header and one 16-byte entry per image: seven images put
    // the first PNG at 6 + 16 * 7 = 118.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        // Width and height have one byte each, so 256 does not fit and is written as 0, the
        // format's way of saying 256.
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(0));
        out.append(char(0));
        appendLe16(out, 1);
        appendLe16(out, 32);
        appendLe32(out, quint32(pngs[i].size()));
        appendLe32(out, offset);
        offset += quint32(pngs[i].size());
    }
    // Same order as the entries, since the offsets were summed in that order.
    for (const QByteArray& png : pngs)
        out.append(png);
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icons <icon.svg> <icon.png> <icon.ico>\n");
        return 2;
    }
    // Has to be set before the application object picks its platform plugin; with it, no display
    // is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "make_icons: %s is not a valid SVG file\n", argv[1]);
        return 1;
    }
    std::vector<QImage> images;
    // Ascending, so that images.back() below is the 256-pixel image, which becomes the PNG.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        images.push_back(render(renderer, size));
    if (!writeFile(QString::fromLocal8Bit(argv[2]), toPng(images.back())))
        return 1;
    if (!writeFile(QString::fromLocal8Bit(argv[3]), toIco(images)))
        return 1;
    return 0;
}
