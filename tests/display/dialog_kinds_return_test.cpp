/*
 * Opens a dialog of each listed kind from a focused button, answers or cancels it with real
 * pointer and key input, and checks that the focus lands on that button again. The data rows pair
 * every kind with both outcomes; askKind runs in the button's click handler, and acceptingControl
 * finds what to click in the dialog that appears. The handler that answers the dialog is set up
 * before the key that opens it.
 */
#include "app/ui/choice_list_dialog.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/leave_question.h"
#include "app/ui/page.h"
#include "app/ui/text_value_dialog.h"
#include "app/widgets/date_picker_dialog.h"
#include "tests/display/display_shell.h"
#include "tests/support/real_display_widgets.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "tests/runner/test_main.h"
#include <atomic>
#include <functional>
#include <memory>

namespace dialog_kinds_return_test_unit {

using namespace dovalek;

namespace {

// Writing and TextValue open the same dialog class; they differ in that Writing also passes a
// callback, which counts its calls.
enum class Kind { Confirm, Leave, Writing, TextValue, ChoiceList, Date, ImportResult };

// Opens the kind of dialog through its entry point, as a page's button does.
void askKind(Kind kind, QWidget* parent, std::atomic<int>* written)
{
    switch (kind) {
    case Kind::Confirm:
        ConfirmDialog::ask(
            parent, ConfirmDialog::Texts{
                        QStringLiteral("Verwijderen"), QStringLiteral("Zeker?"), QStringLiteral("Verwijderen"), {}});
        break;
    case Kind::Leave: LeaveQuestion::ask(parent, LeaveQuestion::Kind::SaveFailed); break;
    case Kind::Writing:
        TextValueDialog::ask(
            parent,
            [] {
                return TextValueDialog::Texts{QStringLiteral("Nieuwe checklist"), QStringLiteral("Naam"), {}};
            },
            QStringLiteral("Verdeler"), [written](const QString&) { ++*written; });
        break;
    case Kind::TextValue:
        TextValueDialog::ask(
            parent,
            [] {
                return TextValueDialog::Texts{QStringLiteral("Hernoemen"), QStringLiteral("Naam"), {}};
            },
            QStringLiteral("Begane grond"));
        break;
    case Kind::ChoiceList:
        ChoiceListDialog::choose(parent, [] { return QStringLiteral("Kies"); },
                                 {{QStringLiteral("Eerste"), {}, {}}, {QStringLiteral("Tweede"), {}, {}}});
        break;
    // The braces keep today out of the scope of the ImportResult label, since a switch may not
    // jump past an initialization.
    case Kind::Date: {
        const QDate today = QDate::currentDate();
        DatePickerDialog::pick(parent, today, today.addYears(-1), today.addYears(1));
        break;
    }
    case Kind::ImportResult:
        ImportResultDialog::show(parent, QStringLiteral("Import"), QStringLiteral("Klaar."));
        break;
    }
}

// What accepts the dialog as a user would: its primary button, or the first
// entry of a list that has none.
QWidget* acceptingControl(QDialog* dialog, QPoint* at)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        // A button without these dynamic properties gives an invalid QVariant, which toBool reads
        // as false, so plain buttons such as a cancel button without them are passed over.
        if (b->isVisible() && (b->property("filled").toBool() || b->property("destructive").toBool())) {
            *at = b->rect().center();
            return b;
        }
    }
    // Reached only when no button matched. The row's rectangle is in viewport coordinates, so the
    // viewport is returned as the widget to click, not the list itself.
    if (auto* list = dialog->findChild<QListView*>(); list && list->model()->rowCount() > 0) {
        *at = list->visualRect(list->model()->index(0, 0)).center();
        return list->viewport();
    }
    return nullptr;
}

} // namespace

// Where the keyboard goes after each kind of dialog: answered or cancelled,
// it is back on the control that opened the dialog, not on the window's
// first control, so the next Tab or key goes on from there.
class DialogKindsReturnTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    // Qt Test runs init and cleanup around every data row, so no row inherits focus or an open
    // dialog from the one before.
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void theKeyboardGoesBackToTheOpener_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accept");
        for (const auto& [name, kind] :
             {std::pair{"ConfirmDialog", Kind::Confirm}, std::pair{"LeaveQuestion", Kind::Leave},
              std::pair{"WritingDialog", Kind::Writing}, std::pair{"TextValueDialog", Kind::TextValue},
              std::pair{"ChoiceListDialog", Kind::ChoiceList}, std::pair{"DatePickerDialog", Kind::Date},
              std::pair{"ImportResultDialog", Kind::ImportResult}}) {
            // Seven kinds with two outcomes give 14 rows, named like "ConfirmDialog, accepted".
            // The kind travels as an int and is cast back in the test.
            QTest::addRow("%s, accepted", name) << int(kind) << true;
            QTest::addRow("%s, cancelled", name) << int(kind) << false;
        }
    }
    void theKeyboardGoesBackToTheOpener()
    {
        QFETCH(int, kind);
        QFETCH(bool, accept);
        auto* page = new Page;
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        // Stands before the opener so that focus falling back to the first control can be told
        // from focus returning to the opener.
        auto* first = new QPushButton(QStringLiteral("Eerste"), body);
        auto* opener = new QPushButton(QStringLiteral("Openen"), body);
        column->addWidget(first);
        column->addWidget(opener);
        column->addStretch(1);
        page->setBody(body);
        // The Writing callback keeps a pointer to this local, so the dialog has to be finished
        // before the test function returns.
        std::atomic<int> written{0};
        connect(opener, &QPushButton::clicked, page, [page, kind, &written] { askKind(Kind(kind), page, &written); });
        f_->open(page);
        QVERIFY(test::waitForKeys(f_->root.get()));
        // Stops as soon as the opener has the focus; the limit of 20 turns an unreachable button
        // into a failed comparison instead of an endless loop.
        for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != opener; ++tabs)
            test::xinput::key(QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), opener);

        bool answered = false;
        test::whenModalShows<QDialog>(this, [&answered, accept](QDialog* dialog) {
            answered = true;
            QPoint at;
            QWidget* control = accept ? acceptingControl(dialog, &at) : nullptr;
            if (control)
                test::clickOn(control, 1, at);
            else
                test::xinput::key(QStringLiteral("Escape"));
        });
        test::xinput::key(QStringLiteral("space"));
        // Waiting for the answer comes first: before the dialog opens there is no modal widget
        // either, so the next check alone could pass too early.
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(test::waitForKeys(f_->root.get()));
        test::settle(*f_);
        test::xinput::sync();
        QTRY_VERIFY2(QApplication::focusWidget() == opener,
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
        // Exactly one write when accepted, none when cancelled; the other kinds never touch the
        // counter.
        if (Kind(kind) == Kind::Writing)
            QCOMPARE(written.load(), accept ? 1 : 0);
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(DialogKindsReturnTest)

} // namespace dialog_kinds_return_test_unit
#include "dialog_kinds_return_test.moc"
