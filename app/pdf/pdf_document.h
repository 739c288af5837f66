#pragma once

#include "app/pdf/block.h"
#include "app/pdf/display_list.h"

#include <QColor>
#include <QMarginsF>

#include <vector>

namespace dovalek {

class TextMeasurer;

// A document as runs of A4 pages: flowing sections (a header repeated on
// every page), single pages and full-bleed pages. Every run starts on a new
// page. Layout turns it into a display list; content that does not fit never
// fails the document: it continues on a further page.
class PdfDocument {
public:
    static constexpr double kMargin = 40.0;

    struct Run {
        std::vector<BlockPtr> blocks;
        BlockPtr header;
        QMarginsF margins;
        QColor background;
    };

    void addSection(std::vector<BlockPtr> blocks, BlockPtr header = nullptr, const QColor& background = QColor());
    void addSinglePage(std::vector<BlockPtr> blocks, const QColor& background = QColor());
    void addFullBleedPage(BlockPtr content, const QColor& background = QColor());
    void addRun(Run run);

    const std::vector<Run>& runs() const { return runs_; }
    static double textWidth() { return kPageWidth - 2 * kMargin; }

    DisplayList layout(TextMeasurer& measurer) const;

private:
    std::vector<Run> runs_;
};

} // namespace dovalek
