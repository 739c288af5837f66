/*
 * Tests the editor of a single solar inverter, together with the suggestion lists it offers for
 * brand and type. A test stores an inverter under the installation made in init(), opens its page,
 * acts on the widgets and reads the rows back through the database service. Besides the fields it
 * covers the follow-up defect made from an inverter, the photo file shared between copies and the
 * table of string measurements. Most writes are queued, so tests settle or wait before they read.
 */
#include "app/forms/record_page.h"
#include "app/screens/entry_points.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_suggestions.h"
#include "app/ui/theme.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/toggle_switch.h"
#include "tests/screens/solar/solar_support.h"
#include "tests/support/database_service_test_access.h"

#include "tests/runner/test_main.h"
#include "tests/support/editable_table_driver.h"
#include "tests/support/find_child.h"
#include <QToolButton>

namespace solar_inverter_editor_test_unit {

using namespace dovalek;

namespace {

// Builds a standard the way the suggestions read it: the brand sits in displayName and the type in
// value.
Standard entry(const QString& brand, const QString& type)
{
    Standard s;
    s.category = QStringLiteral("inverter");
    s.displayName = brand;
    s.value = type;
    return s;
}

} // namespace

// Each test gets its own shell, inspection and installation from init(), and the helpers below
// rely on those three.
class SolarInverterEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;
    std::int64_t installation_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    SqlDatabase& sql() { return DatabaseServiceTestAccess::database(db()); }
    // Stores an inverter under the current installation and returns its id. The serial is set here
    // because the editor has no field to type it in.
    std::int64_t insert(const QString& serial = {})
    {
        SolarInverter inv;
        inv.solarInstallationId = installation_;
        inv.inverterSerial = serial;
        return db().insertSolarInverter(inv);
    }
    // Waits up to ten seconds for the editor to load. On a timeout it only warns and still returns
    // the view, so a later check in the test is what fails.
    SolarInverterDetailView* openEditor(std::int64_t id)
    {
        auto* page = f_->open(SolarInverterDetailView::makePage(id, insp_));
        SolarInverterDetailView* view = page->editorAs<SolarInverterDetailView>();
        if (!QTest::qWaitFor([view] { return view->isLoaded(); }, 10000))
            qWarning("the editor did not load");
        return view;
    }
    // The pop lets the editor store what is pending, and the settle waits for it; the tests read
    // the database only after both.
    void leave()
    {
        f_->nav()->pop();
        test::settle(*f_);
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
        SolarInstallation si;
        si.inspectionId = insp_;
        installation_ = db().insertSolarInstallation(si);
        // Puts a plain page underneath, so that leave() has something to go back to when it pops
        // the editor.
        f_->open(new Page);
    }
    void cleanup() { f_.reset(); }

