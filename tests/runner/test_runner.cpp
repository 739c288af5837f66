// The main() of a folder's test program. With a test's name it runs that
// test here, passing the remaining arguments to QTest (`screens_tests
// checklists_test -v2 aFunction`). Otherwise it runs every test whose name
// contains the given text (every test without one), each in a process of its
// own, so that no test sees what another left behind, and fails when any did.

#include "tests/runner/test_main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace dovalek::test {

namespace {

std::map<std::string, TestEntry>& registry()
{
    static std::map<std::string, TestEntry> tests;
    return tests;
}

std::string testNameOf(const char* file)
{
    std::string name(file);
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// A hung test fails on its own, named, instead of running into the test
// command's limit (CTest gives a folder program 400 s a test, a test of its
// own 400 s: tests/CMakeLists.txt). Qt Test ends a hung test function itself
// after 300 s; this limit also ends a hang outside one (a fixture's end).
constexpr int kTestTimeoutMs = 360 * 1000;
// What a test stopped with SIGABRT may take to say where it stood.
constexpr int kAbortGraceMs = 20 * 1000;

int runEach(int argc, char** argv, const std::string& filter)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    QStringList failed;
    int ran = 0;
    for (const auto& [name, entry] : registry()) {
        if (!filter.empty() && name.find(filter) == std::string::npos)
            continue;
        ++ran;
        std::printf("==== %s\n", name.c_str());
        std::fflush(stdout);
        QElapsedTimer timer;
        timer.start();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QString::fromStdString(name)});
        bool passed = child.waitForFinished(kTestTimeoutMs);
        if (!passed) {
            std::printf("==== %s HUNG: it did not finish within %d s; stopping it\n", name.c_str(),
                        kTestTimeoutMs / 1000);
            std::fflush(stdout);
            // Aborted, Qt Test names the test function it stood in.
            ::kill(pid_t(child.processId()), SIGABRT);
            if (!child.waitForFinished(kAbortGraceMs)) {
                child.kill();
                child.waitForFinished();
            }
        }
        passed = passed && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        std::printf("==== %s %s in %.1f s\n", name.c_str(), passed ? "passed" : "FAILED", timer.elapsed() / 1000.0);
        std::fflush(stdout);
        if (!passed)
            failed << QString::fromStdString(name);
    }
    if (ran == 0) {
        std::fprintf(stderr, "no test name contains \"%s\"\n", filter.c_str());
        return 1;
    }
    std::printf("==== %d of %d tests passed%s%s\n", ran - int(failed.size()), ran,
                failed.isEmpty() ? "" : "; failed: ", qPrintable(failed.join(QStringLiteral(", "))));
    return failed.isEmpty() ? 0 : 1;
}

} // namespace

bool registerTest(const char* file, TestEntry entry)
{
    registry().emplace(testNameOf(file), entry);
    return true;
}

} // namespace dovalek::test

int main(int argc, char** argv)
{
    using namespace dovalek::test;
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& test : registry())
            std::printf("%s\n", test.first.c_str());
        return 0;
    }
    if (argc >= 2) {
        const auto found = registry().find(argv[1]);
        if (found != registry().end()) {
            std::vector<char*> args{argv[0]};
            args.insert(args.end(), argv + 2, argv + argc);
            args.push_back(nullptr);
            return found->second(int(args.size()) - 1, args.data());
        }
    }
    return runEach(argc, argv, argc >= 2 ? argv[1] : "");
}
