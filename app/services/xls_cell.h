#pragma once

#include <QString>

#include <cstdint>

namespace dovalek {

// One cell of a decoded sheet: nothing, a number or a text. Sixteen bytes, so
// that the dense grid of a large sheet stays small; texts are shared between
// the cells that refer to one shared string.
class XlsCell {
public:
    XlsCell() noexcept = default;
    static XlsCell fromNumber(double value) noexcept;
    static XlsCell fromText(const QString& text);

    XlsCell(const XlsCell& other) noexcept;
    XlsCell(XlsCell&& other) noexcept;
    XlsCell& operator=(const XlsCell& other) noexcept;
    XlsCell& operator=(XlsCell&& other) noexcept;
    ~XlsCell();

    bool isEmpty() const noexcept { return kind_ == Kind::Empty; }
    bool isNumber() const noexcept { return kind_ == Kind::Number; }
    bool isText() const noexcept { return kind_ == Kind::Text; }

    // 0 when the cell holds no number.
    double number() const noexcept { return kind_ == Kind::Number ? number_ : 0.0; }
    // The empty text when the cell holds no text.
    const QString& text() const noexcept;

    // Numbers compare by value (so NaN differs from itself), texts by content.
    bool operator==(const XlsCell& other) const noexcept;

private:
    struct TextNode;
    enum class Kind : std::uint8_t { Empty, Number, Text };

    void release() noexcept;

    union {
        double number_;
        TextNode* text_;
    };
    Kind kind_ = Kind::Empty;
};

} // namespace dovalek
