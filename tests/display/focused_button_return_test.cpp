#include "app/db/database_service.h"
#include "app/screens/assessment/constatering_dialog.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/screens/drawings/pin_config_dialog.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/leave_question.h"
#include "app/ui/text_value_dialog.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/queue_settled.h"
#include "tests/support/real_display_widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <memory>

namespace focused_button_return_test_unit {

using namespace dovalek;

namespace {

enum class Kind { TextValue, Finding, Steekproef, Pin, Group, Reading };

// One writing dialog, filled in so that it may store, and whether it stored.
struct Opened {
    std::unique_ptr<WritingDialog> dialog;
    std::function<bool()> stored;
};

// The buttons of `dialog` that Tab reaches.
QList<QAbstractButton*> tabStops(QWidget* dialog)
{
    QList<QAbstractButton*> stops;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        // Of a group of choices Tab reaches the chosen one only.
        const bool unchosen = b->isCheckable() && !b->isChecked() && (b->group() || b->autoExclusive());
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && b->isVisible() && b->isEnabled()
            && (b->focusPolicy() & Qt::TabFocus) && !unchosen)
            stops << b;
    }
    return stops;
}

// Tab until `target` holds the keyboard, at most `most` times.
bool tabOnTo(QWidget* target, int most = 40)
{
    for (int i = 0; i < most; ++i) {
        if (target->hasFocus())
            return true;
        test::xinput::key(QStringLiteral("Tab"));
    }
    return target->hasFocus();
}

// Closes what a pressed button opened on top of `dialog` (a picker, a menu).
void closeWhatOpenedAbove(QWidget* dialog)
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == dialog)
            break;
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
        else
            modal->close();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Return on a button that the keyboard moved to does that button's work, in
