/*
 * Packs a cell into 64 bits and counts the references to its text. A text cell owns one reference
 * to a TextNode: copies add one, moves hand it over, and release gives it back.
 */
#include "app/formats/xls/xls_cell.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

namespace dovalek {

// Starts with the one reference of the cell that fromText returns.
struct XlsCell::TextNode {
    std::atomic<int> refs{1};
    QString text;
};

static_assert(sizeof(XlsCell) == 8, "a cell must stay small: large sheets hold millions of them");
static_assert(sizeof(void*) == 8, "a text pointer goes into the low 48 bits of a cell");

// 1.0 is 0x3FF0... and is stored as 0xC00E...; number() flips it back.
XlsCell XlsCell::fromNumber(double value) noexcept
{
    XlsCell cell;
    // One NaN for all: the other NaN patterns mark empty cells and texts.
    const double stored = std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value;
    cell.bits_ = std::bit_cast<std::uint64_t>(stored) ^ kNumberMask;
    return cell;
}

XlsCell XlsCell::fromText(const QString& text)
{
    XlsCell cell;
    const auto address = reinterpret_cast<std::uintptr_t>(new TextNode{{1}, text});
    // User-space addresses take at most 48 bits on every platform we build for.
    Q_ASSERT((address & ~kPointerBits) == 0);
    cell.bits_ = (kTextTag << 48) | static_cast<std::uint64_t>(address);
    return cell;
}

XlsCell::XlsCell(const XlsCell& other) noexcept
    : bits_(other.bits_)
{
    if (isText())
        node()->refs.fetch_add(1, std::memory_order_relaxed);
}

// The source becomes empty, so the count stays the same.
XlsCell::XlsCell(XlsCell&& other) noexcept
    : bits_(std::exchange(other.bits_, 0))
{
}

XlsCell& XlsCell::operator=(const XlsCell& other) noexcept
{
    if (this != &other) {
        // Takes the new reference before the old one is released.
        XlsCell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

XlsCell& XlsCell::operator=(XlsCell&& other) noexcept
{
    if (this != &other) {
        release();
        bits_ = std::exchange(other.bits_, 0);
    }
    return *this;
}

XlsCell::~XlsCell()
{
    release();
}

void XlsCell::release() noexcept
{
    // The last holder deletes the node; acq_rel lets it see what other threads did before letting
    // go.
    if (isText() && node()->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete node();
    bits_ = 0;
}

const QString& XlsCell::text() const noexcept
{
    static const QString empty;
    return isText() ? node()->text : empty;
}

bool XlsCell::operator==(const XlsCell& other) const noexcept
{
    // Equal bits mean the same node, which spares comparing the characters.
    if (isText() && other.isText())
        return bits_ == other.bits_ || node()->text == other.node()->text;
    if (isNumber() && other.isNumber())
        return number() == other.number();
    return isEmpty() && other.isEmpty();
}

} // namespace dovalek
