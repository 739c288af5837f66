#pragma once

#include "app/pdf/display_list.h"

namespace dovalek {

// What receives a laid-out document: the PDF painter, or a recorder in tests.
class PdfBackend {
public:
    virtual ~PdfBackend() = default;
    virtual void render(const DisplayList& list) = 0;
};

} // namespace dovalek
