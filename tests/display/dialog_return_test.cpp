#include "app/db/database_service.h"
#include "app/screens/assessment/constatering_dialog.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/held_queue.h"
#include "tests/support/queue_settled.h"
#include "tests/support/real_display_widgets.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace dialog_return_test_unit {

using namespace dovalek;

namespace {

// The dialogs that store what was typed, each with two one-line fields.
enum class Dialog {
    Steekproef, // "Steekproef toevoegen": description and batch size
    Reading, // a new measurement reading: point number and type
    Finding, // a new findings-library entry: description and norm
};

// How the inspector fills in the dialog before Return.
enum class Route {
    LastField, // the first field, then the last, Return
    FirstField, // the last field first, then back into the first, Return
    CancelByTab, // both, then Tab onto "Annuleren", Return
    NoBatch, // a description only: there is nothing to add yet
};

// One dialog as the test drives it: where to type what, and what its write stored.
struct Opened {
    std::unique_ptr<WritingDialog> dialog;
    TextField* first = nullptr;
    TextField* last = nullptr;
    QString firstText;
    QString lastText;
    // Tab moves from the first field to the last (else the pointer does).
    bool tabToLast = false;
    // The first and last field's values as stored; empty when nothing was.
    std::function<QStringList()> stored;
};

// What a write handed in by a dialog's opener stored; read once the dialog
// finished, after the queue's callback.
template <typename Value>
struct Written {
    std::mutex mutex;
    std::optional<Value> value;
    void store(const Value& v)
    {
        const std::lock_guard lock(mutex);
        value = v;
    }
};

} // namespace

