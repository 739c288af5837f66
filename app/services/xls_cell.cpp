/*
 * Implements a cell as a tagged union, with texts in reference-counted nodes on the heap. kind_
 * decides which union member may be read and whether the cell owns a reference. Copies share a
 * node, moves take it over, and release() gives the reference back.
 */
#include "app/services/xls_cell.h"

#include <atomic>
#include <utility>

namespace dovalek {

struct XlsCell::TextNode {
    std::atomic<int> refs{1};
    QString text;
};

static_assert(sizeof(XlsCell) == 16, "a cell must stay small: large sheets hold millions of them");

XlsCell XlsCell::fromNumber(double value) noexcept
{
    XlsCell cell;
    cell.kind_ = Kind::Number;
    cell.number_ = value;
    return cell;
}

XlsCell XlsCell::fromText(const QString& text)
{
    XlsCell cell;
    // kind_ is set after the allocation: if that throws, the cell is still Empty and its
    // destructor frees nothing.
    cell.text_ = new TextNode{{1}, text};
    cell.kind_ = Kind::Text;
    return cell;
}

XlsCell::XlsCell(const XlsCell& other) noexcept
    : kind_(other.kind_)
{
    if (kind_ == Kind::Text) {
        text_ = other.text_;
        // Relaxed order is enough, as `other` keeps the node alive meanwhile.
        text_->refs.fetch_add(1, std::memory_order_relaxed);
    } else {
        number_ = other.number_;
    }
}

XlsCell::XlsCell(XlsCell&& other) noexcept
    : kind_(other.kind_)
{
    if (kind_ == Kind::Text)
        text_ = other.text_;
    else
        number_ = other.number_;
    // The source gives up its reference, so the count stays the same.
    other.kind_ = Kind::Empty;
}

XlsCell& XlsCell::operator=(const XlsCell& other) noexcept
{
    if (this != &other) {
        XlsCell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

XlsCell& XlsCell::operator=(XlsCell&& other) noexcept
{
    if (this != &other) {
        release();
        kind_ = other.kind_;
        if (kind_ == Kind::Text)
            text_ = other.text_;
        else
            number_ = other.number_;
        other.kind_ = Kind::Empty;
    }
    return *this;
}

XlsCell::~XlsCell()
{
    release();
}

void XlsCell::release() noexcept
{
    // fetch_sub returns the old count, so 1 means this was the last reference.
    if (kind_ == Kind::Text && text_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete text_;
    kind_ = Kind::Empty;
}

const QString& XlsCell::text() const noexcept
{
    static const QString empty;
    return kind_ == Kind::Text ? text_->text : empty;
}

bool XlsCell::operator==(const XlsCell& other) const noexcept
{
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case Kind::Empty:
        return true;
    case Kind::Number:
        return number_ == other.number_;
    case Kind::Text:
        // Cells sharing a node are equal without comparing characters.
        return text_ == other.text_ || text_->text == other.text_->text;
    }
    return false;
}

} // namespace dovalek
