#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace dovalek {

class CompoundFileReader;

// One stream of a compound file, read by position. A stream that lies in one
// piece in memory is read in place; one whose sectors are scattered or lie in
// a file is read through a bounded window of its sectors, so that a large
// stream is never held whole. Lives no longer than the reader it came from.
class CompoundStream {
public:
    qsizetype size() const { return size_; }

    // length bytes from position on, or fewer where the stream ends. The view
    // lives until the next read.
    QByteArrayView read(qsizetype position, qsizetype length)
    {
        if (position >= windowStart_ && length <= windowLength_ && position - windowStart_ <= windowLength_ - length)
            return QByteArrayView(windowData_ + (position - windowStart_), length);
        return readOutsideWindow(position, length);
    }

private:
    friend class CompoundFileReader;

    // Bytes held by the reader or by the stream itself (a mini stream).
    explicit CompoundStream(QByteArrayView inPlace);
    explicit CompoundStream(QByteArray held);
    // The first size bytes of the chain's sectors, read from the reader's source.
    CompoundStream(const CompoundFileReader& reader, std::vector<std::uint32_t> chain, qsizetype size);

    QByteArrayView readOutsideWindow(qsizetype position, qsizetype length);

    const CompoundFileReader* reader_ = nullptr;
    std::vector<std::uint32_t> chain_;
    QByteArray held_;
    qsizetype size_ = 0;
    const char* windowData_ = nullptr;
    qsizetype windowStart_ = 0;
    qsizetype windowLength_ = 0;
};

} // namespace dovalek
