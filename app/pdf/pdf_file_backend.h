#pragma once

#include "app/pdf/pdf_backend.h"

#include <QString>

namespace dovalek {

// Writes a display list into a PDF file, through a temporary file that
// replaces the target only when the whole document has been written.
class PdfFileBackend : public PdfBackend {
public:
    explicit PdfFileBackend(QString path);
    void render(const DisplayList& list) override;

private:
    QString path_;
};

} // namespace dovalek
