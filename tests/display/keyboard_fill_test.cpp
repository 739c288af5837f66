#include "app/db/database_service.h"
#include "app/forms/editable_table.h"
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/screens/reference/report_template_detail_page.h"
#include "app/screens/reference/report_templates_page.h"
#include "app/screens/switchboards/electrical_measurements_table.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/scroll_column.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/location_picker_dialog.h"
#include "app/widgets/outlined_field.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace keyboard_fill_test_unit {

using namespace dovalek;

namespace {

// The name of what holds the keyboard: the field around the focused editor
// (its column name), a button's or a cell editor's own name.
QString focusedName()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && name != u"OutlinedEditor" && name != u"TextField" && name != u"ChoiceField"
            && name != u"PhotoBox" && name != u"qt_scrollarea_viewport")
            return name;
    }
    return {};
}

// Whether `widget` shows whole inside every scroll area around it.
bool inSight(QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        if (!area->viewport()->rect().contains(shown))
            return false;
    }
    return true;
}

// How far two colours lie apart: their largest channel difference.
int colourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A ring that shows: along the control's edge (its outer 3 px; anywhere for
// a control that paints its ring itself, around its track or box) it changes
// pixels clearly from the look without it, half the perimeter of where it
// lies at least.
bool ringIsClear(const QImage& ring, const QImage& plain, bool painted)
{
    if (ring.size() != plain.size())
        return false;
    int changed = 0;
    QRect where;
    for (int y = 0; y < ring.height(); ++y) {
        for (int x = 0; x < ring.width(); ++x) {
            const bool edge = painted || x < 3 || y < 3 || x >= ring.width() - 3 || y >= ring.height() - 3;
            if (edge && colourDistance(ring.pixel(x, y), plain.pixel(x, y)) >= 60) {
                ++changed;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed > 0 && changed >= where.width() + where.height();
}

// A thin straight line inside a control (a square focus frame within its
// ring), however faint: a row or column whose pixels over most of its length
// differ from those two pixels to either side.
bool hasInnerLine(const QImage& image)
{
    const int inset = 3;
    const auto lineAlong = [&](bool rows) {
        const int across = rows ? image.height() : image.width();
        const int along = rows ? image.width() : image.height();
        const int length = along - 2 * inset;
        if (length < 30)
            return false;
        for (int i = inset; i < across - inset; ++i) {
            int run = 0;
            for (int j = inset; j < along - inset; ++j) {
                const auto at = [&](int a, int b) { return rows ? image.pixel(b, a) : image.pixel(a, b); };
                const QRgb here = at(i, j);
                const bool line = colourDistance(here, at(i - 2, j)) > 12 && colourDistance(here, at(i + 2, j)) > 12;
                run = line ? run + 1 : 0;
                if (run * 10 >= length * 6)
                    return true;
            }
        }
        return false;
    };
    return lineAlong(true) || lineAlong(false);
}

// What shows the focused `widget`: the outlined field around an editor
// (its floating label and message line with it), else the widget.
QWidget* fieldOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* field = qobject_cast<OutlinedField*>(w))
            return field;
    }
    return widget;
}

// Why `widget` stands too close to an edge of a scroll area around it, by
// less than `margin` where the area could scroll further; empty when clear.
QString nearAnEdge(QWidget* widget, int margin)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        const QScrollBar* bar = area->verticalScrollBar();
        const int height = area->viewport()->height();
        if (shown.height() + 2 * margin > height)
            continue;
        if (shown.top() < margin && bar->value() > bar->minimum())
            return QStringLiteral("%1 px from the top").arg(shown.top());
        if (shown.bottom() > height - 1 - margin && bar->value() < bar->maximum())
            return QStringLiteral("%1 px from the bottom").arg(height - 1 - shown.bottom());
    }
    return {};
}

// The widgets of `window` that show the keyboard's focus ring.
QStringList ringed(QWidget* window)
{
    QStringList names;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->property("focusRing").toBool() && w->hasFocus() && w->isVisible())
            names << w->objectName();
    }
    return names;
}

} // namespace

