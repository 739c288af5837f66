#include "app/screens/entry_points.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "tests/runner/test_main.h"

namespace button_keys_test_unit {

using namespace dovalek;

// The keys and looks every button of the program shares.
class ButtonKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        EntryPoints::instance();
        Theme::apply(*qApp);
    }

    // Return on a focused button of a page presses it, as Space does; a
    // field's Return is not a button's.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("push button") << QStringLiteral("push");
        QTest::newRow("tool button") << QStringLiteral("tool");
        QTest::newRow("checkable chip") << QStringLiteral("chip");
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, kind);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(field);
        QAbstractButton* button = nullptr;
        if (kind == QLatin1String("tool")) {
            button = new QToolButton(&window);
            button->setFocusPolicy(Qt::StrongFocus);
        } else {
            auto* push = new QPushButton(QStringLiteral("Knop"), &window);
            push->setCheckable(kind == QLatin1String("chip"));
            button = push;
        }
        layout->addWidget(button);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(clicked.count(), 0);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(button->isChecked(), false); // a chip went on and off again
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 3);
        // Return with a modifier is someone else's shortcut.
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicked.count(), 3);
    }

    // A dialog that names no primary button presses none on Return in a
    // field: Qt would make its first button ("Annuleren") the default.
    void aDialogWithoutAPrimaryPressesNothingOnReturn()
    {
        DialogFrame dialog(nullptr);
        auto* field = new QLineEdit(&dialog);
        dialog.bodyLayout()->addWidget(field);
        auto* cancel = new QPushButton(QStringLiteral("Annuleren"), &dialog);
        auto* other = new QPushButton(QStringLiteral("Verder"), &dialog);
        dialog.buttonRow()->addWidget(cancel);
        dialog.buttonRow()->addWidget(other);
        QSignalSpy cancelled(cancel, &QPushButton::clicked);
        QSignalSpy went(other, &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(cancelled.count() + went.count(), 0);
        QVERIFY(dialog.isVisible());
        // Moved to by the keyboard, a button takes Return.
        other->setFocus(Qt::TabFocusReason);
        QTest::keyClick(other, Qt::Key_Return);
        QCOMPARE(went.count(), 1);
        QCOMPARE(cancelled.count(), 0);
    }

    // A coloured button that cannot act is drawn greyed, as a raised one is.
    void aColouredButtonThatCannotActLooksOff_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::newRow("filled") << QByteArray("filled");
        QTest::newRow("warning") << QByteArray("warning");
        QTest::newRow("destructive") << QByteArray("destructive");
    }
    void aColouredButtonThatCannotActLooksOff()
    {
        QFETCH(QByteArray, role);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        QPushButton on(QStringLiteral("Toepassen"));
        QPushButton off(QStringLiteral("Toepassen"));
        for (QPushButton* b : {&on, &off}) {
            b->setProperty(role.constData(), true);
            layout->addWidget(b);
        }
        off.setEnabled(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto fill = [](QPushButton& b) {
            const QImage image = b.grab().toImage();
            return image.pixelColor(6, image.height() / 2).name();
        };
        QVERIFY(fill(on) != fill(off));
        QCOMPARE(fill(off), Theme::colors().surfaceVariant.name());
    }
};

DOVALEK_TEST_MAIN(ButtonKeysTest)

} // namespace button_keys_test_unit
#include "button_keys_test.moc"
