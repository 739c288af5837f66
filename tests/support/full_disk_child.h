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

} // namespace dovalek::test
