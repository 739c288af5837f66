#pragma once

#include <QString>

#include <bit>
#include <cstdint>

namespace dovalek {

// One cell of a decoded sheet: nothing, a number or a text. Eight bytes, so
// that the dense grid of a large sheet stays small: a number is its double
// (every NaN as the one quiet NaN), and an empty cell and a text pointer take
// NaN patterns no number can have. Texts are shared between the cells that
// refer to one shared string.
class XlsCell {
public:
    XlsCell() noexcept = default; // all bits zero: an empty grid is zeroed memory
    static XlsCell fromNumber(double value) noexcept;
    static XlsCell fromText(const QString& text);

    XlsCell(const XlsCell& other) noexcept;
    XlsCell(XlsCell&& other) noexcept;
    XlsCell& operator=(const XlsCell& other) noexcept;
    XlsCell& operator=(XlsCell&& other) noexcept;
    ~XlsCell();

    bool isEmpty() const noexcept { return bits_ == 0; }
    bool isText() const noexcept { return (bits_ >> 48) == kTextTag; }
    bool isNumber() const noexcept { return !isEmpty() && !isText(); }

    // 0 when the cell holds no number.
    double number() const noexcept { return isNumber() ? std::bit_cast<double>(bits_ ^ kNumberMask) : 0.0; }
    // The empty text when the cell holds no text.
    const QString& text() const noexcept;

    // Numbers compare by value (so NaN differs from itself), texts by content.
    bool operator==(const XlsCell& other) const noexcept;

private:
    struct TextNode;

    // A number is stored as its bits flipped by this mask, so that zero bits
    // stand for an empty cell: they would be the flipped NaN 0xFFFE..., and
    // no NaN other than the quiet one is ever stored.
    static constexpr std::uint64_t kNumberMask = 0xFFFE'0000'0000'0000ULL;
    // A text: these top 16 bits (the flipped NaN 0xFFFC...) over the pointer.
    static constexpr std::uint64_t kTextTag = 0x0002;
    static constexpr std::uint64_t kPointerBits = 0x0000'FFFF'FFFF'FFFFULL;

    TextNode* node() const noexcept
    {
        return reinterpret_cast<TextNode*>(static_cast<std::uintptr_t>(bits_ & kPointerBits));
    }
    void release() noexcept;

    std::uint64_t bits_ = 0;
};

} // namespace dovalek
