#include "app/ui/dialog_frame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "tests/runner/test_main.h"

namespace dialog_first_field_test_unit {

using namespace dovalek;

namespace {

// A dialog of four fields: a closed list, two lines and a text, filled as
// the row gives, the constructor's choice of focus on the third, as a dialog
// that guesses which field is still to fill sets it.
class FourFields : public DialogFrame {
public:
    FourFields(QWidget* parent, const QStringList& texts, bool firstReadOnly)
        : DialogFrame(parent)
    {
        list = new QComboBox(this);
        list->addItems({QString(), QStringLiteral("TN-S")});
        bodyLayout()->addWidget(list);
        for (int i = 0; i < 3; ++i) {
            auto* line = new QLineEdit(texts.value(i), this);
            line->setObjectName(QStringLiteral("line%1").arg(i + 1));
            bodyLayout()->addWidget(line);
            lines << line;
        }
        lines.first()->setReadOnly(firstReadOnly);
        text = new QPlainTextEdit(texts.value(3), this);
        text->setObjectName(QStringLiteral("text"));
        bodyLayout()->addWidget(text);
        lines.last()->setFocus();
    }
    QComboBox* list = nullptr;
    QList<QLineEdit*> lines;
    QPlainTextEdit* text = nullptr;
};

} // namespace

// A dialog opens on its first empty field that takes typing, whatever field
// its own code chose: an empty server above a filled owner takes what is
// typed first. A closed list and a read-only field are passed over; with
// every field filled the dialog's own choice stands.
class DialogFirstFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheFirstEmptyField_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("firstReadOnly");
        QTest::addColumn<QString>("focused");
        QTest::newRow("the first empty") << QStringList{"", "", "4711", ""} << false << "line1";
        QTest::newRow("the second empty, the third filled")
            << QStringList{"fm.example", "", "4711", ""} << false << "line2";
        QTest::newRow("a read-only empty field passed over") << QStringList{"", "", "4711", ""} << true << "line2";
        QTest::newRow("the lines filled, the text empty")
            << QStringList{"fm.example", "Keuringen", "4711", ""} << false << "text";
        QTest::newRow("all filled: the dialog's own choice")
            << QStringList{"fm.example", "Keuringen", "4711", "Opmerking"} << false << "line3";
    }
    void opensOnTheFirstEmptyField()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, firstReadOnly);
        QFETCH(QString, focused);
        QWidget window;
        window.resize(800, 600);
        window.show();
        FourFields dialog(&window, texts, firstReadOnly);
        dialog.show();
        QVERIFY(dialog.focusWidget());
        QCOMPARE(dialog.focusWidget()->objectName(), focused);
        dialog.reject();
    }
};

DOVALEK_TEST_MAIN(DialogFirstFieldTest)

} // namespace dialog_first_field_test_unit
#include "dialog_first_field_test.moc"
