#include "app/pdf/pdf_file_backend.h"

#include "app/pdf/pdf_painter.h"
#include "app/utils/app_exception.h"

#include <QSaveFile>

namespace dovalek {

PdfFileBackend::PdfFileBackend(QString path)
    : path_(std::move(path))
{
}

void PdfFileBackend::render(const DisplayList& list)
{
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        throw AppException(QStringLiteral("Kan %1 niet schrijven: %2").arg(path_, file.errorString()));
    omitted_ = PdfPainter::paint(list, &file); // a failure leaves the target as it was
    if (!file.commit())
        throw AppException(QStringLiteral("Kan %1 niet schrijven: %2").arg(path_, file.errorString()));
}

} // namespace dovalek
