#pragma once

// The process's memory as the report benchmarks measure it (Linux).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>
#include <sys/resource.h>

namespace dovalek::bench {

// The peak resident size of the whole run.
inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Starts the peak of peakSinceResetMegabytes again, so that a report's peak
// is not the fixture's or the floor's. What those freed goes back to the
// system first: left in the allocator's pools of other threads, it would
// count as the report's though the report cannot use it.
inline void resetPeak()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A size field of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
inline double statusMegabytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0.0;
}

inline double peakSinceResetMegabytes()
{
    return statusMegabytes("VmHWM");
}

} // namespace dovalek::bench
