/*
 * Turns styled runs into words, wraps the words into positioned lines and paints those lines
 * aligned in a rectangle. splitWords() cuts the runs at line feeds and white space, wrap() fills
 * lines by measured advance, and lines() keeps the result for the last width. Height, cut
 * positions and painting all read lines(), so at one width they agree on the breaks. The runs do
 * not change after construction, so the cache compares the width alone.
 */
#include "app/pdf/paragraph_block.h"

#include "app/pdf/canvas.h"
#include "app/pdf/text_measurer.h"

#include <algorithm>
#include <limits>

namespace dovalek {

namespace {

// A piece of a word in one style; glued to the piece before when no white
// space stood between them (a coloured word followed by a comma).
struct Segment {
    QString text;
    // Index of the run the text came from, which leads to its TextStyle.
    int style = 0;
    bool spaceBefore = false;
};

using Word = std::vector<Segment>;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0) || c == QLatin1Char('\r');
}

// Splits the runs into hard lines (at line feeds) of words.
std::vector<std::vector<Word>> splitWords(const std::vector<TextRun>& runs)
{
    // Starting with one hard line means that empty text still gives one line, without words.
    std::vector<std::vector<Word>> hardLines(1);
    // Kept across runs, so that a run's end does not separate words: "red" followed by ", blue"
    // gives the words "red," and "blue", the first made of two segments.
    bool pendingSpace = false;
    for (int r = 0; r < int(runs.size()); ++r) {
        const QString& text = runs[r].text;
        bool segmentOpen = false;
        for (QChar c : text) {
            if (c == QLatin1Char('\n')) {
                hardLines.emplace_back();
                // White space around a line feed is dropped, which also makes a carriage return
                // before it harmless.
                pendingSpace = false;
                segmentOpen = false;
            } else if (isBlank(c)) {
                pendingSpace = true;
                segmentOpen = false;
            } else {
                auto& words = hardLines.back();
                if (!segmentOpen) {
                    if (pendingSpace || words.empty())
                        words.emplace_back();
                    words.back().push_back(Segment{QString(), r, pendingSpace});
                    segmentOpen = true;
                    pendingSpace = false;
                }
                words.back().back().text.append(c);
            }
        }
    }
    return hardLines;
}

} // namespace

ParagraphBlock::ParagraphBlock(std::vector<TextRun> runs, TextAlign align)
    : runs_(std::move(runs))
    , align_(align)
{
    // Lines without text take their height from this style.
    if (!runs_.empty())
        baseStyle_ = runs_.front().style;
}

ParagraphBlock::ParagraphBlock(const QString& text, const TextStyle& style, TextAlign align)
    : ParagraphBlock(std::vector<TextRun>{TextRun{text, style}}, align)
{
}

