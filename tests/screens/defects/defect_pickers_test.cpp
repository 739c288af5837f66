// How the defect editor's two pickers look: the board picker's column titles
// stand over its rows' columns at any width, the findings picker's column
// titles are small, bold and grey.
#include "app/models/rapport_constatering.h"
#include "app/screens/defects/constateringen_picker.h"
#include "app/screens/defects/switchboard_picker_dialog.h"
#include "app/screens/entry_points.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <cstdlib>

#include "tests/runner/test_main.h"

namespace defect_pickers_test_unit {

using namespace dovalek;

namespace {

// Where text begins in each half of `band` (in `image`): the leftmost dark
// pixel left of `middle` and right of it; -1 where a half holds none.
std::pair<int, int> inkStarts(const QImage& image, const QRect& band, int middle)
{
    int left = -1;
    int right = -1;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (qGray(image.pixel(x, y)) >= 110)
                continue;
            int& start = x < middle ? left : right;
            if (start < 0 || x < start)
                start = x;
        }
    }
    return {left, right};
}

} // namespace

class DefectPickersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        EntryPoints::instance();
        Theme::apply(*qApp);
    }

    // "Installatie onderdeel" starts where the components start, "Naam/code"
    // where the names start: in a wide dialog, and in a narrow one whose
    // list has a scroll bar beside it.
    void boardPickerTitlesStandOverTheirColumns_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("boards");
        QTest::newRow("wide, a few boards") << 1280 << 3;
        QTest::newRow("narrow, a list that scrolls") << 600 << 40;
    }
    void boardPickerTitlesStandOverTheirColumns()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, boards);
        QWidget window;
        window.resize(windowWidth, 720);
        window.show();
        std::vector<SwitchboardChoice> choices;
        for (int i = 0; i < boards; ++i)
            choices.push_back({QStringLiteral("Hoofdgebouw"), QStringLiteral("HV-%1").arg(i + 1)});
        SwitchboardPickerDialog dialog(&window, choices);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* header = dialog.findChild<QWidget*>(QStringLiteral("SwitchboardPickerHeader"));
        QVERIFY(header);
        QListView* list = dialog.list();
        QCOMPARE(list->verticalScrollBar()->isVisible(), boards > 10);
        const QImage shot = dialog.grab().toImage();
        QCOMPARE(shot.size(), dialog.size());

        const QWidget* viewport = list->viewport();
        const QRect row(viewport->mapTo(&dialog, list->visualRect(list->model()->index(0, 0)).topLeft()),
                        list->visualRect(list->model()->index(0, 0)).size());
        const QRect band(header->mapTo(&dialog, QPoint()), header->size());
        const int middle = row.center().x();
        const auto [titleLeft, titleRight] = inkStarts(shot, band.adjusted(0, 1, 0, -1), middle);
        const auto [rowLeft, rowRight] = inkStarts(shot, row.adjusted(0, 1, 0, -2), middle);
        QVERIFY(titleLeft >= 0 && titleRight >= 0 && rowLeft >= 0 && rowRight >= 0);
        // Within the glyphs' own side bearings.
        QVERIFY2(std::abs(titleLeft - rowLeft) <= 2,
                 qPrintable(QStringLiteral("component title at %1, components at %2").arg(titleLeft).arg(rowLeft)));
        QVERIFY2(std::abs(titleRight - rowRight) <= 2,
                 qPrintable(QStringLiteral("name title at %1, names at %2").arg(titleRight).arg(rowRight)));
    }

    void findingsPickerColumnTitlesAreSmallBoldAndGrey()
    {
        QWidget window;
        window.resize(1280, 720);
        RapportConstatering entry;
        entry.groep = QStringLiteral("Kabels");
        entry.beschrijving = QStringLiteral("Los");
        ConstateringenPicker picker(&window, {entry});
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        const QList<QLabel*> titles = picker.findChildren<QLabel*>(QStringLiteral("PickerColumnTitle"));
        QCOMPARE(titles.size(), 2);
        for (QLabel* title : titles) {
            QCOMPARE(title->font().pixelSize(), 12);
            QVERIFY(title->font().bold());
            QCOMPARE(title->palette().color(title->foregroundRole()), Theme::colors().secondaryText);
        }
    }
};

DOVALEK_TEST_MAIN(DefectPickersTest)

} // namespace defect_pickers_test_unit
#include "defect_pickers_test.moc"
