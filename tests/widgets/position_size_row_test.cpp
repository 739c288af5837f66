/*
 * Checks a PositionSizeRow, whose fields x, y, b and h show a LayoutBlock in percent while the
 * block itself holds fractions of the page. The fields give the left and top edge, the block its
 * centre, so left = x - w / 2 and top = y - h / 2; x and b form one pair, y and h the other.
 * Typing emits changed, setBlock() fills the fields without a signal, and the owner hands each
 * reported block back through setBlock(). The tests guard that loop: text being typed must survive
 * it, and readable text takes its stored form once the focus has left.
 */
#include "app/widgets/position_size_row.h"
#include "app/widgets/text_field.h"

#include "tests/runner/test_main.h"
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Lets a LayoutBlock travel in a test column and come out of a spy's QVariant. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(dovalek::LayoutBlock)

namespace position_size_row_test_unit {

using namespace dovalek;

namespace {
// Replaces a field's text by typing, as the user does: every key is an edit.
void type(TextField* field, const QString& text)
{
    QLineEdit* line = field->lineEdit();
    line->setFocus();
    // With everything selected the first key replaces the old text, so typing "12,5" gives the row
    // "1", "12", "12," and "12,5" in turn.
    line->selectAll();
    // Without text there is no key to replace the selection, so Backspace deletes it: one edit
    // that leaves the field empty.
    if (text.isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    else
        QTest::keyClicks(line, text);
}

// The fields are found by their object names: "x", "y", "b" and "h".
TextField* fieldOf(PositionSizeRow& row, const QString& name)
{
    return row.findChild<TextField*>(name);
}

// Going from percent to fractions and from edges to centres rounds, so exact equality could fail
// on the last digits.
bool near(const LayoutBlock& a, const LayoutBlock& b)
{
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 && std::abs(a.w - b.w) < 1e-9
           && std::abs(a.h - b.h) < 1e-9;
}
} // namespace

class PositionSizeRowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Start: left 30, top 40, width 40, height 20 (centre 0.5, 0.5). Each row
    // presets fields without an edit, then types into one; `reports` is the
    // number of keys that left all four fields readable.
    void edits_data()
    {
        QTest::addColumn<QString>("presetField");
        QTest::addColumn<QString>("presetText");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("reports");
        QTest::addColumn<LayoutBlock>("last");
        QTest::addColumn<QString>("leftAfterRedraw");

        const LayoutBlock none{};
        // All four keys report, as "12," already reads as a number. Left 12.5 with width 40 puts
        // the centre at 0.125 + 0.2 = 0.325.
        QTest::newRow("a comma reads as a decimal point") << ""
                                                          << ""
                                                          << "x"
                                                          << "12,5" << 4 << LayoutBlock{0.325, 0.5, 0.4, 0.2} << "12.5";
        // Without a report edits() returns early, so the last two columns are not looked at here.
        QTest::newRow("an empty field reports nothing") << ""
                                                        << ""
                                                        << "x"
                                                        << "" << 0 << none << "";
        QTest::newRow("letters report nothing") << ""
                                                << ""
                                                << "b"
                                                << "abc" << 0 << none << "";
        // 0.01 is raised to 0.02. The left edge stays at 0.30, so the centre goes to 0.30 + 0.01 =
        // 0.31.
        QTest::newRow("a width of 1 is the smallest, 2 percent")
            << ""
            << ""
            << "b"
            << "1" << 1 << LayoutBlock{0.31, 0.5, 0.02, 0.2} << "30.0";
        // 1.2 is cut to 1.0. The left edge stays at 0.30, so the centre goes to 0.30 + 0.5 = 0.8.
        QTest::newRow("a width of 120 is the page's") << ""
                                                      << ""
                                                      << "b"
                                                      << "120" << 3 << LayoutBlock{0.8, 0.5, 1.0, 0.2} << "30.0";
        // The preset width counts although it was never reported: the row reads it from the field.
        // The centre would be 0.90 + 0.25 = 1.15 and is held at 1.0, so the left edge then reads
        // 1.0 - 0.25 = 0.75 instead of the 90 typed.
        QTest::newRow("left 90 with width 50 holds the centre on the edge")
            << "b"
            << "50"
            << "x"
            << "90" << 2 << LayoutBlock{1.0, 0.5, 0.5, 0.2} << "75.0";
        // Four keys but three reports: the first blank replaces the old text and leaves nothing to
        // read. Height 10 under a top of 40 puts the centre at 0.40 + 0.05 = 0.45.
        QTest::newRow("blanks around are ignored") << ""
                                                   << ""
                                                   << "h"
                                                   << " 10 " << 3 << LayoutBlock{0.5, 0.45, 0.4, 0.1} << "30.0";
    }
    void edits()
    {
        QFETCH(QString, presetField);
        QFETCH(QString, presetText);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, reports);
        QFETCH(LayoutBlock, last);
        QFETCH(QString, leftAfterRedraw);

