/*
 * Searches the stored display list page by page, in item order within a page, so the first match
 * wins. Each run is tested alone: a text split over two runs is not found.
 */
#include "app/pdf/recording_backend.h"

namespace dovalek {

QStringList RecordingBackend::texts(int page) const
{
    QStringList out;
    for (const TextItem* t : items<TextItem>(page))
        out << t->text;
    return out;
}

QString RecordingBackend::pageText(int page) const
{
    return texts(page).join(QLatin1Char(' '));
}

int RecordingBackend::pageOf(const QString& text) const
{
    for (int p = 0; p < pageCount(); ++p) {
        for (const TextItem* t : items<TextItem>(p)) {
            if (t->text.contains(text))
                return p;
        }
    }
    return -1;
}

// The result points into the stored list, so it holds only until the next render; without a match
// `page` stays untouched.
const TextItem* RecordingBackend::findText(const QString& text, int* page) const
{
    for (int p = 0; p < pageCount(); ++p) {
        for (const TextItem* t : items<TextItem>(p)) {
            if (t->text.contains(text)) {
                if (page)
                    *page = p;
                return t;
            }
        }
    }
    return nullptr;
}

} // namespace dovalek
