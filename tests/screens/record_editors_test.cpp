/*
 * Drives the editors of five kinds of record through saving, failing, leaving and sharing a window
 * with their register. A test inserts a record, opens its editor, types with key events and lets
 * the window's queue settle before it looks at the navigator or pane, the messages and the stored
 * column. Failures are made in the database itself, by triggers that abort, a deleted row or a
 * lock held by a second connection, so the editors run their ordinary path. Messages pile up until
 * they are read, so tests that check them empty the messenger just before the action.
 */
#include "app/forms/record_editor.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/defects/annotatable_photo.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_installations_list_page.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_items.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/leave_question.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_page.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/text_field.h"
#include "tests/screens/record_editor_support.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <sqlite3.h>

namespace record_editors_test_unit {

using namespace dovalek;
using EditorKind = test::RecordKind;
using test::executeSql;
using test::storedText;
using test::typeAtEnd;

namespace {

// The first photo column of each editor.
const char* photoColumnOf(EditorKind kind)
{
    // The name is used twice: as the column in SQL and as the object name of the PhotoSlot in the
    // editor. The two have to stay equal. The table that goes with it comes from textColumnOf().
    switch (kind) {
    case EditorKind::Defect: return "photo1_path";
    case EditorKind::Switchboard: return "photo1_path";
    case EditorKind::SolarInstallation: return "photo_roof1_path";
    case EditorKind::Inverter: return "photo_path";
    case EditorKind::Fitting: return "photo_accu_path";
    }
    // Reached only with a number that matches no listed kind. As the switch has no default, a
    // compiler can warn when a kind is added and not handled here.
    return "";
}

// One row for each kind. The kind travels as an int, a type Qt Test stores without registration,
// and the tests cast it back to EditorKind.
void recordEditorsTable()
{
    QTest::addColumn<int>("kindNumber");
    QTest::newRow("defect") << int(EditorKind::Defect);
    QTest::newRow("switchboard") << int(EditorKind::Switchboard);
    QTest::newRow("solar installation") << int(EditorKind::SolarInstallation);
    QTest::newRow("inverter") << int(EditorKind::Inverter);
    QTest::newRow("fitting") << int(EditorKind::Fitting);
}

// Returns the SQL only; the caller runs it. ABORT undoes the refused statement and reports an
// error, while reads and inserts go on working. The trigger's name is the same for every table, so
// one DROP TRIGGER fits all kinds, but a database can hold only one of them at a time.
QString refuseUpdates(const test::RecordColumn& c)
{
    return QStringLiteral(
               "CREATE TRIGGER refuse_updates BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
        .arg(QLatin1String(c.table));
}

} // namespace

// The helpers stand outside the slots section, because Qt Test runs private slots as tests. They
// work on f_ and insp_, so they can be called only between init() and cleanup().
class RecordEditorsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    std::int64_t insert(EditorKind kind) { return test::insertRecord(kind, insp_); }

    // Puts the record's page on top of what is open and returns once its editor has read the
    // record and the queue is quiet. Calling it twice stacks two pages. Closing can delete the
    // page, so tests that look at it after a save hold it in a QPointer.
    RecordPage* open(EditorKind kind, std::int64_t id)
    {
        RecordPage* page = test::makeRecordPage(kind, id, insp_);
        test::openLoadedEditor(*f_, page);
        settle();
        return page;
    }

    // The register of `kind` holding the record `id`, and the key of its row there.
    RegisterPage* registerOf(EditorKind kind, std::int64_t id, std::int64_t* key)
    {
        *key = test::registerKeyOf(kind, id);
        // The key can differ from the record's id: rows for installations and inverters carry a
        // key made by SolarItems. openRecord() on a register needs this key.
        return test::makeRegister(kind, insp_);
    }

    // Finds the field by object name, which equals the column's name, at any depth in the editor.
    // Gives null when no field has that name.
    TextField* field(RecordPage* page, EditorKind kind)
    {
        return page->editor()->findChild<TextField*>(QLatin1String(test::textColumnOf(kind).column));
    }

    // Belongs between an action and its checks: the editors' writes wait on the window's queue, so
    // nothing needs to be stored yet when saveAndClose() or back() returns.
    void settle() { test::settleQueue(*f_->root->queue()); }