// A switchboard and a reading filled with the keyboard alone, in the order
// the screen shows their fields, through the X server: what is typed is
// stored where it was typed. The keyboard's ring shows on every control Tab
// reaches and goes with the next click; the location list answers Down.
class KeyboardFillTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    // Tab once; the keyboard lands on `expected`.
    static bool tabTo(const QString& expected, const QString& key = QStringLiteral("Tab"))
    {
        test::xinput::key(key);
        if (QTest::qWaitFor([&] { return focusedName() == expected; }, 3000))
            return true;
        qWarning() << "after" << key << "the focus is on" << focusedName() << "instead of" << expected;
        return false;
    }
    // Tab until the keyboard is on `expected`, at most `most` times.
    static bool tabOnTo(const QString& expected, int most)
    {
        for (int i = 0; i < most; ++i) {
            test::xinput::key(QStringLiteral("Tab"));
            if (QTest::qWaitFor([&] { return focusedName() == expected; }, 300))
                return true;
        }
        qWarning() << "Tab never reached" << expected << "; it is on" << focusedName();
        return false;
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void switchboardByKeyboardAlone()
    {
        auto* page = f_->open(new SwitchboardsListPage(insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        SwitchboardDetailView* editor = test::newSwitchboardEditor(page);
        QVERIFY(editor);
        // "+ Nieuwe Verdeler" leaves the keyboard in the first field that
        // takes text, the name, below the closed list of the part.
        QTRY_COMPARE(focusedName(), QStringLiteral("name"));
        const std::int64_t id = editor->binder().draft().id.value_or(0);

        test::xinput::type(QStringLiteral("Kelder"));
        // Shift+Tab goes back up to the list, and Tab down again.
        test::xinput::key(QStringLiteral("shift+Tab"));
        QTRY_COMPARE(focusedName(), QStringLiteral("installation_component"));
        test::xinput::type(QStringLiteral("P")); // Productielijn
        // Top to bottom, as the screen shows the fields.
        QVERIFY(tabTo(QStringLiteral("name")));
        QVERIFY(tabTo(QStringLiteral("location")));
        test::xinput::type(QStringLiteral("Hal"));
        // Each location's pick button, when it has options, follows its field.
        QVERIFY(tabOnTo(QStringLiteral("location_a"), 2));
        QVERIFY(tabOnTo(QStringLiteral("location_b"), 2));
        QVERIFY(tabOnTo(QStringLiteral("system"), 2));
        QVERIFY(tabTo(QStringLiteral("beschermingsklasse")));
        QVERIFY(tabTo(QStringLiteral("protection_class")));
        QVERIFY(tabTo(QStringLiteral("short_circuit_current")));
        test::xinput::type(QStringLiteral("6000"));
        // Then the main switch, before anything below it.
        QVERIFY(tabTo(QStringLiteral("AddMainSwitchButton")));
        QVERIFY(tabTo(QStringLiteral("RemoveMainSwitchButton")));
        QVERIFY(tabTo(QStringLiteral("leiding_type")));
        test::xinput::type(QStringLiteral("V"));
        const auto shownIn = [editor](const char* name) {
            return editor->findChild<ChoiceField*>(QString::fromLatin1(name))->comboBox()->currentText();
        };
        QTRY_VERIFY(shownIn("leiding_type").startsWith(u'V'));
        const QString cable = shownIn("leiding_type");
        for (const char* name : {"leiding_doorsnede", "leiding_aders", "leiding_lengte"})
            QVERIFY(tabTo(QString::fromLatin1(name)));
        QVERIFY(tabTo(QStringLiteral("hoofdschakelaar")));
        test::xinput::type(QStringLiteral("6"));
        QTRY_VERIFY(shownIn("hoofdschakelaar").startsWith(u'6'));
        const QString rating = shownIn("hoofdschakelaar");
        QVERIFY(tabTo(QStringLiteral("aantal_polen")));
        QVERIFY(tabTo(QStringLiteral("karakteristiek")));
        QVERIFY(tabTo(QStringLiteral("voorbeveiliging")));
        // The photo slots are stops of their own.
        QVERIFY(tabTo(QStringLiteral("photo1_path")));
        QVERIFY(tabTo(QStringLiteral("photo2_path")));
        QVERIFY(tabTo(QStringLiteral("include_checklist_in_pdf")));

        // On down to the grid, which opens on Space.
        QVERIFY(tabOnTo(QStringLiteral("opmerking"), 40));
        QVERIFY(tabOnTo(QStringLiteral("ElectricalMeasurementsCard"), 3));
        test::xinput::key(QStringLiteral("space"));
        auto* grid = editor->findChild<ElectricalMeasurementsTable*>();
        QTRY_VERIFY(grid && grid->isVisible());
        // Its first cell that takes a value, not a heading.
        QVERIFY(tabTo(QStringLiteral("l1")));
        QCOMPARE(grid->view()->currentIndex(), grid->indexOf(QStringLiteral("un_l1")));
        test::xinput::type(QStringLiteral("230"));
        QVERIFY(tabTo(QStringLiteral("l1_l2")));
        test::xinput::type(QStringLiteral("400"));
        // The cell typed into is in sight, and so is the row's heading.
        QTRY_VERIFY(inSight(QApplication::focusWidget()));
        QVERIFY(tabTo(QStringLiteral("l1_l3")));
        test::xinput::type(QStringLiteral("401"));

        // Row by row through the grid's cells (the units included) to the
        // last row's first value: the keyboard, and the page, go along.
        const QModelIndex riso = grid->indexOf(QStringLiteral("riso_l1_pe"));
        for (int i = 0; i < 60 && grid->view()->currentIndex() != riso; ++i) {
            test::xinput::key(QStringLiteral("Tab"));
            QTest::qWait(20);
        }
        QTRY_COMPARE(grid->view()->currentIndex(), riso);
        QTRY_COMPARE(focusedName(), QStringLiteral("l1_pe"));
        test::xinput::type(QStringLiteral(">500"));
        QTRY_VERIFY(inSight(QApplication::focusWidget()));

        QTRY_VERIFY_WITH_TIMEOUT(db().getSwitchboard(id)->electricalMeasurements.value(QStringLiteral("riso_l1_pe"))
                                     == QStringLiteral(">500"),
                                 10000);
        const Switchboard stored = *db().getSwitchboard(id);
        QCOMPARE(stored.installationComponent, QStringLiteral("Productielijn"));
        QCOMPARE(stored.name, QStringLiteral("Kelder"));
        QCOMPARE(stored.location, QStringLiteral("Hal"));
        QCOMPARE(stored.shortCircuitCurrent, std::optional<std::int64_t>(6000));
        QCOMPARE(int(stored.hoofdschakelaars.size()), 1);
        QCOMPARE(stored.hoofdschakelaars[0].leidingType, cable);
        QCOMPARE(stored.hoofdschakelaars[0].hoofdschakelaar, rating);
        QCOMPARE(stored.electricalMeasurements.value(QStringLiteral("un_l1")), QStringLiteral("230"));
        QCOMPARE(stored.electricalMeasurements.value(QStringLiteral("un_l1_l2")), QStringLiteral("400"));
        QCOMPARE(stored.electricalMeasurements.value(QStringLiteral("un_l1_l3")), QStringLiteral("401"));
    }

    // A register whose "+ Nieuw …" opens a page of its own: the new report
    // template takes what is typed at once, in its first field.
    void newReportTemplateTakesTheKeyboard()
    {
        auto* page = f_->open(new ReportTemplatesPage);
        auto* fab = page->findChild<FloatingActionButton*>();
        QVERIFY(fab);
        QTRY_VERIFY(fab->isVisible() && fab->isEnabled());
        test::clickOn(fab);
        QTRY_VERIFY(qobject_cast<ReportTemplateDetailPage*>(f_->nav()->top()));
        Page* detail = f_->nav()->top();
        QTRY_COMPARE(focusedName(), QStringLiteral("type_rapport"));
        test::xinput::type(QStringLiteral("Keuring"));
        auto* first = detail->findChild<TextField*>(QStringLiteral("type_rapport"));
        QVERIFY(first);
        QTRY_COMPARE(first->text(), QStringLiteral("Keuring"));
    }

    // Scrolled sideways to its last column, the grid still shows each row's heading whole.
    void gridHeadingsStayInSight()
    {
        auto* page = f_->open(new SwitchboardsListPage(insp_));
        f_->root->resize(800, 600);
        QTRY_VERIFY(page->layoutView()->isWide());
        SwitchboardDetailView* editor = test::newSwitchboardEditor(page);
        QVERIFY(editor);
        auto* card = editor->findChild<QWidget*>(QStringLiteral("ElectricalMeasurementsCard"));
        QVERIFY(card);
        auto* toggle = card->findChild<QAbstractButton*>();
        QVERIFY(toggle);
        test::scrollIntoView(toggle);
        test::clickOn(toggle);
        auto* grid = editor->findChild<ElectricalMeasurementsTable*>();
        QTRY_VERIFY(grid && grid->isVisible());
        EditableTableView* view = grid->view();
        QVERIFY(view->viewport()->width() < view->contentWidth());
        QWidget* last = view->openEditor(4, view->tableModel()->columnCount() - 1);
        QVERIFY(last);
        QTRY_VERIFY(last->hasFocus());
        QTRY_VERIFY(view->horizontalScrollBar()->value() > 0);
        // The headings are in the part that does not scroll, whole.
        QTableView* headings = view->viewOfColumn(0);
        QVERIFY(headings != view);
        QCOMPARE(headings->horizontalScrollBar()->value(), 0);
        QCOMPARE(headings->columnViewportPosition(0), 0);
        QVERIFY(headings->isVisible());
        const QRect shown = headings->geometry();
        QVERIFY(view->rect().contains(shown));
        // The cell typed into stands to the right of the headings, not under them.
        QVERIFY(last->mapTo(view, QPoint(0, 0)).x() >= shown.right());
    }

    void readingWithTwoValuesByKeyboard()
    {
        MeasurementGroup group;
        group.inspectionId = insp_;
        group.omschrijving = QStringLiteral("Groep 1");
        const std::int64_t groupId = db().insertMeasurementGroup(group);
        std::optional<ReadingEditResult> answer;
        bool typed = false;
        test::whenModalShows<ReadingEditDialog>(this, [this, &typed](ReadingEditDialog* dialog) {
            typed = [&] {
                if (!QTest::qWaitFor([] { return focusedName() == u"PuntnummerField"; }))
                    return false;
                test::xinput::type(QStringLiteral("7"));
                if (!tabTo(QStringLiteral("CategoryField")) || !tabTo(QStringLiteral("FreeTypeField")))
                    return false;
                test::xinput::type(QStringLiteral("Isolatie"));
                // The value row comes after the type, before "+ Waarde toevoegen".
                if (!tabTo(QStringLiteral("FreeLabelField")))
                    return false;
                test::xinput::type(QStringLiteral("L1-PE"));
                if (!tabTo(QStringLiteral("FreeValueField")))
                    return false;
                test::xinput::type(QStringLiteral("250"));
                if (!tabTo(QStringLiteral("FreeUnitField")))
                    return false;
                test::xinput::type(QStringLiteral("MOhm"));
                if (!tabOnTo(QStringLiteral("AddValueButton"), 2))
                    return false;
                test::xinput::key(QStringLiteral("space"));
                // The new row takes the keyboard.
                if (!QTest::qWaitFor([] { return focusedName() == u"FreeLabelField"; }))
                    return false;
                test::xinput::type(QStringLiteral("L2-PE"));
                if (!tabTo(QStringLiteral("FreeValueField")))
                    return false;
                test::xinput::type(QStringLiteral("300"));
                if (!tabTo(QStringLiteral("FreeUnitField")))
                    return false;
                test::xinput::type(QStringLiteral("MOhm"));
                test::xinput::key(QStringLiteral("Return"));
                return true;
            }();
            if (!typed)
                dialog->reject();
        });
        answer = ReadingEditDialog::edit(f_->root.get(), std::nullopt, [groupId](const ReadingEditResult& result) {
            MeasurementReading reading;
            reading.groupId = groupId;
            reading.puntNummer = result.puntNummer;
            reading.metingType = result.metingType;
            reading.waarden = result.values;
            DatabaseService::instance().insertMeasurementReading(reading);
        });
        QVERIFY(typed);
        QVERIFY(answer);
        const auto readings = db().getMeasurementReadings(groupId);
        QCOMPARE(int(readings.size()), 1);
        QCOMPARE(readings[0].puntNummer, QStringLiteral("7"));
        QCOMPARE(readings[0].metingType, QStringLiteral("Isolatie"));
        QCOMPARE(int(readings[0].waarden.size()), 2);
        QCOMPARE(readings[0].waarden[0].label, QStringLiteral("L1-PE"));
        QCOMPARE(readings[0].waarden[0].value, QStringLiteral("250"));
        QCOMPARE(readings[0].waarden[0].unit, QStringLiteral("MOhm"));
        QCOMPARE(readings[0].waarden[1].label, QStringLiteral("L2-PE"));
        QCOMPARE(readings[0].waarden[1].value, QStringLiteral("300"));
    }

    // Every control that Tab reaches in the switchboard and defect editors
    // shows the ring there (the pick buttons, the icon buttons, the switch,
    // "Kies Naam/code"), and the next click takes it away.
    void ringOnEveryControlTabReaches_data()
    {
        QTest::addColumn<QString>("editorKind");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("switchboard") << QStringLiteral("switchboard")
                                     << QStringList{QStringLiteral("LocationPickButton"),
                                                    QStringLiteral("AddMainSwitchButton"),
                                                    QStringLiteral("RemoveMainSwitchButton"),
                                                    QStringLiteral("photo1_path"),
                                                    QStringLiteral("include_checklist_in_pdf"),
                                                    QStringLiteral("ChecklistVisibilityButton"),
                                                    QStringLiteral("FloatingActionButton")};
        QTest::newRow("defect") << QStringLiteral("defect")
                                << QStringList{QStringLiteral("PickNaamCodeButton"),
                                               QStringLiteral("LocationPickButton"), QStringLiteral("MeldingCard"),
                                               QStringLiteral("DefectSaveButton")};
        QTest::newRow("title page") << QStringLiteral(
            "titlepage") << QStringList{QStringLiteral("TitlePreviewLock"), QStringLiteral("TitlePreviewFold")};
        QTest::newRow("final assessment")
            << QStringLiteral("assessment") << QStringList{QStringLiteral("SignatureSaveButton")};
    }
    void ringOnEveryControlTabReaches()
    {
        QFETCH(QString, editorKind);
        QFETCH(QStringList, controls);
        for (const QString& category : {QStringLiteral("location"), QStringLiteral("location_a")}) {
            Standard s;
            s.category = category;
            s.value = QStringLiteral("Kelder");
            db().insertStandard(s);
        }
        QWidget* editor = nullptr;
        if (editorKind == u"switchboard") {
            auto* page = f_->open(new SwitchboardsListPage(insp_));
            QTRY_VERIFY(page->layoutView()->isWide());
            editor = test::newSwitchboardEditor(page);
        } else if (editorKind == u"titlepage") {
            editor = f_->open(new TitlePageScreen(insp_));
        } else if (editorKind == u"assessment") {
            editor = f_->open(new EindbeoordelingPage(insp_));
        } else {
            Switchboard board;
            board.inspectionId = insp_;
            board.name = QStringLiteral("V1");
            db().insertSwitchboard(board);
            Defect d;
            d.inspectionId = insp_;
            d.classification = QStringLiteral("Rd");
            const std::int64_t id = db().insertDefect(d);
            auto* page = f_->open(new DefectsListPage(insp_));
            QTRY_VERIFY(page->layoutView()->isWide());
            page->openRecord(id);
            QTRY_VERIFY(qobject_cast<DefectDetailView*>(page->layoutView()->editor()));
            auto* defect = qobject_cast<DefectDetailView*>(page->layoutView()->editor());
            QTRY_VERIFY(defect->isLoaded());
            editor = defect;
        }
        QVERIFY(editor);
        QWidget* window = f_->root.get();
        QStringList seen;
        for (int i = 0; i < 120 && seen.size() < controls.size(); ++i) {
            test::xinput::key(QStringLiteral("Tab"));
            QTest::qWait(30);
            QWidget* focused = QApplication::focusWidget();
            if (!focused)
                continue;
            // Which of the controls is it (the photo slot's box counts for the slot).
            QString name = focused->objectName();
            if (name == u"PhotoBox")
                name = focused->parentWidget()->objectName();
            if (name == u"OutlinedIconButton")
                name = QStringLiteral("LocationPickButton");
            if (!controls.contains(name) || seen.contains(name))
                continue;
            seen << name;
            QTRY_VERIFY2(focused->property("focusRing").toBool(), qPrintable(name));
            QTRY_VERIFY2(inSight(focused), qPrintable(name));
            // The ring is drawn: without it the control looks otherwise.
            const QImage ring = focused->grab().toImage();
            focused->setProperty("focusRing", false);
            Theme::repolish(focused);
            const QImage plain = focused->grab().toImage();
            focused->setProperty("focusRing", true);
            Theme::repolish(focused);
            const bool painted = qobject_cast<QCheckBox*>(focused) || focused->property("keyboardRing").toBool();
            QVERIFY2(ringIsClear(ring, plain, painted), qPrintable(name + QStringLiteral(" draws no clear ring")));
            // The ring alone marks the focus: no square frame inside it.
            QVERIFY2(!hasInnerLine(ring), qPrintable(name + QStringLiteral(" shows a frame inside its ring")));
        }
        QVERIFY2(seen.size() == controls.size(), qPrintable(seen.join(u',')));

        // A click elsewhere ends the keyboard's turn: no ring, also not once
        // the focus moves on by itself.
        QVERIFY(!ringed(window).isEmpty());
        // The page's title, a place that takes no focus.
        QLabel* title = nullptr;
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("AppBarTitle"))) {
            if (label->isVisible())
                title = label;
        }
        QVERIFY(title);
        // Not where the pointer already is: xdotool's move would wait for a motion that never comes.
        test::clickOn(title, 1, QPoint(4 + 7 * int(controls.size()), title->height() / 2));
        QTRY_COMPARE(ringed(window), QStringList());
        auto* first = editor->findChild<QAbstractButton*>(QStringLiteral("OutlinedIconButton"));
        if (!first)
            first = editor->findChild<QAbstractButton*>(controls.first());
        QVERIFY(first);
        first->setFocus(Qt::OtherFocusReason);
        QTest::qWait(100);
        QCOMPARE(ringed(window), QStringList());
    }

    // Tab through a long form at the window's least size: each field it
    // reaches, with its floating label and its message line, stands clear of
    // the viewport's edges, not against them or partly below.
    void focusedFieldClearOfTheEdges_data()
    {
        QTest::addColumn<QString>("pageKind");
        QTest::newRow("switchboard") << QStringLiteral("switchboard");
        QTest::newRow("defect") << QStringLiteral("defect");
        QTest::newRow("final assessment") << QStringLiteral("assessment");
    }
    void focusedFieldClearOfTheEdges()
    {
        QFETCH(QString, pageKind);
        f_->root->resize(800, 600);
        QWidget* form = nullptr;
        if (pageKind == u"switchboard") {
            auto* page = f_->open(new SwitchboardsListPage(insp_));
            QTRY_VERIFY(page->layoutView()->isWide());
            form = test::newSwitchboardEditor(page);
        } else if (pageKind == u"defect") {
            Defect d;
            d.inspectionId = insp_;
            d.classification = QStringLiteral("Ge");
            const std::int64_t id = db().insertDefect(d);
            auto* page = f_->open(new DefectsListPage(insp_));
            page->openRecord(id);
            QTRY_VERIFY(page->layoutView()->editor());
            auto* defect = qobject_cast<DefectDetailView*>(page->layoutView()->editor());
            QVERIFY(defect);
            QTRY_VERIFY(defect->isLoaded());
            form = defect;
        } else {
            form = f_->open(new EindbeoordelingPage(insp_));
        }
        QVERIFY(form);
        int checked = 0;
        for (int i = 0; i < 60; ++i) {
            test::xinput::key(QStringLiteral("Tab"));
            QWidget* focused = QApplication::focusWidget();
            if (!focused || !form->isAncestorOf(focused))
                continue;
            QWidget* field = fieldOf(focused);
            // The page follows the keyboard once the event loop is back.
            QTRY_VERIFY2(
                nearAnEdge(field, 16).isEmpty(),
                qPrintable(
                    QStringLiteral("%1 after %2 Tabs: %3").arg(focusedName()).arg(i + 1).arg(nearAnEdge(field, 16))));
            ++checked;
        }
        QVERIFY(checked > 10);
    }

    // A dialog's close button, reached by keys, shows the ring as a page's buttons do.
    void dialogCloseShowsItsRing()
    {
        QString why = QStringLiteral("no dialog");
        test::whenModalShows<LocationPickerDialog>(this, [&why](LocationPickerDialog* dialog) {
            why = [&]() -> QString {
                for (int i = 0; i < 6 && QApplication::focusWidget()->objectName() != u"DialogClose"; ++i)
                    test::xinput::key(QStringLiteral("Tab"));
                QWidget* close = QApplication::focusWidget();
                if (close->objectName() != u"DialogClose")
                    return QStringLiteral("Tab never reached the close button");
                if (!QTest::qWaitFor([close] { return close->property("focusRing").toBool(); }))
                    return QStringLiteral("the close button has no ring");
                const QImage ring = close->grab().toImage();
                close->setProperty("focusRing", false);
                Theme::repolish(close);
                const QImage plain = close->grab().toImage();
                close->setProperty("focusRing", true);
                Theme::repolish(close);
                return ringIsClear(ring, plain, false) ? QString()
                                                       : QStringLiteral("the close button draws no clear ring");
            }();
            dialog->reject();
        });
        (void)LocationPickerDialog::pick(f_->root.get(), {QStringLiteral("Kelder"), QStringLiteral("Zolder")});
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // "Kies locatie": Down goes from the search into the list, the row the
    // keyboard is on is marked, and Return takes it.
    void locationPickerByKeys()
    {
        QString chosen;
        bool marked = false;
        test::whenModalShows<LocationPickerDialog>(this, [&marked](LocationPickerDialog* dialog) {
            const bool keyed = [&] {
                if (!QTest::qWaitFor([dialog] { return dialog->searchField()->hasFocus(); }))
                    return false;
                test::xinput::key(QStringLiteral("Down"));
                if (!QTest::qWaitFor([dialog] { return dialog->list()->hasFocus(); }))
                    return false;
                marked = dialog->list()->currentRow() == 0 && dialog->list()->item(0)->isSelected();
                test::xinput::key(QStringLiteral("Down"));
                if (!QTest::qWaitFor([dialog] { return dialog->list()->currentRow() == 1; }))
                    return false;
                marked = marked && dialog->list()->item(1)->isSelected();
                test::xinput::key(QStringLiteral("Return"));
                return true;
            }();
            if (!keyed)
                dialog->reject();
        });
        const auto answer = LocationPickerDialog::pick(
            f_->root.get(), {QStringLiteral("Kelder"), QStringLiteral("Zolder"), QStringLiteral("Hal")});
        QVERIFY(marked);
        QCOMPARE(answer, std::optional<QString>(QStringLiteral("Zolder")));
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(KeyboardFillTest)

} // namespace keyboard_fill_test_unit
#include "keyboard_fill_test.moc"
