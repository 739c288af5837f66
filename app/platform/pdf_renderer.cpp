#include "app/platform/pdf_renderer.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <cmath>

namespace dovalek {

std::vector<QImage> QtPdfRenderer::renderPages(const QString& path, double scale)
{
    QPdfDocument document;
    const QPdfDocument::Error error = document.load(path);
    if (error != QPdfDocument::Error::None)
        throw AppException(QStringLiteral("PDF kan niet worden gelezen: %1").arg(QFileInfo(path).fileName()));

    std::vector<QImage> pages;
    pages.reserve(size_t(document.pageCount()));
    for (int i = 0; i < document.pageCount(); ++i) {
        const QSizeF points = document.pagePointSize(i);
        const QSize pixels(std::max(1, int(std::lround(points.width() * scale))),
                           std::max(1, int(std::lround(points.height() * scale))));
        const QImage rendered = document.render(i, pixels);
        if (rendered.isNull())
            throw AppException(QStringLiteral("Pagina %1 van %2 kan niet worden weergegeven")
                                   .arg(i + 1)
                                   .arg(QFileInfo(path).fileName()));
        // Pages without a background of their own are transparent: put them on white.
        QImage page(rendered.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.drawImage(0, 0, rendered);
        painter.end();
        pages.push_back(page);
    }
    return pages;
}

} // namespace dovalek
