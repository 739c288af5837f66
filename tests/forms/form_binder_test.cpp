/*
 * Tests FormBinder against a real SQLite database: what a user types, picks or drops in a field
 * has to reach the right column of one switchboards row. init stores a known record and shows an
 * editor that reads it through the window's DbQueue. A test then drives the fields, calls save on
 * the binder, lets the queue settle and reads the row back as SQLite holds it. Saves run on that
 * queue and report back through signals and the snack messenger, so the outcome of a save is
 * checked only after settling or polling.
 */
#include "app/forms/form_binder.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/forms/location_fields.h"
#include "app/l10n/app_localizations.h"
#include "app/models/switchboard.h"
#include "app/ui/db_queue.h"
#include "app/ui/failure_texts.h"
#include "app/ui/input_bound.h"
#include "app/ui/snack_messenger.h"
#include "app/widgets/location_picker_dialog.h"
#include "app/widgets/section_header.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/held_queue.h"
#include "tests/support/temp_app_dirs.h"
#include "tests/support/thread_gate.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <sqlite3.h>

namespace form_binder_test_unit {

using namespace dovalek;

namespace {

// A switchboard editor as the pages build one: a form column and one binding
// line per field. Loading goes through the window's queue, as a data page's does.
class SwitchboardEditor : public QWidget {
    Q_OBJECT
public:
    SwitchboardEditor(std::int64_t id, QWidget* parent)
        : QWidget(parent)
        , id_(id)
        , binder(this)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        form = new FormColumn(this);
        layout->addWidget(form);

        // Two option sets for the text fields below: the clearable one gives the cable type the
        // button that clearButtonStoresNothing clicks, the decimal one only picks a keyboard and
        // leaves reading the number to the binding.
        TextField::Options clearable;
        clearable.clearable = true;
        TextField::Options decimal;
        decimal.keyboardType = TextField::KeyboardType::Decimal;
        form->addSection(QStringLiteral("Verdeler"));
        // addField hands back the field it was given, so one statement creates, places and binds
        // it. The second argument is both the column and the name under which the tests look the
        // field up with findChild; no object name is set here.
        binder.text(form->addField(new TextField(QStringLiteral("Naam"))), QStringLiteral("name"), &Switchboard::name);
        binder.location(form->addField(new LocationRow(QStringLiteral("Locatie"))), QStringLiteral("location"),
                        &Switchboard::location);
        // The list only suggests. The record made in init holds "Verdeler" and a test types
        // "Onder"; neither is in the list, and both have to be shown or stored as they are.
        binder.autocomplete(
            form->addField(new AutocompleteField(QStringLiteral("Installatieonderdeel"),
                                                 {QStringLiteral("Hoofdverdeler"), QStringLiteral("Onderverdeler")})),
            QStringLiteral("installation_component"), &Switchboard::installationComponent);
        // A choice field takes its value from a fixed list, so the items have to contain each
        // value a test shows or picks: "TN-S" after loading and "TT" in the typed input rows.
        auto* system = form->addField(new ChoiceField(QStringLiteral("Stelsel")));
        system->setItems({QStringLiteral("TN-S"), QStringLiteral("TN-C-S"), QStringLiteral("TT")});
        binder.choice(system, QStringLiteral("system"), &Switchboard::system);
        form->addSection(QStringLiteral("Aansluiting"));
        binder.integer(form->addField(new TextField(QStringLiteral("Kortsluitstroom [A]"), decimal)),
                       QStringLiteral("short_circuit_current"), &Switchboard::shortCircuitCurrent);
        // An optionalText binding differs from a text binding when the field is emptied: this
        // column becomes NULL, while the name column becomes an empty text.
        binder.optionalText(form->addField(new TextField(QStringLiteral("Kabeltype"), clearable)),
                            QStringLiteral("cable_type"), &Switchboard::cableType);
        auto* photo1 = new PhotoSlot(QStringLiteral("Foto 1"));
        auto* photo2 = new PhotoSlot(QStringLiteral("Foto 2"));
        // Only the first slot gets a remove button, so the tests that take a photo away all work
        // on photo1_path and can use photo2_path to see that its neighbour stayed empty.
        photo1->setRemovable(true);
        form->addRow({photo1, photo2});
        binder.photo(photo1, QStringLiteral("photo1_path"), &Switchboard::photo1Path);
        binder.photo(photo2, QStringLiteral("photo2_path"), &Switchboard::photo2Path);
        form->addStretch();
    }

    void load()
    {
        // The first lambda is the queue's work and takes a copy of the id, so it touches nothing
        // of the widget. The second gets the record and fills the fields. When the row is missing,
        // value() throws and there is no record to hand over, so loaded is not emitted for it.
        DbQueue::of(this).run(
            this, [id = id_] { return DatabaseService::instance().getSwitchboard(id).value(); },
            [this](const Switchboard& read) {
                binder.refresh(read);
                Q_EMIT loaded();
            },
            ignoreFailure());
    }

    FormColumn* form = nullptr;
    std::int64_t id_;
    // As a member, the binder is destroyed before the QWidget base deletes the child fields, so it
    // never outlives the widgets it is bound to.
    FormBinder<Switchboard> binder;

Q_SIGNALS:
    void loaded();
};

// The three location rows with their pickers, as the record editors hold them.
class LocationsEditor : public QWidget {
public:
    explicit LocationsEditor(QWidget* parent)
        : QWidget(parent)
        , binder(this)
    {
        auto* layout = new QVBoxLayout(this);
        locations = new LocationFields(
            {QStringLiteral("Locatie"), QStringLiteral("Locatie A"), QStringLiteral("Locatie B")});
        layout->addWidget(locations);
        // One call binds all three rows. Their levels 0, 1 and 2 stand for the columns location,
        // location_a and location_b, the order the picker test relies on.
        locations->bind(binder);
    }

