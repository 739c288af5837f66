#pragma once

#include "app/pdf/pdf_document.h"

#include <QString>

namespace dovalek {

class PdfBackend;

// The builder of the program's PDF documents. Each document is gathered,
// laid out and then written into the exports folder; the methods are
// synchronous and meant to run off the UI thread.
class PdfExportService {
public:
    // The example report from built-in content: reads and changes nothing
    // but its own file, "voorbeeld_<milliseconds>.pdf" in the exports folder.
    QString generateSamplePdf() const;

    static PdfDocument buildSampleDocument();
    // Lays the document out and hands it to the back end.
    static void render(const PdfDocument& document, PdfBackend& backend);
    // Lays out and writes the file; the target is replaced only when complete.
    static void writeDocument(const PdfDocument& document, const QString& path);
};

} // namespace dovalek
