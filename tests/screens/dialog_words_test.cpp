/*
 * Checks that five dialogs offer the button text "Annuleren" and not "Cancel" while the app
 * language is English. Each data row passes a WordsDialog value as an int; the test switches the
 * language first and then asks shownButtons for the button texts of that dialog. Three dialogs are
 * built directly, while the other two are opened through their page and read by a timer while they
 * are up. Every row gets its own shell fixture, and cleanup puts the language back to "nl".
 */
#include "app/db/database_service.h"
#include "app/screens/assessment/checklist_detail_page.h"
#include "app/screens/assessment/checklists_list_page.h"
#include "app/screens/assessment/inspectie_termijn_dialog.h"
#include "app/screens/content/multi_select_dialog.h"
#include "app/screens/content/year_wheel_dialog.h"
#include "app/ui/language_scope.h"
#include "tests/screens/shell_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/runner/test_main.h"
#include <functional>
#include <memory>

namespace dialog_words_test_unit {

using namespace dovalek;

namespace {

enum class WordsDialog { Term, BuildingFunction, BuildingYear, NewChecklist, NewChecklistItem };

// The texts of the buttons of `dialog`.
QStringList buttonTexts(const QWidget* dialog)
{
    QStringList texts;
    // findChildren searches the whole widget tree, so buttons inside nested layouts and containers
    // count too.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->text().isEmpty())
            texts << button->text();
    }
    return texts;
}

} // namespace

class DialogWordsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

    // Opens the dialog as its page does and reads its buttons while it is shown.
    QStringList shownButtons(WordsDialog which)
    {
        QWidget* window = f_->root.get();
        switch (which) {
        case WordsDialog::Term:
            // The temporary unique_ptr lives until the end of the full return expression, so the
            // dialog is still there while its buttons are read and is destroyed before the caller
            // gets the list.
            return buttonTexts(std::make_unique<InspectieTermijnDialog>(window, QStringList{"NEN 3140"}).get());
        case WordsDialog::BuildingFunction:
            return buttonTexts(std::make_unique<MultiSelectDialog>(
                                   window, [] { return QStringLiteral("Gebouwfunctie volgens Bbl"); },
                                   std::vector<OptionGroup>{{QString(), {QStringLiteral("Kantoorfunctie")}}},
                                   QStringList{})
                                   .get());
        case WordsDialog::BuildingYear: return buttonTexts(std::make_unique<YearWheelDialog>(window, 1975, 2026).get());
        case WordsDialog::NewChecklist:
        case WordsDialog::NewChecklistItem: break;
        }
        // These open from their page's button: read the real dialog, then close it.
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        // Holds the call that opens the dialog, so that the timer below can be running before it
        // is made.
        std::function<void()> press;
        if (which == WordsDialog::NewChecklist) {
            auto* page = f_->open(new ChecklistsListPage(inspection));
            press = [page] { page->createChecklist(); };
        } else {
            Checklist list;
            list.inspectionId = inspection;
            list.name = QStringLiteral("Verdeler");
            auto* page = f_->open(
                new ChecklistDetailPage(inspection, DatabaseService::instance().insertChecklist(list)));
            press = [page] { page->addItem(); };
        }
        QStringList texts;
        QTimer poll;
        poll.setInterval(10);
        // A tick that finds no visible modal dialog does nothing, and the next one tries again 10
        // ms later. Once the dialog is there, its texts are copied before reject() closes it.
        connect(&poll, &QTimer::timeout, this, [&texts, &poll] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            texts = buttonTexts(dialog);
            dialog->reject();
        });
        poll.start();
        // The timer can only fire here if the call runs an event loop of its own until the dialog
        // closes. Without a tick, the list stays empty and the "Annuleren" check fails.
        press();
        return texts;
    }

private Q_SLOTS:
    void init() { f_ = std::make_unique<test::ShellFixture>(); }
    void cleanup()
    {
        // The fixture goes first, so its widgets are gone when the language switches back.
        f_.reset();
        LanguageScope::apply(QStringLiteral("nl"));
    }

    // A dialog whose texts are Dutch in both languages says "Annuleren" in
    // English too, never "Cancel" beside its Dutch words.
    void dutchDialogsSayAnnuleren_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::newRow("inspection term") << int(WordsDialog::Term);
        QTest::newRow("building function") << int(WordsDialog::BuildingFunction);
        QTest::newRow("building year") << int(WordsDialog::BuildingYear);
        QTest::newRow("new checklist") << int(WordsDialog::NewChecklist);
        QTest::newRow("new checklist item") << int(WordsDialog::NewChecklistItem);
    }
    void dutchDialogsSayAnnuleren()
    {
        QFETCH(int, dialog);
        // Set before the dialog is built, so texts chosen during construction are the English
        // ones.
        LanguageScope::apply(QStringLiteral("en"));
        const QStringList texts = shownButtons(WordsDialog(dialog));
        QVERIFY2(texts.contains(QStringLiteral("Annuleren")), qPrintable(texts.join(QStringLiteral(" | "))));
        QVERIFY2(!texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join(QStringLiteral(" | "))));
    }
};

DOVALEK_TEST_MAIN(DialogWordsTest)

} // namespace dialog_words_test_unit
#include "dialog_words_test.moc"
