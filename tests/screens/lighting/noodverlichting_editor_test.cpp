/*
 * Drives the fitting editor through its real widgets and checks what ends up in the database. A
 * typical test inserts a row, opens the editor on it, edits by key, paste or direct call, then
 * leaves the page and reads the row back. Saving runs through the window's queue, so the queue
 * must settle before a stored row is compared. Dialog answers are set in advance, before the
 * action that asks. Each test and data row starts from a new shell fixture and a new inspection.
 */
#include "app/forms/record_page.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/ui/language_scope.h"
#include "app/ui/leave_question.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace noodverlichting_editor_test_unit {

using namespace dovalek;

namespace {

using Fitting = NoodverlichtingInstallation;

// Sends one key event per character to the field's inner editor, so the field passes through every
// partial text. A multi-line field has its text in another widget than a single-line one, hence
// the choice.
void typeInto(TextField* field, const QString& text)
{
    QWidget* editor = field->isMultiLine() ? static_cast<QWidget*>(field->textEdit()) : field->lineEdit();
    editor->setFocus();
    QTest::keyClicks(editor, text);
}

// Replaces the whole text in one edit, as a paste does.
void replaceText(TextField* field, const QString& text)
{
    // Overwrites the clipboard and pastes over the selection. With the selection the old text goes
    // in the same edit, so the field does not see an empty text in between. Works through
    // lineEdit(), so it is meant for single-line fields.
    QGuiApplication::clipboard()->setText(text);
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);
}

// Puts the same text in both beschrijving and tekst, so a test does not depend on which of the two
// is read.
RapportConstatering entry(const QString& groep, const QString& tekst)
{
    RapportConstatering e;
    e.groep = groep;
    e.beschrijving = tekst;
    e.tekst = tekst;
    return e;
}

} // namespace

