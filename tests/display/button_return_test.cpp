#include "app/screens/entry_points.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/support/real_display_widgets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace button_return_test_unit {

using namespace dovalek;

// Return on a button, sent through the X server: on a page a button the
// keyboard reached takes it as Space; in a dialog that names no primary
// button, Return in a field presses none (Qt's own pick is "Annuleren").
class ButtonReturnTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The program's looks and its application-wide filter, as runApp sets them.
    void initTestCase() { test::applyProgramLooks(); }

    void returnPressesTheButtonTabReached()
    {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("Importeren"), &window);
        layout->addWidget(field);
        layout->addWidget(button);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QVERIFY(test::showOnDisplay(&window));
        test::clickOn(field);
        QTRY_VERIFY(field->hasFocus());

        test::xinput::key(QStringLiteral("Return"));
        QCOMPARE(clicked.count(), 0);
        test::xinput::key(QStringLiteral("Tab"));
        QTRY_VERIFY(button->hasFocus());
        test::xinput::key(QStringLiteral("Return"));
        QTRY_COMPARE(clicked.count(), 1);
        test::xinput::key(QStringLiteral("space"));
        QTRY_COMPARE(clicked.count(), 2);
    }

    void aDialogWithoutAPrimaryPressesNothingOnReturn()
    {
        QWidget owner;
        owner.resize(800, 600);
        QVERIFY(test::showOnDisplay(&owner));
        DialogFrame dialog(&owner);
        auto* field = new QLineEdit(&dialog);
        dialog.bodyLayout()->addWidget(field);
        auto* cancel = new QPushButton(QStringLiteral("Annuleren"), &dialog);
        auto* other = new QPushButton(QStringLiteral("Verder"), &dialog);
        dialog.buttonRow()->addWidget(cancel);
        dialog.buttonRow()->addWidget(other);
        QSignalSpy cancelled(cancel, &QPushButton::clicked);
        QSignalSpy went(other, &QPushButton::clicked);
        dialog.open();
        QVERIFY(test::waitForKeys(&dialog));
        test::clickOn(field);
        QTRY_VERIFY(field->hasFocus());

        test::xinput::key(QStringLiteral("Return"));
        QCOMPARE(cancelled.count() + went.count(), 0);
        QVERIFY(dialog.isVisible());
        // Reached by the keyboard, a button takes Return.
        test::xinput::key(QStringList{QStringLiteral("Tab"), QStringLiteral("Tab")});
        QTRY_VERIFY(other->hasFocus());
        test::xinput::key(QStringLiteral("Return"));
        QTRY_COMPARE(went.count(), 1);
        QCOMPARE(cancelled.count(), 0);
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(ButtonReturnTest)

} // namespace button_return_test_unit
#include "button_return_test.moc"
