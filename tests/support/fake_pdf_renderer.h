#pragma once

#include "app/platform/pdf_renderer.h"
#include "app/utils/app_exception.h"

#include <QHash>
#include <QSet>

namespace dovalek::test {

// A PDF renderer that reads no file: every path has the pages it was given
// (none by default), each a white page of 100 × 140 points; a path marked
// broken fails as an unreadable file does.
class FakePdfRenderer final : public PdfRenderer {
public:
    QHash<QString, int> pages;
    QSet<QString> broken;
    int countCalls = 0;

    using PdfRenderer::renderPages;
    void renderPages(const QString& path, double scale, const std::function<void(QImage)>& page) override
    {
        for (int i = 0; i < pageCount(path); ++i)
            page(renderPage(path, i, scale));
    }
    int pageCount(const QString& path) override
    {
        ++countCalls;
        if (broken.contains(path))
            throw AppException(QStringLiteral("PDF kan niet worden gelezen"));
        return pages.value(path, 0);
    }
    QImage renderPage(const QString& path, int, double scale) override
    {
        if (broken.contains(path))
            throw AppException(QStringLiteral("PDF kan niet worden gelezen"));
        QImage image(int(100 * scale), int(140 * scale), QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

} // namespace dovalek::test