    FormBinder<Switchboard> binder;
    LocationFields* locations = nullptr;
};

// Runs under the service's lock, so it never meets a save of the queue halfway.
void withDatabase(const std::function<void(SqlDatabase&)>& work)
{
    DatabaseServiceTestAccess::transaction(DatabaseService::instance(), work);
}

// The column as SQLite holds it, so NULL, "" and numbers stay apart.
QString stored(std::int64_t id, const QString& column)
{
    std::vector<Row> rows;
    withDatabase([&](SqlDatabase& db) {
        // A column name cannot be a bound parameter in SQL, so it is put into the text, while the
        // id is bound. Pass only column names written in this test, not input.
        rows = db.rawQuery(QStringLiteral("SELECT %1 FROM switchboards WHERE id = ?").arg(column), {SqlValue(id)});
    });
    // The id should match exactly one row. Anything else becomes a text that no expected value
    // equals, so the comparison in the test fails with a readable reason.
    if (rows.size() != 1)
        return QStringLiteral("no row");
    const SqlValue& value = rows.front().value(column);
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("NULL");
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return QStringLiteral("int:%1").arg(*i);
    if (const auto* d = std::get_if<double>(&value))
        return QStringLiteral("real:%1").arg(*d);
    // What is left has to be text; std::get throws for any other kind of value. The prefix tells
    // the text "6000" ("text:6000") from the number 6000 ("int:6000").
    return QStringLiteral("text:") + std::get<QString>(value);
}

// Finds the line edit that takes the keys inside a composite field. A widget of another class
// gives nullptr, which enter checks before it types.
QLineEdit* lineEditOf(QWidget* field)
{
    if (auto* text = qobject_cast<TextField*>(field))
        return text->lineEdit();
    if (auto* row = qobject_cast<LocationRow*>(field))
        return row->field()->lineEdit();
    if (auto* autocomplete = qobject_cast<AutocompleteField*>(field))
        return autocomplete->lineEdit();
    return nullptr;
}

// What the user does: replaces the field's text by typing (or pasting it at
// once), or chooses an item.
void enter(QWidget* field, const QString& input, bool paste = false)
{
    if (auto* choice = qobject_cast<ChoiceField*>(field)) {
        // indexOf gives -1 for a text that is not among the items, so a misspelt choice fails here
        // and does not clear the combo box.
        const int index = int(choice->items().indexOf(input));
        QVERIFY(index >= 0);
        choice->comboBox()->setCurrentIndex(index);
        // Qt emits activated only when a user picks an item, not when setCurrentIndex is called
        // from code. It is sent by hand so that the pick counts as the user's.
        Q_EMIT choice->comboBox()->activated(index);
        return;
    }
    QLineEdit* edit = lineEditOf(field);
    QVERIFY(edit);
    edit->setFocus();
    // With everything selected, the first key or the paste replaces the old text. Without it the
    // input would be added to what the field already shows.
    edit->selectAll();
    if (paste) {
        // A paste changes the text once, whereas typing changes it at every key, so with keys the
        // binder also reads each half-typed number on the way.
        QApplication::clipboard()->setText(input);
        QTest::keySequence(edit, QKeySequence::Paste);
    } else if (input.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, input);
}

// Makes every UPDATE of the table fail with a recognisable message, while reads and inserts go on
// working. The trigger lives in the database, so it holds for all later saves until unblockUpdates
// drops it.
const QString blockUpdates = QStringLiteral(
    "CREATE TRIGGER block_switchboards BEFORE UPDATE ON switchboards BEGIN SELECT RAISE(ABORT, 'geblokkeerd'); END");
const QString unblockUpdates = QStringLiteral("DROP TRIGGER block_switchboards");

void executeSql(const QString& sql)
{
    withDatabase([&](SqlDatabase& db) { db.execute(sql); });
}

} // namespace

