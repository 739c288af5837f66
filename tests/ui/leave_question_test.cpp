/*
 * Asks the leave question as a real modal dialog and checks its answers, its language and the room
 * its buttons give their texts. LeaveQuestion::ask() returns only when the dialog is answered, so
 * the first test starts a polling timer beforehand; its handler runs in the dialog's own loop,
 * makes one move and reports through a bool that it did. The other tests build the dialog directly
 * and read its buttons. The language set through LanguageScope outlives a test, so the tests that
 * change it end in Dutch.
 */
#include "app/ui/language_scope.h"
#include "app/ui/leave_question.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>

#include "tests/runner/test_main.h"
#include <functional>

namespace leave_question_test_unit {

using namespace dovalek;

namespace {

enum class LeaveQuestionMove { Esc, Enter, TabThenEnter, WindowClose, ClickStay, ClickDiscard, ClickSave };

// Waits inside the question's own loop until it is shown, then makes the move
// on it as the user would: keys go to the focused widget, the close comes
// through the dialog's window.
void makeMoveOnShownQuestion(LeaveQuestionMove move, bool* made)
{
    // Without a parent, the timer belongs to nobody: it deletes itself once it has acted.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // `made` points at a local of the calling test, which stays alive because that test sits in
    // ask() while this runs.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, move, made] {
        auto* dialog = qobject_cast<LeaveQuestion*>(QApplication::activeModalWidget());
        // A tick that comes too early returns, and the next looks again 10 ms later.
        // windowHandle() is null until the native window exists, so it is tested before
        // isExposed().
        if (!dialog || !dialog->isVisible() || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        // Stopped before the move, so events handled during the move cannot start a second one.
        // deleteLater(), because this code still runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        *made = true;
        // A function, not a value: the focus is looked up at the key press, so TabThenEnter finds
        // the button that setFocus() has just chosen. With no focused child the key goes to the
        // dialog.
        const auto focused = [dialog] { return dialog->focusWidget() ? dialog->focusWidget() : dialog; };
        switch (move) {
        case LeaveQuestionMove::Esc: QTest::keyClick(focused(), Qt::Key_Escape); break;
        case LeaveQuestionMove::Enter: QTest::keyClick(focused(), Qt::Key_Return); break;
        // No Tab key is sent: the focus is set directly, so the case does not depend on the tab
        // order.
        case LeaveQuestionMove::TabThenEnter:
            // Focus moved to "Opnieuw proberen": Return is that button's.
            dialog->saveButton()->setFocus();
            QTest::keyClick(focused(), Qt::Key_Return);
            break;
        case LeaveQuestionMove::WindowClose: dialog->windowHandle()->close(); break;
        case LeaveQuestionMove::ClickStay: QTest::mouseClick(dialog->stayButton(), Qt::LeftButton); break;
        case LeaveQuestionMove::ClickDiscard: QTest::mouseClick(dialog->discardButton(), Qt::LeftButton); break;
        case LeaveQuestionMove::ClickSave: QTest::mouseClick(dialog->saveButton(), Qt::LeftButton); break;
        }
        // A move that did not end the question would leave it open: end the test's wait.
        QTimer::singleShot(2000, dialog, [dialog = QPointer<LeaveQuestion>(dialog)] {
            // done() ends the dialog's loop, so ask() returns and the test fails on the answer
            // instead of hanging. A question already answered is gone (null pointer) or hidden,
            // and is left alone.
            if (dialog && dialog->isVisible())
                dialog->done(-1);
        });
    });
    // The first tick needs a running event loop, here the one inside ask(). That is why this can
    // be started before the dialog exists.
    poll->start();
}

} // namespace

class LeaveQuestionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The program's looks and its application-wide filters, as runApp sets them.
    void initTestCase() { Theme::apply(*qApp); }

    // The real dialog on screen: Esc, Enter as it opens and the window's
    // close stay, so a key never stores or drops; each button gives its own
    // answer, also by Return once the focus is on it.
    void theShownQuestionAnswersByItsKeysAndButtons_data()
    {
        // The enums travel through the table as ints and are cast back in the test, so none has to
        // be registered as a metatype.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("answer");
        using A = LeaveQuestion::Answer;
        using K = LeaveQuestion::Kind;
        using M = LeaveQuestionMove;
        // Two kinds with seven moves each give 14 rows; the four for the unread kind below make
        // 18.
        for (const auto& [name, kind] : {std::pair{"save failed", K::SaveFailed}, std::pair{"not saved", K::Unsaved}}) {
            const QByteArray k(name);
            QTest::newRow((k + ", Esc").constData()) << int(kind) << int(M::Esc) << int(A::Stay);
            QTest::newRow((k + ", Enter").constData()) << int(kind) << int(M::Enter) << int(A::Stay);
            // The same Return key as in the row above, with another answer: only the focus
            // differs.
            QTest::newRow((k + ", Enter on the save button").constData())
                << int(kind) << int(M::TabThenEnter) << int(A::Save);
            QTest::newRow((k + ", window close").constData()) << int(kind) << int(M::WindowClose) << int(A::Stay);
            QTest::newRow((k + ", Annuleren").constData()) << int(kind) << int(M::ClickStay) << int(A::Stay);
            QTest::newRow((k + ", Verwerpen").constData()) << int(kind) << int(M::ClickDiscard) << int(A::Discard);
            QTest::newRow((k + ", save button").constData()) << int(kind) << int(M::ClickSave) << int(A::Save);
        }
        // The two moves on the save button have no row here, since this kind hides that button.
        QTest::newRow("unread, Esc") << int(K::Unread) << int(M::Esc) << int(A::Stay);
        QTest::newRow("unread, Enter") << int(K::Unread) << int(M::Enter) << int(A::Stay);
        QTest::newRow("unread, window close") << int(K::Unread) << int(M::WindowClose) << int(A::Stay);
        QTest::newRow("unread, Verwerpen") << int(K::Unread) << int(M::ClickDiscard) << int(A::Discard);
    }
    void theShownQuestionAnswersByItsKeysAndButtons()
    {
        QFETCH(int, kind);
        QFETCH(int, move);
        QFETCH(int, answer);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        bool made = false;
        makeMoveOnShownQuestion(LeaveQuestionMove(move), &made);
        const LeaveQuestion::Answer given = LeaveQuestion::ask(&window, LeaveQuestion::Kind(kind),
                                                               {QStringLiteral("Gebouwhoogte (m)")});
        // Checked before the answer: a question that closed by itself could otherwise pass as
        // Stay.
        QVERIFY(made);
        QCOMPARE(int(given), answer);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind(kind));
    }

    // The question speaks one language, its buttons too.
    void theQuestionSpeaksTheWindowsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("failed save, en") << "en" << int(LeaveQuestion::Kind::SaveFailed)
                                         << QStringList{"Cancel", "Discard", "Try again"};
        QTest::newRow("failed save, nl") << "nl" << int(LeaveQuestion::Kind::SaveFailed)
                                         << QStringList{"Annuleren", "Verwerpen", "Opnieuw proberen"};
        // Only the third text depends on the kind: "Try again" after a failed save, "Save" here.
        QTest::newRow("not saved, en") << "en" << int(LeaveQuestion::Kind::Unsaved)
                                       << QStringList{"Cancel", "Discard", "Save"};
    }
    void theQuestionSpeaksTheWindowsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, kind);
        QFETCH(QStringList, buttons);
        LanguageScope::apply(language);
        QWidget window;
        // Built after the language is set and not shown: the texts are read straight after
        // construction.
        LeaveQuestion question(&window, LeaveQuestion::Kind(kind));
        const QStringList shown{question.stayButton()->text(), question.discardButton()->text(),
                                question.saveButton()->text()};
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests in English.
        LanguageScope::apply(QStringLiteral("nl"));
        QCOMPARE(shown, buttons);
    }

    // In a window 600 px wide the question's buttons show their words whole,
    // in both languages: side by side while they fit, else one above the other.
    void theButtonsShowTheirWholeTextsInANarrowWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        for (const char* language : {"nl", "en"}) {
            for (const auto& [name, kind] : {std::pair{"save failed", LeaveQuestion::Kind::SaveFailed},
                                             std::pair{"not saved", LeaveQuestion::Kind::Unsaved},
                                             std::pair{"unread", LeaveQuestion::Kind::Unread}})
                QTest::addRow("%s, %s", name, language) << QString::fromLatin1(language) << int(kind);
        }
    }
    void theButtonsShowTheirWholeTextsInANarrowWindow()
    {
        QFETCH(QString, language);
        QFETCH(int, kind);
        LanguageScope::apply(language);
        QWidget window;
        window.resize(600, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LeaveQuestion question(&window, LeaveQuestion::Kind(kind), {QStringLiteral("Gebouwhoogte (m)")});
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        // Switches the language while the dialog is on screen, so the texts are measured after a
        // change and not just as first laid out. An "en" row goes from en to nl and back; in an
        // "nl" row both calls name the same language.
        LanguageScope::apply(QStringLiteral("nl"));
        LanguageScope::apply(language);
        for (QPushButton* button : {question.stayButton(), question.discardButton(), question.saveButton()}) {
            // isHidden() is true just for a button hidden on purpose, like the save button of the
            // unread kind. One that is invisible for another reason is still measured.
            if (button->isHidden())
                continue;
            QStyleOptionButton option;
            // initFrom() copies the general widget state, such as rectangle and font metrics, but
            // not the button's text, hence the next line.
            option.initFrom(button);
            option.text = button->text();
            const QRect content = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            // Measured in the button's own font and compared with the room the style leaves inside
            // the frame: a text of 120 px in contents of 110 px fails.
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(needed <= content.width(), qPrintable(QStringLiteral("\"%1\" needs %2 px, its button shows %3")
                                                               .arg(button->text())
                                                               .arg(needed)
                                                               .arg(content.width())));
            // A text can fit its button while the button runs past the dialog's edge. geometry()
            // is relative to the button's parent, so this comparison relies on the buttons being
            // direct children of the question.
            QVERIFY(question.rect().contains(button->geometry()));
        }
        LanguageScope::apply(QStringLiteral("nl"));
    }

    // A number that does not read cannot be stored: that question has no save button.
    void theUnreadQuestionOffersNoSave()
    {
        QWidget window;
        LeaveQuestion unread(&window, LeaveQuestion::Kind::Unread, {QStringLiteral("Bouwjaar")});
        // Must be shown first: in a dialog that is not shown no button is visible, and the next
        // check would prove nothing.
        unread.show();
        QVERIFY(!unread.saveButton()->isVisible());
        // The default button takes Return when no other button has the focus, so Return stays here
        // too.
        QVERIFY(unread.stayButton()->isDefault());
    }
};

DOVALEK_TEST_MAIN(LeaveQuestionTest)

} // namespace leave_question_test_unit
#include "leave_question_test.moc"
