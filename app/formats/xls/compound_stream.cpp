#include "app/formats/xls/compound_stream.h"

#include "app/formats/xls/compound_file_reader.h"

#include <algorithm>
#include <utility>

namespace dovalek {

namespace {

// Enough for any BIFF record but the rare one above 64 kB, for which the
// window grows.
constexpr qsizetype kStreamWindow = 64 * 1024;

} // namespace

CompoundStream::CompoundStream(QByteArrayView inPlace)
    : size_(inPlace.size())
    , windowData_(inPlace.data())
    , windowLength_(inPlace.size())
{
}

CompoundStream::CompoundStream(QByteArray held)
    : held_(std::move(held))
    , size_(held_.size())
    , windowData_(held_.constData())
    , windowLength_(held_.size())
{
}

CompoundStream::CompoundStream(const CompoundFileReader& reader, std::vector<std::uint32_t> chain, qsizetype size)
    : reader_(&reader)
    , chain_(std::move(chain))
    , size_(size)
{
}

QByteArrayView CompoundStream::readOutsideWindow(qsizetype position, qsizetype length)
{
    if (position < 0 || length <= 0 || position >= size_)
        return {};
    length = std::min(length, size_ - position);
    if (!reader_) // the whole stream is the window
        return QByteArrayView(windowData_ + position, length);
    const qsizetype filled = std::min(size_ - position, std::max(kStreamWindow, length));
    windowLength_ = 0; // until the new window is read whole
    if (held_.size() < filled)
        held_.resize(filled);
    reader_->readChain(chain_, position, held_.data(), filled);
    windowData_ = held_.constData();
    windowStart_ = position;
    windowLength_ = filled;
    return QByteArrayView(windowData_, length);
}

} // namespace dovalek
