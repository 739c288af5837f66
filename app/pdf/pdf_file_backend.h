#pragma once

#include "app/pdf/pdf_backend.h"

#include <QString>
#include <QStringList>

namespace dovalek {

// Writes a display list into a PDF file, through a temporary file that
// replaces the target only when the whole document has been written.
class PdfFileBackend : public PdfBackend {
public:
    explicit PdfFileBackend(QString path);
    void render(const DisplayList& list) override;
    // The images of the last document that could not be decoded and were left out.
    const QStringList& omitted() const { return omitted_; }
    // The same, in English.
    const QStringList& omittedInEnglish() const { return omittedInEnglish_; }

private:
    QString path_;
    QStringList omitted_;
    QStringList omittedInEnglish_;
};

} // namespace dovalek
