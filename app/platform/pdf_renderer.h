#pragma once

#include "app/platform/platform_service.h"

#include <QImage>
#include <QString>

#include <vector>

namespace dovalek {

// Turns the pages of a PDF file into images (drawings and attachments that are
// PDFs end up in the report as pictures).
class PdfRenderer : public PlatformService<PdfRenderer> {
public:
    static const char* facilityName() { return "PDF renderer"; }

    // Renders every page at `scale` pixels per point on a white background.
    // Throws AppException when the file cannot be read as a PDF.
    virtual std::vector<QImage> renderPages(const QString& path, double scale) = 0;
};

class QtPdfRenderer final : public PdfRenderer {
public:
    std::vector<QImage> renderPages(const QString& path, double scale) override;
};

} // namespace dovalek
