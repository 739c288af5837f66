#pragma once

#include "app/pdf/pdf_backend.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dovalek {

// Keeps the display list it is given, with look-ups for tests: the texts of
// a page, and where a text stands.
class RecordingBackend : public PdfBackend {
public:
    void render(const DisplayList& list) override { list_ = list; }

    const DisplayList& list() const { return list_; }
    int pageCount() const { return int(list_.pages.size()); }
    // The texts of one page in painting order.
    QStringList texts(int page) const;
    // The page's text runs joined by spaces.
    QString pageText(int page) const;
    // The first page holding a run that contains the text, or -1.
    int pageOf(const QString& text) const;
    // The first text run containing the text, on any page.
    const TextItem* findText(const QString& text, int* page = nullptr) const;
    template <typename T>
    std::vector<const T*> items(int page) const
    {
        std::vector<const T*> found;
        for (const DisplayItem& item : list_.pages.at(size_t(page)).items) {
            if (const T* p = std::get_if<T>(&item.primitive))
                found.push_back(p);
        }
        return found;
    }

private:
    DisplayList list_;
};

} // namespace dovalek
