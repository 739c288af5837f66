#include "app/forms/editable_table.h"
#include "app/forms/record_page.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/support/find_child.h"

#include <QImage>

namespace table_marks_test_unit {

using namespace dovalek;

namespace {

// The pixels of the cell, as the screen shows it, in `colour`.
int cellPixels(EditableTableView* view, int row, int column, const QColor& colour)
{
    const QImage shown = view->viewport()->grab(view->visualRect(view->tableModel()->index(row, column))).toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixel(x, y) == colour.rgb() ? 1 : 0;
    }
    return count;
}

} // namespace

// The marks of a table on the real window, with real keys and clicks: the
// ring goes with the keyboard from row button to row button, no cell it left
// keeps a fill, and a click elsewhere leaves no ring on the table.
class TableMarksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void theRingGoesWithTheKeyboardOverARowsButtons()
    {
        DatabaseService& db = DatabaseService::instance();
        SolarInstallation installation;
        installation.inspectionId = insp_;
        SolarInverter inverter;
        inverter.solarInstallationId = db.insertSolarInstallation(installation);
        const std::int64_t id = db.insertSolarInverter(inverter);
        SolarStringMeasurement row;
        row.solarInverterId = id;
        row.riso = QStringLiteral(">500");
        db.insertSolarStringMeasurement(row);
        auto* page = f_->open(SolarInverterDetailView::makePage(id, insp_));
        auto* editor = page->editorAs<SolarInverterDetailView>();
        QTRY_VERIFY(editor->isLoaded());
        auto* table = test::child<EditableTableView>(editor, QStringLiteral("SolarStringsTable"));
        QTRY_VERIFY(table->isVisible());
        test::scrollIntoView(table);
        EditableTableModel* model = table->tableModel();
        const int riso = model->columnOf(QStringLiteral("riso"));
        const int copy = model->columnOf(QStringLiteral("DuplicateStringButton"));
        const int remove = model->columnOf(QStringLiteral("DeleteStringButton"));
        const ThemeColors& colours = Theme::colors();

        test::clickOn(table->viewport(), 1, table->visualRect(model->index(0, riso)).center());
        QTRY_VERIFY(table->indexWidget(model->index(0, riso)));
        QTRY_VERIFY(table->indexWidget(model->index(0, riso))->hasFocus());
        test::xinput::key(QStringLiteral("Tab"));
        QTRY_COMPARE(table->currentIndex(), model->index(0, copy));
        QTRY_VERIFY(table->hasFocus() && table->property("focusRing").toBool());
        QTRY_VERIFY(cellPixels(table, 0, copy, colours.primary) > 60);
        // The cell left holds no fill of the selection's colour.
        QCOMPARE(cellPixels(table, 0, riso, colours.primary), 0);

        test::xinput::key(QStringLiteral("Tab"));
        QTRY_COMPARE(table->currentIndex(), model->index(0, remove));
        QTRY_VERIFY(cellPixels(table, 0, remove, colours.primary) > 60);
        QCOMPARE(cellPixels(table, 0, copy, colours.primary), 0);

        // A click outside the table: the keyboard's ring goes with it.
        auto* before = test::child<QWidget>(editor, QStringLiteral("cable"));
        test::scrollIntoView(before);
        test::clickOn(before);
        QTRY_VERIFY(!table->hasFocus());
        test::scrollIntoView(table);
        QTRY_COMPARE(cellPixels(table, 0, remove, colours.primary), 0);
        QCOMPARE(cellPixels(table, 0, copy, colours.primary), 0);
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(TableMarksTest)

} // namespace table_marks_test_unit
#include "table_marks_test.moc"
