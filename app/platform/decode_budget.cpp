#include "app/platform/decode_budget.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dovalek {

namespace {

// glibc raises its mapping threshold to the size of each mapped block freed
// (up to 32 MB): after one photo, a decode's large blocks come from its
// thread's own pool, whose top that pool keeps, so every decoding thread
// held a photo's coefficients after it was done (24 MB each for a 24 MP
// progressive JPEG). A fixed threshold maps them each time; the pools give
// back a free top of twice that, as glibc's own rule would.
void decodeBudgetMapLargeBlocks()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(DecodeBudget::kMappedBytes));
    mallopt(M_TRIM_THRESHOLD, int(2 * DecodeBudget::kMappedBytes));
#endif
}

} // namespace

DecodeBudget& DecodeBudget::shared()
{
    static DecodeBudget budget = [] {
        decodeBudgetMapLargeBlocks();
        return DecodeBudget(kSharedBytes, kTotalBytes);
    }();
    return budget;
}

DecodeBudget::DecodeBudget(qint64 capacity, qint64 total)
    : capacity_(std::max<qint64>(1, capacity))
    , total_(std::max(capacity_, total))
{
}

DecodeBudget::Lease DecodeBudget::acquire(qint64 bytes)
{
    const bool shared = bytes <= capacity_;
    const qint64 wanted = std::clamp<qint64>(bytes, 0, total_);
    std::unique_lock lock(mutex_);
    // Tickets keep the order: a large decode is not overtaken for ever by small ones.
    const quint64 ticket = nextTicket_++;
    turn_.wait(lock, [&] {
        if (serving_ != ticket)
            return false;
        if (inUse_ == 0)
            return true;
        return inUse_ + wanted <= total_ && (!shared || sharedInUse_ + wanted <= capacity_);
    });
    ++serving_;
    inUse_ += wanted;
    if (shared)
        sharedInUse_ += wanted;
    peak_ = std::max(peak_, inUse_);
    lock.unlock();
    turn_.notify_all();
    return Lease(this, wanted, shared);
}

void DecodeBudget::give(qint64 bytes, bool shared)
{
    {
        const std::lock_guard lock(mutex_);
        inUse_ -= bytes;
        if (shared)
            sharedInUse_ -= bytes;
    }
    turn_.notify_all();
}

qint64 DecodeBudget::inUse() const
{
    const std::lock_guard lock(mutex_);
    return inUse_;
}

qint64 DecodeBudget::peak() const
{
    const std::lock_guard lock(mutex_);
    return peak_;
}

void DecodeBudget::resetPeak()
{
    const std::lock_guard lock(mutex_);
    peak_ = inUse_;
}

DecodeBudget::Lease::Lease(DecodeBudget* budget, qint64 bytes, bool shared)
    : budget_(budget)
    , bytes_(bytes)
    , shared_(shared)
{
}

DecodeBudget::Lease::Lease(Lease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr))
    , bytes_(std::exchange(other.bytes_, 0))
    , shared_(other.shared_)
{
}

DecodeBudget::Lease& DecodeBudget::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
        shared_ = other.shared_;
    }
    return *this;
}

DecodeBudget::Lease::~Lease()
{
    release();
}

void DecodeBudget::Lease::release()
{
    if (budget_)
        std::exchange(budget_, nullptr)->give(std::exchange(bytes_, 0), shared_);
}

} // namespace dovalek
