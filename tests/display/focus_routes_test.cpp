#include "app/db/database_service.h"
#include "app/forms/record_editor.h"
#include "app/forms/record_page.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_installations_list_page.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/data_page.h"
#include "app/ui/detail_view.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/tab_order.h"
#include "app/ui/theme.h"
#include "app/widgets/location_picker_dialog.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/held_queue.h"
#include "tests/support/real_display_widgets.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QVBoxLayout>

namespace focus_routes_test_unit {

using namespace dovalek;

namespace {

// The editor that holds the keyboard: a field's editor (its focus proxy).
QWidget* editorOf(QWidget* stop)
{
    while (stop && stop->focusProxy())
        stop = stop->focusProxy();
    return stop;
}

// An editor whose record comes from the window's queue, as a new record's does.
class LateEditor : public DetailView {
public:
    LateEditor()
    {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("LateField"));
        field->hide();
        layout->addWidget(field);
    }
    void showRecord()
    {
        field->show();
        contentShown();
    }
    QLineEdit* field = nullptr;
};

// A page with a search field beside an editor that a click on "new" fills.
class SearchAndEditorPage : public Page {
public:
    SearchAndEditorPage()
    {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        search = new QLineEdit(body);
        search->setObjectName(QStringLiteral("Search"));
        create = new QPushButton(QStringLiteral("+ Nieuw"), body);
        editor = new LateEditor;
        layout->addWidget(search);
        layout->addWidget(create);
        layout->addWidget(editor);
        layout->addStretch();
        setBody(body);
        connect(create, &QPushButton::clicked, this, [this] {
            editor->focusFirstFieldWhenShown();
            DbQueue::of(this).run(
                this, [] {}, [this] { editor->showRecord(); }, ignoreFailure());
        });
    }
    QLineEdit* search = nullptr;
    QPushButton* create = nullptr;
    LateEditor* editor = nullptr;
};

// A page whose app bar opens a search field by its own button, beside an
// editor that a click on "new" fills.
class BarSearchPage : public Page {
public:
    BarSearchPage()
    {
        searchButton = appBar()->addAction(IconKind::Search, QString(), [this] { appBar()->enterSearch(); });
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        create = new QPushButton(QStringLiteral("+ Nieuw"), body);
        editor = new LateEditor;
        layout->addWidget(create);
        layout->addWidget(editor);
        layout->addStretch();
        setBody(body);
        connect(create, &QPushButton::clicked, this, [this] {
            editor->focusFirstFieldWhenShown();
            DbQueue::of(this).run(
                this, [] {}, [this] { editor->showRecord(); }, ignoreFailure());
        });
    }
    QToolButton* searchButton = nullptr;
    QPushButton* create = nullptr;
    LateEditor* editor = nullptr;
};

enum class Register { Switchboards, Defects, Fittings, Installations };

// A data page whose one field comes with its load.
class LatePage : public DataPage {
public:
    LatePage()
    {
        field = new QLineEdit;
        field->setObjectName(QStringLiteral("LateField"));
        setContent(field);
        reload();
    }
    void reload() override
    {
        load([] { return 1; }, [](int) {});
    }
    QLineEdit* field = nullptr;
};

} // namespace

