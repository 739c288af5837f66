// Screenshots of the solar pages in the states the main gallery does not
// reach: a filled register with each editor beside it (1280, the
// installation's also scrolled to its end), the tiles
// opened (600), both editors as pages (the installation's also at its
// inverters) and scrolled to their tables. Written
// to $DOVALEK_SCREENSHOTS as solar_<state>_<language>_<width>.png.
#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/screens/entry_points.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_installations_list_page.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_items.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/record_list_view.h"
#include "app/veltrano.h"
#include "tests/screens/gallery_support.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace solar_gallery_test_unit {

using namespace dovalek;
using Kind = SolarItems::Kind;

// The records are made once, in initTestCase, and shared by all rows of shots, so no shot may
// change them or the later pictures would differ.
class SolarGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    std::int64_t insp_ = 0;
    // In the order of insertion. The first one has the equalising rows and the inverter with
    // measurements, so it is the one opened in the editors.
    std::vector<std::int64_t> installations_;
    // Zero until the first inverter is stored, then that inverter's id.
    std::int64_t inverter_ = 0;

    // Fills the register so that full and sparse records stand side by side. The first
    // installation has everything, the second lacks a location, a panel count and inverters, and
    // the third is the marked one.
    void fill()
    {
        DatabaseService& db = DatabaseService::instance();
        insp_ = db.createInspection();
        const char* places[] = {"Hoofdgebouw", "", "Loods noord"};
        for (int i = 0; i < 3; ++i) {
            SolarInstallation si;
            si.inspectionId = insp_;
            si.location = QString::fromUtf8(places[i]);
            // Gives 24 panels for the first installation, none stated for the second and 72 for
            // the third.
            si.panelCount = i == 1 ? std::nullopt : std::optional<std::int64_t>(24 * (i + 1));
            si.isGemarkeerd = i == 2;
            si.roofType = QStringLiteral("Plat dak");
            const std::int64_t id = db.insertSolarInstallation(si);
            installations_.push_back(id);
            // Two inverters each for the first and third installation, and none for the second,
            // which shows an installation without any.
            for (int k = 0; k < (i == 1 ? 0 : 2); ++k) {
                SolarInverter inv;
                inv.solarInstallationId = id;
                inv.location = si.location;
                inv.locationA = QStringLiteral("Dak");
                inv.inverterBrand = QStringLiteral("SunMax");
                inv.inverterType = QStringLiteral("Sym %1").arg(8 + k);
                // Only the first inverter of an installation has a name, such as "OV-1". The
                // second is left unnamed, so the pictures show both cases.
                inv.inverterName = k == 0 ? QStringLiteral("OV-%1").arg(i + 1) : QString();
                inv.inverterIp = QStringLiteral("IP65");
                const std::int64_t invId = db.insertSolarInverter(inv);
                // Keeps the first id only; later inverters leave it alone. It therefore belongs to
                // the first installation.
                if (!inverter_)
                    inverter_ = invId;
            }
        }
        for (int r = 1; r <= 3; ++r) {
            SolarVereffening v;
            v.solarInstallationId = installations_.front();
            v.volgnummer = r;
            v.omschrijving = QStringLiteral("Van HAR naar dakrail");
            v.leidingType = QStringLiteral("Cu");
            v.leidingMm2 = QStringLiteral("6");
            // A text with a decimal comma: the three rows read 0,01, 0,02 and 0,03.
            v.rlow = QStringLiteral("0,0%1").arg(r);
            db.insertSolarVereffening(v);
        }
        for (int r = 1; r <= 2; ++r) {
            SolarStringMeasurement s;
            // Relies on the loop above having set inverter_, so the installations must be filled
            // first.
            s.solarInverterId = inverter_;
            s.strang = QString::number(r);
            s.panelCount = QStringLiteral("12");
            s.uoc = QStringLiteral("480");
            s.riso = QStringLiteral(">500");
            db.insertSolarStringMeasurement(s);
        }
    }
    static void scrollToEnd(QWidget* view)
    {
        // The form's own vertical scroll area, not the tables' sideways ones.
        for (auto* scroll : view->findChildren<QScrollArea*>()) {
            // The range is above zero only where the content is taller than the area, which passes
            // over the tables. The first match is moved and the search ends; a form that fits as a
            // whole stays where it is. The layout must be done by now, or the range is not yet
            // known.
            if (scroll->verticalScrollBar()->maximum() > 0) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                break;
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::applyProgramLook();
        // The temporary folders must be in place before the reset, so that the database fill opens
        // next lies in them.
        dirs_ = std::make_unique<test::TempAppDirs>();
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        fill();
    }
    void cleanupTestCase()
    {
        // Lets go of the database before the folder that holds it is removed.
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void shots_data() { test::addShotRows(); }
    void shots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // Owns the window for the whole row; root and suffix below refer to it or its parts.
        test::ShotWindow window(language, width);
        Veltrano& root = window.root;
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QString& suffix = window.suffix;
        auto* page = new SolarInstallationsListPage(insp_);
        root.navigator()->push(page);
        QVERIFY(test::waitUntilLoaded(page));
        // From 800 pixels on, the editor is pictured in a pane beside the list. Below that, the
        // tiles are opened in the list and each editor is pushed as a page of its own.
        if (width >= 800) {
            QVERIFY(test::saveShot(&root, QStringLiteral("solar_register") + suffix));
            page->openRecord(SolarItems::itemId(Kind::Installation, installations_.front()));
            // Opening a record starts the loading of its editor, so every picture of the pane
            // waits for it first.
            QVERIFY(test::waitUntilEditorLoaded(page->layoutView()));
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("solar_installation_pane") + suffix));
            scrollToEnd(page->layoutView()->editor());
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("solar_installation_pane_end") + suffix));
            // Opened from the same page, so the inverter's editor takes the pane over from the
            // installation's.
            page->openRecord(SolarItems::itemId(Kind::Inverter, inverter_));
            QVERIFY(test::waitUntilEditorLoaded(page->layoutView()));
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("solar_inverter_pane") + suffix));
        } else {
            // The second installation is opened too, though it has no inverters, to show what its
            // tile then looks like.
            for (const std::int64_t id : installations_)
                page->list()->setExpanded(SolarItems::itemId(Kind::Installation, id), true);
            QVERIFY(test::saveShot(&root, QStringLiteral("solar_register_expanded") + suffix));
            auto* installation = SolarInstallationDetailView::makePage(installations_.front(), insp_);
            root.navigator()->push(installation);
            // The page is on the stack before its editor has read the record, so loading is polled
            // before the picture is taken.
            QTRY_VERIFY(installation->editorAs<SolarInstallationDetailView>()->isLoaded());
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("solar_installation_page") + suffix));
            // The inverters' cards, halfway down the form.
            if (auto* card = installation->findChild<QWidget*>(QStringLiteral("SolarInverterCard"))) {
                for (auto* scroll : installation->findChildren<QScrollArea*>()) {
                    // The card can lie in several nested areas. Only one that contains it and has
                    // room to scroll vertically can bring it into view.
                    if (scroll->verticalScrollBar()->maximum() > 0 && scroll->widget()->isAncestorOf(card)) {
                        // Leaves up to 80 pixels free above or below the card, so that it does not
                        // stick to the edge of the picture.
                        scroll->ensureWidgetVisible(card, 0, 80);
                        break;
                    }
                }
            }
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("solar_installation_page_inverters") + suffix));
            scrollToEnd(installation->editorAs<SolarInstallationDetailView>());
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("solar_installation_page_end") + suffix));
            // Back to the list first, so the inverter's page stands directly above it, as the
            // installation's page did.
            root.navigator()->pop();
            auto* inverter = SolarInverterDetailView::makePage(inverter_, insp_);
            root.navigator()->push(inverter);
            QTRY_VERIFY(inverter->editorAs<SolarInverterDetailView>()->isLoaded());
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("solar_inverter_page") + suffix));
            scrollToEnd(inverter->editorAs<SolarInverterDetailView>());
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("solar_inverter_page_end") + suffix));
            root.navigator()->pop();
        }
        root.navigator()->pop();
        // The queue is emptied while the window still exists, so no read or callback is left when
        // it is destroyed at the end of this function.
        root.queue()->waitForIdle();
        test::settle();
    }
};

DOVALEK_TEST_MAIN(SolarGalleryTest)

} // namespace solar_gallery_test_unit
#include "solar_gallery_test.moc"
