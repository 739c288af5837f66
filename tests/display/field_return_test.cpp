#include "app/ui/page.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace field_return_test_unit {

using namespace dovalek;

// Return in a page's text field moves on to the next field, as on a paper
// form, past the buttons between them (a pad's "Wissen", a photo's choice):
// a second Return then works in that field and never presses one of them.
// Keys go through the X server, with the theme's filter that presses a
// focused button on Return.
class FieldReturnTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { f_ = std::make_unique<test::ShellFixture>(); }
    void cleanup() { f_.reset(); }

    void returnSkipsTheButtonsBetweenFields_data()
    {
        QTest::addColumn<bool>("toolButton");
        QTest::newRow("a push button between") << false;
        QTest::newRow("a tool button between") << true;
    }
    void returnSkipsTheButtonsBetweenFields()
    {
        QFETCH(bool, toolButton);
        auto* page = new Page;
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        auto* first = new TextField(QStringLiteral("Functie"), body);
        QAbstractButton* clear = toolButton ? static_cast<QAbstractButton*>(new QToolButton(body))
                                            : static_cast<QAbstractButton*>(new QPushButton(body));
        clear->setText(QStringLiteral("Wissen"));
        clear->setFocusPolicy(Qt::StrongFocus);
        auto* second = new TextField(QStringLiteral("Naam"), body);
        column->addWidget(first);
        column->addWidget(clear);
        column->addWidget(second);
        page->setBody(body);
        f_->open(page);
        QVERIFY(test::showOnDisplay(f_->root.get()));
        QSignalSpy pressed(clear, &QAbstractButton::clicked);

        test::clickOn(first->lineEdit());
        QTRY_VERIFY(first->lineEdit()->hasFocus());
        test::xinput::key(QStringLiteral("Return"));
        QTRY_VERIFY(second->lineEdit()->hasFocus());
        test::xinput::key(QStringLiteral("Return"));
        QCOMPARE(pressed.count(), 0);
        QVERIFY(!clear->hasFocus());
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(FieldReturnTest)

} // namespace field_return_test_unit
#include "field_return_test.moc"
