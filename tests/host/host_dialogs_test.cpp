#include "app/db/database_service.h"
#include "app/screens/entry_points.h"
#include "app/screens/shell/copy_sections_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/language_scope.h"
#include "app/ui/page.h"
#include "app/ui/snack_messenger.h"
#include "app/veltrano.h"
#include "host/host_window.h"
#include "tests/support/held_database_lock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/queue_settled.h"
#include "tests/support/temp_app_dirs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace host_dialogs_test_unit {

using namespace dovalek;

namespace {

using Section = CopySectionsDialog::Section;

// The window the program builds: the host's main window with the root
// application as its content, so that a dialog opened from a page is a child
// of that window and not of the root.
struct HostFixture {
    HostFixture()
    {
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        SettingsStore::install(std::make_unique<test::MemorySettingsStore>());
        window = std::make_unique<HostWindow>([] { return std::make_unique<Veltrano>(); });
        if (!window->createNativeWindow(QStringLiteral("Dovalek"), QPoint(0, 0), QSize(1100, 800)))
            qWarning("the window was not made: %s", qPrintable(window->errorString()));
        root = qobject_cast<Veltrano*>(window->centralWidget());
        page = new Page;
        root->setHomePage(page);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window never showed");
    }
    ~HostFixture()
    {
        window.reset();
        test::poolSettled();
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        SettingsStore::uninstall();
    }

    test::TempAppDirs dirs;
    std::unique_ptr<HostWindow> window;
    Veltrano* root = nullptr;
    Page* page = nullptr;
};

std::int64_t withSwitchboards(int count)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t id = db.createInspection();
    for (int i = 0; i < count; ++i) {
        Switchboard board;
        board.inspectionId = id;
        board.name = QStringLiteral("V%1").arg(i + 1);
        db.insertSwitchboard(board);
    }
    return id;
}

} // namespace

// The copy dialog as the program opens it, on the host's window: it loads
// again for every source chosen, through the window's own queue, and says
// in itself why a check failed.
class HostDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<HostFixture> f_;

private Q_SLOTS:
    void init() { f_ = std::make_unique<HostFixture>(); }
    void cleanup() { f_.reset(); }

    void everySourceChosenLoadsItsCounts()
    {
        const std::int64_t first = withSwitchboards(1);
        const std::int64_t second = withSwitchboards(2);
        const std::int64_t target = withSwitchboards(0);
        CopySectionsDialog dialog(f_->page, target, {{first, {}, {}, {}}, {second, {}, {}, {}}});
        // Its reads queue behind the window's saves, and its messages reach the window.
        QCOMPARE(DbQueue::find(&dialog), f_->root->queue());
        QCOMPARE(SnackMessenger::of(&dialog), f_->root->messenger());
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        QCheckBox* boards = dialog.sectionBox(Section::Switchboards);
        QTRY_COMPARE(boards->text(), QStringLiteral("Verdelers (1)"));

        for (const auto& [source, shown] : {std::pair{second, "Verdelers (2)"}, std::pair{first, "Verdelers (1)"},
                                            std::pair{second, "Verdelers (2)"}}) {
            dialog.chooseSource(source);
            QTRY_COMPARE(boards->text(), QString::fromLatin1(shown));
            QVERIFY(boards->isEnabled());
            QVERIFY(dialog.confirmButton()->isEnabled());
        }
        dialog.confirmButton()->click();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(DatabaseService::instance().getSwitchboards(target).size(), std::size_t(2));
    }

    void aCheckUnderAnotherProgramsLockSaysWhyAndKeepsTheStep_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("said");
        QTest::newRow("nl") << "nl"
                            << "Controle op duplicaten mislukt: de database is in gebruik door een ander programma.\n"
                               "Er is niets overgenomen. Probeer het opnieuw met \"Overnemen\"";
        QTest::newRow("en") << "en"
                            << "Checking for duplicates failed: the database is in use by another program.\n"
                               "Nothing was copied. Try again with \"Overnemen\"";
    }
    void aCheckUnderAnotherProgramsLockSaysWhyAndKeepsTheStep()
    {
        QFETCH(QString, language);
        QFETCH(QString, said);
        LanguageScope::apply(language);
        const std::int64_t source = withSwitchboards(2);
        const std::int64_t target = withSwitchboards(0);
        CopySectionsDialog dialog(f_->page, target, {{source, {}, {}, {}}});
        QSignalSpy finished(&dialog, &QDialog::finished);
        QSignalSpy settled(&dialog, &CopySectionsDialog::settled);
        dialog.open();
        QTRY_VERIFY(dialog.confirmButton()->isEnabled());
        dialog.sectionBox(Section::Defects)->setChecked(false);
        settled.clear();
        {
            test::HeldDatabaseLock lock(DatabaseService::instance().path());
            dialog.confirmButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 20000);
        }
        QLabel* failure = dialog.failureMessage();
        QVERIFY(failure->isVisible());
        QVERIFY2(failure->text().startsWith(said), qPrintable(failure->text()));
        QVERIFY(!failure->text().contains(QLatin1String("SQLite")));
        // The dialog stays where it was, with the choices made.
        QCOMPARE(finished.count(), 0);
        QCOMPARE(dialog.step(), 1);
        QVERIFY(!dialog.sectionBox(Section::Defects)->isChecked());
        QVERIFY(dialog.rect().contains(failure->geometry()));

        // Once the other program is done, the same button copies.
        QVERIFY(dialog.confirmButton()->isEnabled());
        dialog.confirmButton()->click();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!failure->isVisible());
        LanguageScope::apply(QStringLiteral("nl"));
        QVERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(DatabaseService::instance().getSwitchboards(target).size(), std::size_t(2));
    }
};

} // namespace host_dialogs_test_unit

QTEST_MAIN(host_dialogs_test_unit::HostDialogsTest)
#include "host_dialogs_test.moc"
