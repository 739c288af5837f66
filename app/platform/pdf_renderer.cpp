/*
 * Draws PDF pages with QtPdf and flattens them onto white. The base class builds page counting,
 * single pages and the full list on the streaming renderPages, so a renderer need implement only
 * that one; the Qt class overrides the first two to avoid drawing pages nobody asked for. Each Qt
 * call loads its own document, so nothing is kept between calls.
 */
#include "app/platform/pdf_renderer.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <algorithm>
#include <cmath>

namespace dovalek {

namespace {

// Pages without a background of their own are transparent: put them on
// white, in place. Nearly every pixel is either opaque or clear.
void putOnWhite(QImage& image)
{
    // ARGB32 keeps colours unpremultiplied, as the blend below expects, and lets a scan line be
    // read as QRgb.
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 255)
                continue;
            if (a == 0) {
                line[x] = 0xFFFFFFFFu;
                continue;
            }
            // Weighs the colour against white by its alpha, with 127 added to round to nearest: c
            // = 0 at a = 128 gives (0 + 32385 + 127) / 255 = 127.
            auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            line[x] = qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
        }
    }
    // Every pixel now has alpha 255, so the same bytes are valid RGB32 and only the format
    // changes.
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

void loadOrThrow(QPdfDocument& document, const QString& path)
{
    // Worded in both languages: a page shows it in the window's.
    if (document.load(path) != QPdfDocument::Error::None)
        throw AppException(QStringLiteral("PDF kan niet worden gelezen: %1").arg(QFileInfo(path).fileName()),
                           QStringLiteral("The PDF cannot be read: %1").arg(QFileInfo(path).fileName()));
}

QImage renderOnWhite(QPdfDocument& document, int index, double scale, const QString& path)
{
    const QSizeF points = document.pagePointSize(index);
    // A width of 595 points at scale 0.05 gives 29.75, rounded to 30; the minimum of 1 keeps a
    // tiny page from yielding an empty size.
    const QSize pixels(std::max(1, int(std::lround(points.width() * scale))),
                       std::max(1, int(std::lround(points.height() * scale))));
    QImage rendered = document.render(index, pixels);
    if (rendered.isNull())
        throw AppException(
            QStringLiteral("Pagina %1 van %2 kan niet worden weergegeven")
                .arg(index + 1)
                .arg(QFileInfo(path).fileName()),
            QStringLiteral("Page %1 of %2 cannot be shown").arg(index + 1).arg(QFileInfo(path).fileName()));
    putOnWhite(rendered);
    return rendered;
}

} // namespace

int PdfRenderer::pageCount(const QString& path)
{
    int pages = 0;
    // Only the calls are counted, so a small scale keeps the discarded images cheap.
    renderPages(path, 0.05, [&pages](const QImage&) { ++pages; });
    return pages;
}

QImage PdfRenderer::renderPage(const QString& path, int index, double scale)
{
    QImage wanted;
    int at = 0;
    // The callback cannot stop the run, so pages after the wanted one are drawn too. An index out
    // of range, negative included, matches no page and leaves the image null.
    renderPages(path, scale, [&](QImage page) {
        if (at++ == index)
            wanted = std::move(page);
    });
    if (wanted.isNull())
        throw AppException(QStringLiteral("Pagina %1 van %2 bestaat niet")
                               .arg(QString::number(index + 1), QFileInfo(path).fileName()));
    return wanted;
}

std::vector<QImage> PdfRenderer::renderPages(const QString& path, double scale)
{
    std::vector<QImage> pages;
    renderPages(path, scale, [&pages](QImage page) { pages.push_back(std::move(page)); });
    return pages;
}

void QtPdfRenderer::renderPages(const QString& path, double scale, const std::function<void(QImage)>& page)
{
    // One document per call: QtPdf guards its engine itself, so calls from
    // several threads only wait for each other while a page is drawn.
    QPdfDocument document;
    loadOrThrow(document, path);
    // An exception from drawing or from the callback ends the loop, with the earlier pages already
    // handed over.
    for (int i = 0; i < document.pageCount(); ++i)
        page(renderOnWhite(document, i, scale, path));
}

int QtPdfRenderer::pageCount(const QString& path)
{
    QPdfDocument document;
    loadOrThrow(document, path);
    return document.pageCount();
}

QImage QtPdfRenderer::renderPage(const QString& path, int index, double scale)
{
    QPdfDocument document;
    loadOrThrow(document, path);
    // Checked before drawing, so a missing page gets its own message instead of the one for a
    // failed render.
    if (index < 0 || index >= document.pageCount())
        throw AppException(QStringLiteral("Pagina %1 van %2 bestaat niet")
                               .arg(QString::number(index + 1), QFileInfo(path).fileName()));
    return renderOnWhite(document, index, scale, path);
}

} // namespace dovalek
