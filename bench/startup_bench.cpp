// Time from process start to the first painted frame of the main window.
// Starts the real program a number of times and prints the median.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// Runs the program one process at a time, with a shared temporary home, and takes the time on the
// parent's clock from just before the start until the child's output mentions its first frame. The
// child is then given up to 30 seconds to end. A run that exits without that text stops the
// benchmark with an error.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir home;
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A platform chosen by the caller is kept; offscreen is only the default.
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DOVALEK_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), home.path());
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(VELTRANO_EXE), {});
        qint64 firstFrame = -1;
        while (firstFrame < 0 && process.state() != QProcess::NotRunning) {
            // The 50 ms limit lets the loop notice a child that ended silently.
            process.waitForReadyRead(50);
            if (process.readAllStandardOutput().contains("first-frame-ms"))
                firstFrame = timer.elapsed();
        }
        process.waitForFinished(30000);
        if (firstFrame < 0) {
            std::fprintf(stderr, "run %d: the program painted no frame (exit %d)\n", i, process.exitCode());
            return 1;
        }
        times.push_back(firstFrame);
    }
    std::sort(times.begin(), times.end());
    // With 10 runs the median is index 5, the sixth smallest time.
    std::printf("startup to first frame: median %lld ms, min %lld ms, max %lld ms over %d runs\n",
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.front()),
                static_cast<long long>(times.back()), runs);
    return 0;
}
