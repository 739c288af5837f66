#pragma once

#include <QString>
#include <QStringList>

namespace dovalek::test {

// Reading written PDF files back with the poppler tools, as a second reader.
bool hasPdfTools();
// The file's text (pdftotext, with -layout when asked); a null text when the tool fails.
QString pdfText(const QString& path, bool layout = false);
// The page count pdfinfo gives; -1 when it fails.
int pdfPageCount(const QString& path);
// The first of `parts` that does not follow the ones before it in `text`;
// empty when all stand there in order.
QString firstMissingInOrder(const QString& text, const QStringList& parts);

} // namespace dovalek::test
