#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>

namespace dovalek::test {

// What a child process under a file-size limit answered: `exited` when it
// ended of itself, `answer` what its work returned.
struct FullDiskAnswer {
    bool exited = false;
    QByteArray answer;
};

// Runs `work` in a child process whose files may grow to `maxFileBytes` and
// no further, with SIGXFSZ ignored, so that a write beyond fails as on a full
// disk. The child hands back what `work` returns (work catches what it
// throws) and ends; the caller's process is not touched. On a system without
// fork(), `exited` is false.
FullDiskAnswer runOnAFullDisk(std::size_t maxFileBytes, const std::function<QByteArray()>& work);

// While it lives, no file of this process grows beyond `maxFileBytes` (SIGXFSZ
// ignored), so that a write beyond fails as on a full disk: for a route that
// runs on the window's threads, which a child process would not have. Smaller
// files and reads go on as before; `active` is false where the limit cannot be set.
class FullDiskInThisProcess {
public:
    explicit FullDiskInThisProcess(std::size_t maxFileBytes);
    ~FullDiskInThisProcess();
    FullDiskInThisProcess(const FullDiskInThisProcess&) = delete;
    FullDiskInThisProcess& operator=(const FullDiskInThisProcess&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
    unsigned long long previousSoft_ = 0;
    unsigned long long previousHard_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

} // namespace dovalek::test
