// Reading a stored multi-select back: the special-installation options,
// some holding ", ", in stored texts of 10, 1,000 and 100,000 values (the
// last as long as an odd import could make one).
// bench_multi_select_reader
#include "app/utils/multi_select_options.h"

#include <QElapsedTimer>

#include <cstdio>

using namespace dovalek;

int main()
{
    const QStringList options = allOptions(bijzondereInstallatieOptions());
    for (const int count : {10, 1000, 100000}) {
        QStringList values;
        for (int i = 0; i < count; ++i)
            values.append(options.at(i % options.size()));
        const QString stored = joinMultiSelect(values);
        const int rounds = count >= 100000 ? 3 : count >= 1000 ? 100 : 10000;
        QElapsedTimer timer;
        timer.start();
        qsizetype read = 0;
        for (int r = 0; r < rounds; ++r)
            read += readMultiSelect(stored, options).size();
        const double ms = double(timer.nsecsElapsed()) / 1e6 / rounds;
        std::printf("values %7d  read %.3f ms  (%lld values per round)\n", count, ms,
                    static_cast<long long>(read / rounds));
    }
    return 0;
}
