// Screenshots of the switchboard pages in the states the main gallery does not
// reach: a filled register with the editor beside it (1280) and alone (600),
// the editor scrolled through in the pane and on its own page, and the measuring-instrument page, new and
// filled. Written to $DOVALEK_SCREENSHOTS as switchboards_<state>_<language>_<width>.png.
#include "app/db/database_service.h"
#include "app/forms/editable_table.h"
#include "app/forms/form_column.h"
#include "app/forms/record_page.h"
#include "app/screens/entry_points.h"
#include "app/screens/measurements/switchboard_measurements_section.h"
#include "app/screens/switchboards/measurement_instrument_page.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/veltrano.h"
#include "app/widgets/section_card.h"
#include "tests/screens/gallery_support.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include "tests/support/find_child.h"
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>

namespace switchboards_gallery_test_unit {

using namespace dovalek;

// One inspection is filled once, before the first row of shots() runs, and every language and
// width row then photographs that same data. The rows share first_ and instrument_, which fill()
// sets: the one names the board opened in the editor, the other feeds the filled instrument page.
class SwitchboardsGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    std::int64_t insp_ = 0;
    std::int64_t first_ = 0;
    MeasurementInstrument instrument_;

    // Writes a single-coloured PNG under the temporary documents directory and returns its path.
    // The directory is made first because QImage::save does not create missing ones.
    QString photo(const QString& name, QSize size)
    {
        const QString path = dirs_->documents() + QStringLiteral("/photos/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(120, 130, 110));
        image.save(path, "PNG");
        return path;
    }

    void fill()
    {
        DatabaseService& db = DatabaseService::instance();
        insp_ = db.createInspection();
        // The empty names at positions 2 and 5 put unnamed boards in the register, among the named
        // ones.
        const char* names[] = {"HVK", "OV-1 Kantoor", "", "OV-3 Werkplaats", "Noodstroom", ""};
        for (int i = 0; i < 6; ++i) {
            Switchboard s;
            s.inspectionId = insp_;
            s.name = QString::fromUtf8(names[i]);
            s.location = QStringLiteral("Hoofdgebouw");
            // The remainder runs 0, 1, 2, 0, 1, 2 over the six boards, and only odd positions get
            // a second part. Board 3 thus reads "Verdieping 0" with "Technische ruimte", board 2
            // "Verdieping 2" with nothing after it.
            s.locationA = QStringLiteral("Verdieping %1").arg(i % 3);
            s.locationB = i % 2 ? QStringLiteral("Technische ruimte") : QString();
            s.installationComponent = QStringLiteral("Verdeler");
            s.sortOrder = i;
            s.isGemarkeerd = i == 3;
            // Only the first board carries a photo, main switches, measurements and a remark,
            // since it is the one whose editor is photographed.
            if (i == 0) {
                s.photo1Path = photo(QStringLiteral("sb1.png"), QSize(1600, 900));
                s.shortCircuitCurrent = 6000;
                HoofdschakelaarEntry a;
                a.id = 1;
                a.leidingType = QStringLiteral("NYY");
                a.leidingDoorsnede = QStringLiteral("35");
                a.leidingAders = QStringLiteral("5");
                a.leidingLengte = QStringLiteral("25");
                a.hoofdschakelaar = QStringLiteral("160");
                a.aantalPolen = QStringLiteral("4");
                a.karakteristiek = QStringLiteral("C");
                a.voorbeveiliging = QStringLiteral("Gl 63 A");
                // The copy keeps the cable and fuse values, so the two entries differ only in id
                // and in the switch value, 160 against 63.
                HoofdschakelaarEntry b = a;
                b.id = 2;
                b.hoofdschakelaar = QStringLiteral("63");
                s.hoofdschakelaars = {a, b};
                s.electricalMeasurements.set(QStringLiteral("un_l1_n"), QStringLiteral("231"));
                s.electricalMeasurements.set(QStringLiteral("zcir_l1_n"), QStringLiteral("0,35"));
                s.electricalMeasurements.set(QStringLiteral("riso_l1_pe"), QStringLiteral(">500"));
                s.opmerking = QStringLiteral("Afdekplaat aan de achterzijde ontbreekt.");
            }
            const std::int64_t id = db.insertSwitchboard(s);
            if (i == 0)
                first_ = id;
        }
        // The inspector is stored before the instrument because the instrument refers to it by the
        // id the insert returns.
        CompanyInspector inspector;
        inspector.name = QStringLiteral("J. de Vries");
        const std::int64_t inspectorId = db.insertCompanyInspector(inspector);
        instrument_.fabrikant = QStringLiteral("Meetmerk");
        instrument_.model = QStringLiteral("MT 1664");
        instrument_.serienummer = QStringLiteral("4711-0815");
        instrument_.kalibratieDatum = QStringLiteral("01-03-2026");
        instrument_.kalibratieFrequentie = QStringLiteral("1");
        instrument_.status = QStringLiteral("Actief");
        instrument_.inspectorId = inspectorId;
        // The new id is written back into the member, so the copy handed to the instrument page
        // later is that of a stored record.
        instrument_.id = db.insertMeasurementInstrument(instrument_);
    }

    // Opens the measurement card, which reads its groups then: waits until they show.
    static bool openMeasurements(SwitchboardDetailView* view)
    {
        // The card has to be expanded before the wait, since its groups are read only then.
        test::child<SectionCard>(view, QStringLiteral("MeasurementDataCard"))->setExpanded(true);
        return QTest::qWaitFor(
            [view] {
                // The section is looked up again on each poll and may be null at first. The wait
                // gives up after ten seconds and returns false, which fails the caller's QVERIFY.
                auto* section = view->findChild<SwitchboardMeasurementsSection*>();
                return section && section->states()->state() == LoadStateView::State::Content;
            },
            10000);
    }

    // Shots of an editor's form from top to bottom, one per window height.
    bool scrollThrough(QWidget* root, SwitchboardDetailView* view, const QString& name, const QString& suffix)
    {
        auto* form = test::child<FormColumn>(view, QStringLiteral("FormColumn"));
        QScrollBar* bar = form->verticalScrollBar();
        int shot = 0;
        // Each step is 40 pixels less than the viewport, so neighbouring shots overlap. With a
        // viewport of 600 and a maximum of 1000 the values are 0, 560 and 1120, the last held at
        // 1000, which makes three shots.
        for (int value = 0;; value += form->viewport()->height() - 40) {
            bar->setValue(std::min(value, bar->maximum()));
            if (!test::saveShotWithPhotos(root, name + QString::number(++shot) + suffix))
                return false;
            // Tested after the shot, so the bottom position is photographed too and a form that
            // needs no scrolling still gives one image. The limit of eight ends the loop for a
            // very long form, or for a viewport so low that the step does not advance.
            if (value >= bar->maximum() || shot >= 8)
                return true;
        }
    }

    // The measurement grid in sight, its values scrolled sideways as far as they go.
    static bool shootScrolledGrid(QWidget* root, SwitchboardDetailView* view, const QString& name)
    {
        test::child<SectionCard>(view, QStringLiteral("ElectricalMeasurementsCard"))->setExpanded(true);
        auto* grid = view->findChild<EditableTableView*>(QStringLiteral("ElectricalGrid"));
        if (!grid)
            return false;
        // Expanding the card changes the height of the form, so pending work is settled before the
        // grid is scrolled into view, and once more before the shot.
        test::settle();
        test::child<FormColumn>(view, QStringLiteral("FormColumn"))->ensureWidgetVisible(grid);
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        test::settle();
        return test::saveShot(root, name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::applyProgramLook();
        dirs_ = std::make_unique<test::TempAppDirs>();
        // The temporary directories exist before the database instance is reset, and fill() comes
        // last because it needs both the directories for its photo and the database.
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        SettingsStore::install(std::make_unique<test::MemorySettingsStore>());
        fill();
    }
    void cleanupTestCase()
    {
        SettingsStore::uninstall();
        DatabaseService::resetInstance();
        // The directories go last, after the settings store and the database instance have been
        // let go.
        dirs_.reset();
    }

    void shots_data() { test::addShotRows(); }
    void shots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // The window lives for one row of the test; root and suffix are references into it and
        // must not outlive it.
        test::ShotWindow window(language, width);
        Veltrano& root = window.root;
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QString& suffix = window.suffix;
        auto* page = new SwitchboardsListPage(insp_);
        root.navigator()->push(page);
        QVERIFY(test::waitUntilLoaded(page));
        QVERIFY(test::saveShot(&root, QStringLiteral("switchboards_register") + suffix));
        // Wide windows show the editor in the pane beside the list; narrower ones need it pushed
        // as a page of its own.
        if (width >= 800) {
            page->openRecord(first_);
            QVERIFY(test::waitUntilEditorLoaded(page->layoutView()));
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("switchboards_two_panes") + suffix));
            auto* pane = qobject_cast<SwitchboardDetailView*>(page->layoutView()->editor());
            QVERIFY(pane);
            // The measurements are opened before scrolling, so the series of shots covers them at
            // their full height.
            QVERIFY(openMeasurements(pane));
            QVERIFY(scrollThrough(&root, pane, QStringLiteral("switchboards_pane_editor_"), suffix));
            QVERIFY(shootScrolledGrid(&root, pane, QStringLiteral("switchboards_grid_scrolled") + suffix));
        } else {
            auto* editor = SwitchboardDetailView::makePage(first_, insp_);
            root.navigator()->push(editor);
            auto* view = editor->editorAs<SwitchboardDetailView>();
            QTRY_VERIFY(view->isLoaded());
            QVERIFY(openMeasurements(view));
            QVERIFY(scrollThrough(&root, view, QStringLiteral("switchboards_editor_"), suffix));
            QVERIFY(shootScrolledGrid(&root, view, QStringLiteral("switchboards_grid_scrolled") + suffix));
            // Takes the editor page off again, so both branches go on with the register on top.
            root.navigator()->pop();
        }
        for (const bool existing : {false, true}) {
            // The empty optional gives the new page and the stored instrument the filled one. The
            // explicit optional type is needed because a plain instrument and std::nullopt have no
            // common type for the conditional.
            auto* instrumentPage = new MeasurementInstrumentPage(
                existing ? std::optional<MeasurementInstrument>(instrument_) : std::nullopt);
            root.navigator()->push(instrumentPage);
            QVERIFY(test::waitUntilLoaded(instrumentPage));
            QVERIFY(test::saveShot(&root, QStringLiteral("switchboards_instrument_")
                                              + (existing ? QStringLiteral("edit") : QStringLiteral("new")) + suffix));
            root.navigator()->pop();
        }
        // The register is popped and the queue run idle while the window still exists, so no
        // database work is left when it is destroyed at the end of the row.
        root.navigator()->pop();
        root.queue()->waitForIdle();
        test::settle();
    }
};

DOVALEK_TEST_MAIN(SwitchboardsGalleryTest)

} // namespace switchboards_gallery_test_unit
#include "switchboards_gallery_test.moc"
