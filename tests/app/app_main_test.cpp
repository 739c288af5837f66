#include "app/l10n/app_language.h"
#include "app/main.h"
#include "app/platform/sqlite_library.h"
#include "app/ui/page.h"
#include "app/ui/theme.h"
#include "app/veltrano.h"
#include "tests/support/temp_app_dirs.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace dovalek;

class AppMainTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempAppDirs> dirs_;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SqliteLibrary::install(std::make_unique<SystemSqliteLibrary>());
        // The home screen reads the database as soon as it exists.
        dirs_ = std::make_unique<test::TempAppDirs>();
    }
    void cleanupTestCase()
    {
        QThreadPool::globalInstance()->waitForDone();
        dirs_.reset();
    }

    void startsInDutchWithTheFixedTheme()
    {
        std::unique_ptr<QWidget> root = runApp({QStringLiteral("ignored")});
        QVERIFY(qobject_cast<Veltrano*>(root.get()));
        QCOMPARE(AppLanguage::instance().code(), QStringLiteral("nl"));
        QCOMPARE(QLocale().language(), QLocale::Dutch);
        QCOMPARE(qApp->palette().color(QPalette::Window), Theme::colors().surface);
        QVERIFY(!qApp->styleSheet().isEmpty());
    }

    void switchesLanguageThroughAnyPageAndNeverStoresIt()
    {
        Veltrano root;
        auto* page = new Page;
        root.setHomePage(page);
        auto* deep = new QLabel(page);
        QSignalSpy spy(&root, &Veltrano::localeChanged);

        Veltrano::setLocale(deep, QStringLiteral("en"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(root.locale(), QStringLiteral("en"));
        QCOMPARE(QLocale().language(), QLocale::English);

        Veltrano::setLocale(deep, QStringLiteral("en"));
        QCOMPARE(spy.count(), 1);

        // A new root application (the next start) is Dutch again.
        Veltrano next;
        QCOMPARE(next.locale(), QStringLiteral("nl"));
    }

    void setLocaleOutsideTheRootChangesNothing()
    {
        Veltrano root;
        QLabel stray;
        Veltrano::setLocale(&stray, QStringLiteral("en"));
        QCOMPARE(root.locale(), QStringLiteral("nl"));
    }

    void themeIsLightAndSeededBlue()
    {
        const ThemeColors& c = Theme::colors();
        QVERIFY(c.surface.lightness() > 240);
        QVERIFY(c.onSurface.lightness() < 40);
        QCOMPARE(c.primary.hslHue(), QColor::fromRgb(ThemeColors::seed).hslHue());
        QVERIFY(!Theme::styleSheet().contains(QLatin1Char('@')));
    }
};

QTEST_MAIN(AppMainTest)
#include "app_main_test.moc"