    // The types are expected in the order in which they first occur, without repeats: "PVS 5" is
    // entered twice under "abb" but listed once.
    void typeSuggestionsFollowTheBrand_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("empty brand: all") << "" << QStringList{"Sym 8", "PVS 5", "Sym 10", "Tri"};
        // Blanks around the brand and its case don't matter: " ABB " finds the entries under "abb"
        // as well as those under "ABB".
        QTest::newRow("blanks and case") << " ABB " << QStringList{"PVS 5", "Tri"};
        QTest::newRow("the other spelling") << "Abb" << QStringList{"PVS 5", "Tri"};
        QTest::newRow("one brand") << "sunmax" << QStringList{"Sym 8", "Sym 10"};
        QTest::newRow("unknown brand") << "Zonnig" << QStringList{};
    }
    void typeSuggestionsFollowTheBrand()
    {
        QFETCH(QString, brand);
        QFETCH(QStringList, types);
        const std::vector<Standard> entries = {entry("SunMax", "Sym 8"), entry("abb", "PVS 5"),
                                               entry("SunMax", "Sym 10"), entry("ABB", "Tri"), entry("abb", "PVS 5")};
        // Matching a brand ignores case, while listing the brands doesn't, so "abb" and "ABB" each
        // bring up both their types and still appear as two brands.
        QCOMPARE(SolarSuggestions::types(entries, brand), types);
        // Brands are distinct as written: two spellings are two brands.
        QCOMPARE(SolarSuggestions::brands(entries), (QStringList{"SunMax", "abb", "ABB"}));
    }

    void theEditorOffersTheTypesOfTheTypedBrand()
    {
        // The standards are stored before the editor opens, so they're there when it loads its
        // suggestions.
        for (const Standard& s : {entry("SunMax", "Sym 8"), entry("abb", "PVS 5")})
            db().insertStandard(s);
        SolarInverterDetailView* view = openEditor(insert());
        auto* type = test::child<AutocompleteField>(view, QStringLiteral("inverter_type"));
        // No brand has been filled in yet, so the types of both brands are on offer.
        QCOMPARE(type->suggestions().size(), qsizetype(2));
        test::retype(view->findChild<QWidget*>(QStringLiteral("inverter_brand")), QStringLiteral("ABB"));
        // The list narrows while the page is open, without leaving or storing first, and "ABB"
        // matches the standard stored as "abb".
        QCOMPARE(type->suggestions(), QStringList{QStringLiteral("PVS 5")});
    }

    // Hidden fields keep their texts; the serial number has no field and
    // survives every write.
    void switchingOffStoresFalseAndKeepsTheTexts()
    {
        const auto id = insert(QStringLiteral("SN-77"));
        sql().execute(QStringLiteral("UPDATE solar_inverters SET inverter_ip = 'IP65', inverter_inom = '16'"));
        SolarInverterDetailView* view = openEditor(id);
        auto* toggle = view->findChild<ToggleSwitch*>(QStringLiteral("show_inverter_fields"));
        QVERIFY(toggle);
        toggle->click();
        // isVisibleTo() asks whether the field would show if the view did, so the result reflects
        // the switch and not the state of the window.
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("inverter_ip"))->isVisibleTo(view));
        // Typing in another field after the switch makes the editor write again, which must not
        // disturb the hidden texts or the serial.
        test::retype(view->findChild<QWidget*>(QStringLiteral("inverter_name")), QStringLiteral("O1"));
        leave();
        const SolarInverter stored = *db().getSolarInverter(id);
        QCOMPARE(stored.showInverterFields, false);
        QCOMPARE(stored.showPanelFields, true);
        QCOMPARE(stored.inverterIp, QStringLiteral("IP65"));
        QCOMPARE(stored.inverterInom, QStringLiteral("16"));
        QCOMPARE(stored.inverterName, QStringLiteral("O1"));
        QCOMPARE(stored.inverterSerial, QStringLiteral("SN-77"));
        QVERIFY(!openEditor(id)->findChild<QWidget*>(QStringLiteral("inverter_serial")));
    }

    void aDefectRightAfterTypingTakesTheName()
    {
        // The entry point is replaced by one that notes the ids it was given and returns an empty
        // page, so the test sees what is opened without the real defect page.
        QString openedDefect;
        EntryPoints::instance().setDefectDetailPage([&](std::int64_t defectId, std::int64_t inspectionId) {
            openedDefect = QStringLiteral("%1/%2").arg(defectId).arg(inspectionId);
            auto* page = new Page;
            page->setObjectName(QStringLiteral("DefectPage"));
            return page;
        });
        const auto id = insert();
        sql().execute(QStringLiteral("UPDATE solar_inverters SET location = 'Dak', location_a = 'Hal'"));
        SolarInverterDetailView* view = openEditor(id);
        test::retype(view->findChild<QWidget*>(QStringLiteral("inverter_name")), QStringLiteral("Omv 2"));
        // The click follows the typing directly, so the defect has to carry "Omv 2" although the
        // name may not be stored yet.
        view->findChild<QPushButton*>(QStringLiteral("CreateDefectButton"))->click();
        test::settle(*f_);
        const auto defects = db().getDefects(insp_);
        QCOMPARE(defects.size(), 1u);
        // The inverter's name becomes the defect's naamCode, and both location parts come along.
        // The component and the classification are fixed texts for a defect made from here.
        QCOMPARE(defects.front().naamCode, QStringLiteral("Omv 2"));
        QCOMPARE(defects.front().installationComponent, QStringLiteral("Omvormer"));
        QCOMPARE(defects.front().classification, QStringLiteral("Ge"));
        QCOMPARE(defects.front().location, QStringLiteral("Dak"));
        QCOMPARE(defects.front().locationA, QStringLiteral("Hal"));
        QCOMPARE(openedDefect, QStringLiteral("%1/%2").arg(*defects.front().id).arg(insp_));
        QCOMPARE(f_->nav()->top()->objectName(), QStringLiteral("DefectPage"));
        // Creating the defect must not cost the typed name: it's stored on the inverter as well.
        QCOMPARE(db().getSolarInverter(id)->inverterName, QStringLiteral("Omv 2"));
    }

    // A refused follow-up opens nothing and keeps the editor with its failure.
    void aRefusedFollowUpDefectKeepsTheEditor()
    {
        bool opened = false;
        EntryPoints::instance().setDefectDetailPage([&](std::int64_t, std::int64_t) {
            opened = true;
            return new Page;
        });
        const auto id = insert();
        SolarInverterDetailView* view = openEditor(id);
        // The trigger makes SQLite refuse any insert into defects with the text "geweigerd", which
        // is looked for in the shown message below.
        sql().execute(QStringLiteral(
            "CREATE TRIGGER refuse_defects BEFORE INSERT ON defects BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        view->findChild<QPushButton*>(QStringLiteral("CreateDefectButton"))->click();
        test::settle(*f_);
        // Dropped before the checks, because a failing QVERIFY returns from the function at once
        // and would leave the trigger in place.
        sql().execute(QStringLiteral("DROP TRIGGER refuse_defects"));
        QVERIFY(!opened);
        QVERIFY(db().getDefects(insp_).empty());
        QVERIFY2(f_->messenger()->currentText().contains(QStringLiteral("geweigerd")),
                 qPrintable(f_->messenger()->currentText()));
        // The page on top still contains this editor, so it was neither closed nor covered by a
        // defect page.
        QVERIFY(f_->nav()->top()->isAncestorOf(view));
    }

    // A copied inverter shares its photo: the file stays until the last
    // inverter that shows it lets it go.
    void aSharedInverterPhotoGoesWithItsLastUser()
    {
        const QString photo = test::photoFile(*f_, QStringLiteral("omvormer.png"));
        const auto id = insert();
        sql().execute(QStringLiteral("UPDATE solar_inverters SET photo_path = ?"), {photo});
        SolarInverter copy = *db().getSolarInverter(id);
        // Without an id the row is inserted as a new inverter, with the same photo path as the
        // first.
        copy.id.reset();
        const auto copyId = db().insertSolarInverter(copy);

        test::answerNextQuestion(f_->root.get(), true);
        openEditor(id)->removePhoto(1);
        leave();
        QCOMPARE(db().getSolarInverter(id)->photoPath, std::nullopt);
        QVERIFY(QFileInfo::exists(photo));

        // Answering no must change nothing: the path stays on the row, so the yes that follows
        // still has a photo to remove.
        test::answerNextQuestion(f_->root.get(), false);
        openEditor(copyId)->removePhoto(1);
        leave();
        QCOMPARE(db().getSolarInverter(copyId)->photoPath, std::optional<QString>(photo));

        test::answerNextQuestion(f_->root.get(), true);
        openEditor(copyId)->removePhoto(1);
        leave();
        // Both inverters have now let go of the path, so the file itself must be gone.
        QVERIFY(!QFileInfo::exists(photo));
    }

    // A string row ends in a grey "Dupliceer rij" and a red delete button.
    void theStringRowButtonsAreAGreyCopyAndARedDelete()
    {
        SolarInverterDetailView* view = openEditor(insert());
        EditableTableView* table = test::child<EditableTableView>(view, QStringLiteral("SolarStringsTable"));
        const std::vector<TableColumn>& columns = table->tableModel()->columns();
        // Looks up a column's icon colour by key. An unknown key gives an invalid QColor, which
        // doesn't equal a theme colour, so a renamed button fails the comparison.
        const auto colourOf = [&](const QString& key) {
            for (const TableColumn& c : columns)
                if (c.key == key)
                    return c.iconColour;
            return QColor();
        };
        QCOMPARE(colourOf(QStringLiteral("DuplicateStringButton")), Theme::colors().mutedText);
        QCOMPARE(colourOf(QStringLiteral("DeleteStringButton")), Theme::colors().danger);
    }

    void stringRowsAreStoredAsTypedAndCopiesGoLast()
    {
        const auto id = insert();
        SolarInverterDetailView* view = openEditor(id);
        for (int i = 0; i < 2; ++i) {
            view->findChild<QPushButton*>(QStringLiteral("AddStringButton"))->click();
            test::settle(*f_);
        }
        QCOMPARE(view->strings().size(), 2u);
        EditableTableView* table = test::child<EditableTableView>(view, QStringLiteral("SolarStringsTable"));
        QCOMPARE(table->model()->rowCount(), 2);
        // The spy starts after the two adds and watches the typing, the copy and the deletion.
        QSignalSpy reset(table->model(), &QAbstractItemModel::modelReset);
        // The pause after typing stores the row with both cells.
        QVERIFY(test::typeInCell(table, 0, QStringLiteral("riso"), QStringLiteral(">500")));
        QVERIFY(test::typeInCell(table, 0, QStringLiteral("strang"), QStringLiteral("1")));
        // Nothing is pressed or left here: the row is stored by itself some time after the last
        // key, so the test polls for up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(db().getSolarStringMeasurements(id)[0].strang, QStringLiteral("1"), 5000);
        QCOMPARE(db().getSolarStringMeasurements(id)[0].riso, QStringLiteral(">500"));
        test::pressInCell(table, 0, QStringLiteral("DuplicateStringButton"));
        test::settle(*f_);
        const auto stored = db().getSolarStringMeasurements(id);
        QCOMPARE(stored.size(), 3u);
        QCOMPARE(stored[0].riso, QStringLiteral(">500"));
        QCOMPARE(stored[0].strang, QStringLiteral("1"));
        // The copy of row 0 comes after the empty row 1, at index 2, and not directly below its
        // source.
        QCOMPARE(stored[2].riso, QStringLiteral(">500"));
        // The view has to take over the id the database gave the copy, since later edits and
        // deletions of that row depend on it.
        QCOMPARE(view->strings().back().id, stored[2].id);
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(table->tableModel()->cell(2, test::tableColumn(table, "riso")), QStringLiteral(">500"));
        test::pressInCell(table, 1, QStringLiteral("DeleteStringButton"));
        test::settle(*f_);
        QCOMPARE(db().getSolarStringMeasurements(id).size(), 2u);
        QCOMPARE(table->model()->rowCount(), 2);
        // With the empty row 1 gone, the copy moves up from index 2 to 1. Comparing ids shows that
        // the right row was deleted, which the count alone wouldn't.
        QCOMPARE(table->tableModel()->idAt(1), *stored[2].id);
        // Rows came and went one by one; the table was never read anew.
        QCOMPARE(reset.count(), 0);
    }
};

DOVALEK_TEST_MAIN(SolarInverterEditorTest)

} // namespace solar_inverter_editor_test_unit
#include "solar_inverter_editor_test.moc"