    // Every message shown or waiting, in order; the messenger is empty after.
    QStringList messages()
    {
        // Dismissing a message brings up the next one waiting, so the loop ends when none is left.
        // A second call right after gives an empty list.
        QStringList texts;
        SnackMessenger* messenger = f_->messenger();
        while (messenger->isShowing()) {
            texts << messenger->currentText();
            messenger->dismiss();
        }
        return texts;
    }

private Q_SLOTS:
    // Qt Test calls this before each data row, not just each function, so triggers, records and
    // open pages of one row never reach the next.
    void init() { insp_ = test::openOnANewInspection(f_); }
    void cleanup() { f_.reset(); }

    // "Opslaan" with the table refusing updates: the failure shows, no
    // "Opgeslagen" follows, the editor stays with what was typed (also through
    // a reload); once the table takes updates again, "Opslaan" stores it and closes.
    void aFailedSaveKeepsTheEditorAndTheText_data() { recordEditorsTable(); }
    void aFailedSaveKeepsTheEditorAndTheText()
    {
        QFETCH(int, kindNumber);
        const auto kind = EditorKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const std::int64_t id = insert(kind);
        // A save that succeeds closes the page and may delete it; the QPointer then turns null
        // instead of dangling.
        QPointer<RecordPage> page(open(kind, id));
        TextField* text = field(page, kind);
        QVERIFY(text);
        executeSql(refuseUpdates(c));
        // The result is dropped on purpose: it clears what opening left, so that the list read
        // after the save holds only the save's messages.
        messages();

        typeAtEnd(text, QStringLiteral("Getypt"));
        page->editor()->saveAndClose();
        settle();
        QCOMPARE(f_->nav()->top(), page.data());
        const QStringList shown = messages();
        // Compared by its beginning only, because the reason of the failure follows the fixed
        // text.
        QVERIFY2(!shown.isEmpty() && shown.front().startsWith(AppLocalizations::of().formSaveFailed()),
                 qPrintable(shown.join(u'|')));
        QVERIFY2(!shown.contains(AppLocalizations::of().saved()), qPrintable(shown.join(u'|')));
        QCOMPARE(text->text(), QStringLiteral("Getypt"));
        // storedText() gives an empty string for NULL as well as for empty text, so this holds
        // whichever of the two the new record has.
        QCOMPARE(storedText(c, id), QString());

        // Back on top (a page above went): the reload keeps the unsaved text.
        page->resumed();
        settle();
        QCOMPARE(text->text(), QStringLiteral("Getypt"));

        executeSql(QStringLiteral("DROP TRIGGER refuse_updates"));
        page->editor()->saveAndClose();
        settle();
        // Either sign of closing will do: the page is already deleted, or it still exists but is
        // no longer on top.
        QVERIFY(!page || f_->nav()->top() != page.data());
        // Depth 1 means that only the root page from openOnANewInspection() is left.
        QCOMPARE(f_->nav()->depth(), 1);
        QCOMPARE(storedText(c, id), QStringLiteral("Getypt"));
    }

