#include "app/db/database_service.h"
#include "app/screens/assessment/checklist_detail_page.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/card_delegate.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/register_view.h"
#include "app/ui/theme.h"
#include "app/widgets/checklist_item.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/queue_settled.h"
#include "tests/support/real_display_widgets.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>

namespace checklist_answers_by_keys_test_unit {

using namespace dovalek;

// Every line of a switchboard's checklists is a Tab stop of its own, reached
// through the X server in the order the screen shows them, ringed while the
// keyboard is used and answered by its keys; a click takes the ring away.
class ChecklistAnswersByKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void everyLineOfTheSwitchboardChecklistsIsAStop()
    {
        auto* page = f_->open(new SwitchboardsListPage(insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        SwitchboardDetailView* editor = test::newSwitchboardEditor(page);
        QVERIFY(editor);
        QList<ChecklistItem*> lines = editor->findChildren<ChecklistItem*>();
        lines.removeIf([](ChecklistItem* line) { return !line->isVisible(); });
        QVERIFY(lines.size() > 2);

        // Tab on from the first field: each line in turn, none skipped.
        QList<ChecklistItem*> reached;
        for (int i = 0; i < 200 && reached.size() < lines.size(); ++i) {
            test::xinput::key(QStringLiteral("Tab"));
            auto* line = qobject_cast<ChecklistItem*>(QApplication::focusWidget());
            if (!line || reached.contains(line))
                continue;
            QVERIFY2(line->property("focusRing").toBool(), qPrintable(line->label()));
            reached << line;
        }
        QCOMPARE(reached, lines);

        // The arrows and Space answer the line the keyboard is on.
        ChecklistItem* last = reached.last();
        QVERIFY(last->hasFocus());
        test::xinput::key({QStringLiteral("Left"), QStringLiteral("Left")});
        QTRY_COMPARE(last->value().value_or(QStringLiteral("(none)")), ChecklistItem::answers().at(0));
        test::xinput::key({QStringLiteral("Right"), QStringLiteral("space")});
        QTRY_COMPARE(last->value().value_or(QStringLiteral("(none)")), ChecklistItem::answers().at(1));

        // A click on a line answers it and shows no ring.
        ChecklistItem* first = reached.first();
        test::clickOn(first, 1, first->answerRect(2).center());
        QTRY_VERIFY(first->hasFocus());
        QTRY_COMPARE(first->value().value_or(QStringLiteral("(none)")), ChecklistItem::answers().at(2));
        QVERIFY(!first->property("focusRing").toBool());
    }

    // On a checklist page too: Tab goes line by line through the list and
    // leaves it after the last; each line answers its own keys.
    void everyLineOfAChecklistPageIsAStop()
    {
        DatabaseService& db = DatabaseService::instance();
        Checklist c;
        c.inspectionId = insp_;
        c.name = QStringLiteral("Keuken");
        for (int i = 1; i <= 3; ++i) {
            ChecklistItemEntry e;
            e.id = i;
            e.label = QStringLiteral("Regel %1").arg(i);
            e.value = ChecklistItem::answers().at(2);
            c.items.push_back(e);
        }
        const std::int64_t id = db.insertChecklist(c);
        auto* page = f_->open(new ChecklistDetailPage(insp_, id));
        QListView* list = page->view()->listView();
        QTRY_COMPARE(list->model()->rowCount(), 3);
        for (int i = 0; i < 20 && !list->hasFocus(); ++i)
            test::xinput::key(QStringLiteral("Tab"));
        QTRY_VERIFY(list->hasFocus());
        for (int row = 0; row < 3; ++row) {
            QTRY_COMPARE(list->currentIndex().row(), row);
            test::xinput::key(QStringLiteral("Left"));
            // The line's own button is the next stop, then the next line.
            test::xinput::key(QStringLiteral("Tab"));
            QTRY_COMPARE(page->view()->focusedPart(), QLatin1String(CardDelegate::menuPartKey));
            test::xinput::key(QStringLiteral("Tab"));
        }
        QTRY_VERIFY(!list->hasFocus());
        // Shift+Tab comes back in at the last line's button, wherever the
        // list stood, then goes to that line.
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        test::xinput::key(QStringLiteral("shift+Tab"));
        QTRY_VERIFY(list->hasFocus());
        QTRY_COMPARE(list->currentIndex().row(), 2);
        QCOMPARE(page->view()->focusedPart(), QLatin1String(CardDelegate::menuPartKey));
        test::xinput::key(QStringLiteral("shift+Tab"));
        QTRY_VERIFY(page->view()->focusedPart().isEmpty());
        QCOMPARE(list->currentIndex().row(), 2);
        QTRY_VERIFY(test::queueSettled(*f_->root->queue()));
        const std::vector<Checklist> stored = db.getChecklists(insp_);
        QCOMPARE(int(stored.size()), 1);
        QStringList answers;
        for (const ChecklistItemEntry& e : stored.front().items)
            answers << e.value;
        QCOMPARE(answers, QStringList(3, ChecklistItem::answers().at(1)));
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(ChecklistAnswersByKeysTest)

} // namespace checklist_answers_by_keys_test_unit
#include "checklist_answers_by_keys_test.moc"