        PositionSizeRow row(QStringLiteral("Titel"));
        row.show();
        row.setBlock({0.5, 0.5, 0.4, 0.2});
        // Left is 0.5 - 0.4 / 2 = 0.3 and top is 0.5 - 0.2 / 2 = 0.4, shown in percent with one
        // decimal.
        QCOMPARE(fieldOf(row, "x")->text(), QStringLiteral("30.0"));
        QCOMPARE(fieldOf(row, "y")->text(), QStringLiteral("40.0"));
        QCOMPARE(fieldOf(row, "b")->text(), QStringLiteral("40.0"));
        QCOMPARE(fieldOf(row, "h")->text(), QStringLiteral("20.0"));
        if (!presetField.isEmpty())
            fieldOf(row, presetField)->setText(presetText);

        // Made after the preset, so that it counts the typed keys alone.
        QSignalSpy changed(&row, &PositionSizeRow::changed);
        type(fieldOf(row, field), typed);
        QCOMPARE(changed.count(), reports);
        if (reports == 0)
            return;
        const auto got = changed.last().at(0).value<LayoutBlock>();
        QVERIFY(near(got, last));
        // The owner saves and passes the block back: once the focus left the
        // row, its pair shows the stored form.
        row.setBlock(got);
        fieldOf(row, field)->lineEdit()->clearFocus();
        QCOMPARE(fieldOf(row, "x")->text(), leftAfterRedraw);
        // Neither setBlock() nor the rewriting of the text may count as an edit, or an owner that
        // hands blocks back would be called again for its own change.
        QCOMPARE(changed.count(), reports);
    }

    void aRedrawRewritesOnlyThePairThatChanged()
    {
        PositionSizeRow row(QStringLiteral("Titel"));
        row.show();
        row.setBlock({0.5, 0.5, 0.4, 0.2});
        QSignalSpy changed(&row, &PositionSizeRow::changed);
        // Half-typed in both pairs.
        type(fieldOf(row, "x"), QStringLiteral("-"));
        fieldOf(row, "b")->setText(QStringLiteral("4"));
        // A lone "-" is no number and setText() is no edit, so nothing is reported.
        QCOMPARE(changed.count(), 0);
        fieldOf(row, "x")->lineEdit()->clearFocus();
        QVERIFY(fieldOf(row, "x")->isInvalid());
        // The preview moved the block down only.
        row.setBlock({0.5, 0.6, 0.4, 0.2});
        QCOMPARE(fieldOf(row, "x")->text(), QStringLiteral("-"));
        QCOMPARE(fieldOf(row, "b")->text(), QStringLiteral("4"));
        // Top is now 0.6 - 0.2 / 2 = 0.5. The block's x and w are as before, which is why the
        // half-typed pair is left alone.
        QCOMPARE(fieldOf(row, "y")->text(), QStringLiteral("50.0"));
        QCOMPARE(fieldOf(row, "h")->text(), QStringLiteral("20.0"));
        // The same values again rewrite nothing.
        row.setBlock({0.5, 0.6, 0.4, 0.2});
        QCOMPARE(fieldOf(row, "x")->text(), QStringLiteral("-"));
        QCOMPARE(changed.count(), 0);
    }

