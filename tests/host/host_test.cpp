#include "app/platform/sqlite_library.h"
#include "app/utils/app_exception.h"
#include "host/host_main.h"
#include "host/host_window.h"
#include "host/platform_registration.h"
#include "host/window_geometry.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace dovalek;

namespace {

class FailingSqlite final : public SqliteLibrary {
public:
    void check() override { throw AppException(QStringLiteral("sqlite3.dll ontbreekt")); }
};

// Closes the main window once it is shown, as the user would.
void closeMainWindowWhenShown(QString* seenTitle, QSize* seenSize)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<HostWindow*>(w) && w->isVisible()) {
                *seenTitle = w->windowTitle();
                *seenSize = w->size();
                w->close();
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start(10);
}

} // namespace

class HostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scalesTheFrameForTheMonitorDpi_data();
    void scalesTheFrameForTheMonitorDpi();
    void normalCloseExitsWithZero();
    void failingContentExitsWithOneAndReports();
    void failingSqliteCheckStopsTheStart();
    void programStartsPaintsAndExitsCleanly();
};

void HostTest::scalesTheFrameForTheMonitorDpi_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("96") << 96.0 << QRect(10, 10, 1280, 720);
    QTest::newRow("120 truncates 12.5") << 120.0 << QRect(12, 12, 1600, 900);
    QTest::newRow("144") << 144.0 << QRect(15, 15, 1920, 1080);
    QTest::newRow("168 truncates 17.5") << 168.0 << QRect(17, 17, 2240, 1260);
}

void HostTest::scalesTheFrameForTheMonitorDpi()
{
    QFETCH(double, dpi);
    QFETCH(QRect, expected);
    QCOMPARE(scaleFrameForDpi(HostWindowDefaults::origin, HostWindowDefaults::size, dpi), expected);
}

void HostTest::normalCloseExitsWithZero()
{
    QString title;
    QSize size;
    closeMainWindowWhenShown(&title, &size);
    HostOptions options;
    options.registerPlatform = [] {};
    options.makeContent = [](const QStringList&) { return std::make_unique<QLabel>(QStringLiteral("content")); };
    options.reportFatal = [](const QString& m) { QFAIL(qPrintable(m)); };
    QCOMPARE(runHost(*qApp, {}, options), 0);
    QCOMPARE(title, QStringLiteral("veltrano"));
    QCOMPARE(size, QSize(1280, 720));
}

void HostTest::failingContentExitsWithOneAndReports()
{
    QString reported;
    HostOptions options;
    options.registerPlatform = [] {};
    options.makeContent = [](const QStringList&) -> std::unique_ptr<QWidget> {
        throw AppException(QStringLiteral("kapot"));
    };
    options.reportFatal = [&](const QString& m) { reported = m; };
    QCOMPARE(runHost(*qApp, {}, options), 1);
    QCOMPARE(reported, QStringLiteral("kapot"));
}

void HostTest::failingSqliteCheckStopsTheStart()
{
    QString reported;
    HostOptions options;
    options.registerPlatform = [] {
        registerPlatformObjects();
        SqliteLibrary::install(std::make_unique<FailingSqlite>());
    };
    options.reportFatal = [&](const QString& m) { reported = m; };
    QCOMPARE(runHost(*qApp, {}, options), 1);
    QVERIFY(reported.contains(QStringLiteral("sqlite3.dll ontbreekt")));
    // No window was left behind.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void HostTest::programStartsPaintsAndExitsCleanly()
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DOVALEK_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELTRANO_EXE), {QStringLiteral("--ignored"), QStringLiteral("argument")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(process.readAllStandardOutput().contains("first-frame-ms"), "no frame was painted");
}

QTEST_MAIN(HostTest)
#include "host_test.moc"
