#include "app/forms/form_column.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/models/noodverlichting_status.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/reports/report_noodverlichting.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/screens/lighting/noodverlichting_items.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/language_scope.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/held_database_lock.h"

#include "tests/runner/test_main.h"
#include "tests/screens/register_pane_support.h"
#include "tests/support/queue_settled.h"
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

namespace noodverlichting_register_test_unit {

using namespace dovalek;

namespace {

using Ids = std::vector<std::int64_t>;

// Presses, moves in four equal steps and releases. From y 200 to y 0 the moves land on 150, 100,
// 50 and 0, so the view sees a gradual drag and not one jump.
void drag(QWidget* viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        // A move presses nothing new, hence no button, but the left one is passed as held; without
        // that the view would take it for plain hovering.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// Takes the place of the platform's share sheet and notes each path handed to it. The list belongs
// to the test and must live as long as the sheet is installed.
class RecordingShareSheet : public ShareSheet {
public:
    explicit RecordingShareSheet(QStringList* shared)
        : shared_(shared)
    {
    }
    void share(QWidget*, const QString& filePath, const QStringList&) override { *shared_ << filePath; }

private:
    QStringList* shared_;
};

// Answers the open-file dialog with a path, or as cancelled without one.
class ChosenFile : public FileDialogs {
public:
    explicit ChosenFile(std::optional<QString> path)
        : path_(std::move(path))
    {
    }
    std::optional<QString> openFile(QWidget*, const QString& title, const QStringList& filters) override
    {
        lastTitle = title;
        lastFilters = filters;
        return path_;
    }
    // Saving counts as cancelled; the export under test goes to the share sheet and not to a save
    // dialog.
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }
    // Static, because the dialog object is handed over on install and may be gone by the time a
    // test reads these. They keep their value until the next openFile().
    static inline QString lastTitle;
    static inline QStringList lastFilters;

private:
    std::optional<QString> path_;
};

} // namespace

// Each test has its own shell and inspection, so the rows it counts are the ones it made itself.
// The helpers go straight to the database and leave an open page unaware of the change.
class NoodverlichtingRegisterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    std::int64_t insert(const QString& name, const QString& status = QStringLiteral("G"))
    {
        NoodverlichtingInstallation f;
        f.inspectionId = insp_;
        f.name = name;
        f.status = status;
        return db().insertNoodverlichtingInstallation(f);
    }
    // Ids in the order the database returns them, which is the order the tests compare with the
    // list.
    Ids storedIds()
    {
        Ids ids;
        for (const auto& f : db().getNoodverlichtingInstallations(insp_))
            ids.push_back(*f.id);
        return ids;
    }
    // Opens the register in a window of this width and waits until the layout has switched: wide
    // from 800, narrow below. The width is that of the window and the register may get a little
    // less, which matters only close to the border.
    NoodverlichtingListPage* openPage(int width)
    {
        f_->root->resize(width, 720);
        auto* page = f_->open(new NoodverlichtingListPage(insp_));
        if (!QTest::qWaitFor([&] { return page->layoutView()->isWide() == (width >= 800); }, 5000))
            qWarning("the register did not take the window's width");
        return page;
    }
    // Waits until the window's queue has no work left. Needed after an action on the page, as its
    // database work may still be under way when the call returns.
    void settle() { test::settleQueue(*f_->root->queue()); }
    // Gives null when the page has no button of that object name.
    QToolButton* button(QWidget* page, const char* name)
    {
        return page->findChild<QToolButton*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
    }
    void cleanup() { f_.reset(); }