    // The title page hands every keystroke's block straight back to the row.
    // `shown` is the field's text after the last key, `stored` the block the
    // page holds then, `after` the field once the focus left the row.
    void keystrokesHandedBackNeverRewriteTheRow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<LayoutBlock>("stored");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("12,5 into X %") << "x"
                                       << "12,5" << LayoutBlock{0.325, 0.5, 0.4, 0.2} << "12.5" << false;
        QTest::newRow("12.5 into X %") << "x"
                                       << "12.5" << LayoutBlock{0.325, 0.5, 0.4, 0.2} << "12.5" << false;
        // The left edge must hold at 30 over both keys, although the first block handed back moved
        // the centre: "4" gives 0.30 + 0.02 = 0.32, "45" gives 0.30 + 0.225 = 0.525.
        QTest::newRow("45 into B %") << "b"
                                     << "45" << LayoutBlock{0.525, 0.5, 0.45, 0.2} << "45.0" << false;
        // Top 7 with height 20 puts the centre at 0.07 + 0.1 = 0.17.
        QTest::newRow("7 into Y %") << "y"
                                    << "7" << LayoutBlock{0.5, 0.17, 0.4, 0.2} << "7.0" << false;
        // "-" alone reports nothing. "-5" is raised to 0.02, so the centre is 0.40 + 0.01 = 0.41
        // and the field reads 2.0 once left.
        QTest::newRow("-5 into H % is the smallest") << "h"
                                                     << "-5" << LayoutBlock{0.5, 0.41, 0.4, 0.02} << "2.0" << false;
        // The block as it was before the first key, and the field keeps its text, marked.
        QTest::newRow("letters into X %") << "x"
                                          << "abc" << LayoutBlock{0.5, 0.5, 0.4, 0.2} << "abc" << true;
    }
    void keystrokesHandedBackNeverRewriteTheRow()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(LayoutBlock, stored);
        QFETCH(QString, after);
        QFETCH(bool, invalid);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* row = new PositionSizeRow(QStringLiteral("Titel"));
        // Somewhere for the focus to go, as the typed text is replaced only after it leaves the
        // row.
        auto* elsewhere = new QLineEdit;
        layout->addWidget(row);
        layout->addWidget(elsewhere);
        window.show();
        // A widget has the keyboard focus only in an active window, so hasFocus() below depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        LayoutBlock held{0.5, 0.5, 0.4, 0.2};
        row->setBlock(held);
        // Plays the owner: the block goes back into the row from within the signal, while the key
        // is still being handled.
        connect(row, &PositionSizeRow::changed, row, [&](const LayoutBlock& block) {
            held = block;
            row->setBlock(block);
        });
        TextField* target = fieldOf(*row, field);
        QLineEdit* line = target->lineEdit();
        line->setFocus();
        QVERIFY(line->hasFocus());
        line->selectAll();
        QString sofar;
        for (const QChar c : typed) {
            sofar += c;
            QTest::keyClicks(line, QString(c));
            // Checked after every key: turning "1" into "1.0" at this point would spoil the text
            // and the cursor for the next key.
            QCOMPARE(line->text(), sofar);
            QCOMPARE(line->cursorPosition(), sofar.size());
        }
        QVERIFY(near(held, stored));
        QCOMPARE(target->isInvalid(), invalid);
        elsewhere->setFocus();
        QCOMPARE(line->text(), after);
        QCOMPARE(target->isInvalid(), invalid);
    }

    void lockedDisablesTheFields()
    {
        PositionSizeRow row(QStringLiteral("Titel"));
        row.setLocked(true);
        // isEnabled() does not depend on visibility, so this row is never shown.
        for (const char* name : {"x", "y", "b", "h"})
            QVERIFY(!fieldOf(row, name)->isEnabled());
        row.setLocked(false);
        QVERIFY(fieldOf(row, "x")->isEnabled());
    }
};

DOVALEK_TEST_MAIN(PositionSizeRowTest)

} // namespace position_size_row_test_unit
#include "position_size_row_test.moc"
