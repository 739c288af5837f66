/*
 * Opens the program's dialogs from a page inside the real host window and checks what they show,
 * how they fit and what they copy. The fixture builds the service, an in-memory settings store,
 * the window and a home page, and each test opens its dialog on that page. Loading, copying and
 * layout finish in the event loop, so the tests wait for a visible result before they check the
 * rest. The language is shared by the whole process, so the tests that change it put Dutch back.
 */
#include "app/db/database_service.h"
#include "app/screens/entry_points.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/screens/shell/copy_sections_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/language_scope.h"
#include "app/ui/leave_question.h"
#include "app/ui/page.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/veltrano.h"
#include "app/widgets/choice_list.h"
#include "host/host_window.h"
#include "tests/support/held_database_lock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/queue_settled.h"
#include "tests/support/temp_app_dirs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
    // The shared service, entry points and settings are renewed before the window is made, so that
    // the root application starts on them and not on what an earlier test left.
    HostFixture()
    {
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        SettingsStore::install(std::make_unique<test::MemorySettingsStore>());
        window = std::make_unique<HostWindow>([] { return std::make_unique<Veltrano>(); });
        if (!window->createNativeWindow(QStringLiteral("Dovalek"), QPoint(0, 0), QSize(1100, 800)))
            qWarning("the window was not made: %s", qPrintable(window->errorString()));
        // The window makes its own content through the factory above. The cast gives null if the
        // central widget is something else, and the next lines need it to be the root.
        root = qobject_cast<Veltrano*>(window->centralWidget());
        page = new Page;
        root->setHomePage(page);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window never showed");
    }
    ~HostFixture()
    {
        // The window goes before the pool is waited for, so that its widgets queue nothing more;
        // the service is reset once no job can be using it.
        window.reset();
        test::poolSettled();
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        SettingsStore::uninstall();
    }

    // Declared first, so the directories exist before the constructor's body touches the service
    // and are removed after the other members are gone.
    test::TempAppDirs dirs;
    std::unique_ptr<HostWindow> window;
    Veltrano* root = nullptr;
    Page* page = nullptr;
};

// Makes a new inspection with `count` boards and returns its id. A count of 2 gives V1 and V2; 0
// gives an empty inspection, which the tests use as the target of a copy.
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

// The rectangle of `w` in `dialog`'s coordinates.
QRect inDialog(const QWidget* w, const QWidget* dialog)
{
    // `dialog` must be an ancestor of `w`, as mapTo requires. One shared coordinate system lets
    // buttons be compared even if they sit in different containers.
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

} // namespace

// The copy dialog as the program opens it, on the host's window: it loads
// again for every source chosen, through the window's own queue, and says
// in itself why a check failed.
class HostDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<HostFixture> f_;

