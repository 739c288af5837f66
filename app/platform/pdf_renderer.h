#pragma once

#include "app/platform/platform_service.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace dovalek {

// Turns the pages of a PDF file into images (drawings and attachments that are
// PDFs end up in the report as pictures).
class PdfRenderer : public PlatformService<PdfRenderer> {
public:
    static const char* facilityName() { return "PDF renderer"; }

    // Renders every page at `scale` pixels per point on a white background and
    // hands each to `page` in order as soon as it is drawn, so that a long file
    // never holds all its pages at once. Throws AppException when the file
    // cannot be read as a PDF or a page cannot be drawn. Safe to call from
    // several threads at once, each with its own file.
    virtual void renderPages(const QString& path, double scale, const std::function<void(QImage)>& page) = 0;

    // All pages at once; for short files.
    std::vector<QImage> renderPages(const QString& path, double scale);

    // The number of pages; throws AppException when the file cannot be read.
    // The default renders every page, so renderers override it.
    virtual int pageCount(const QString& path);
    // Page `index` (from 0) at `scale` pixels per point on white; throws when
    // the file cannot be read or has no such page.
    virtual QImage renderPage(const QString& path, int index, double scale);
};

class QtPdfRenderer final : public PdfRenderer {
public:
    using PdfRenderer::renderPages;
    void renderPages(const QString& path, double scale, const std::function<void(QImage)>& page) override;
    int pageCount(const QString& path) override;
    QImage renderPage(const QString& path, int index, double scale) override;
};

} // namespace dovalek
