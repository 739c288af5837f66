#pragma once

#include "app/pdf/block.h"
#include "app/pdf/display_list.h"

#include <QString>

#include <vector>

namespace dovalek {

struct TextRun {
    QString text;
    TextStyle style;
};

enum class TextAlign { Left, Center, Right };

// One paragraph of runs, each with its own style: wrapped at word boundaries,
// over-long words broken where they must, line feeds kept as line breaks.
class ParagraphBlock : public Block {
public:
    struct Chunk {
        QString text;
        TextStyle style;
        double x = 0.0; // from the paragraph's left edge
    };
    struct Line {
        std::vector<Chunk> chunks;
        double width = 0.0;
        double ascent = 0.0;
        double height = 0.0;
    };

    ParagraphBlock(std::vector<TextRun> runs, TextAlign align = TextAlign::Left);
    ParagraphBlock(const QString& text, const TextStyle& style, TextAlign align = TextAlign::Left);

    double height(TextMeasurer& measurer, double width) override;
    double naturalWidth(TextMeasurer& measurer) override;
    void paint(Canvas& canvas, const QRectF& rect) override;
    std::vector<double> cutPositions(TextMeasurer& measurer, double width) override;

    // The wrapped lines at a width (cached for the last width asked).
    const std::vector<Line>& lines(TextMeasurer& measurer, double width);
    const std::vector<TextRun>& runs() const { return runs_; }

private:
    std::vector<Line> wrap(TextMeasurer& measurer, double width) const;

    std::vector<TextRun> runs_;
    TextAlign align_;
    TextStyle baseStyle_;
    double cachedWidth_ = -1.0;
    std::vector<Line> cachedLines_;
};

} // namespace dovalek
