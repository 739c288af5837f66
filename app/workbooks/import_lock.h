#pragma once

#include <QString>

#include <mutex>

namespace dovalek {

// Held by every workbook and instrument-file import while it runs, so that a
// second import started meanwhile is refused instead of interleaving with it.
class ImportLock {
public:
    // Throws AppException when another import holds the lock.
    ImportLock();
    // What the refusal says; a page that refuses a second import itself says the same.
    static QString busyText();
    ~ImportLock();
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;

private:
    static std::mutex& mutex_();
};

} // namespace dovalek