// The keyboard goes only where the user is, through the X server: a focus
// the program moves later than asked (a new record's first field) leaves the
// user where they moved meanwhile, a double click on an add button opens its
// page with the keyboard in the first field, and the records made from
// another (a follow-up defect, an inverter, the next section) take it there.
class FocusRoutesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    // The register, with `records` records in it.
    RegisterPage* openRegister(Register kind, int records = 0)
    {
        for (int i = 0; i < records; ++i) {
            const QString name = QStringLiteral("V%1").arg(i + 1);
            switch (kind) {
            case Register::Switchboards: {
                Switchboard b;
                b.inspectionId = insp_;
                b.name = name;
                db().insertSwitchboard(b);
                break;
            }
            case Register::Defects: {
                Defect d;
                d.inspectionId = insp_;
                d.classification = QStringLiteral("Or");
                d.location = name;
                db().insertDefect(d);
                break;
            }
            case Register::Fittings: {
                NoodverlichtingInstallation n;
                n.inspectionId = insp_;
                n.name = name;
                n.status = QStringLiteral("G");
                db().insertNoodverlichtingInstallation(n);
                break;
            }
            case Register::Installations: {
                SolarInstallation s;
                s.inspectionId = insp_;
                s.location = name;
                db().insertSolarInstallation(s);
                break;
            }
            }
        }
        RegisterPage* page = nullptr;
        switch (kind) {
        case Register::Switchboards: page = new SwitchboardsListPage(insp_); break;
        case Register::Defects: page = new DefectsListPage(insp_); break;
        case Register::Fittings: page = new NoodverlichtingListPage(insp_); break;
        case Register::Installations: page = new SolarInstallationsListPage(insp_); break;
        }
        f_->open(page);
        test::settle(*f_);
        return page;
    }

    static void registers()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("switchboard") << int(Register::Switchboards);
        QTest::newRow("defect") << int(Register::Defects);
        QTest::newRow("fitting") << int(Register::Fittings);
        QTest::newRow("installation") << int(Register::Installations);
    }

    // The record editor in the register's pane once it has shown its record.
    static RecordEditor* loadedEditor(RegisterPage* page)
    {
        RecordEditor* editor = nullptr;
        if (!QTest::qWaitFor([&] {
                editor = qobject_cast<RecordEditor*>(page->layoutView()->editor());
                return editor && editor->isLoaded();
            }))
            return nullptr;
        return editor;
    }

    static QString focusName()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return QStringLiteral("nothing");
        if (w->objectName() == u"OutlinedEditor" && w->parentWidget())
            return w->parentWidget()->objectName();
        return w->objectName() + QLatin1Char(':') + QLatin1String(w->metaObject()->className());
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }

    // "+ Nieuw …" on every register: the new record's editor has the
    // keyboard in its first field that takes text, so a name typed at once
    // is the record's name (a closed list above it would take its first
    // letter as a pick).
    void aNewRecordOpensInItsFirstTextField_data() { registers(); }
    void aNewRecordOpensInItsFirstTextField()
    {
        QFETCH(int, kind);
        RegisterPage* page = openRegister(Register(kind));
        auto* fab = page->findChild<FloatingActionButton*>();
        QVERIFY(fab);
        QTRY_VERIFY(fab->isVisible() && fab->isEnabled());
        test::clickOn(fab);
        RecordEditor* editor = loadedEditor(page);
        QVERIFY(editor);
        QTRY_VERIFY2(QApplication::focusWidget() && editor->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(focusName()));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(takesTyping(focused), qPrintable(focusName()));
        QCOMPARE(focused, editorOf(firstTabStop(editor)));
    }

    // Return in the last field of a page keeps the keyboard there: it never
    // runs round to the first field with its text selected.
    void returnInTheLastFieldStaysThere_data()
    {
        QTest::addColumn<QString>("button");
        // Its last field, "Functie", has no field after it (the instrument's
        // last line has a closed list after it, which Return moves on to).
        QTest::newRow("Inspecteur toevoegen") << QStringLiteral("AddInspector");
    }
    void returnInTheLastFieldStaysThere()
    {
        QFETCH(QString, button);
        auto* company = f_->open(new CompanyDetailsPage);
        test::settle(*f_);
        auto* add = company->findChild<QPushButton*>(button);
        QVERIFY(add);
        test::clickOn(add);
        QTRY_VERIFY(f_->nav()->top() != company);
        Page* opened = f_->nav()->top();
        test::settle(*f_);
        QLineEdit* first = nullptr;
        QLineEdit* last = nullptr;
        for (QWidget* stop : screenOrderStops(opened)) {
            if (auto* line = qobject_cast<QLineEdit*>(editorOf(stop)); line && takesTyping(stop)) {
                if (!first)
                    first = line;
                last = line;
            }
        }
        QVERIFY(first && last && first != last);
        QTRY_VERIFY(first->hasFocus());
        test::xinput::type(QStringLiteral("Jansen"));
        QTRY_COMPARE(first->text(), QStringLiteral("Jansen"));
        test::scrollIntoView(last);
        // A new page takes no clicks for a double click's time.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        test::clickOn(last);
        QTRY_VERIFY(last->hasFocus());
        test::xinput::type(QStringLiteral("Keurmeester"));
        test::xinput::key(QStringLiteral("Return"));
        test::xinput::sync();
        QVERIFY2(last->hasFocus(), qPrintable(focusName()));
        test::xinput::type(QStringLiteral("s"));
        QTRY_COMPARE(last->text(), QStringLiteral("Keurmeesters"));
        QCOMPARE(first->text(), QStringLiteral("Jansen"));
    }

    // The user clicks into the record shown while a new one is being made
    // and types on: once the pane shows the new record, the keys go to its
    // first field, not into the editor that went.
    void typingGoesOnInTheNewRecordWhenThePaneSwitches()
    {
        RegisterPage* page = openRegister(Register::Switchboards, 1);
        const std::int64_t old = page->list()->model()->item(0).id;
        page->openRecord(old);
        RecordEditor* before = loadedEditor(page);
        QVERIFY(before);
        auto* oldName = before->findChild<TextField*>(QStringLiteral("name"));
        auto* fab = page->findChild<FloatingActionButton*>();
        QVERIFY(oldName && fab);
        QTRY_VERIFY(fab->isVisible() && fab->isEnabled());
        {
            test::HeldQueue held(*f_->root->queue(), page);
            test::clickOn(fab);
            test::clickOn(editorOf(oldName));
            QTRY_VERIFY(editorOf(oldName)->hasFocus());
        }
        QTRY_VERIFY(page->layoutView()->editor() != before && page->layoutView()->editor());
        RecordEditor* made = loadedEditor(page);
        QVERIFY(made);
        auto* name = made->findChild<TextField*>(QStringLiteral("name"));
        QVERIFY(name);
        QTRY_VERIFY2(editorOf(name)->hasFocus(), qPrintable(focusName()));
        test::xinput::type(QStringLiteral("HVK"));
        QTRY_COMPARE(name->text(), QStringLiteral("HVK"));
    }

    // After a delete, of the last record or of one of two, the keyboard is on
    // a control of the page shown, in every register: Tab is not needed first.
    void theKeyboardStaysOnThePageAfterADelete_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("records");
        for (const int records : {1, 2}) {
            const char* which = records == 1 ? "the last" : "one of two";
            QTest::addRow("switchboard, %s", which) << int(Register::Switchboards) << records;
            QTest::addRow("defect, %s", which) << int(Register::Defects) << records;
            QTest::addRow("fitting, %s", which) << int(Register::Fittings) << records;
            QTest::addRow("installation, %s", which) << int(Register::Installations) << records;
        }
    }
    void theKeyboardStaysOnThePageAfterADelete()
    {
        QFETCH(int, kind);
        QFETCH(int, records);
        RegisterPage* page = openRegister(Register(kind), records);
        QListView* list = page->list()->listView();
        QTRY_VERIFY(list->model()->rowCount() > 0);
        for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != list; ++tabs)
            test::xinput::key(QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), list);
        QTRY_VERIFY(list->currentIndex().isValid());
        const int before = page->list()->model()->rowCount();
        // The question answered by keys, as the inspector does: Tab from the
        // safe answer to the delete, Return.
        test::whenModalShows<ConfirmDialog>(this, [](ConfirmDialog*) {
            test::xinput::key({QStringLiteral("Tab"), QStringLiteral("Return")});
        });
        test::xinput::key(QStringLiteral("Delete"));
        // An installation's row has its note under it: fewer rows, not one fewer.
        QTRY_VERIFY(page->list()->model()->rowCount() < before);
        test::settle(*f_);
        test::xinput::sync();
        QWidget* focused = nullptr;
        QTRY_VERIFY2((focused = QApplication::focusWidget()) && focused != page && focused->isVisible()
                         && page->isAncestorOf(focused) && (focused->focusPolicy() & Qt::TabFocus),
                     qPrintable(focusName()));
    }

    // The control holding the keyboard goes from the page shown (hidden or
    // deleted, as a row's list behind an empty view or a record's editor):
    // the keyboard goes on to a control of the page.
    void aControlThatGoesLeavesTheKeyboardOnThePage_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("hidden") << false;
        QTest::newRow("deleted") << true;
    }
    void aControlThatGoesLeavesTheKeyboardOnThePage()
    {
        QFETCH(bool, deleted);
        auto* page = new Page;
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        auto* field = new QLineEdit(body);
        field->setObjectName(QStringLiteral("Stays"));
        auto* going = new QPushButton(QStringLiteral("Weg"), body);
        layout->addWidget(field);
        layout->addWidget(going);
        page->setBody(body);
        f_->open(page);
        QTRY_VERIFY(going->isVisible());
        going->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(going->hasFocus());
        if (deleted)
            delete going;
        else
            going->hide();
        QWidget* focused = nullptr;
        QTRY_VERIFY2((focused = QApplication::focusWidget()) && focused != page && focused->isVisible()
                         && page->isAncestorOf(focused) && (focused->focusPolicy() & Qt::TabFocus),
                     qPrintable(focusName()));
    }

    // A search field that the app bar's own button opened counts as the
    // user's move: the new record's field, coming later, leaves it the keys.
    void aSearchOpenedByTheBarKeepsWhatIsTyped()
    {
        auto* page = f_->open(new BarSearchPage);
        QTRY_VERIFY(page->create->isVisible() && page->searchButton->isVisible());
        {
            test::HeldQueue held(*f_->root->queue(), page);
            test::clickOn(page->create);
            test::clickOn(page->searchButton);
            QTRY_VERIFY(page->appBar()->searchField()->hasFocus());
        }
        test::settle(*f_);
        QTRY_VERIFY(page->editor->field->isVisible());
        test::xinput::type(QStringLiteral("kabel"));
        QTRY_COMPARE(page->appBar()->searchField()->text(), QStringLiteral("kabel"));
        QCOMPARE(page->editor->field->text(), QString());
    }

    // Back from a page puts the keyboard on the control that opened it, by
    // keys with the ring and by mouse without one.
    void backReturnsTheKeyboardToTheOpener_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("Inspecteur toevoegen by keys, Esc") << QStringLiteral("inspector keys");
        QTest::newRow("Inspecteur toevoegen by keys, saved") << QStringLiteral("inspector saved");
        QTest::newRow("Inspecteur toevoegen clicked, back arrow clicked") << QStringLiteral("inspector mouse");
        QTest::newRow("an inspection from the home screen, Esc") << QStringLiteral("home");
        QTest::newRow("a card of the inspection's menu, Esc") << QStringLiteral("menu card");
    }
    void backReturnsTheKeyboardToTheOpener()
    {
        QFETCH(QString, route);
        const bool mouse = route == u"inspector mouse";
        QWidget* opener = nullptr;
        Page* from = nullptr;
        if (route == u"home") {
            auto* home = new HomePage;
            f_->open(home);
            test::settle(*f_);
            from = home;
            QListView* list = home->list()->listView();
            QTRY_VERIFY(list->model()->rowCount() > 0);
            for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != list; ++tabs)
                test::xinput::key(QStringLiteral("Tab"));
            QCOMPARE(QApplication::focusWidget(), list);
            opener = list;
            test::xinput::key(QStringLiteral("Return"));
        } else if (route == u"menu card") {
            auto* menu = f_->open(new InspectionMenuPage(insp_));
            test::settle(*f_);
            from = menu;
            // The third card, well inside the menu.
            int cards = 0;
            for (int tabs = 0; tabs < 60 && cards < 3; ++tabs) {
                test::xinput::key(QStringLiteral("Tab"));
                if (qobject_cast<MenuCard*>(QApplication::focusWidget()))
                    ++cards;
            }
            opener = qobject_cast<MenuCard*>(QApplication::focusWidget());
            QVERIFY(opener);
            test::xinput::key(QStringLiteral("Return"));
        } else {
            auto* company = f_->open(new CompanyDetailsPage);
            test::settle(*f_);
            from = company;
            opener = company->findChild<QPushButton*>(QStringLiteral("AddInspector"));
            QVERIFY(opener);
            if (mouse) {
                test::scrollIntoView(opener);
                test::clickOn(opener);
            } else {
                for (int tabs = 0; tabs < 60 && QApplication::focusWidget() != opener; ++tabs)
                    test::xinput::key(QStringLiteral("Tab"));
                QCOMPARE(QApplication::focusWidget(), opener);
                test::xinput::key(QStringLiteral("space"));
            }
        }
        QTRY_VERIFY(f_->nav()->top() != from && f_->nav()->top());
        Page* opened = f_->nav()->top();
        test::settle(*f_);
        QTRY_VERIFY(opened->isVisible());
        if (route == u"inspector saved") {
            QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            test::xinput::type(QStringLiteral("Jansen"));
            auto* save = opened->findChild<QPushButton*>(QStringLiteral("InspectorSave"));
            QVERIFY(save);
            for (int tabs = 0; tabs < 60 && QApplication::focusWidget() != save; ++tabs)
                test::xinput::key(QStringLiteral("Tab"));
            QCOMPARE(QApplication::focusWidget(), save);
            test::xinput::key(QStringLiteral("Return"));
        } else if (mouse) {
            auto* back = opened->findChild<QWidget*>(QStringLiteral("AppBarLeading"));
            QVERIFY(back);
            // A new page takes no clicks for a double click's time.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            test::clickOn(back);
        } else {
            test::xinput::key(QStringLiteral("Escape"));
        }
        QTRY_COMPARE(f_->nav()->top(), from);
        test::settle(*f_);
        test::xinput::sync();
        QTRY_VERIFY2(QApplication::focusWidget() == opener, qPrintable(focusName()));
        // A list rings its row itself; a button or card carries the ring.
        if (!qobject_cast<QListView*>(opener))
            QCOMPARE(opener->property("focusRing").toBool(), !mouse);
        if (mouse) {
            // No action of the bar holds the keyboard: Space presses none of them.
            for (QWidget* action : from->appBar()->findChildren<QWidget*>())
                QVERIFY2(!action->hasFocus(), qPrintable(action->objectName()));
        }
    }
    void cleanup() { f_.reset(); }

    // While the new record loads, the user clicks into the search field: what
    // they type goes there, not into the record.
    void aLateFirstFieldLeavesTheSearchField()
    {
        auto* page = f_->open(new SearchAndEditorPage);
        QTRY_VERIFY(page->create->isVisible());
        {
            test::HeldQueue held(*f_->root->queue(), page);
            test::clickOn(page->create);
            test::clickOn(page->search);
            QTRY_VERIFY(page->search->hasFocus());
        }
        test::settle(*f_);
        QTRY_VERIFY(page->editor->field->isVisible());
        test::xinput::type(QStringLiteral("kabel"));
        QTRY_COMPARE(page->search->text(), QStringLiteral("kabel"));
        QCOMPARE(page->editor->field->text(), QString());
    }

    // A page that loads its fields: a Tab made while it loads keeps its place.
    void aLatePageLeavesWhereTabWent()
    {
        LatePage* page = nullptr;
        {
            test::HeldQueue held(*f_->root->queue(), f_->root.get());
            page = new LatePage;
            page->focusFirstFieldWhenShown();
            f_->nav()->push(page);
            test::xinput::key(QStringLiteral("Tab"));
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                         QStringLiteral("AppBarLeading"));
        }
        test::settle(*f_);
        QTRY_VERIFY(page->field->isVisible());
        test::xinput::sync();
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("AppBarLeading"));
        QVERIFY(!page->field->hasFocus());
    }

    // A click on "+ Inspecteur toevoegen" or "+ Meetinstrument toevoegen"
    // and the next click within a double click's time, which lands on a field
    // of the page it opened: that click is not the page's, and the name typed
    // next is in the first field.
    void theRestOfADoubleClickStaysOffTheNewPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("under"); // where the second click lands
        QTest::newRow("+ Inspecteur toevoegen")
            << QStringLiteral("AddInspector") << QStringLiteral("name") << QStringLiteral("functie");
        QTest::newRow("+ Meetinstrument toevoegen")
            << QStringLiteral("AddInstrument") << QStringLiteral("fabrikant") << QStringLiteral("certificaatnummer");
    }
    void theRestOfADoubleClickStaysOffTheNewPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, first);
        QFETCH(QString, under);
        // A slow hand: the second click comes well within the interval, however busy the machine.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(60000);
        const auto restore = qScopeGuard(
            [interval] { QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval); });
        auto* company = f_->open(new CompanyDetailsPage);
        test::settle(*f_);
        auto* add = company->findChild<QPushButton*>(button);
        QVERIFY(add);
        test::clickOn(add);
        QTRY_VERIFY(f_->nav()->top() != company);
        Page* opened = f_->nav()->top();
        auto* field = opened->findChild<TextField*>(first);
        auto* other = opened->findChild<TextField*>(under);
        QVERIFY(field && other);
        QTRY_VERIFY(editorOf(field)->hasFocus());
        test::clickOn(other);
        test::xinput::type(QStringLiteral("Jansen"));
        QTRY_COMPARE(field->text(), QStringLiteral("Jansen"));
        QCOMPARE(other->text(), QString());
    }

    // A dialog opened from a field of an editor scrolled down, answered or
    // cancelled by keys: the keyboard is back on what opened it, the editor
    // where it was, and what is typed next goes there, not into the first field.
    void aClosedDialogGivesTheKeyboardBack_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("click"); // opened by a click, else by Space after Tab
        QTest::newRow("location chosen") << QStringLiteral("Return") << false;
        QTest::newRow("location cancelled") << QStringLiteral("Escape") << false;
        QTest::newRow("location clicked, chosen") << QStringLiteral("Return") << true;
        QTest::newRow("location clicked, cancelled") << QStringLiteral("Escape") << true;
    }
    void aClosedDialogGivesTheKeyboardBack()
    {
        QFETCH(QString, answer);
        QFETCH(bool, click);
        for (const QString& category :
             {QStringLiteral("location"), QStringLiteral("location_a"), QStringLiteral("location_b")}) {
            Standard s;
            s.category = category;
            s.value = QStringLiteral("Kelder");
            db().insertStandard(s);
        }
        Switchboard board;
        board.inspectionId = insp_;
        board.name = QStringLiteral("V1");
        f_->root->resize(800, 600);
        Page* page = f_->open(SwitchboardDetailView::makePage(db().insertSwitchboard(board), insp_));
        test::settle(*f_);
        // The third location's pick button, low on the form.
        QWidget* opener = nullptr;
        if (click) {
            auto* row = page->findChild<QWidget*>(QStringLiteral("location_b"));
            QVERIFY(row);
            opener = row->findChild<QWidget*>(QStringLiteral("OutlinedIconButton"));
        }
        for (int i = 0; i < 30 && !opener; ++i) {
            test::xinput::key(QStringLiteral("Tab"));
            QWidget* focused = QApplication::focusWidget();
            for (QWidget* w = focused; w; w = w->parentWidget()) {
                if (w->objectName() == u"location_b" && focused->objectName() == u"OutlinedIconButton")
                    opener = focused;
            }
        }
        QVERIFY(opener);
        if (click)
            test::scrollIntoView(opener);
        QScrollArea* area = nullptr;
        for (QWidget* w = opener->parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        QVERIFY(area);
        // Further down, as an inspector who scrolled on before picking.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + 40);
        const int scrolled = area->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);

        bool answered = false;
        test::whenModalShows<LocationPickerDialog>(this, [&answered, answer](LocationPickerDialog*) {
            answered = true;
            test::xinput::key(answer == u"Return" ? QStringList{QStringLiteral("Down"), answer} : QStringList{answer});
        });
        if (click) {
            const QPoint centre = opener->mapToGlobal(opener->rect().center());
            test::xinput::click(centre);
        } else {
            test::xinput::key(QStringLiteral("space"));
        }
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(test::waitForKeys(f_->root.get()));
        test::settle(*f_);
        test::xinput::sync();
        QTRY_VERIFY2(QApplication::focusWidget() == opener,
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
        QCOMPARE(area->verticalScrollBar()->value(), scrolled);
        // Typed on, the keys reach no field above.
        auto* name = page->findChild<TextField*>(QStringLiteral("name"));
        QVERIFY(name);
        test::xinput::type(QStringLiteral("x"));
        test::settle(*f_);
        QCOMPARE(name->text(), QStringLiteral("V1"));
    }

    // Records made from another take the keyboard in their first field.
    void aRecordMadeFromAnotherTakesTheKeyboard_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("Gebrek aanmaken") << QStringLiteral("SwitchboardDefectButton");
        QTest::newRow("Omvormer toevoegen") << QStringLiteral("AddInverterButton");
        QTest::newRow("Volgende") << QStringLiteral("NextButton");
    }
    void aRecordMadeFromAnotherTakesTheKeyboard()
    {
        QFETCH(QString, route);
        Page* from = nullptr;
        if (route == u"SwitchboardDefectButton") {
            Switchboard board;
            board.inspectionId = insp_;
            board.name = QStringLiteral("V1");
            from = SwitchboardDetailView::makePage(db().insertSwitchboard(board), insp_);
        } else if (route == u"AddInverterButton") {
            SolarInstallation installation;
            installation.inspectionId = insp_;
            from = SolarInstallationDetailView::makePage(db().insertSolarInstallation(installation), insp_);
        } else {
            from = new TitlePageScreen(insp_);
        }
        f_->open(from);
        test::settle(*f_);
        auto* button = from->findChild<QPushButton*>(route);
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        test::clickOn(button);
        QTRY_VERIFY(f_->nav()->top() != from && f_->nav()->top());
        Page* opened = f_->nav()->top();
        test::settle(*f_);
        QTRY_VERIFY(opened->isVisible());
        QWidget* first = editorOf(firstTabStop(opened->body()));
        QVERIFY(first);
        QTRY_VERIFY2(first->hasFocus(),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                            : QStringLiteral("nothing")));
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(FocusRoutesTest)

} // namespace focus_routes_test_unit
#include "focus_routes_test.moc"