// Qt Test runs the private slots as tests, except init, cleanup and the slots ending in _data,
// which supply the rows for the test of the same name.
class FormBinderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and again before each data row, so no row sees what another one
    // stored. The values set here are the ones the tests expect back when nothing should have been
    // written, such as "int:4500" for a number that could not be read.
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        // The directories are set up first, so the service instance created on the next line
        // starts with them in place.
        DatabaseService::resetInstance();
        DatabaseService& db = DatabaseService::instance();
        Switchboard s;
        s.inspectionId = db.createInspection();
        s.name = QStringLiteral("Hoofdverdeler");
        s.location = QStringLiteral("Meterkast");
        s.installationComponent = QStringLiteral("Verdeler");
        s.shortCircuitCurrent = 4500;
        s.cableType = QStringLiteral("YMvK");
        s.opmerking = QStringLiteral("origineel");
        id_ = db.insertSwitchboard(s);

        window_ = std::make_unique<QWidget>();
        // The queue and the messenger exist before the editor, because load looks the queue up
        // from the editor as soon as it is called.
        queue_ = new DbQueue(window_.get());
        messenger_ = new SnackMessenger(window_.get());
        auto* layout = new QVBoxLayout(window_.get());
        editor_ = new SwitchboardEditor(id_, window_.get());
        layout->addWidget(editor_);
        window_->resize(800, 1000);
        window_->show();
        // The spy has to be there before load is called. wait then runs the event loop until the
        // record has arrived, so each test starts with filled fields.
        QSignalSpy loaded(editor_, &SwitchboardEditor::loaded);
        editor_->load();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.count(), 1);
    }
    // The order matters: the window goes first so that nothing new is queued, then the pool
    // finishes what still runs, and only then do the service and finally its directories go.
    // Resetting the service earlier could pull the database away from running work.
    void cleanup()
    {
        window_.reset();
        test::poolSettled();
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void loadFillsEveryFieldWithoutAnEdit()
    {
        QSignalSpy edited(&editor_->binder, &FormBinderBase::edited);
        const struct {
            const char* column;
            const char* shown;
        } expected[] = {{"name", "Hoofdverdeler"},
                        {"location", "Meterkast"},
                        {"installation_component", "Verdeler"},
                        {"short_circuit_current", "4500"},
                        {"cable_type", "YMvK"}};
        for (const auto& e : expected) {
            // Each field is found by its column name, and lineEditOf reaches its text whatever the
            // kind of field. The number 4500 is compared as the text the user sees.
            auto* field = editor_->findChild<QWidget*>(QString::fromLatin1(e.column));
            QVERIFY2(field, e.column);
            QCOMPARE(lineEditOf(field)->text(), QString::fromLatin1(e.shown));
        }
        auto* system = editor_->findChild<ChoiceField*>(QStringLiteral("system"));
        QCOMPARE(system->shownValue(), std::optional<QString>(QStringLiteral("TN-S")));
        QCOMPARE(editor_->findChild<PhotoSlot*>(QStringLiteral("photo1_path"))->photoPath(), std::nullopt);
        // Filling the fields changes their texts too; a clean binder shows that this did not count
        // as the user's edit.
        QVERIFY(!editor_->binder.isDirty());
        QCOMPARE(edited.count(), 0);

        // Nothing edited, nothing written.
        QSignalSpy saved(&editor_->binder, &FormBinderBase::saved);
        editor_->binder.save();
        test::settleQueue(*queue_);
        QCOMPARE(saved.count(), 0);
        QVERIFY(!editor_->binder.isSaving());
    }

    // Each row gives a field, what is entered, the column afterwards in the notation of stored(),
    // whether the field must be marked invalid and whether the input is pasted. An invalid row
    // expects the value from init, because nothing may be written.
    void typedInputIsStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<bool>("paste");
        QTest::newRow("text") << "name"
                              << "Onderverdeler 2"
                              << "text:Onderverdeler 2" << false << false;
        // The name is a plain text member, so an emptied field is stored as "" and not as NULL.
        // Compare the rows for the emptied number and the emptied optional text, which expect
        // NULL.
        QTest::newRow("text emptied") << "name"
                                      << ""
                                      << "text:" << false << false;
        QTest::newRow("location") << "location"
                                  << "Kelder"
                                  << "text:Kelder" << false << false;
        QTest::newRow("location emptied") << "location"
                                          << ""
                                          << "text:" << false << false;
        QTest::newRow("suggestion field") << "installation_component"
                                          << "Onder"
                                          << "text:Onder" << false << false;
        QTest::newRow("choice") << "system"
                                << "TT"
                                << "text:TT" << false << false;
        QTest::newRow("integer") << "short_circuit_current"
                                 << "6000"
                                 << "int:6000" << false << false;
        QTest::newRow("integer between blanks") << "short_circuit_current"
                                                << " 6300 "
                                                << "int:6300" << false << false;
        QTest::newRow("integer emptied") << "short_circuit_current"
                                         << ""
                                         << "NULL" << false << false;
        // Typed key by key: a text that stops reading as a whole number leaves
        // the stored value, not the last prefix that read ("1" of "1,5").
        QTest::newRow("integer with a comma") << "short_circuit_current"
                                              << "1,5"
                                              << "int:4500" << true << false;
        // The first key reads as 1, but from "1e" on the text is no whole number, so the draft
        // returns to 4500 and the field is marked.
        QTest::newRow("integer with an exponent") << "short_circuit_current"
                                                  << "1e308"
                                                  << "int:4500" << true << false;
        QTest::newRow("hexadecimal") << "short_circuit_current"
                                     << "0x10"
                                     << "int:4500" << true << false;
        // Read as octal this would be 8. The leading zero is ignored, so the column gets 10.
        QTest::newRow("read in base 10") << "short_circuit_current"
                                         << "010"
                                         << "int:10" << false << false;
        QTest::newRow("largest integer") << "short_circuit_current"
                                         << "9223372036854775807"
                                         << "int:9223372036854775807" << false << false;
        // One more than a signed 64-bit integer holds. Up to the 18th digit the typed text still
        // reads as a number; the last key makes it too large, and it must be refused rather than
        // wrapped or cut off at the largest value.
        QTest::newRow("largest integer plus one") << "short_circuit_current"
                                                  << "9223372036854775808"
                                                  << "int:4500" << true << false;
        QTest::newRow("twenty nines") << "short_circuit_current" << QString(20, QLatin1Char('9')) << "int:4500" << true
                                      << false;
        // Pasted, so no readable prefix such as "6" comes by first: the whole text is refused in
        // one go.
        QTest::newRow("no number") << "short_circuit_current"
                                   << "6 kA"
                                   << "int:4500" << true << true;
        QTest::newRow("pasted integer") << "short_circuit_current"
                                        << "12500"
                                        << "int:12500" << false << true;
        // A paste past a field's bound is stored as far as the bound, never more.
        const QString longText(40000, QLatin1Char('x'));
        // These rows test the bound only as long as InputBound::kText is smaller than the 40000
        // characters above; otherwise left() returns the whole text.
        const QString bounded = QStringLiteral("text:") + longText.left(InputBound::kText);
        QTest::newRow("long paste") << "name" << longText << bounded << false << true;
        QTest::newRow("long paste, suggestion field")
            << "installation_component" << longText << bounded << false << true;
        QTest::newRow("optional text") << "cable_type"
                                       << "XMvK 3x2,5"
                                       << "text:XMvK 3x2,5" << false << false;
        QTest::newRow("optional text emptied") << "cable_type"
                                               << ""
                                               << "NULL" << false << false;
    }
    void typedInputIsStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, stored);
        QFETCH(bool, invalid);
        QFETCH(bool, paste);
        auto* widget = editor_->findChild<QWidget*>(field);
        QVERIFY(widget);
        QSignalSpy saved(&editor_->binder, &FormBinderBase::saved);
        QSignalSpy failed(&editor_->binder, &FormBinderBase::saveFailed);
        enter(widget, input, paste);
        // Fields that are not an OutlinedField have no invalid mark to ask for, so the check is
        // skipped for them.
        if (auto* outlined = qobject_cast<OutlinedField*>(widget))
            QCOMPARE(outlined->isInvalid(), invalid);
        // Refused input puts the draft back to the value as read, so there is nothing to save.
        // This also asks of every valid row that its input differs from what init stored, or the
        // binder would not be dirty.
        QCOMPARE(editor_->binder.isDirty(), !invalid);
        editor_->binder.save();
        test::settleQueue(*queue_);
        // The local variable stored, made by QFETCH, hides the function of that name, so the
        // function is called with its namespace.
        QCOMPARE(form_binder_test_unit::stored(id_, field), stored);
        QCOMPARE(saved.count(), invalid ? 0 : 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(!editor_->binder.isDirty());
        // The row's other columns are as they were.
        QCOMPARE(form_binder_test_unit::stored(id_, QStringLiteral("opmerking")), QStringLiteral("text:origineel"));
    }

    void clearButtonStoresNothing()
    {
        auto* cable = editor_->findChild<TextField*>(QStringLiteral("cable_type"));
        // The button has to count as an edit just as emptying by keyboard does: the column becomes
        // NULL, and the draft holds no value rather than an empty text.
        cable->clearButton()->click();
        editor_->binder.save();
        test::settleQueue(*queue_);
        QCOMPARE(stored(id_, QStringLiteral("cable_type")), QStringLiteral("NULL"));
        QCOMPARE(editor_->binder.draft().cableType, std::nullopt);
    }

    void aChangeBehindThePageStays()
    {
        // Another page (or an import) changes the row after the editor read it:
        // an unbound column and a bound one the user leaves alone.
        DatabaseService& db = DatabaseService::instance();
        Switchboard behind = db.getSwitchboard(id_).value();
        behind.opmerking = QStringLiteral("van een andere pagina");
        behind.cableType = QStringLiteral("VD 3x2,5");
        behind.sortOrder = 7;
        db.updateSwitchboard(behind);

        // Only the name is edited. The draft still holds "YMvK" for the cable type from loading,
        // so a save that wrote the whole record would undo "VD 3x2,5", the other page's text and
        // the sort order 7. Only the edited column may be written.
        enter(editor_->findChild<QWidget*>(QStringLiteral("name")), QStringLiteral("Verdeler kelder"));
        editor_->binder.save();
        test::settleQueue(*queue_);

        QCOMPARE(stored(id_, QStringLiteral("name")), QStringLiteral("text:Verdeler kelder"));
        QCOMPARE(stored(id_, QStringLiteral("opmerking")), QStringLiteral("text:van een andere pagina"));
        QCOMPARE(stored(id_, QStringLiteral("cable_type")), QStringLiteral("text:VD 3x2,5"));
        QCOMPARE(stored(id_, QStringLiteral("sort_order")), QStringLiteral("int:7"));
    }

    void failedSaveIsShownAndTheNextOneTriesAgain()
    {
        QSignalSpy saved(&editor_->binder, &FormBinderBase::saved);
        QSignalSpy failed(&editor_->binder, &FormBinderBase::saveFailed);
        executeSql(blockUpdates);
        enter(editor_->findChild<QWidget*>(QStringLiteral("name")), QStringLiteral("Verdeler zolder"));
        editor_->binder.save();
        test::settleQueue(*queue_);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(saved.count(), 0);
        QVERIFY2(messenger_->currentText().startsWith(QLatin1String("Opslaan mislukt: ")),
                 qPrintable(messenger_->currentText()));
        QVERIFY2(messenger_->currentText().contains(QLatin1String("geblokkeerd")),
                 qPrintable(messenger_->currentText()));
        QCOMPARE(stored(id_, QStringLiteral("name")), QStringLiteral("text:Hoofdverdeler"));
        // After a failure the edit still counts as unsaved. That is what gives the next save
        // something to write.
        QVERIFY(editor_->binder.isDirty());

        executeSql(unblockUpdates);
        // There is no new input before this second try: the column left over from the failed save
        // is enough. The failure count staying at 1 shows that the retry went through.
        editor_->binder.save();
        test::settleQueue(*queue_);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(stored(id_, QStringLiteral("name")), QStringLiteral("text:Verdeler zolder"));
        QVERIFY(!editor_->binder.isDirty());
    }

    // A database that refuses for a reason of its own is named in the user's
    // words, not SQLite's English.
    void aRefusalNamesItsCauseInTheUsersWords()
    {
        installFailureTexts();
        // query_only holds for one connection, so it has to be set through the service's own.
        // SQLite then refuses every write itself, unlike the trigger, whose message is a text of
        // this test.
        executeSql(QStringLiteral("PRAGMA query_only = ON"));
        enter(editor_->findChild<QWidget*>(QStringLiteral("name")), QStringLiteral("Verdeler zolder"));
        editor_->binder.save();
        test::settleQueue(*queue_);
        // Switched off again once the save has failed, so the connection can write as before.
        executeSql(QStringLiteral("PRAGMA query_only = OFF"));
        const QString shown = messenger_->currentText();
        QVERIFY2(shown.startsWith(QLatin1String("Opslaan mislukt: het databasebestand is alleen-lezen")),
                 qPrintable(shown));
        QVERIFY2(!shown.contains(QLatin1String("readonly")), qPrintable(shown));
    }

    void failureReachesTheUserAfterTheEditorWent()
    {
        executeSql(blockUpdates);
        enter(editor_->findChild<QWidget*>(QStringLiteral("name")), QStringLiteral("Verdeler zolder"));
        // The page's last save on leaving, then the page is gone before the queue ran it.
        editor_->binder.save();
        // The event loop does not run between the save and this delete, so the failure can only
        // arrive when the editor and its binder are gone. The messenger belongs to the window and
        // is still there to show it.
        delete editor_;
        editor_ = nullptr;
        test::settleQueue(*queue_);
        QVERIFY2(messenger_->currentText().startsWith(QLatin1String("Opslaan mislukt: ")),
                 qPrintable(messenger_->currentText()));
        executeSql(unblockUpdates);
    }

    void aFailedSavesColumnsGoWithTheNextSave()
    {
        // The first save fails on the queue; the second one, queued before the
        // first one's failure arrived, must still write the first one's column.
        QSignalSpy saved(&editor_->binder, &FormBinderBase::saved);
        QSignalSpy failed(&editor_->binder, &FormBinderBase::saveFailed);
        executeSql(blockUpdates);
        enter(editor_->findChild<QWidget*>(QStringLiteral("cable_type")), QStringLiteral("XMvK"));
        editor_->binder.save();
        // The trigger is dropped by work on the same queue, between the two saves. Dropping it
        // directly from here could happen before the first save ran, and then that save would not
        // fail.
        queue_->run(
            queue_, [] { executeSql(unblockUpdates); }, [] {}, ignoreFailure());
        enter(editor_->findChild<QWidget*>(QStringLiteral("name")), QStringLiteral("Verdeler 3"));
        editor_->binder.save();
        test::settleQueue(*queue_);
        // One failure and one success: the first save fails on the cable type, and the second
        // writes the cable type together with the name.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(stored(id_, QStringLiteral("cable_type")), QStringLiteral("text:XMvK"));
        QCOMPARE(stored(id_, QStringLiteral("name")), QStringLiteral("text:Verdeler 3"));
        QVERIFY(!editor_->binder.isDirty());
    }

    // "Verwerpen" while a retry is still on its way: what the user discarded
    // is never stored, whether the retry waits behind other work on the queue
    // or already waits for a lock another program holds.
    void aDiscardDuringARetryStoresNothingDiscarded_data()
    {
        QTest::addColumn<bool>("heldLock");
        QTest::newRow("queued behind other work") << false;
        QTest::newRow("waiting for a lock") << true;
    }
    void aDiscardDuringARetryStoresNothingDiscarded()
    {
        QFETCH(bool, heldLock);
        QWidget* name = editor_->findChild<QWidget*>(QStringLiteral("name"));
        executeSql(blockUpdates);
        enter(name, QStringLiteral("Verworpen"));
        editor_->binder.save();
        test::settleQueue(*queue_);
        // The test needs a save that has failed, so that saveNow further down is a retry with
        // "Verworpen" still in the draft.
        QVERIFY(editor_->binder.lastSaveFailed());
        executeSql(unblockUpdates);

        sqlite3* other = nullptr;
        test::ThreadGate release;
        if (heldLock) {
            // A second connection to the same file plays the other program. BEGIN EXCLUSIVE takes
            // the lock that a write needs, so the retry gets as far as the database and waits
            // there. sqlite3_open expects the path as UTF-8.
            QCOMPARE(sqlite3_open(DatabaseService::instance().path().toUtf8().constData(), &other), SQLITE_OK);
            QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            // The gate's waiter occupies the queue until release.open(), so the retry stays behind
            // it and has not started when the user discards.
            queue_->run(
                queue_, release.waiter(), [] {}, ignoreFailure());
        }
        editor_->binder.saveNow(); // "Opnieuw proberen"
        // Gives the retry time to reach the lock in the first case. In the other case it stays
        // queued, however long this takes.
        QTest::qWait(200);
        editor_->binder.discardUnsaved(); // "Verwerpen"
        // The field shows the stored name at once, while the retry is still held up.
        QCOMPARE(lineEditOf(name)->text(), QStringLiteral("Hoofdverdeler"));
        if (heldLock) {
            // The lock or the gate is let go only after the discard, so the retry meets a
            // discarded edit when it goes on. This has to come before settling, which waits for
            // the queue to finish.
            QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        } else {
            release.open();
        }
        test::settleQueue(*queue_);
        QCOMPARE(stored(id_, QStringLiteral("name")), QStringLiteral("text:Hoofdverdeler"));
        QVERIFY(!editor_->binder.isDirty());
        QVERIFY(!editor_->binder.lastSaveFailed());
    }

    // A save that waits (the database busy or locked) says so after a moment,
    // and the notice goes once it settled.
    void aSaveThatWaitsSaysSo()
    {
        // Keeps the queue occupied, so the save below stays pending until held.release().
        test::HeldQueue held(*queue_, queue_);
        enter(editor_->findChild<QWidget*>(QStringLiteral("name")), QStringLiteral("Verdeler 4"));
        editor_->binder.save();
        QVERIFY(editor_->binder.hasPendingSave());
        const QString waiting = AppLocalizations::of().saveWaiting();
        // The notice comes after a delay, so the text is polled for up to five seconds while the
        // event loop runs. The expected text comes from the localizations and is not spelled out
        // here.
        QTRY_COMPARE_WITH_TIMEOUT(messenger_->currentText(), waiting, 5000);
        held.release();
        test::settleQueue(*queue_);
        QVERIFY(!editor_->binder.hasPendingSave());
        QVERIFY(messenger_->currentText() != waiting);
        QCOMPARE(stored(id_, QStringLiteral("name")), QStringLiteral("text:Verdeler 4"));
    }

    void anEditUndoneDuringASaveIsWrittenToo()
    {
        QSignalSpy saved(&editor_->binder, &FormBinderBase::saved);
        QWidget* name = editor_->findChild<QWidget*>(QStringLiteral("name"));
        enter(name, QStringLiteral("Tijdelijk"));
        editor_->binder.save();
        // Typed back before the first save came back: the draft equals what was read.
        enter(name, QStringLiteral("Hoofdverdeler"));
        QVERIFY(editor_->binder.isSaving());
        // The first save is on its way with "Tijdelijk", while the draft is back at
        // "Hoofdverdeler", the value as read. Comparing only those two would find nothing to write
        // and leave "Tijdelijk" in the row, so this save must write the name again, which makes
        // two saves.
        editor_->binder.save();
        test::settleQueue(*queue_);
        QCOMPARE(saved.count(), 2);
        QCOMPARE(stored(id_, QStringLiteral("name")), QStringLiteral("text:Hoofdverdeler"));
        QVERIFY(!editor_->binder.isDirty());
        QVERIFY(!editor_->binder.isSaving());
    }

    // A location chosen in a row's picker, from that row's own list, is
    // stored at once in that row's column and in no other.
    void aPickedLocationIsStoredInItsColumn_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("location") << 0;
        QTest::newRow("location A") << 1;
        QTest::newRow("location B") << 2;
    }
    void aPickedLocationIsStoredInItsColumn()
    {
        QFETCH(int, level);
        const QStringList columns = {QStringLiteral("location"), QStringLiteral("location_a"),
                                     QStringLiteral("location_b")};
        // "Zolder" is in all three lists, so the stored text alone cannot tell which list the
        // picker showed. The other entries differ, and that lets the check on lastAskedOptions see
        // whether the row used its own.
        const LocationFields::Options options = {QStringList{QStringLiteral("Kelder"), QStringLiteral("Zolder")},
                                                 QStringList{QStringLiteral("Hal"), QStringLiteral("Zolder")},
                                                 QStringList{QStringLiteral("Links"), QStringLiteral("Zolder")}};
        auto* editor = new LocationsEditor(window_.get());
        window_->layout()->addWidget(editor);
        editor->binder.refresh(*DatabaseService::instance().getSwitchboard(id_));
        editor->locations->setOptions(options);
        // The columns as they were before the pick; all but the chosen level must still match them
        // afterwards.
        QStringList before;
        for (const QString& column : columns)
            before << stored(id_, column);

        // The answer is set before the click, because the click is what asks the picker for a
        // location.
        LocationPickerDialog::setNextAnswer(QStringLiteral("Zolder"));
        editor->locations->row(level)->pickButton()->click();
        QCOMPARE(LocationPickerDialog::lastAskedOptions(), options[std::size_t(level)]);
        QCOMPARE(editor->locations->text(level), QStringLiteral("Zolder"));
        // The test calls no save itself; the pick has to have queued one.
        test::settleQueue(*queue_);
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(stored(id_, columns[i]), i == level ? QStringLiteral("text:Zolder") : before[i]);
        QVERIFY(!editor->binder.isDirty());
    }

    void debounceSavesAfterTheLastEdit()
    {
        QSignalSpy saved(&editor_->binder, &FormBinderBase::saved);
        QSignalSpy edited(&editor_->binder, &FormBinderBase::edited);
        editor_->binder.setDebounceMs(50);
        enter(editor_->findChild<QWidget*>(QStringLiteral("name")), QStringLiteral("Verdeler"));
        // The first key replaces the selected text and each further key adds a letter, so the
        // eight letters of "Verdeler" make eight edits.
        QCOMPARE(edited.count(), 8);
        QTRY_COMPARE(stored(id_, QStringLiteral("name")), QStringLiteral("text:Verdeler"));
        // Polled separately from the row, since the column can already be written before the saved
        // signal has come back to this thread.
        QTRY_COMPARE(saved.count(), 1);
        // One save for all the keys typed in a row, and none after it.
        QTest::qWait(150);
        QCOMPARE(saved.count(), 1);
        QVERIFY(!editor_->binder.isDirty());
    }

    void aReadQueuedAfterASaveSeesIt()
    {
        enter(editor_->findChild<QWidget*>(QStringLiteral("name")), QStringLiteral("Verdeler 9"));
        editor_->binder.save();
        QString seen;
        // Queued right behind the save without waiting for it. The queue has to run its work in
        // order for this read to find "Verdeler 9" and not "Hoofdverdeler".
        queue_->run(
            queue_, [id = id_] { return DatabaseService::instance().getSwitchboard(id).value().name; },
            [&seen](const QString& name) { seen = name; }, ignoreFailure());
        QTRY_COMPARE(seen, QStringLiteral("Verdeler 9"));
    }

    void photoSlotSetsAndClearsItsPath()
    {
        const QString source = dirs_->documents() + QStringLiteral("/kast.png");
        QImage(8, 6, QImage::Format_RGB32).save(source, "PNG");
        auto* slot = editor_->findChild<PhotoSlot*>(QStringLiteral("photo1_path"));
        QSignalSpy chosen(slot, &PhotoSlot::photoChosen);
        slot->handleDrop({source});
        // The drop is handled in the background, so the path is known only once photoChosen
        // arrives. The signal carries the path the slot now holds, and that is the one the column
        // must get.
        QVERIFY(chosen.wait(10000));
        const QString copy = chosen.at(0).at(0).toString();
        QCOMPARE(slot->photoPath(), std::optional<QString>(copy));
        editor_->binder.save();
        test::settleQueue(*queue_);
        QCOMPARE(stored(id_, QStringLiteral("photo1_path")), QStringLiteral("text:") + copy);

        slot->removeButton()->click();
        QCOMPARE(slot->photoPath(), std::nullopt);
        editor_->binder.save();
        test::settleQueue(*queue_);
        QCOMPARE(stored(id_, QStringLiteral("photo1_path")), QStringLiteral("NULL"));
        QCOMPARE(stored(id_, QStringLiteral("photo2_path")), QStringLiteral("NULL"));
    }

    // A replaced or removed photo's file goes once the save that dropped it
    // has succeeded, and only when no row refers to it any more.
    void replacedAndRemovedPhotosLeaveTheDiskWhenNothingRefersToThem()
    {
        auto* slot = editor_->findChild<PhotoSlot*>(QStringLiteral("photo1_path"));
        QSignalSpy chosen(slot, &PhotoSlot::photoChosen);
        int photos = 0;
        const auto drop = [&] {
            // The counter gives every source its own name (kast1.png, kast2.png and so on), so no
            // drop reuses the file of an earlier one.
            const QString source = dirs_->documents() + QStringLiteral("/kast%1.png").arg(++photos);
            QImage(8, 6, QImage::Format_RGB32).save(source, "PNG");
            slot->handleDrop({source});
            // QVERIFY returns without a value and cannot be used in a lambda that returns a
            // QString. A drop that does not arrive in time gives an empty path, and the checks on
            // that path fail.
            if (!chosen.wait(10000))
                return QString();
            // takeLast also removes the signal from the spy, so each call returns the path of its
            // own drop.
            return chosen.takeLast().at(0).toString();
        };
        const auto save = [&] {
            editor_->binder.save();
            test::settleQueue(*queue_);
        };

        const QString a = drop();
        save();
        const QString b = drop();
        QVERIFY(QFile::exists(a)); // nothing goes before the save
        save();
        QCOMPARE(stored(id_, QStringLiteral("photo1_path")), QStringLiteral("text:") + b);
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(b));

        // Another row shares the file (a duplicated inspection): it stays.
        Switchboard copy = DatabaseService::instance().getSwitchboard(id_).value();
        // Without an id the copy is inserted as a new row, and its photo1_path still names b.
        // Clearing the path in the first row therefore leaves one reference to the file.
        copy.id.reset();
        copy.name = QStringLiteral("Kopie");
        DatabaseService::instance().insertSwitchboard(copy);
        slot->removeButton()->click();
        save();
        QCOMPARE(stored(id_, QStringLiteral("photo1_path")), QStringLiteral("NULL"));
        QVERIFY(QFile::exists(b));

        // A failed save keeps the file; the next one that succeeds removes it.
        const QString c = drop();
        save();
        executeSql(blockUpdates);
        const QString d = drop();
        // This save fails on the trigger, so the row in the database still names c. Deleting the
        // file now would leave that row without its photo.
        save();
        QVERIFY(QFile::exists(c));
        executeSql(unblockUpdates);
        save();
        QCOMPARE(stored(id_, QStringLiteral("photo1_path")), QStringLiteral("text:") + d);
        QVERIFY(!QFile::exists(c));
        QVERIFY(QFile::exists(d));
    }

    void replaceRecordRefillsAndForgetsTheInvalidMark()
    {
        auto* current = editor_->findChild<TextField*>(QStringLiteral("short_circuit_current"));
        enter(current, QStringLiteral("veel"));
        QVERIFY(current->isInvalid());
        Switchboard read = DatabaseService::instance().getSwitchboard(id_).value();
        // The 10000 is never stored; it exists only in the record handed over. The field showing
        // it, unmarked and clean, means the record counts as what was read and not as an edit.
        read.shortCircuitCurrent = 10000;
        editor_->binder.replaceRecord(read);
        QCOMPARE(current->text(), QStringLiteral("10000"));
        QVERIFY(!current->isInvalid());
        QVERIFY(!editor_->binder.isDirty());
    }

    void bindingsOfOptionalAndDecimalMembers()
    {
        // No stored record has these member kinds yet; a switchboard with extra
        // members (never saved here) carries them.
        struct Probe : Switchboard {
            std::optional<double> amps;
            std::optional<QString> reason;
            std::optional<QString> component;
            std::optional<QString> room;
            // The defaulted comparison covers the Switchboard base and the four extra members, so
            // two probes that differ only in, say, amps are not equal.
            bool operator==(const Probe&) const = default;
        };
        QWidget owner;
        // Declared after owner, so it is destroyed first, while the fields that owner holds as
        // children still exist.
        FormBinder<Probe> binder(&owner);
        auto* amps = new TextField(QStringLiteral("Stroom"), &owner);
        auto* reason = new ChoiceField(QStringLiteral("Reden"), &owner);
        reason->setItems({QStringLiteral("Periodiek"), QStringLiteral("Oplevering")});
        auto* component = new AutocompleteField(QStringLiteral("Component"), {}, &owner);
        auto* room = new LocationRow(QStringLiteral("Ruimte"), &owner);
        binder.number(amps, QStringLiteral("amps"), &Probe::amps);
        binder.choice(reason, QStringLiteral("reason"), &Probe::reason);
        binder.autocomplete(component, QStringLiteral("component"), &Probe::component);
        binder.location(room, QStringLiteral("room"), &Probe::room);
        // A pointer to a member of the base class works for the derived record too, so existing
        // columns can be bound next to the extra ones.
        binder.text(new TextField(QStringLiteral("Naam"), &owner), QStringLiteral("name"), &Switchboard::name);
        Probe read;
        read.amps = 0.25;
        read.reason = QStringLiteral("Oplevering");
        read.room = QStringLiteral("Kelder");
        binder.replaceRecord(read);
        // Compared with the binder's own formatting, so the test does not lay down which decimal
        // separator is shown.
        QCOMPARE(amps->text(), FormBinderBase::formatDecimal(0.25));
        QCOMPARE(reason->shownValue(), std::optional<QString>(QStringLiteral("Oplevering")));
        QCOMPARE(room->text(), QStringLiteral("Kelder"));
        QCOMPARE(component->text(), QString());
        owner.show();

        QSignalSpy edited(&binder, &FormBinderBase::edited);
        // Key by key, with either separator: "6" and "6," read as 6 on the way.
        enter(amps, QStringLiteral("6,5"));
        QVERIFY(!amps->isInvalid());
        QCOMPARE(binder.draft().amps, std::optional<double>(6.5));
        enter(amps, QStringLiteral("0.5"));
        QCOMPARE(binder.draft().amps, std::optional<double>(0.5));
        // No number: the member goes back to the value as read, not the last one typed.
        enter(amps, QStringLiteral("een half"), true);
        QVERIFY(amps->isInvalid());
        QCOMPARE(binder.draft().amps, std::optional<double>(0.25));
        enter(amps, QString());
        QVERIFY(!amps->isInvalid());
        QCOMPARE(binder.draft().amps, std::nullopt);
        enter(reason, QStringLiteral("Periodiek"));
        QCOMPARE(binder.draft().reason, std::optional<QString>(QStringLiteral("Periodiek")));
        enter(component, QStringLiteral("Groep"), true);
        QCOMPARE(binder.draft().component, std::optional<QString>(QStringLiteral("Groep")));
        enter(component, QString());
        QCOMPARE(binder.draft().component, std::nullopt);
        enter(room, QString());
        // Emptying a field bound to an optional member gives no value. The same location field
        // bound to a plain text member stores "", as the typed input rows expect.
        QCOMPARE(binder.draft().room, std::nullopt);
        // Only a change of the draft counts, not every key. "6,5" gives two edits, because "6" and
        // "6," both read as 6, and "0.5" gives two likewise. The pasted words, the emptied number,
        // the reason, the component set and emptied, and the room add one each: 2 + 2 + 6 = 10.
        QCOMPARE(edited.count(), 10);
        QVERIFY(binder.isDirty());
        QCOMPARE(owner.findChild<QWidget*>(QStringLiteral("room")), room);
    }

    void anUnreadNumberIsNamedWhenTheEditorSaves()
    {
        auto* current = editor_->findChild<TextField*>(QStringLiteral("short_circuit_current"));
        enter(current, QStringLiteral("12a"));
        QVERIFY(current->isInvalid());
        // The field is named by the label the user sees, not by its column.
        QCOMPARE(editor_->binder.unreadFields(), QStringList{QStringLiteral("Kortsluitstroom [A]")});
        QSignalSpy shown(messenger_, &SnackMessenger::messageShown);
        // Leaving saves: the snack says which field kept its stored value.
        editor_->binder.save();
        test::settleQueue(*queue_);
        // Nothing is written, since the draft went back to 4500, yet the save still has to report
        // the unread field. The spy keeps counting, so the same 1 further down means that the
        // later, readable save showed no message.
        QCOMPARE(shown.count(), 1);
        QVERIFY2(shown.at(0).at(0).toString().contains(QStringLiteral("Kortsluitstroom [A]")),
                 qPrintable(shown.at(0).at(0).toString()));
        QCOMPARE(stored(id_, QStringLiteral("short_circuit_current")), QStringLiteral("int:4500"));
        // Opened again, the field shows what is stored, unmarked.
        editor_->binder.replaceRecord(DatabaseService::instance().getSwitchboard(id_).value());
        QCOMPARE(current->text(), QStringLiteral("4500"));
        QVERIFY(!current->isInvalid());
        QVERIFY(editor_->binder.unreadFields().isEmpty());
        // A number that reads again takes the mark away, and nothing is named.
        enter(current, QStringLiteral("12a"));
        enter(current, QStringLiteral("12"));
        QVERIFY(!current->isInvalid());
        editor_->binder.save();
        test::settleQueue(*queue_);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(stored(id_, QStringLiteral("short_circuit_current")), QStringLiteral("int:12"));
    }

    void formColumnCentresItsColumnAndSharesRows()
    {
        window_->resize(1400, 900);
        QWidget* column = editor_->form->columnWidget();
        // The window is wider than the column may become, so the width stops at the maximum. The
        // layout follows the resize through the event loop, which is why this is polled.
        QTRY_COMPARE(column->width(), FormColumn::maxColumnWidth);
        const QRect inViewport(column->mapTo(editor_->form->viewport(), QPoint(0, 0)), column->size());
        // The positions are compared in the viewport's coordinates. One pixel of difference is
        // allowed, because an odd amount of spare room cannot be halved evenly.
        QVERIFY(std::abs(inViewport.center().x() - editor_->form->viewport()->rect().center().x()) <= 1);
        auto* photo1 = editor_->findChild<PhotoSlot*>(QStringLiteral("photo1_path"));
        auto* photo2 = editor_->findChild<PhotoSlot*>(QStringLiteral("photo2_path"));
        QVERIFY(std::abs(photo1->width() - photo2->width()) <= 1);
        QCOMPARE(editor_->findChildren<SectionHeader*>().size(), 2);

        window_->resize(500, 900);
        // Too narrow for the maximum width: the column now takes the viewport less a margin on
        // either side.
        QTRY_VERIFY(std::abs(column->width() - (editor_->form->viewport()->width() - 2 * FormColumn::margin)) <= 1);
    }

private:
    std::unique_ptr<test::TempAppDirs> dirs_;
    std::unique_ptr<QWidget> window_;
    // The window is the parent of the editor, and the queue and the messenger are created with it
    // too. These are plain pointers that cleanup does not delete one by one; they are valid only
    // between init and cleanup.
    DbQueue* queue_ = nullptr;
    SnackMessenger* messenger_ = nullptr;
    SwitchboardEditor* editor_ = nullptr;
    std::int64_t id_ = 0;
};

DOVALEK_TEST_MAIN(FormBinderTest)

} // namespace form_binder_test_unit
#include "form_binder_test.moc"