// Holds the shell fixture and the inspection that the inserted fittings belong to. The helpers
// below cover the common path: insert, open, leave and read back.
class NoodverlichtingEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    std::int64_t insert(const Fitting& base = {})
    {
        Fitting f = base;
        f.inspectionId = insp_;
        return db().insertNoodverlichtingInstallation(f);
    }
    // Reads the row afresh from the database. The result is dereferenced directly, so the id must
    // be that of an existing row.
    Fitting stored(std::int64_t id) { return *db().getNoodverlichtingInstallation(id); }
    void settle() { test::settleQueue(*f_->root->queue()); }
    // Loading is asynchronous, so this waits up to 10 seconds before handing out the view; edits
    // made earlier would meet fields that are not filled yet. On a timeout it warns and still
    // returns the view.
    NoodverlichtingDetailView* openEditor(std::int64_t id)
    {
        auto* page = f_->open(NoodverlichtingDetailView::makePage(id, insp_));
        NoodverlichtingDetailView* view = page->editorAs<NoodverlichtingDetailView>();
        if (!QTest::qWaitFor([view] { return view->isLoaded(); }, 10000))
            qWarning("the editor did not load");
        return view;
    }
    // Leaves the editor's page and waits for its last save.
    void leave()
    {
        f_->nav()->pop();
        settle();
    }
    // Writes four bytes that are no real image. That is enough here, as the tests look at the
    // stored path and at whether the file exists.
    QString photoFile(const QString& name)
    {
        const QString path = f_->dirs->documents() + QStringLiteral("/photos/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("jpeg");
        return path;
    }

private Q_SLOTS:
    void init()
    {
        // The fixture must come first: the inspection and the root page are both created in the
        // environment it sets up.
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
        // The pages under test go above a root, so leaving them is a pop.
        f_->open(new Page);
    }
    void cleanup()
    {
        // Puts the language back to Dutch even when a test stopped early while English was
        // applied, so the next test starts from the same state.
        f_.reset();
        LanguageScope::apply(QStringLiteral("nl"));
    }

    void componentNumberIsReadAsAWholeNumber_data()
    {
        // The stored number starts at 5, so the rows tell three outcomes apart: " 7 " stores 7,
        // blanks clear it to an empty optional, and "12a" leaves the 5.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<std::int64_t>>("expected");
        QTest::newRow("blanks around") << " 7 " << std::optional<std::int64_t>(7);
        QTest::newRow("only blanks") << "   " << std::optional<std::int64_t>();
        QTest::newRow("not a number keeps the old") << "12a" << std::optional<std::int64_t>(5);
    }
    void componentNumberIsReadAsAWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<std::int64_t>, expected);
        Fitting base;
        base.componentNr = 5;
        const auto id = insert(base);
        NoodverlichtingDetailView* view = openEditor(id);
        auto* number = view->findChild<TextField*>(QStringLiteral("component_nr"));
        replaceText(number, typed);
        // A text that does not read asks before it is dropped.
        const bool unread = number->isInvalid();
        // The answer is set only when the question will come; one left unused could be taken by a
        // later question.
        if (unread)
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        // The count runs on across rows, so the check is on the difference: one more for "12a",
        // none for the texts that read.
        const int asked = LeaveQuestion::askedCount();
        leave();
        QCOMPARE(LeaveQuestion::askedCount(), asked + (unread ? 1 : 0));
        QCOMPARE(stored(id).componentNr, expected);
    }

    // The editor is Dutch in both languages, its refusal of a number too, and
    // the refusal names the field that takes only a number.
    void theComponentNumbersRefusalIsDutchAndNamesTheField_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("nl") << QStringLiteral("nl");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void theComponentNumbersRefusalIsDutchAndNamesTheField()
    {
        QFETCH(QString, language);
        NoodverlichtingDetailView* view = openEditor(insert());
        // Applied while the editor is already open and before the text is refused, so the message
        // is made with the program language set to the row's value.
        LanguageScope::apply(language);
        auto* number = view->findChild<TextField*>(QStringLiteral("component_nr"));
        replaceText(number, QStringLiteral("veertien"));
        QVERIFY(number->isInvalid());
        QCOMPARE(number->message(), QStringLiteral("Component nr: alleen een geheel getal, zonder eenheid"));
        LanguageScope::apply(QStringLiteral("nl"));
        // The refused text is still in the field, so leaving asks about it, and Discard lets the
        // page go.
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        leave();
    }

    void remarkSuggestionsComeFromTheLightingGroup()
    {
        // Each entry tests one rule. The group matches regardless of case and outer blanks, an
        // empty text is skipped, "  Accu defect " and "Accu defect" become one after trimming, and
        // the Verdeler entry belongs to another group. Two suggestions remain, in library order.
        const std::vector<RapportConstatering> library = {
            entry(QStringLiteral(" Noodverlichting "), QStringLiteral("  Accu defect ")),
            entry(QStringLiteral("NOODVERLICHTING"), QStringLiteral("")),
            entry(QStringLiteral("noodverlichting"), QStringLiteral("Accu defect")),
            entry(QStringLiteral("Verdeler"), QStringLiteral("Kabel los")),
            entry(QStringLiteral("noodverlichting"), QStringLiteral("Pictogram ontbreekt")),
        };
        QCOMPARE(NoodverlichtingDetailView::remarkSuggestions(library),
                 (QStringList{QStringLiteral("Accu defect"), QStringLiteral("Pictogram ontbreekt")}));

        // The same entries now go through the database. They are inserted before the editor opens,
        // so that its load can find them.
        for (const RapportConstatering& e : library)
            db().insertRapportConstatering(e);
        const auto id = insert();
        NoodverlichtingDetailView* view = openEditor(id);
        auto* optie = view->findChild<ChoiceField*>(QStringLiteral("opmerking_optie"));
        QCOMPARE(optie->items().size(), 2);
        // A chosen suggestion becomes the remark too.
        view->chooseRemark(QStringLiteral("Pictogram ontbreekt"));
        QCOMPARE(view->findChild<TextField*>(QStringLiteral("opmerking"))->text(),
                 QStringLiteral("Pictogram ontbreekt"));
        leave();
        const Fitting f = stored(id);
        QCOMPARE(f.opmerkingOptie, QStringLiteral("Pictogram ontbreekt"));
        QCOMPARE(f.opmerking, QStringLiteral("Pictogram ontbreekt"));
    }

    // Nothing waits between the last key and leaving, so the test fails if an edit still pending
    // at that moment is dropped instead of saved.
    void typingThenLeavingAtOnceStoresTheText()
    {
        const auto id = insert();
        NoodverlichtingDetailView* view = openEditor(id);
        typeInto(view->findChild<TextField*>(QStringLiteral("name")), QStringLiteral("Gang 1"));
        auto* merk = view->findChild<AutocompleteField*>(QStringLiteral("merk"));
        merk->lineEdit()->setFocus();
        QTest::keyClicks(merk->lineEdit(), QStringLiteral("Philips"));
        leave();
        QCOMPARE(stored(id).name, QStringLiteral("Gang 1"));
        QCOMPARE(stored(id).merk, QStringLiteral("Philips"));
    }

    // Another page (or an import) changed a column while the editor was open:
    // the editor writes only what was edited on it.
    void aColumnChangedMeanwhileSurvives()
    {
        Fitting base;
        base.name = QStringLiteral("Oud");
        base.status = QStringLiteral("O");
        const auto id = insert(base);
        NoodverlichtingDetailView* view = openEditor(id);
        // Written straight to the database after the editor has loaded "O". An editor that saved
        // its whole loaded row would put "O" back over "R" and lose the sort order 9.
        Fitting behind = stored(id);
        behind.status = QStringLiteral("R");
        behind.sortOrder = 9;
        db().updateNoodverlichtingInstallation(behind);
        // This edit makes the editor save; without it the two untouched columns would prove
        // nothing.
        replaceText(view->findChild<TextField*>(QStringLiteral("name")), QStringLiteral("Nieuw"));
        leave();
        QCOMPARE(stored(id).name, QStringLiteral("Nieuw"));
        QCOMPARE(stored(id).status, QStringLiteral("R"));
        QCOMPARE(stored(id).sortOrder, 9);
    }

    void aPickedDateShowsTheReinspectionDate()
    {
        // With an interval of 1 year, 29-02-2024 leads to a day that 2025 does not have. The
        // expected result rolls on to 01-03-2025, whereas QDate::addYears alone would give 28
        // February.
        Fitting base;
        base.inspectieInterval = QStringLiteral("1");
        const auto id = insert(base);
        NoodverlichtingDetailView* view = openEditor(id);
        DatePickerDialog::setNextAnswer(QDate(2024, 2, 29));
        view->pickInspectieDatum();
        QCOMPARE(DatePickerDialog::lastAskedFirst(), QDate(2000, 1, 1));
        QCOMPARE(DatePickerDialog::lastAskedLast(), QDate(2100, 1, 1));
        QCOMPARE(view->findChild<TextField*>(QStringLiteral("herinspectie_datum"))->text(),
                 QStringLiteral("01-03-2025"));
        // An interval that is not a number leaves nothing to calculate with, so the reinspection
        // date must go empty instead of keeping the earlier result. The picked inspection date is
        // still stored.
        replaceText(view->findChild<TextField*>(QStringLiteral("inspectie_interval")), QStringLiteral("x"));
        QCOMPARE(view->findChild<TextField*>(QStringLiteral("herinspectie_datum"))->text(), QString());
        leave();
        QCOMPARE(stored(id).inspectieDatum, QStringLiteral("29-02-2024"));
    }

    // Opened from its field as the inspector does, in either language: the
    // calendar marks today and its keyboard focus is there, so an arrow key
    // moves on from today and OK stores the day it marks.
    void theInspectionDatePickerMarksTheDayItStores_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expectedTitle");
        QTest::newRow("nl") << QStringLiteral("nl") << QStringLiteral("Datum kiezen");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Choose a date");
    }
    void theInspectionDatePickerMarksTheDayItStores()
    {
        QFETCH(QString, language);
        QFETCH(QString, expectedTitle);
        const auto id = insert();
        NoodverlichtingDetailView* view = openEditor(id);
        LanguageScope::apply(language);
        const QDate today = QDate::currentDate();
        // Zero is no day of the month, so if the dialog is not found and the callback returns
        // early, the comparisons below fail.
        int marked = 0;
        int focused = 0;
        QString title;
        // Scheduled before the click because the dialog is modal: the click does not return until
        // it closes, and the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<DatePickerDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            auto* cells = dialog->calendar()->findChild<QTableView*>();
            // The selected cell is the day the calendar marks, the current cell is where the
            // keyboard is. Both are read before the arrow key moves them, and both must be today.
            marked = cells->selectionModel()->selectedIndexes().value(0).data().toInt();
            focused = cells->currentIndex().data().toInt();
            QTest::keyClick(cells, Qt::Key_Right);
            dialog->findChild<QPushButton*>(QStringLiteral("DatePickerConfirm"))->click();
        });
        // Blocks until the callback has confirmed the dialog, so the locals it captured by
        // reference are still alive and filled in when the checks run.
        QTest::mouseClick(view->findChild<TextField*>(QStringLiteral("inspectie_datum"))->lineEdit(), Qt::LeftButton);
        QCOMPARE(marked, today.day());
        QCOMPARE(focused, today.day());
        QCOMPARE(title, expectedTitle);
        leave();
        // One step right is one day on, also over a month's end: starting at 31 January, 01-02 is
        // stored.
        QCOMPARE(stored(id).inspectieDatum, today.addDays(1).toString(QStringLiteral("dd-MM-yyyy")));
    }

    // A copy shares its photo files: removing the photo from one keeps the
    // file for the other; removing it from the last one deletes it.
    void removingASharedPhotoKeepsTheFile()
    {
        // Both rows are inserted from the same base and so hold the same path, as a fitting and
        // its copy do.
        Fitting base;
        base.photoAccuPath = photoFile(QStringLiteral("accu.jpg"));
        const auto id = insert(base);
        const auto copy = insert(base);
        NoodverlichtingDetailView* view = openEditor(id);
        // removePhoto() asks for confirmation, so the answer has to be in place before the call.
        test::answerNextQuestion(view, true);
        view->removePhoto(0);
        // The removal is finished through the queue; the row and the file are checked only after
        // it has settled.
        settle();
        QVERIFY(!stored(id).photoAccuPath);
        QCOMPARE(stored(copy).photoAccuPath, base.photoAccuPath);
        QVERIFY(QFile::exists(*base.photoAccuPath));
        QVERIFY(!view->photo(0)->hasPhoto());
        leave();

        // The first view went with its page, so the copy gets a new one. Its row is now the last
        // that holds the path, and this removal must delete the file too.
        view = openEditor(copy);
        test::answerNextQuestion(view, true);
        view->removePhoto(0);
        settle();
        QVERIFY(!stored(copy).photoAccuPath);
        QVERIFY(!QFile::exists(*base.photoAccuPath));
    }

    void removingAPhotoWhoseFileIsGoneClearsThePath()
    {
        // The path points into the photo directory, but no file is written there.
        Fitting base;
        base.photoTypePlaatjePath = f_->dirs->documents() + QStringLiteral("/photos/weg.jpg");
        const auto id = insert(base);
        NoodverlichtingDetailView* view = openEditor(id);
        // Attached after the editor has opened, so it counts just the messages from the removal.
        // None is expected: a file that is already gone is not reported to the user.
        QSignalSpy shown(f_->messenger(), &SnackMessenger::messageShown);
        test::answerNextQuestion(view, true);
        // Slot 3 belongs to photoTypePlaatjePath, as slot 0 in the previous test belongs to
        // photoAccuPath. The slot numbers must stay in step with the columns.
        view->removePhoto(3);
        settle();
        QVERIFY(!stored(id).photoTypePlaatjePath);
        QCOMPARE(shown.count(), 0);
    }
};

DOVALEK_TEST_MAIN(NoodverlichtingEditorTest)

} // namespace noodverlichting_editor_test_unit
#include "noodverlichting_editor_test.moc"
