#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace dovalek {

// The one allowance of working memory that every image decode of the process
// draws on (pages, thumbnails, reports), so that however many threads decode
// at once, what they hold together stays bounded. A decode asks for what it
// will hold while it runs and waits its turn, first come first served. The
// decodes that fit the shared allowance hold at most that together; one that
// needs more (a progressive photo's coefficients) counts what it asks for
// against the total, so that as many such run at once as the total holds,
// and one larger than the total runs when no other decode does.
// What a decode frees must leave with it, or it stays held once per thread:
// the shared allowance has every block of kMappedBytes or more mapped for
// itself (a progressive JPEG's coefficients, a decoded eighth, a PNG read
// whole), given back to the system as it is freed.
// Safe on any thread; never wait for it on the window's thread.
class DecodeBudget {
public:
    // What decodes may hold together; a single larger one runs alone.
    static constexpr qint64 kSharedBytes = 48LL * 1024 * 1024;
    // What every decode of the process holds together at most: the 256 MB
    // the program may hold above its footprint, less what a report holds
    // besides its decodes (the decoding window, the writer, the pools).
    static constexpr qint64 kTotalBytes = 224LL * 1024 * 1024;
    // Blocks from this size up are mapped for themselves; the phone photos
    // of a report decode in smaller ones, which each thread's pool reuses.
    static constexpr qint64 kMappedBytes = 4LL * 1024 * 1024;

    static DecodeBudget& shared();

    // `total` below `capacity`: decodes larger than the allowance run alone.
    explicit DecodeBudget(qint64 capacity, qint64 total = 0);
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Held for as long as the decode runs.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        void release();

    private:
        friend class DecodeBudget;
        Lease(DecodeBudget* budget, qint64 bytes, bool shared);
        DecodeBudget* budget_ = nullptr;
        qint64 bytes_ = 0;
        bool shared_ = true;
    };

    // Blocks until `bytes` are free: within the shared allowance, or for a
    // larger decode within the total (at most the total).
    Lease acquire(qint64 bytes);

    qint64 capacity() const { return capacity_; }
    qint64 total() const { return total_; }
    // What running decodes hold now, and the most they held at once.
    qint64 inUse() const;
    qint64 peak() const;
    void resetPeak();

private:
    void give(qint64 bytes, bool shared);

    const qint64 capacity_;
    const qint64 total_;
    mutable std::mutex mutex_;
    std::condition_variable turn_;
    qint64 inUse_ = 0; // by every lease
    qint64 sharedInUse_ = 0; // by those within the shared allowance
    qint64 peak_ = 0;
    quint64 nextTicket_ = 0;
    quint64 serving_ = 0;
};

} // namespace dovalek
