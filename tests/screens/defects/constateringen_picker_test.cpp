// The findings picker's rows: each entry is its description as a title and
// its text as a grey subtitle of at most two lines, whatever the text's length.
#include "app/models/rapport_constatering.h"
#include "app/screens/defects/constateringen_picker.h"

#include <QAbstractItemDelegate>
#include <QListView>
#include <QTest>
#include <QWidget>

#include "tests/runner/test_main.h"
#include <cstdlib>

namespace constateringen_picker_test_unit {

using namespace dovalek;

namespace {

RapportConstatering pickerEntry(const QString& beschrijving, const QString& tekst)
{
    RapportConstatering e;
    e.groep = QStringLiteral("Kabels");
    e.beschrijving = beschrijving;
    e.tekst = tekst;
    e.kwalificatie = QStringLiteral("Er");
    return e;
}

} // namespace

class ConstateringenPickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsShowATitleAndAtMostTwoLinesOfText()
    {
        QWidget parent;
        const QString longText =
            QStringLiteral("Kabel hangt los boven het plafond en is niet bevestigd. ").repeated(30);
        ConstateringenPicker picker(&parent, {pickerEntry(QStringLiteral("Geen tekst"), QString()),
                                              pickerEntry(QStringLiteral("Kort"), QStringLiteral("Los")),
                                              pickerEntry(QStringLiteral("Lang"), longText),
                                              pickerEntry(QStringLiteral("Regels"), QStringLiteral("a\nb\nc\nd"))});
        picker.resize(700, 700);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* list = picker.findChild<QListView*>(QStringLiteral("ConstateringenList"));
        QVERIFY(list);
        QAbstractItemModel* model = list->model();
        QCOMPARE(model->rowCount(), 5); // the group's header and four entries
        // The title is the description alone, not the whole finding.
        QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("Lang"));

        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = QRect(0, 0, list->viewport()->width(), 0);
        const auto height = [&](int row) {
            return list->itemDelegate()->sizeHint(option, model->index(row, 0)).height();
        };
        const int none = height(1);
        const int oneLine = height(2);
        QVERIFY(oneLine > none);
        const int line = oneLine - none - 2;
        QVERIFY(line > 8);
        // A text of many lines, wrapped or broken, takes two lines and no more.
        QCOMPARE(height(3), oneLine + line);
        QCOMPARE(height(4), oneLine + line);
    }

    // The description column is as wide as the group column, before a group
    // is chosen (only its empty text) and after.
    void bothColumnsShareTheWidth()
    {
        QWidget parent;
        ConstateringenPicker picker(&parent, {pickerEntry(QStringLiteral("Kabel los"), QStringLiteral("Los")),
                                              pickerEntry(QStringLiteral("Kabel beschadigd"), QString())});
        picker.resize(700, 700);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* groups = picker.findChild<QListView*>(QStringLiteral("GroupList"));
        auto* descriptions = picker.findChild<QListView*>(QStringLiteral("DescriptionList"));
        auto* chooseFirst = picker.findChild<QWidget*>(QStringLiteral("DescriptionListEmpty"));
        QVERIFY(groups && descriptions && chooseFirst);
        QVERIFY(chooseFirst->isVisible());
        QVERIFY(std::abs(chooseFirst->width() - groups->width()) <= 1);
        picker.selectGroup(QStringLiteral("Kabels"));
        QTRY_VERIFY(descriptions->isVisible());
        QVERIFY(std::abs(descriptions->width() - groups->width()) <= 1);
    }
};

DOVALEK_TEST_MAIN(ConstateringenPickerTest)

} // namespace constateringen_picker_test_unit
#include "constateringen_picker_test.moc"
