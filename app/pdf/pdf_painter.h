#pragma once

#include "app/pdf/display_list.h"

#include <QByteArray>

#include <QString>
#include <QStringList>

class QIODevice;

namespace dovalek {

// Paints a display list as a PDF onto a device (1200 dpi, no metadata).
// Photos are decoded at their printed size, a page ahead and in parallel, so
// that memory stays bounded by two pages of images.
class PdfPainter {
public:
    // Returns what was left out: one message per image that could not be decoded.
    static QStringList paint(const DisplayList& list, QIODevice* device);
    static QByteArray toBytes(const DisplayList& list);
    // How many threads decode photos; 0 (the default) uses every core.
    static void setDecodeThreads(int threads);
};

} // namespace dovalek