    // A write of the editor's own (a follow-up defect, a new inverter) refused
    // while it waits on the queue, with "Opslaan" right behind it: the editor
    // stays and shows only the failure, though the record's own save went through.
    void aRefusedWriteOfTheEditorKeepsItOnSave_data()
    {
        // The table column names where the button's new record goes, which need not be the
        // editor's own table: the switchboard's button inserts into defects.
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("table");
        QTest::newRow("defect, a similar one") << int(EditorKind::Defect) << "DefectSimilarButton"
                                               << "defects";
        QTest::newRow("switchboard, a defect") << int(EditorKind::Switchboard) << "SwitchboardDefectButton"
                                               << "defects";
        QTest::newRow("solar installation, an inverter") << int(EditorKind::SolarInstallation) << "AddInverterButton"
                                                         << "solar_inverters";
        QTest::newRow("inverter, a defect") << int(EditorKind::Inverter) << "CreateDefectButton"
                                            << "defects";
    }
    void aRefusedWriteOfTheEditorKeepsItOnSave()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, button);
        QFETCH(QString, table);
        const auto kind = EditorKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const std::int64_t id = insert(kind);
        QPointer<RecordPage> page(open(kind, id));
        // Counts requests to close, so a request that the navigator did not carry out would be
        // noticed too.
        QSignalSpy closing(page->editor(), &RecordEditor::closeRequested);
        auto* action = page->editor()->findChild<QAbstractButton*>(button);
        QVERIFY(action);
        // Made after insert(kind), which it could otherwise refuse. It stops inserts only: for the
        // defect row both writes go to the defects table, yet the update of the record itself
        // still passes.
        executeSql(QStringLiteral(
                       "CREATE TRIGGER refuse_inserts BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                       .arg(table));
        messages();

        typeAtEnd(field(page, kind), QStringLiteral("Getypt"));
        // No settle() between the click and the save: the insert has to be waiting still when the
        // save is asked for. Settling first would test a failure that was already reported.
        action->click();
        page->editor()->saveAndClose();
        settle();
        QCOMPARE(f_->nav()->top(), page.data());
        QCOMPARE(closing.count(), 0);
        const QStringList shown = messages();
        const QString failed = AppLocalizations::of().actionFailed();
        // all_of() is true for an empty list, hence the separate check that something was shown.
        // As each message must be the failure, a "saved" message among them fails the test.
        QVERIFY2(!shown.isEmpty()
                     && std::all_of(shown.begin(), shown.end(), [&](const QString& m) { return m.startsWith(failed); }),
                 qPrintable(shown.join(u'|')));
        // The editor stays open although its own text is stored: the refused insert alone holds it
        // back.
        QCOMPARE(storedText(c, id), QStringLiteral("Getypt"));
    }

    // A photo replaced in a slot leaves the disk once its save succeeded, and
    // so does the one removed after it; nothing else names either file.
    // "Opslaan" with a number that does not read: the editor stays with the
    // cursor in that field, scrolled into sight at the window's least size,
    // and the field says why; nothing says "Opgeslagen".
    void anUnreadNumberKeepsTheEditorOnSave_data()
    {
        // The column is used as the object name of the number field. One text starts with a
        // readable number and the other has no digit at all; neither may pass as a number.
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("switchboard, with its unit") << int(EditorKind::Switchboard) << "short_circuit_current"
                                                    << "3,5 kA";
        QTest::newRow("fitting, a word") << int(EditorKind::Fitting) << "component_nr"
                                         << "veertien";
    }
    void anUnreadNumberKeepsTheEditorOnSave()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        const auto kind = EditorKind(kindNumber);
        QPointer<RecordPage> page(open(kind, insert(kind)));
        auto* number = page->editor()->findChild<TextField*>(column);
        QVERIFY(number);
        messages();
        typeAtEnd(number, typed);
        // The field marks itself while typing, before any save is asked for.
        QVERIFY(number->isInvalid());
        QVERIFY(!number->message().isEmpty());
        // The user scrolled on after typing: the field is out of sight.
        f_->root->resize(800, 600);
        settle();
        QScrollArea* area = nullptr;
        // Climbs from the field to the nearest scroll area around it; the loop also ends at the
        // top of the tree, with area still null.
        for (QWidget* w = number->parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        QVERIFY(area);
        QScrollBar* bar = area->verticalScrollBar();
        // If the whole form fitted, the field could not be scrolled away and the rest would prove
        // nothing.
        QVERIFY2(bar->maximum() > 0, "the form fits the window: nothing to scroll");
        // The field's rectangle is taken in viewport coordinates and must lie inside completely; a
        // field that is half cut off counts as out of sight.
        const auto inSight = [area, number] {
            const QRect shown(number->mapTo(area->viewport(), QPoint(0, 0)), number->size());
            return area->viewport()->rect().contains(shown);
        };
        // Tries the top of the form first, and the bottom if the field can be seen there. The
        // check after it makes sure that one of the two really hid the field, so that coming into
        // sight later is the work of the save.
        bar->setValue(bar->minimum());
        if (inSight())
            bar->setValue(bar->maximum());
        QVERIFY(!inSight());
        page->editor()->saveAndClose();
        settle();
        QCOMPARE(f_->nav()->top(), page.data());
        QVERIFY(inSight());
        QVERIFY(number->lineEdit()->hasFocus());
        QCOMPARE(number->text(), typed);
        QVERIFY2(!messages().contains(AppLocalizations::of().saved()), "said saved");
        // NotRead is a state apart from SaveFailed: the text was no number, whereas SaveFailed
        // stands for a write that was refused.
        QCOMPARE(page->unsavedChanges(), Page::Unsaved::NotRead);
    }

    // A button filled with colour (blue "Opslaan", orange defect buttons)
    // shows its icon in white, as its text.
    void filledButtonsShowWhiteIcons_data() { recordEditorsTable(); }
    void filledButtonsShowWhiteIcons()
    {
        QFETCH(int, kindNumber);
        const auto kind = EditorKind(kindNumber);
        RecordPage* page = open(kind, insert(kind));
        // Counts the buttons examined, so a form in which none qualifies fails at the end instead
        // of passing without a check.
        int checked = 0;
        for (QPushButton* button : page->editor()->findChildren<QPushButton*>()) {
            // A button that lacks one of these properties gives an invalid QVariant, which reads
            // as false.
            const bool filled = button->property("filled").toBool() || button->property("warning").toBool();
            if (!filled || button->icon().isNull())
                continue;
            // Drawn at a fixed size and a pixel ratio of 1, so the scan below does not depend on
            // the scale of the screen.
            const QImage glyph = button->icon().pixmap(QSize(20, 20), 1.0).toImage();
            int white = 0;
            int other = 0;
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x) {
                    const QColor pixel = glyph.pixelColor(x, y);
                    // Skips the background and the faint edge pixels, whose colour says little.
                    // Lightness runs from 0 to 255: pure white gives 255 and counts as white, pure
                    // blue gives 127 and counts as other.
                    if (pixel.alpha() < 128)
                        continue;
                    (pixel.lightness() > 240 ? white : other) += 1;
                }
            // One solid pixel of another colour is enough to fail, and an icon with no solid pixel
            // fails as well.
            QVERIFY2(white > 0 && other == 0, qPrintable(button->objectName()));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // Follows two files through one slot: the first is named by the record before the editor
    // opens, the second replaces it and is then removed. The slot's signals are emitted by hand,
    // so no file has to be picked.
    void replacedAndRemovedPhotosLeaveTheDisk_data() { recordEditorsTable(); }
    void replacedAndRemovedPhotosLeaveTheDisk()
    {
        QFETCH(int, kindNumber);
        const auto kind = EditorKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const char* column = photoColumnOf(kind);
        const std::int64_t id = insert(kind);
        QVERIFY(QDir().mkpath(f_->dirs->documents() + QStringLiteral("/photos")));
        const QString first = f_->dirs->documents() + QStringLiteral("/photos/eerste.jpg");
        const QString second = f_->dirs->documents() + QStringLiteral("/photos/tweede.jpg");
        // Real files are needed because the test looks at the disk; their content is no image,
        // only their existence is checked.
        for (const QString& path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("jpeg");
        }
        // Written before open(), so the editor reads the path with the record. Table and column
        // names cannot be bound as parameters and are put into the text; the values are bound.
        executeSql(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(QLatin1String(c.table), QLatin1String(column)),
            {SqlValue(first), SqlValue(id)});
        RecordPage* page = open(kind, id);
        auto* slot = page->editor()->findChild<PhotoSlot*>(QLatin1String(column));
        QVERIFY(slot);

        // After the save only the replaced file may be gone; the one the record names now has to
        // stay.
        Q_EMIT slot->photoChosen(second);
        settle();
        QVERIFY(!QFile::exists(first));
        QVERIFY(QFile::exists(second));

        // The answer is set before the signal, because the removal asks for confirmation.
        ConfirmDialog::setNextAnswer(true);
        // The defect's photo has a remove button of its own beside the slot.
        if (auto* annotatable = page->editor()->findChild<AnnotatablePhoto*>(QStringLiteral("AnnotatablePhoto1")))
            Q_EMIT annotatable->removeRequested();
        else
            Q_EMIT slot->removeRequested();
        settle();
        QVERIFY(!QFile::exists(second));
        // The path has to go from the record together with the file, or the record would name a
        // photo that is no longer there.
        QCOMPARE(storedText(test::RecordColumn{c.table, column}, id), QString());
    }

    // Two editors of one record: the one below, back on top, shows what the
    // one above stored, and its next edit builds on that.
    void anEditorBackOnTopShowsWhatAnotherStored_data() { recordEditorsTable(); }
    void anEditorBackOnTopShowsWhatAnotherStored()
    {
        QFETCH(int, kindNumber);
        const auto kind = EditorKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const std::int64_t id = insert(kind);
        // Sets the starting text before either editor opens, so that both read "Eerste".
        executeSql(QStringLiteral("UPDATE %1 SET %2 = 'Eerste' WHERE id = ?")
                       .arg(QLatin1String(c.table), QLatin1String(c.column)),
                   {SqlValue(id)});
        // Both editors are loaded before anything is typed, so the lower one holds a reading that
        // the upper one then makes out of date.
        RecordPage* first = open(kind, id);
        RecordPage* second = open(kind, id);
        typeAtEnd(field(second, kind), QStringLiteral("Twee"));
        // Goes back without saveAndClose(): leaving the page stores the text by itself.
        f_->nav()->back();
        settle();
        QCOMPARE(f_->nav()->top(), first);
        QCOMPARE(field(first, kind)->text(), QStringLiteral("EersteTwee"));

        // The trace is "Eerste", then "EersteTwee", then "EersteTweeX". Had the lower editor kept
        // its first reading, its save would store "EersteX" and lose "Twee".
        typeAtEnd(field(first, kind), QStringLiteral("X"));
        f_->nav()->back();
        settle();
        QCOMPARE(storedText(c, id), QStringLiteral("EersteTweeX"));
    }

    // The record deleted behind the editor: its save fails with a clear
    // message and the editor closes; nothing brings the row back.
    void aSaveOfADeletedRecordFailsAndCloses_data() { recordEditorsTable(); }
    void aSaveOfADeletedRecordFailsAndCloses()
    {
        QFETCH(int, kindNumber);
        const auto kind = EditorKind(kindNumber);
        const test::RecordColumn c = test::textColumnOf(kind);
        const std::int64_t id = insert(kind);
        QPointer<RecordPage> page(open(kind, id));
        QSignalSpy missing(page->editor(), &RecordEditor::missing);
        // The row goes after the editor has loaded it, so the editor still holds a full record. An
        // UPDATE that matches no row is no error in SQLite; the message has to name the missing
        // record all the same.
        executeSql(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(QLatin1String(c.table)), {SqlValue(id)});
        messages();

        typeAtEnd(field(page, kind), QStringLiteral("Verloren"));
        page->editor()->saveAndClose();
        settle();
        // The editor reports the loss once; a second report could close or announce it twice.
        QCOMPARE(missing.count(), 1);
        QCOMPARE(f_->nav()->depth(), 1);
        const QStringList shown = messages();
        const AppLocalizations t = AppLocalizations::of();
        QVERIFY2(shown.contains(t.formSaveFailed() + t.recordGone()), qPrintable(shown.join(u'|')));
        QVERIFY(!shown.contains(t.saved()));
        // "no row" differs from an empty text: a save that inserted the record anew would show up
        // here.
        QCOMPARE(storedText(c, id), QStringLiteral("no row"));
    }

    // A write lock held by another connection past the busy time-out: the
    // save fails, and Back and closing the window ask instead of leaving with
    // the text unsaved. "Opnieuw proberen" stores it once the lock is gone.
    void aFailedSaveAsksBeforeTheEditorIsLeft()
    {
        const test::RecordColumn c = test::textColumnOf(EditorKind::Defect);
        const std::int64_t id = insert(EditorKind::Defect);
        QPointer<RecordPage> page(open(EditorKind::Defect, id));
        sqlite3* other = nullptr;
        // A second connection to the same database file, outside the program's own. SQLite expects
        // the path in UTF-8.
        QCOMPARE(sqlite3_open(db().path().toUtf8().constData(), &other), SQLITE_OK);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
        // leave the editor's save unhindered.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

        typeAtEnd(field(page, EditorKind::Defect), QStringLiteral("Vast"));
        page->editor()->saveAndClose();
        settle();
        QCOMPARE(f_->nav()->top(), page.data());
        QCOMPARE(page->unsavedChanges(), Page::Unsaved::SaveFailed);

        // The count is kept across tests, so only the difference from this value means anything.
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        // The question is expected without a settle(): the failure is already known, so Back asks
        // at once instead of trying the save again.
        f_->nav()->back();
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(f_->nav()->top(), page.data());

        // Closing the window tries the save first, then asks; staying keeps it open.
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        // close() returns false because the window holds off while it tries the save. The lock is
        // still there, so the question comes only when that attempt has given up, which is why the
        // next check waits up to 15 seconds.
        QVERIFY(!f_->root->close());
        QTRY_COMPARE_WITH_TIMEOUT(LeaveQuestion::askedCount(), asked + 2, 15000);
        QVERIFY(f_->root->isVisible());
        QCOMPARE(field(page, EditorKind::Defect)->text(), QStringLiteral("Vast"));

        // Nothing was written in this transaction; the COMMIT just releases the lock. It has to
        // come before the answer Save, or the new attempt would fail as well.
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->back();
        settle();
        QCOMPARE(f_->nav()->depth(), 1);
        QCOMPARE(storedText(c, id), QStringLiteral("Vast"));
    }

    // "Opnieuw proberen" while the table still refuses: the editor stays with
    // what was typed and Back asks again; once the table takes updates,
    // "Opnieuw proberen" stores it and the editor goes.
    void aRetryThatFailsAgainKeepsTheEditorAndAsksAgain()
    {
        const test::RecordColumn c = test::textColumnOf(EditorKind::Switchboard);
        const std::int64_t id = insert(EditorKind::Switchboard);
        QPointer<RecordPage> page(open(EditorKind::Switchboard, id));
        TextField* text = field(page, EditorKind::Switchboard);
        executeSql(refuseUpdates(c));
        typeAtEnd(text, QStringLiteral("Nog eens"));
        page->editor()->saveAndClose();
        settle();
        QCOMPARE(page->unsavedChanges(), Page::Unsaved::SaveFailed);
        // Taken after the failed save, so the counts below cover the two Backs alone.
        const int asked = LeaveQuestion::askedCount();

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->back();
        settle();
        // One Back gives one question: the retry that fails does not ask again by itself.
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(f_->nav()->top(), page.data());
        QCOMPARE(text->text(), QStringLiteral("Nog eens"));
        // The state has to remain SaveFailed after the retry, because it is what makes the next
        // Back ask again.
        QCOMPARE(page->unsavedChanges(), Page::Unsaved::SaveFailed);
        QCOMPARE(storedText(c, id), QString());

        executeSql(QStringLiteral("DROP TRIGGER refuse_updates"));
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->back();
        settle();
        // The second question is about a failed save too, and this time the retry succeeds and the
        // page goes.
        QCOMPARE(LeaveQuestion::askedCount(), asked + 2);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(f_->nav()->depth(), 1);
        QCOMPARE(storedText(c, id), QStringLiteral("Nog eens"));
    }

    // In a register's pane, another record does not replace an editor whose
    // save failed without the question.
    void thePaneAsksBeforeAnotherRecordReplacesAFailedEditor()
    {
        const test::RecordColumn c = test::textColumnOf(EditorKind::Defect);
        const std::int64_t first = insert(EditorKind::Defect);
        const std::int64_t second = insert(EditorKind::Defect);
        // Wide enough for the list and the editor side by side; in a narrow window the register
        // shows no pane and there is nothing to replace.
        f_->root->resize(1200, 720);
        auto* page = f_->open(new DefectsListPage(insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        page->openRecord(first);
        // The editor stands in the pane as soon as openRecord() returns, but its record is read
        // later, hence the wait for isLoaded().
        auto* editor = qobject_cast<DefectDetailView*>(page->layoutView()->editor());
        QVERIFY(editor);
        QTRY_VERIFY(editor->isLoaded());
        settle();
        executeSql(refuseUpdates(c));
        auto* text = editor->findChild<TextField*>(QLatin1String(c.column));
        typeAtEnd(text, QStringLiteral("Niet kwijt"));
        editor->saveAndClose();
        settle();
        // The same object, not merely an editor of the same record: a new one would have lost the
        // typed text.
        QCOMPARE(page->layoutView()->editor(), editor);

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        page->openRecord(second);
        settle();
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(first));
        QCOMPARE(page->layoutView()->editor(), editor);
        QCOMPARE(text->text(), QStringLiteral("Niet kwijt"));

        // The trigger goes before the answer Discard, so a stray write would now succeed and be
        // seen. With the trigger in place the column would remain empty either way.
        executeSql(QStringLiteral("DROP TRIGGER refuse_updates"));
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        page->openRecord(second);
        settle();
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(second));
        QCOMPARE(storedText(c, first), QString());
    }

    // The window keeps the width the user gives it while a register shows an
    // editor beside its list: a width too small for the two takes the list
    // alone, and an editor opened just above that width does not widen it.
    void aRegisterWithAnEditorKeepsTheWindowsWidth_data()
    {
        // No row for inverters: they are listed in the register of the solar installations, which
        // is already here.
        QTest::addColumn<int>("kindNumber");
        QTest::newRow("defects") << int(EditorKind::Defect);
        QTest::newRow("switchboards") << int(EditorKind::Switchboard);
        QTest::newRow("solar") << int(EditorKind::SolarInstallation);
        QTest::newRow("emergency lighting") << int(EditorKind::Fitting);
    }
    void aRegisterWithAnEditorKeepsTheWindowsWidth()
    {
        QFETCH(int, kindNumber);
        const auto kind = EditorKind(kindNumber);
        std::int64_t key = 0;
        RegisterPage* page = registerOf(kind, insert(kind), &key);
        // Only 20 pixels above the width where list and editor fit together, so an editor that
        // asks for more room would push the window wider.
        f_->root->resize(MasterDetailLayout::wideWidth + 20, 720);
        f_->open(page);
        QTRY_VERIFY(page->layoutView()->isWide());
        page->openRecord(key);
        QVERIFY(page->layoutView()->editor());
        settle();
        QCOMPARE(f_->root->width(), MasterDetailLayout::wideWidth + 20);

        // 700 lies below that limit: the register has to drop the editor and not hold the window
        // at its old width.
        f_->root->resize(700, 720);
        settle();
        QCOMPARE(f_->root->width(), 700);
        QVERIFY(!page->layoutView()->isWide());
        QVERIFY(!page->layoutView()->editor());
        // The window's own least width must fit as well, or a layout could widen it again later.
        QVERIFY(f_->root->minimumSizeHint().width() <= 700);
    }

    // At the window's least size, 800 × 600, the register's "new" button
    // stands over its list and never over the editor beside it.
    void theNewButtonStaysOffTheEditor_data() { aRegisterWithAnEditorKeepsTheWindowsWidth_data(); }
    // Uses the same registers as the width test and compares places on the page, not just
    // visibility.
    void theNewButtonStaysOffTheEditor()
    {
        QFETCH(int, kindNumber);
        const auto kind = EditorKind(kindNumber);
        std::int64_t key = 0;
        RegisterPage* page = registerOf(kind, insert(kind), &key);
        f_->root->resize(800, 600);
        f_->open(page);
        QTRY_VERIFY(page->layoutView()->isWide());
        page->openRecord(key);
        QWidget* editor = page->layoutView()->editor();
        QVERIFY(editor);
        settle();
        QWidget* button = page->floatingButton();
        QVERIFY(button && button->isVisible());
        // The three rectangles are all mapped to the page, as they can be compared only in one
        // coordinate system.
        const QRect shown(button->mapTo(page, QPoint(0, 0)), button->size());
        const QRect list(page->list()->mapTo(page, QPoint(0, 0)), page->list()->size());
        const QRect pane(editor->mapTo(page, QPoint(0, 0)), editor->size());
        QVERIFY2(!shown.intersects(pane),
                 qPrintable(QStringLiteral("button at x %1, editor from x %2").arg(shown.left()).arg(pane.left())));
        // Staying off the editor is not enough: the button must lie wholly inside the list, not
        // partly outside it.
        QVERIFY(list.contains(shown));

        // With the list alone, the button takes the page's corner again.
        f_->root->resize(700, 600);
        settle();
        QVERIFY(!page->layoutView()->isWide());
        // Maps the button's right edge to the page, which leaves a margin of 16: on a page 700
        // wide the edge stands at 684.
        QCOMPARE(button->mapTo(page, QPoint(button->width(), 0)).x(), page->width() - 16);
    }

    // "Opnieuw proberen" on the question of a click on another row: refused
    // again, the editor stays; stored, the clicked record comes, and its row
    // is the one marked and focused.
    void aRetriedSaveInThePaneCarriesOutTheClick()
    {
        const test::RecordColumn c = test::textColumnOf(EditorKind::Defect);
        const std::int64_t first = insert(EditorKind::Defect);
        const std::int64_t second = insert(EditorKind::Defect);
        f_->root->resize(1200, 720);
        auto* page = f_->open(new DefectsListPage(insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        QListView* rows = page->list()->listView();
        // The rows come after the page opens; a click before that would find no rectangle to aim
        // at.
        QTRY_COMPARE(rows->model()->rowCount(), 2);
        // Clicks the row left of its middle, a quarter of its width from the centre: a row 400
        // wide that starts at 0 is hit at x = 99. visualRect() is in viewport coordinates, so the
        // viewport gets the click.
        const auto clickRow = [rows](int row) {
            const QRect rect = rows->visualRect(rows->model()->index(row, 0));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(rect.width() / 4, 0));
        };
        clickRow(0);
        auto* editor = qobject_cast<DefectDetailView*>(page->layoutView()->editor());
        QVERIFY(editor);
        QTRY_VERIFY(editor->isLoaded());
        settle();
        executeSql(refuseUpdates(c));
        typeAtEnd(editor->findChild<TextField*>(QLatin1String(c.column)), QStringLiteral("Niet kwijt"));
        editor->saveAndClose();
        settle();

        // The answer has to be ready before the click, since the click itself brings up the
        // question.
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        clickRow(1);
        settle();
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(first));
        QCOMPARE(page->layoutView()->editor(), editor);
        // Qt's list view moves its current index on the press, so staying with the first record
        // means that both the list's own mark and the view's index have to return to row 0.
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(first));
        QCOMPARE(rows->currentIndex().row(), 0);

        executeSql(QStringLiteral("DROP TRIGGER refuse_updates"));
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        clickRow(1);
        settle();
        // The order matters: the first record's text is stored, and only then may the pane go on
        // to the record that was clicked.
        QCOMPARE(storedText(c, first), QStringLiteral("Niet kwijt"));
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(second));
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(second));
        QCOMPARE(rows->currentIndex().row(), 1);
    }

    // "Verwerpen" leaves without the text, and leaving writes none of it.
    void discardingAFailedSaveLeavesWithoutIt()
    {
        const test::RecordColumn c = test::textColumnOf(EditorKind::Switchboard);
        const std::int64_t id = insert(EditorKind::Switchboard);
        // A plain pointer is enough here, because the page is not used after back() closes it.
        RecordPage* page = open(EditorKind::Switchboard, id);
        executeSql(refuseUpdates(c));
        typeAtEnd(field(page, EditorKind::Switchboard), QStringLiteral("Weg"));
        page->editor()->saveAndClose();
        settle();
        QCOMPARE(page->unsavedChanges(), Page::Unsaved::SaveFailed);
        // Updates are allowed again before leaving, so the empty column at the end shows that no
        // write was tried, not that one was refused.
        executeSql(QStringLiteral("DROP TRIGGER refuse_updates"));

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        f_->nav()->back();
        settle();
        QCOMPARE(f_->nav()->depth(), 1);
        QCOMPARE(storedText(c, id), QString());
    }
};

DOVALEK_TEST_MAIN(RecordEditorsTest)

} // namespace record_editors_test_unit
#include "record_editors_test.moc"