std::vector<ParagraphBlock::Line> ParagraphBlock::wrap(TextMeasurer& m, double width) const
{
    const auto hardLines = splitWords(runs_);
    std::vector<Line> lines;
    auto styleOf = [&](int run) -> const TextStyle& { return runs_[run].style; };
    auto wordWidth = [&](const Word& w) {
        double total = 0.0;
        for (const Segment& s : w)
            total += m.advance(s.text, styleOf(s.style));
        return total;
    };
    const double slack = 0.01; // rounding of summed advances must not push a fitting word down

    for (const auto& words : hardLines) {
        Line line;
        double x = 0.0;
        bool empty = true;
        auto finish = [&] {
            // Merge pieces of one style into one run of text per line.
            Line merged;
            // Each chunk's text already holds its leading space, so joining neighbours loses
            // nothing, and the merged chunk keeps the x of its first piece.
            for (Chunk& c : line.chunks) {
                if (!merged.chunks.empty() && merged.chunks.back().style == c.style)
                    merged.chunks.back().text += c.text;
                else
                    merged.chunks.push_back(c);
            }
            merged.width = x;
            double ascent = 0.0, descent = 0.0, leading = 0.0;
            // A blank line has no chunks to measure, and without the base style it would have no
            // height.
            if (merged.chunks.empty()) {
                ascent = m.ascent(baseStyle_);
                descent = m.descent(baseStyle_);
                leading = m.leading(baseStyle_);
            }
            for (const Chunk& c : merged.chunks) {
                ascent = std::max(ascent, m.ascent(c.style));
                descent = std::max(descent, m.descent(c.style));
                leading = std::max(leading, m.leading(c.style));
            }
            merged.ascent = ascent;
            merged.height = ascent + descent + leading;
            lines.push_back(std::move(merged));
            line = Line();
            x = 0.0;
            empty = true;
        };
        auto place = [&](const Word& w, bool withSpace) {
            for (int i = 0; i < int(w.size()); ++i) {
                const Segment& s = w[i];
                const TextStyle& st = styleOf(s.style);
                QString text = s.text;
                // The space belongs to the word's first chunk, whose x lies before it. Its advance
                // is measured apart from the text, just as in the fitting test below, so both
                // reach the same sum.
                if (i == 0 && withSpace)
                    text.prepend(QLatin1Char(' '));
                line.chunks.push_back(Chunk{text, st, x});
                x += (i == 0 && withSpace ? m.advance(QStringLiteral(" "), st) : 0.0) + m.advance(s.text, st);
            }
            empty = false;
        };

        for (const Word& word : words) {
            const double ww = wordWidth(word);
            const double space = empty ? 0.0 : m.advance(QStringLiteral(" "), styleOf(word.front().style));
            // With a width of 100, x at 60 and a space of 5, a word of 35 still fits and one of 36
            // starts the next line without a space.
            if (!empty && x + space + ww <= width + slack) {
                place(word, true);
                continue;
            }
            if (!empty)
                finish();
            if (ww <= width + slack) {
                place(word, false);
                continue;
            }
            // A word wider than the line: break it between characters.
            for (const Segment& seg : word) {
                const TextStyle& st = styleOf(seg.style);
                QString rest = seg.text;
                while (!rest.isEmpty()) {
                    int fit = 0;
                    // Binary search for the longest prefix that fits in what is left of the line;
                    // it relies on longer prefixes not being narrower.
                    int lo = 1, hi = int(rest.size());
                    while (lo <= hi) {
                        const int mid = (lo + hi) / 2;
                        if (x + m.advance(rest.left(mid), st) <= width + slack) {
                            fit = mid;
                            lo = mid + 1;
                        } else {
                            hi = mid - 1;
                        }
                    }
                    // A later segment may begin on a partly filled line; when not even one
                    // character fits there, it is tried again on a fresh line.
                    if (fit == 0 && !empty) {
                        finish();
                        continue;
                    }
                    // At least one character is taken even when the line is narrower than that, or
                    // the loop would never end. Ten characters of 10 each in a width of 35 break
                    // as 3, 3, 3 and 1.
                    fit = std::max(fit, 1);
                    line.chunks.push_back(Chunk{rest.left(fit), st, x});
                    x += m.advance(rest.left(fit), st);
                    empty = false;
                    rest = rest.mid(fit);
                    // The last piece leaves its line open, so the next segment or word can follow
                    // on it.
                    if (!rest.isEmpty())
                        finish();
                }
            }
        }
        finish();
    }
    return lines;
}

const std::vector<ParagraphBlock::Line>& ParagraphBlock::lines(TextMeasurer& measurer, double width)
{
    // The returned reference shows other lines once a different width is asked for, so callers
    // should not keep it across such a call.
    if (width != cachedWidth_) {
        cachedLines_ = wrap(measurer, width);
        cachedWidth_ = width;
    }
    return cachedLines_;
}

double ParagraphBlock::height(TextMeasurer& measurer, double width)
{
    double total = 0.0;
    for (const Line& l : lines(measurer, width))
        total += l.height;
    return total;
}

double ParagraphBlock::naturalWidth(TextMeasurer& measurer)
{
    double widest = 0.0;
    // At this width only line feeds break lines, so the widest hard line is the result.
    for (const Line& l : lines(measurer, std::numeric_limits<double>::max()))
        widest = std::max(widest, l.width);
    // Marks the cache as stale, so the next layout wraps again.
    cachedWidth_ = -1.0;
    return widest;
}

std::vector<double> ParagraphBlock::cutPositions(TextMeasurer& measurer, double width)
{
    std::vector<double> cuts;
    double y = 0.0;
    for (const Line& l : lines(measurer, width)) {
        y += l.height;
        // Cuts lie at the bottom of each line: heights 12, 12 and 14 give 12, 24 and 38, the last
        // being the full height.
        cuts.push_back(y);
    }
    return cuts;
}

void ParagraphBlock::paint(Canvas& canvas, const QRectF& rect)
{
    double y = rect.top();
    // The rectangle needs the width used for measuring; another one wraps the text anew and may
    // give a different number of lines.
    for (const Line& l : lines(canvas.measurer(), rect.width())) {
        double offset = 0.0;
        if (align_ == TextAlign::Center)
            offset = (rect.width() - l.width) / 2.0;
        else if (align_ == TextAlign::Right)
            offset = rect.width() - l.width;
        for (const Chunk& c : l.chunks) {
            if (c.text.trimmed().isEmpty())
                continue;
            // All chunks of a line share one baseline, set by its largest ascent, so mixed text
            // sizes stand level.
            canvas.add(TextItem{QPointF(rect.left() + offset + c.x, y + l.ascent), c.text, c.style});
        }
        y += l.height;
    }
}

} // namespace dovalek
