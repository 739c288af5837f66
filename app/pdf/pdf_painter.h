#pragma once

#include "app/pdf/display_list.h"

#include <QByteArray>

#include <QString>
#include <QStringList>

class QIODevice;

namespace dovalek {

// Paints a display list as a PDF onto a device (1200 dpi, no metadata).
// Photos are decoded at their printed size, some pages ahead and in parallel,
// with a bound on the decoded images held however many there are.
class PdfPainter {
public:
    // Returns what was left out: one message per image that could not be
    // decoded; `inEnglish` gets the same messages in English, in that order.
    static QStringList paint(const DisplayList& list, QIODevice* device, QStringList* inEnglish = nullptr);
    static QByteArray toBytes(const DisplayList& list);
    // How many threads decode photos; 0 (the default) uses every core.
    static void setDecodeThreads(int threads);
    // The threads that setting comes to (at least two when every core is used).
    static int decodeThreadCount();
};

} // namespace dovalek