private Q_SLOTS:
    // The program's looks, as runApp sets them: the buttons' padding decides what fits.
    void initTestCase() { Theme::apply(*qApp); }
    // Qt Test runs this before each test and each data row, so no row sees the boards or the
    // window of another.
    void init() { f_ = std::make_unique<HostFixture>(); }
    void cleanup() { f_.reset(); }

    void everySourceChosenLoadsItsCounts()
    {
        const std::int64_t first = withSwitchboards(1);
        const std::int64_t second = withSwitchboards(2);
        const std::int64_t target = withSwitchboards(0);
        // The sources have different numbers of boards, so the label tells which one was loaded.
        // The first in the list is loaded on opening, without a choice.
        CopySectionsDialog dialog(f_->page, target, {{first, {}, {}, {}}, {second, {}, {}, {}}});
        // Its reads queue behind the window's saves, and its messages reach the window.
        QCOMPARE(DbQueue::find(&dialog), f_->root->queue());
        QCOMPARE(SnackMessenger::of(&dialog), f_->root->messenger());
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        QCheckBox* boards = dialog.sectionBox(Section::Switchboards);
        QTRY_COMPARE(boards->text(), QStringLiteral("Verdelers (1)"));

        // Going back to a source seen before must load it again and not leave the other's count.
        // The round ends on the second source, so the copy below must bring 2 boards.
        for (const auto& [source, shown] : {std::pair{second, "Verdelers (2)"}, std::pair{first, "Verdelers (1)"},
                                            std::pair{second, "Verdelers (2)"}}) {
            dialog.chooseSource(source);
            // Only the label is waited for. The box and the button are checked at once after it,
            // so they must be usable by the time the count shows.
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
        // Qt Test turns a plain literal streamed into a row into a QString, which is what the
        // columns hold. The test compares the start of the message, so more text may follow.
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
        // Loading the source may have emitted this signal already. Cleared here, the spy can only
        // be filled by the check that the click starts.
        settled.clear();
        {
            // Locks the same database file for the length of the block. The long limit below
            // leaves room for the check to wait on the lock before it gives up.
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
        // Dutch again, because other tests compare with labels such as "Verdelers (1)" without
        // setting a language themselves.
        LanguageScope::apply(QStringLiteral("nl"));
        QVERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(DatabaseService::instance().getSwitchboards(target).size(), std::size_t(2));
    }

    // A source whose name is longer than the closed list has room for ends
    // in "…", not cut off at the box's edge.
    void aLongSourceEndsInAnEllipsis()
    {
        // Narrowed before the dialog is made, so that it opens in a window of this width.
        f_->window->resize(600, 720);
        QTRY_COMPARE(f_->window->width(), 600);
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        CopySectionsDialog dialog(
            f_->page, target,
            {{source, QStringLiteral("2026-0117"),
              QStringLiteral("Bedrijfsverzamelgebouw De Lange Vonder, Industrieweg 114-118, Nieuwegein"),
              QStringLiteral("Periodieke inspectie NEN 3140")}});
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QComboBox* sources = dialog.sourceChoice();
        const QString whole = sources->currentText();
        // The test proves something only if the whole text is too wide for the box.
        QVERIFY(sources->fontMetrics().horizontalAdvance(whole) > sources->width());
        const QString shown = closedChoiceText(sources);
        QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < whole.size(), qPrintable(shown));
        // chopped(1) drops the ellipsis; what is left must be the unchanged beginning of the full
        // text.
        QVERIFY(whole.startsWith(shown.chopped(1)));
        QVERIFY(sources->fontMetrics().horizontalAdvance(shown) < sources->width());
        dialog.reject();
    }

    // The question that guards unsaved text, in the window the program
    // builds: where its buttons do not fit side by side they stand one above
    // the other, the primary on top, each whole inside the dialog.
    void theLeaveQuestionsStackedButtonsStandApart_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        // Three widths, two languages and two kinds make 12 rows. The kind travels as an int and
        // is cast back to the enum in the test.
        for (const int width : {600, 800, 1000}) {
            for (const char* language : {"nl", "en"}) {
                QTest::addRow("failed save, %d, %s", width, language)
                    << width << QString::fromLatin1(language) << int(LeaveQuestion::Kind::SaveFailed);
                QTest::addRow("unsaved, %d, %s", width, language)
                    << width << QString::fromLatin1(language) << int(LeaveQuestion::Kind::Unsaved);
            }
        }
    }
    void theLeaveQuestionsStackedButtonsStandApart()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        QFETCH(int, kind);
        LanguageScope::apply(language);
        f_->window->resize(width, 720);
        QTRY_COMPARE(f_->window->width(), width);
        LeaveQuestion question(f_->page, LeaveQuestion::Kind(kind));
        question.open();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        const QRect save = inDialog(question.saveButton(), &question);
        const QRect discard = inDialog(question.discardButton(), &question);
        const QRect stay = inDialog(question.stayButton(), &question);
        // Put back as soon as the rectangles are taken, before the checks: a failing QVERIFY
        // returns from the function and would leave the language changed for later tests.
        LanguageScope::apply(QStringLiteral("nl"));
        for (const QRect& button : {save, discard, stay})
            QVERIFY2(question.rect().contains(button),
                     qPrintable(QStringLiteral("a button at y %1–%2 in a dialog %3 high")
                                    .arg(button.top())
                                    .arg(button.bottom())
                                    .arg(question.height())));
        QVERIFY(!save.intersects(discard) && !discard.intersects(stay) && !save.intersects(stay));
        // Equal tops mean the buttons share a line, and then the order from left to right is stay,
        // discard, save. Stacked, it is save, discard, stay from the top. QRect's right and bottom
        // are the last pixel inside, so "less than" means that no pixel is shared.
        if (save.top() == stay.top()) {
            QVERIFY(stay.right() < discard.left() && discard.right() < save.left());
        } else {
            QVERIFY(save.bottom() < discard.top() && discard.bottom() < stay.top());
        }
        question.reject();
    }

    // "Meting toevoegen" grows with every value added, as far as the window
    // lets it: nothing scrolls inside it and its first fields stay in view.
    void aNewReadingGrowsWithItsValues()
    {
        f_->window->resize(1100, 800);
        ReadingEditDialog dialog(f_->page, std::nullopt);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int before = dialog.height();
        auto* add = dialog.findChild<QPushButton*>(QStringLiteral("AddValueButton"));
        auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("ReadingScroll"));
        QVERIFY(add && scroll);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(add, Qt::LeftButton);
        // One row is there from the start, so three clicks make four.
        QCOMPARE(dialog.freeRowCount(), 4);
        QTRY_VERIFY(dialog.height() > before);
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        // What the user sees once the dialog has settled: the first fields whole in view.
        const auto outOfView = [&dialog, scroll] {
            QStringList out;
            for (const char* name : {"PuntnummerField", "CategoryField"}) {
                auto* field = dialog.findChild<QWidget*>(QString::fromLatin1(name));
                // Mapped to the viewport, the position takes in how far the area is scrolled, so a
                // field pushed off the top gets a negative y and is reported.
                const QRect shown(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
                if (!scroll->viewport()->rect().contains(shown))
                    out << QStringLiteral("%1 at %2,%3 %4×%5 in a view %6×%7")
                               .arg(QString::fromLatin1(name))
                               .arg(shown.x())
                               .arg(shown.y())
                               .arg(shown.width())
                               .arg(shown.height())
                               .arg(scroll->viewport()->width())
                               .arg(scroll->viewport()->height());
            }
            // Empty when both fields are whole in view. Otherwise the failed comparison prints
            // which field lies where, and QTRY_COMPARE calls this anew on each try.
            return out.join(QStringLiteral("; "));
        };
        QTRY_COMPARE(outOfView(), QString());
        QVERIFY(dialog.rect().contains(inDialog(dialog.saveButton(), &dialog)));
        // Both are windows of their own, so both geometries are in screen coordinates and can be
        // compared directly.
        QVERIFY(f_->window->geometry().contains(dialog.geometry()));
        dialog.reject();
    }
};

} // namespace host_dialogs_test_unit

// Defines main, so it stands outside the namespace and names the class in full. It also makes the
// QApplication that initTestCase needs for the theme.
QTEST_MAIN(host_dialogs_test_unit::HostDialogsTest)
#include "host_dialogs_test.moc"