// Return in a dialog performs its primary action from any field, and only
// that: a field never moves the focus onto another button that Return then
// presses. A button the keyboard moved to takes Return itself. Keys go
// through the X server, so the dialog's default button, the field and the
// window see them in the desktop's order.
class DialogReturnTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    Opened open(Dialog kind)
    {
        Opened o;
        switch (kind) {
        case Dialog::Steekproef: {
            auto* dialog = new SteekproefDialog(f_->root.get(), insp_);
            o.dialog.reset(dialog);
            o.first = dialog->descriptionField();
            o.last = dialog->batchField();
            o.firstText = QStringLiteral("Kabels");
            o.lastText = QStringLiteral("50");
            o.tabToLast = true;
            o.stored = [this, dialog] {
                const std::vector<SteekproefItem> items = db().getSteekproefItems(insp_);
                if (items.empty())
                    return QStringList();
                // The dialog gives the line it stored.
                if (!dialog->added() || dialog->added()->id != items.front().id)
                    return QStringList{QStringLiteral("not the stored line")};
                return QStringList{items.front().beschrijving, QString::number(items.front().omvangPartij)};
            };
            break;
        }
        case Dialog::Reading: {
            auto written = std::make_shared<Written<ReadingEditResult>>();
            auto* dialog = new ReadingEditDialog(f_->root.get(), std::nullopt,
                                                 [written](const ReadingEditResult& r) { written->store(r); });
            o.dialog.reset(dialog);
            o.first = dialog->findChild<TextField*>(QStringLiteral("PuntnummerField"));
            o.last = dialog->findChild<TextField*>(QStringLiteral("FreeTypeField"));
            o.firstText = QStringLiteral("12");
            o.lastText = QStringLiteral("Isolatie");
            o.stored = [written] {
                const std::lock_guard lock(written->mutex);
                return written->value ? QStringList{written->value->puntNummer, written->value->metingType}
                                      : QStringList();
            };
            break;
        }
        case Dialog::Finding: {
            auto written = std::make_shared<Written<RapportConstatering>>();
            RapportConstatering entry;
            entry.kwalificatie = QStringLiteral("Ge");
            auto* dialog = new ConstateringDialog(f_->root.get(), entry, true, {},
                                                  [written](const RapportConstatering& r) { written->store(r); });
            o.dialog.reset(dialog);
            o.first = dialog->descriptionField();
            o.last = dialog->normField();
            o.firstText = QStringLiteral("Kabel beschadigd");
            o.lastText = QStringLiteral("NEN 1010");
            o.stored = [written] {
                const std::lock_guard lock(written->mutex);
                return written->value ? QStringList{written->value->beschrijving, written->value->norm} : QStringList();
            };
            break;
        }
        }
        return o;
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void returnInAWritingDialogStores_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("added");
        const int steekproef = int(Dialog::Steekproef);
        QTest::newRow("Steekproef, Return in the last field") << steekproef << int(Route::LastField) << true;
        QTest::newRow("Steekproef, Return in the first field") << steekproef << int(Route::FirstField) << true;
        QTest::newRow("Steekproef, Return on Annuleren, reached by Tab")
            << steekproef << int(Route::CancelByTab) << false;
        QTest::newRow("Steekproef, Return without a batch size") << steekproef << int(Route::NoBatch) << false;
        for (const auto& [kind, name] : {std::pair(Dialog::Reading, "measurement reading"),
                                         std::pair(Dialog::Finding, "findings-library entry")}) {
            QTest::addRow("%s, Return in the last field", name) << int(kind) << int(Route::LastField) << true;
            QTest::addRow("%s, Return in the first field", name) << int(kind) << int(Route::FirstField) << true;
        }
    }
    void returnInAWritingDialogStores()
    {
        QFETCH(int, dialog);
        QFETCH(int, route);
        QFETCH(bool, added);
        const Opened o = open(Dialog(dialog));
        QVERIFY(o.first && o.last);
        QSignalSpy finished(o.dialog.get(), &QDialog::finished);
        o.dialog->open();
        QVERIFY(test::waitForKeys(o.dialog.get()));
        // The field the dialog opens in has the keyboard.
        QTRY_VERIFY(o.dialog->isAncestorOf(QApplication::focusWidget()));

        const auto typeInto = [](TextField* field, const QString& text) {
            if (!field->lineEdit()->hasFocus())
                test::clickOn(field->lineEdit());
            QTRY_VERIFY(field->lineEdit()->hasFocus());
            test::xinput::type(text);
        };
        switch (Route(route)) {
        case Route::LastField:
        case Route::CancelByTab:
            typeInto(o.first, o.firstText);
            if (o.tabToLast)
                test::xinput::key(QStringLiteral("Tab"));
            typeInto(o.last, o.lastText);
            if (Route(route) == Route::CancelByTab) {
                test::xinput::key(QStringLiteral("Tab"));
                QTRY_VERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
                QVERIFY(QApplication::focusWidget() != o.dialog->submitButton());
            }
            break;
        case Route::FirstField:
            typeInto(o.last, o.lastText);
            typeInto(o.first, o.firstText);
            break;
        case Route::NoBatch: typeInto(o.first, o.firstText); break;
        }
        QTRY_COMPARE(o.first->text(), o.firstText);
        QTRY_VERIFY(o.dialog->submitButton()->isEnabled() == (Route(route) != Route::NoBatch));
        test::xinput::key(QStringLiteral("Return"));

        if (Route(route) == Route::NoBatch) {
            // Nothing to add: no write starts, and the dialog stays with what was typed.
            QVERIFY(!o.dialog->isWriting());
            QVERIFY(test::queueSettled(*f_->root->queue()));
            QVERIFY(o.dialog->isVisible());
            QCOMPARE(o.first->text(), o.firstText);
        } else {
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).toInt(), int(added ? QDialog::Accepted : QDialog::Rejected));
        }
        QVERIFY(test::queueSettled(*f_->root->queue()));
        const QStringList expected = added ? QStringList{o.firstText, o.lastText} : QStringList();
        QCOMPARE(o.stored(), expected);
    }

    // Esc while the write that Return started still waits leaves the dialog
    // and what was typed in place; once the write lands, the dialog closes
    // with it stored.
    void escapeWhileTheWriteWaitsKeepsTheDialog()
    {
        const Opened o = open(Dialog::Steekproef);
        QSignalSpy finished(o.dialog.get(), &QDialog::finished);
        o.dialog->open();
        QVERIFY(test::waitForKeys(o.dialog.get()));
        test::clickOn(o.first->lineEdit());
        QTRY_VERIFY(o.first->lineEdit()->hasFocus());
        test::xinput::type(o.firstText);
        test::xinput::key(QStringLiteral("Tab"));
        QTRY_VERIFY(o.last->lineEdit()->hasFocus());
        test::xinput::type(o.lastText);
        QTRY_COMPARE(o.last->text(), o.lastText);
        {
            test::HeldQueue held(*f_->root->queue(), f_->root.get());
            test::xinput::key(QStringLiteral("Return"));
            QTRY_VERIFY(o.dialog->isWriting());
            test::xinput::key(QStringLiteral("Escape"));
            QCoreApplication::sendPostedEvents();
            QVERIFY(o.dialog->isVisible());
            QCOMPARE(finished.count(), 0);
            QCOMPARE(o.first->text(), o.firstText);
            QCOMPARE(o.last->text(), o.lastText);
        }
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        QVERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(o.stored(), (QStringList{o.firstText, o.lastText}));
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(DialogReturnTest)

} // namespace dialog_return_test_unit
#include "dialog_return_test.moc"
