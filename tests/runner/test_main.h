#pragma once

// The tests of one folder form one program, compiled in batches of several
// files: a header parsed once per batch rather than once per file is most of
// what the test build costs. So a test file does not define main(); it
// registers its test object under the file's name, and the folder program's
// runner starts it (tests/runner/test_runner.cpp).

#include <QTest>

namespace dovalek::test {

using TestEntry = int (*)(int argc, char** argv);

// `file` is the test's source path; the test is named after the file.
bool registerTest(const char* file, TestEntry entry);

} // namespace dovalek::test

// As QTest's own main() would run the object: the same application object,
// attributes and source path.
#define DOVALEK_TEST_MAIN_WRAPPER(TestObject, ...)                                                                     \
    [[maybe_unused]] const bool dovalekTestRegistered##TestObject = ::dovalek::test::registerTest(                     \
        __FILE__, [](int argc, char** argv) -> int {                                                                   \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                         \
            __VA_ARGS__                                                                                                \
            TestObject tc;                                                                                             \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            return QTest::qExec(&tc, argc, argv);                                                                      \
        });

#define DOVALEK_TEST_MAIN(TestObject) DOVALEK_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define DOVALEK_TEST_GUILESS_MAIN(TestObject) DOVALEK_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define DOVALEK_TEST_APPLESS_MAIN(TestObject) DOVALEK_TEST_MAIN_WRAPPER(TestObject)
