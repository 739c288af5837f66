#include "app/platform/decode_budget.h"

#include <algorithm>
#include <utility>

namespace dovalek {

DecodeBudget& DecodeBudget::shared()
{
    static DecodeBudget budget(kSharedBytes);
    return budget;
}

DecodeBudget::DecodeBudget(qint64 capacity)
    : capacity_(std::max<qint64>(1, capacity))
{
}

DecodeBudget::Lease DecodeBudget::acquire(qint64 bytes)
{
    const qint64 wanted = std::clamp<qint64>(bytes, 0, capacity_);
    std::unique_lock lock(mutex_);
    // Tickets keep the order: a large decode is not overtaken for ever by small ones.
    const quint64 ticket = nextTicket_++;
    turn_.wait(lock, [&] { return serving_ == ticket && (inUse_ == 0 || inUse_ + wanted <= capacity_); });
    ++serving_;
    inUse_ += wanted;
    peak_ = std::max(peak_, inUse_);
    lock.unlock();
    turn_.notify_all();
    return Lease(this, wanted);
}

void DecodeBudget::give(qint64 bytes)
{
    {
        const std::lock_guard lock(mutex_);
        inUse_ -= bytes;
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

DecodeBudget::Lease::Lease(DecodeBudget* budget, qint64 bytes)
    : budget_(budget)
    , bytes_(bytes)
{
}

DecodeBudget::Lease::Lease(Lease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr))
    , bytes_(std::exchange(other.bytes_, 0))
{
}

DecodeBudget::Lease& DecodeBudget::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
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
        std::exchange(budget_, nullptr)->give(std::exchange(bytes_, 0));
}

} // namespace dovalek
