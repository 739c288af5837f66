#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/data_page.h"
#include "app/ui/detail_view.h"
#include "app/ui/tab_order.h"
#include "app/ui/theme.h"
#include "app/widgets/location_picker_dialog.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/held_queue.h"
#include "tests/support/real_display_widgets.h"

#include <QGuiApplication>
#include <QLineEdit>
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

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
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