    void itemShowsNameLocationAndStatusColour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("colour");
        // The PDF's status chip has the same three colours.
        const QColor red(0xF4, 0x43, 0x36);
        const QColor orange(0xFF, 0x98, 0x00);
        const QColor green(0x4C, 0xAF, 0x50);
        QTest::newRow("red") << "Gang"
                             << "R"
                             << "Gang" << red;
        QTest::newRow("orange") << "Gang"
                                << "O"
                                << "Gang" << orange;
        QTest::newRow("green") << "Gang"
                               << "G"
                               << "Gang" << green;
        // The status is compared with case, so "r" is not "R" and falls back to green.
        QTest::newRow("lower case r is green") << "Gang"
                                               << "r"
                                               << "Gang" << green;
        QTest::newRow("unknown is green") << "Gang"
                                          << "x"
                                          << "Gang" << green;
        // A fitting without a name is titled by its id, the 42 set in the test below.
        QTest::newRow("empty name") << ""
                                    << "R"
                                    << "Noodverlichting #42" << red;
    }
    void itemShowsNameLocationAndStatusColour()
    {
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(QColor, colour);
        NoodverlichtingInstallation f;
        f.id = 42;
        f.name = name;
        f.status = status;
        f.location = QStringLiteral("Hal");
        f.locationB = QStringLiteral("Noord");
        // Dutch in both languages.
        for (const char* language : {"nl", "en"}) {
            const RegisterItem item = NoodverlichtingItems::item(f, AppLocalizations(QString::fromLatin1(language)));
            QCOMPARE(item.id, 42);
            QCOMPARE(item.title, title);
            // Both location fields joined by one space.
            QCOMPARE(item.subtitle, QStringLiteral("Hal Noord"));
            QCOMPARE(item.badgeColour, colour);
            // The report picks its colour in a function of its own; this keeps the two from
            // drifting apart.
            QCOMPARE(ReportNoodverlichting::statusColor(status), colour);
            QCOMPARE(item.icon, std::optional<IconKind>(IconKind::EmergencyExit));
            QCOMPARE(item.buttons.size(), std::size_t(2));
            QCOMPARE(item.buttons[0].key, NoodverlichtingItems::copyKey);
            QCOMPARE(item.buttons[0].toolTip, QStringLiteral("Noodverlichting kopiëren"));
            QCOMPARE(item.buttons[1].key, NoodverlichtingItems::deleteKey);
        }
    }

    void anEmptyRegisterOffersOnlyTheImportsAndNew()
    {
        auto* page = openPage(600);
        QCOMPARE(page->list()->model()->rowCount(), 0);
        // With no rows there is nothing to export or delete, while importing and adding must stay
        // possible.
        QVERIFY(!button(page, "LightingExportExcelButton")->isEnabled());
        QVERIFY(!button(page, "LightingDeleteAllButton")->isEnabled());
        QVERIFY(button(page, "LightingImportExcelButton")->isEnabled());
        QVERIFY(page->floatingButton()->isVisible());
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("RegisterEmptyText")));

        // Inserted behind the page's back, so the buttons can change only after the reload.
        insert(QStringLiteral("A"));
        // Set up before the reload, so the signal cannot slip by before wait() begins.
        QSignalSpy loaded(page, &DataPage::loaded);
        page->reload();
        QVERIFY(loaded.wait());
        QCOMPARE(loaded.count(), 1);
        QVERIFY(button(page, "LightingExportExcelButton")->isEnabled());
        QVERIFY(button(page, "LightingDeleteAllButton")->isEnabled());
    }

    void draggingTheThirdToTheTopStoresTheWholeOrder()
    {
        Ids ids;
        for (const char* name : {"A", "B", "C", "D", "E"})
            ids.push_back(insert(QString::fromLatin1(name)));
        auto* page = openPage(600);
        // Checks the model's signals and indexes for consistency while rows move, and reports a
        // breach as a test failure.
        QAbstractItemModelTester tester(page->list()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QListView* list = page->list()->listView();
        // The view shows the proxy, so its rectangles have to be asked for with the proxy's
        // indexes and not the model's.
        auto rect = [&](int row) { return list->visualRect(page->list()->proxy()->index(row, 0)); };
        // Row 2 is the third fitting. The drag has to begin on the handle; elsewhere on the row a
        // press is not meant to move it.
        const QPoint handle = page->list()->delegate()->handleRect(rect(2)).center();
        // Two pixels below the upper edge of the first row, so the drop falls before that row and
        // not after it.
        drag(list->viewport(), handle, QPoint(handle.x(), rect(0).top() + 2));
        settle();
        // C moves to the front and the others keep their order: C, A, B, D, E.
        const Ids expected = {ids[2], ids[0], ids[1], ids[3], ids[4]};
        QCOMPARE(page->list()->model()->ids(), expected);
        QCOMPARE(storedIds(), expected);
        const auto stored = db().getNoodverlichtingInstallations(insp_);
        // The places run from 0 to 4 without gaps, so the whole list was numbered again and not
        // just the row that moved.
        for (std::size_t i = 0; i < stored.size(); ++i)
            QCOMPARE(stored[i].sortOrder, std::int64_t(i));

        QSignalSpy loaded(page, &DataPage::loaded);
        // Reads the list from the database once more, to show that the order was not merely held
        // in the model.
        page->reload();
        QVERIFY(loaded.wait());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(page->list()->model()->ids(), expected);
    }

    void aNewFittingAndACopyLandLastAfterDeletions()
    {
        const auto a = insert(QStringLiteral("A"));
        const auto b = insert(QStringLiteral("B"), QStringLiteral("O"));
        const auto c = insert(QStringLiteral("C"));
        // Two rows are left after this. A new place taken from the row count could then clash with
        // one still in use, so new fittings have to go after the highest place.
        db().deleteNoodverlichtingInstallation(a);
        NoodverlichtingInstallation withPhoto = *db().getNoodverlichtingInstallation(b);
        withPhoto.photoAccuPath = QStringLiteral("/tmp/accu.jpg");
        withPhoto.componentNr = 7;
        db().updateNoodverlichtingInstallation(withPhoto);

        auto* page = openPage(1200);
        page->createInstallation();
        // The new fitting has to be stored before the copy starts, or the expected order of the
        // last two would not be certain.
        settle();
        page->copyInstallation(b);
        settle();
        const auto stored = db().getNoodverlichtingInstallations(insp_);
        QCOMPARE(stored.size(), std::size_t(4));
        QCOMPARE(*stored[0].id, b);
        QCOMPARE(*stored[1].id, c);
        const NoodverlichtingInstallation& created = stored[2];
        QCOMPARE(created.status, QStringLiteral("G"));
        QCOMPARE(created.typeInstallatie, QStringLiteral("Noodverlichtingsinstallatie"));
        QVERIFY(created.name.isEmpty());
        const NoodverlichtingInstallation& copy = stored[3];
        QCOMPARE(copy.name, QStringLiteral("B"));
        QCOMPARE(copy.status, QStringLiteral("O"));
        QCOMPARE(copy.componentNr, std::optional<std::int64_t>(7));
        // The copy refers to the same photo file as its source; the path is taken over as it is.
        QCOMPARE(copy.photoAccuPath, withPhoto.photoAccuPath);
        QVERIFY(stored[1].sortOrder < created.sortOrder && created.sortOrder < copy.sortOrder);
        // The new one opened in the pane; the copy left the selection alone.
        QCOMPARE(page->shownId(), created.id);
        QCOMPARE(page->list()->model()->ids(), (Ids{b, c, *created.id, *copy.id}));
    }

    // The page stays Dutch in English, but the file dialog speaks the
    // window's language (Qt's own buttons), and so does its title.
    void theImportsFileDialogIsTitledInTheWindowsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("nl") << QStringLiteral("nl") << QStringLiteral("Excel-bestand kiezen");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Choose an Excel file");
    }
    void theImportsFileDialogIsTitledInTheWindowsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        // No path means the dialog is cancelled, so importExcel() stops after the title and
        // filters have been noted.
        FileDialogs::install(std::make_unique<ChosenFile>(std::nullopt));
        auto* page = openPage(1200);
        // Switched after the page was built, so the title must be looked up when the dialog opens.
        LanguageScope::apply(language);
        page->importExcel();
        // Put back before the comparisons: a failing one returns at once and would leave the other
        // language to the tests that follow.
        LanguageScope::apply(QStringLiteral("nl"));
        FileDialogs::uninstall();
        QCOMPARE(ChosenFile::lastTitle, title);
        QCOMPARE(ChosenFile::lastFilters, QStringList{QStringLiteral("Excel (*.xlsx)")});
    }

    // "New" pressed while another program holds the database: the editor
    // beside the list stays where the inspector scrolled it.
    void creatingWhileTheDatabaseIsBusyKeepsTheEditorsScroll()
    {
        const auto a = insert(QStringLiteral("A"));
        auto* page = openPage(1200);
        page->openRecord(a);
        auto* editor = qobject_cast<NoodverlichtingDetailView*>(page->layoutView()->editor());
        QVERIFY(editor);
        QTRY_VERIFY(editor->isLoaded());
        QScrollBar* scroll = editor->findChild<FormColumn*>()->verticalScrollBar();
        // The form has to be longer than the window, or there would be no scroll position to lose.
        QTRY_VERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum());
        const int scrolled = scroll->value();

        // With the lock held, the insert behind the click cannot finish, which keeps the page in
        // the state between click and stored row.
        test::HeldDatabaseLock lock(db().path());
        QTest::mouseClick(page->floatingButton(), Qt::LeftButton);
        // Delivers what the click has posted without waiting for the database, so a rebuild or
        // scroll set off at once would show up here.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(scroll->value(), scrolled);
        QCOMPARE(page->layoutView()->editor(), editor);
        // Has to come before settle(), which would otherwise wait for an insert that cannot go
        // through. The second row then proves that the click was not lost.
        lock.release();
        settle();
        QCOMPARE(storedIds().size(), std::size_t(2));
    }

    void deleteAllAsksWithTheCount()
    {
        insert(QStringLiteral("A"));
        insert(QStringLiteral("B"));
        const auto c = insert(QStringLiteral("C"));
        auto* page = openPage(1200);
        page->openRecord(c);
        QString asked;
        // The first round refuses: the rows and the fitting shown in the pane must both be as they
        // were. The answer is queued before the call because the question comes up during it.
        test::answerNextQuestion(page, false, &asked);
        page->deleteAllInstallations();
        settle();
        QCOMPARE(asked, QStringLiteral("Alle noodverlichting verwijderen"));
        QCOMPARE(ConfirmDialog::lastAskedText(),
                 QStringLiteral("Weet je zeker dat je alle 3 noodverlichting(en) in deze inspectie wilt verwijderen? "
                                "Dit kan niet ongedaan worden gemaakt."));
        QCOMPARE(storedIds().size(), std::size_t(3));
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(c));

        test::answerNextQuestion(page, true);
        page->deleteAllInstallations();
        settle();
        QVERIFY(storedIds().empty());
        QVERIFY(!page->shownId());
        // The stored rows are gone after settle(), but the list may catch up a moment later, so it
        // is polled.
        QTRY_COMPARE(page->list()->model()->rowCount(), 0);
    }

    void deletingTheShownFittingEmptiesThePane()
    {
        const auto a = insert(QStringLiteral("A"));
        const auto b = insert(QStringLiteral("B"));
        auto* page = openPage(1200);
        page->openRecord(a);
        QVERIFY(page->layoutView()->editor());
        test::answerNextQuestion(page, true);
        page->deleteInstallation(a);
        settle();
        QCOMPARE(storedIds(), Ids{b});
        QVERIFY(!page->shownId());
        // Clearing the shown id is not enough; the editor has to go too, or it could still save to
        // a deleted fitting.
        QVERIFY(!page->layoutView()->editor());
    }

    void width800ShowsThePaneAnd799PushesThePage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("pane");
        QTest::newRow("800") << 800 << true;
        QTest::newRow("799") << 799 << false;
    }
    void width800ShowsThePaneAnd799PushesThePage()
    {
        QFETCH(int, width);
        QFETCH(bool, pane);
        const auto a = insert(QStringLiteral("A"));
        auto* page = openPage(width);
        // The border lies at the register's own width, whatever the window's frame takes.
        const int frame = f_->root->width() - page->layoutView()->width();
        f_->root->resize(width + frame, 720);
        QTRY_COMPARE(page->layoutView()->width(), width);
        QTRY_COMPARE(page->layoutView()->isWide(), pane);
        // Taken before the record is opened: the pane leaves the depth as it is, a pushed page
        // adds one.
        const int depth = f_->nav()->depth();
        page->openRecord(a);
        settle();
        QCOMPARE(bool(page->layoutView()->editor()), pane);
        QCOMPARE(f_->nav()->depth(), pane ? depth : depth + 1);
        if (!pane)
            QVERIFY(qobject_cast<RecordPage*>(f_->nav()->top()));
    }

    // The exported workbook goes to the share sheet; importing it appends a
    // copy of every fitting after the ones stored; a cancelled choice does nothing.
    void theWorkbookRoundTripAppendsTheFittings()
    {
        // A status other than the default, so that its return from the workbook shows it was
        // really carried over.
        insert(QStringLiteral("A"), QStringLiteral("R"));
        insert(QStringLiteral("B"));
        QStringList shared;
        ShareSheet::install(std::make_unique<RecordingShareSheet>(&shared));
        auto* page = openPage(600);
        QSignalSpy exported(page, &NoodverlichtingListPage::exportFinished);
        page->exportExcel();
        QVERIFY(exported.wait());
        QCOMPARE(exported.count(), 1);
        QCOMPARE(shared.size(), 1);
        QVERIFY(shared[0].endsWith(QStringLiteral(".xlsx")));

        // First a cancelled choice, after which importFinished must not have been sent.
        FileDialogs::install(std::make_unique<ChosenFile>(std::nullopt));
        QSignalSpy imported(page, &NoodverlichtingListPage::importFinished);
        page->importExcel();
        QCOMPARE(ChosenFile::lastFilters, QStringList{QStringLiteral("Excel (*.xlsx)")});
        QCOMPARE(imported.count(), 0);

        // The workbook just exported is now the file chosen for the import.
        FileDialogs::install(std::make_unique<ChosenFile>(shared[0]));
        // Created after the export, so the first message it catches is that of the import.
        QSignalSpy snacks(f_->messenger(), &SnackMessenger::messageShown);
        page->importExcel();
        QVERIFY(imported.wait());
        QCOMPARE(imported.count(), 1);
        QTRY_VERIFY(snacks.count() >= 1);
        QCOMPARE(snacks.first().first().toString(), QStringLiteral("2 noodverlichting(en) geïmporteerd."));
        const auto stored = db().getNoodverlichtingInstallations(insp_);
        // The two fittings stored first keep places 0 and 1; the imported copies follow, so index
        // 2 is the copy of A.
        QCOMPARE(stored.size(), std::size_t(4));
        QCOMPARE(stored[2].name, QStringLiteral("A"));
        QCOMPARE(stored[2].status, QStringLiteral("R"));
        QTRY_COMPARE(page->list()->model()->rowCount(), 4);
        ShareSheet::uninstall();
        FileDialogs::uninstall();
    }

    // Scrolled to its end at 1280, the pane's "Opslaan" lies clear of the
    // register's floating "new" button.
    void theNewButtonNeverCoversThePanesSaveButton()
    {
        const auto a = insert(QStringLiteral("A"));
        auto* page = openPage(1280);
        page->openRecord(a);
        auto* view = qobject_cast<NoodverlichtingDetailView*>(page->layoutView()->editor());
        QVERIFY(view);
        // Fields and button have their final position only after the record is loaded, so
        // measuring earlier would mean little.
        QVERIFY(QTest::qWaitFor([view] { return view->isLoaded(); }, 10000));
        settle();
        // Returns a description of the overlap, or an empty text when the button is clear; the
        // text serves as the failure message.
        const QString covered = test::saveButtonCoverage(page, view, QStringLiteral("LightingSaveButton"));
        QVERIFY2(covered.isEmpty(), qPrintable(covered));
    }

    // A save in the pane changes that row only; the register does not read again.
    void aSaveInThePaneUpdatesTheRowWithoutAReload()
    {
        const auto a = insert(QStringLiteral("A"));
        insert(QStringLiteral("B"));
        auto* page = openPage(1200);
        page->openRecord(a);
        auto* view = qobject_cast<NoodverlichtingDetailView*>(page->layoutView()->editor());
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([view] { return view->isLoaded(); }, 10000));
        // The spies start after the editor has loaded, so the signals of opening the page and the
        // record are not counted.
        QSignalSpy loaded(page, &DataPage::loaded);
        // A reset would mean that the whole list was replaced, which a save of one row must not
        // cause.
        QSignalSpy reset(page->list()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(page->list()->model(), &QAbstractItemModel::dataChanged);
        view->setStatus(QStringLiteral("R"));
        settle();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(loaded.count(), 0);
        const RegisterModel* model = page->list()->model();
        // The row is looked up by id and not assumed, and its badge must have the colour of the
        // new status.
        QCOMPARE(model->item(model->rowOf(a)).badgeColour, noodverlichtingStatusColor(QStringLiteral("R")));
    }
};

DOVALEK_TEST_MAIN(NoodverlichtingRegisterTest)

} // namespace noodverlichting_register_test_unit
#include "noodverlichting_register_test.moc"