// every dialog that stores what is typed: "Annuleren" cancels, "+ Waarde
// toevoegen" adds a row, and only the submit button stores. Return in a field
// stores. A question opens with its safe answer focused, so Return at once is
// that answer; on another button Return is that button's. Keys go through the
// X server, so the dialog's default button sees them in the desktop's order.
class FocusedButtonReturnTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    static void typeInto(QWidget* dialog, const char* field, const QString& text)
    {
        auto* f = dialog->findChild<TextField*>(QString::fromLatin1(field));
        if (f && f->lineEdit())
            QTest::keyClicks(f->lineEdit(), text);
        else if (auto* line = dialog->findChild<QLineEdit*>())
            QTest::keyClicks(line, text);
    }

    Opened open(Kind kind)
    {
        Opened o;
        auto wrote = std::make_shared<std::atomic<bool>>(false);
        o.stored = [wrote] { return wrote->load(); };
        QWidget* root = f_->root.get();
        switch (kind) {
        case Kind::TextValue:
            o.dialog = std::make_unique<TextValueDialog>(
                root,
                [] {
                    TextValueDialog::Texts texts;
                    texts.title = QStringLiteral("Nieuwe checklijst");
                    texts.hint = QStringLiteral("Naam");
                    return texts;
                },
                QString(), [wrote](const QString&) { *wrote = true; });
            typeInto(o.dialog.get(), "", QStringLiteral("Keuken"));
            break;
        case Kind::Finding: {
            RapportConstatering entry;
            entry.kwalificatie = QStringLiteral("Ge");
            o.dialog = std::make_unique<ConstateringDialog>(root, entry, true, QStringList{QStringLiteral("Groep A")},
                                                            [wrote](const RapportConstatering&) { *wrote = true; });
            typeInto(o.dialog.get(), "beschrijving", QStringLiteral("Kabel beschadigd"));
            break;
        }
        case Kind::Steekproef: {
            auto* dialog = new SteekproefDialog(root, insp_);
            o.dialog.reset(dialog);
            QTest::keyClicks(dialog->descriptionField()->lineEdit(), QStringLiteral("Kabels"));
            QTest::keyClicks(dialog->batchField()->lineEdit(), QStringLiteral("50"));
            o.stored = [this] { return !db().getSteekproefItems(insp_).empty(); };
            break;
        }
        case Kind::Pin: {
            PinConfigDialog::Input input;
            input.inspectionId = insp_;
            o.dialog = std::make_unique<PinConfigDialog>(root, input, [wrote](const TekeningPin&) -> std::int64_t {
                *wrote = true;
                return 1;
            });
            break;
        }
        case Kind::Group:
            o.dialog = std::make_unique<GroupEditDialog>(root, std::nullopt,
                                                         [wrote](const GroupEditResult&) { *wrote = true; });
            typeInto(o.dialog.get(), "OmschrijvingField", QStringLiteral("Keuken"));
            break;
        case Kind::Reading:
            o.dialog = std::make_unique<ReadingEditDialog>(root, std::nullopt,
                                                           [wrote](const ReadingEditResult&) { *wrote = true; });
            typeInto(o.dialog.get(), "PuntnummerField", QStringLiteral("12"));
            typeInto(o.dialog.get(), "FreeTypeField", QStringLiteral("Isolatie"));
            break;
        }
        return o;
    }

    // Opens the dialog on the display with the keyboard in it.
    static bool show(QDialog* dialog)
    {
        dialog->open();
        return QTest::qWaitForWindowActive(dialog, 10000)
               && QTest::qWaitFor([dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); }, 10000);
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void returnOnAFocusedButtonIsThatButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("new checklist (text value)") << int(Kind::TextValue);
        QTest::newRow("findings-library entry") << int(Kind::Finding);
        QTest::newRow("Steekproef toevoegen") << int(Kind::Steekproef);
        QTest::newRow("pin") << int(Kind::Pin);
        QTest::newRow("Groep toevoegen") << int(Kind::Group);
        QTest::newRow("Meting toevoegen") << int(Kind::Reading);
    }
    void returnOnAFocusedButtonIsThatButtons()
    {
        QFETCH(int, kind);
        // Each button that Tab reaches, in a dialog of its own.
        int count = 0;
        {
            Opened o = open(Kind(kind));
            QVERIFY(show(o.dialog.get()));
            count = int(tabStops(o.dialog.get()).size());
            o.dialog->reject();
        }
        QVERIFY(count >= 2);
        for (int i = 0; i < count; ++i) {
            Opened o = open(Kind(kind));
            WritingDialog* dialog = o.dialog.get();
            QVERIFY(show(dialog));
            QAbstractButton* button = tabStops(dialog).value(i);
            QVERIFY(button);
            const bool submit = button == dialog->submitButton();
            QVERIFY2(!submit || dialog->submitButton()->isEnabled(), "the dialog is filled in to store");
            QSignalSpy pressed(button, &QAbstractButton::clicked);
            QSignalSpy submitted(dialog->submitButton(), &QAbstractButton::clicked);
            QSignalSpy finished(dialog, &QDialog::finished);
            QVERIFY2(tabOnTo(button), qPrintable(button->objectName() + QStringLiteral(" is never reached by Tab")));
            // A picker that the button opens runs a loop of its own: it is
            // closed from inside that loop as soon as it shows.
            QTimer closer;
            closer.setInterval(20);
            connect(&closer, &QTimer::timeout, dialog, [dialog] { closeWhatOpenedAbove(dialog); });
            closer.start();
            test::xinput::key(QStringLiteral("Return"));
            QTRY_COMPARE(pressed.count(), 1);
            closer.stop();
            closeWhatOpenedAbove(dialog);
            QVERIFY(test::queueSettled(*f_->root->queue()));
            QCOMPARE(submitted.count(), submit ? 1 : 0);
            QVERIFY2(o.stored() == submit,
                     qPrintable(button->objectName() + QStringLiteral(": stored ") + QString::number(o.stored())));
            if (submit) {
                QTRY_COMPARE(finished.count(), 1);
                QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
            } else if (!finished.isEmpty()) {
                QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
            }
            if (dialog->isVisible())
                dialog->reject();
            db().deleteInspection(insp_);
            insp_ = db().createInspection();
        }
    }

    // "+ Waarde toevoegen" by Return adds a value row and keeps the dialog, so
    // a reading with two values is entered by the keyboard alone.
    void returnOnAddValueAddsARow()
    {
        Opened o = open(Kind::Reading);
        QVERIFY(show(o.dialog.get()));
        const auto rows = [&o] { return o.dialog->findChildren<QWidget*>(QStringLiteral("FreeRow")).size(); };
        const qsizetype before = rows();
        auto* add = o.dialog->findChild<QPushButton*>(QStringLiteral("AddValueButton"));
        QVERIFY(add && tabOnTo(add));
        test::xinput::key(QStringLiteral("Return"));
        QTRY_COMPARE(rows(), before + 1);
        QVERIFY(o.dialog->isVisible());
        QVERIFY(!o.stored());
    }

    void aQuestionsReturnIsItsSafeAnswerUntilTheKeyboardMoves_data()
    {
        QTest::addColumn<bool>("leave"); // the leave question, else a delete question
        QTest::addColumn<QString>("tabTo"); // empty: Return as it opens
        QTest::addColumn<int>("answer");
        QTest::newRow("delete, as it opens") << false << "" << int(QDialog::Rejected);
        QTest::newRow("delete, on Verwijderen") << false << "DialogConfirm" << int(QDialog::Accepted);
        QTest::newRow("leave, as it opens") << true << "" << int(LeaveQuestion::Answer::Stay);
        QTest::newRow("leave, on Verwerpen") << true << "LeaveDiscard" << int(LeaveQuestion::Answer::Discard);
        QTest::newRow("leave, on Opnieuw proberen") << true << "LeaveSave" << int(LeaveQuestion::Answer::Save);
    }
    void aQuestionsReturnIsItsSafeAnswerUntilTheKeyboardMoves()
    {
        QFETCH(bool, leave);
        QFETCH(QString, tabTo);
        QFETCH(int, answer);
        std::unique_ptr<QDialog> question;
        if (leave) {
            question = std::make_unique<LeaveQuestion>(f_->root.get(), LeaveQuestion::Kind::SaveFailed);
        } else {
            question = std::make_unique<ConfirmDialog>(
                f_->root.get(),
                [] {
                    ConfirmDialog::Texts texts;
                    texts.title = QStringLiteral("Verwijderen");
                    texts.text = QStringLiteral("Weet u het zeker?");
                    texts.confirm = QStringLiteral("Verwijderen");
                    return texts;
                },
                true);
        }
        QSignalSpy finished(question.get(), &QDialog::finished);
        QVERIFY(show(question.get()));
        // The safe answer holds the keyboard as the question opens.
        QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
        QVERIFY(QApplication::focusWidget()->objectName() == QLatin1String(leave ? "LeaveStay" : "DialogCancel"));
        if (!tabTo.isEmpty())
            QVERIFY(tabOnTo(question->findChild<QPushButton*>(tabTo), 4));
        test::xinput::key(QStringLiteral("Return"));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), answer);
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(FocusedButtonReturnTest)

} // namespace focused_button_return_test_unit
#include "focused_button_return_test.moc"
