// Screenshots of the defect pages in the states the main gallery does not
// reach: a filled register with the editor beside it (1280) and alone (600),
// the editor scrolled to its photos and cards, and both pickers. Written
// to $DOVALEK_SCREENSHOTS as defects_<state>_<language>_<width>.png.
#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_language.h"
#include "app/screens/defects/constateringen_picker.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/defects/switchboard_picker_dialog.h"
#include "app/screens/entry_points.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "tests/screens/gallery_support.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace defects_gallery_test_unit {

using namespace dovalek;

// One filled inspection serves all language and width rows: initTestCase() stores it once, and
// each shots() row opens its own window on it. A row that changed stored data would change the
// pictures of the rows after it.
class DefectsGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Set by fill(): the shared inspection, and below it its first defect, the one with photos and
    // annotations that the editor shots open.
    std::int64_t insp_ = 0;
    std::int64_t first_ = 0;

    // Writes a plain one-colour PNG under the temporary documents folder and returns its full
    // path, which fill() stores in the defect.
    QString photo(const QString& name, QSize size)
    {
        const QString path = dirs_->documents() + QStringLiteral("/photos/") + name;
        // QImage::save() makes no folders, so the photos folder has to exist first. For the second
        // photo mkpath() finds it there and simply succeeds.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(90, 120, 150));
        image.save(path, "PNG");
        return path;
    }

    // Needs dirs_ in place, since photo() writes below it. The eight defects vary by index, so
    // that one register shows cards with and without each feature.
    void fill()
    {
        DatabaseService& db = DatabaseService::instance();
        insp_ = db.createInspection();
        const char* codes[] = {"Rd", "Ge", "Or", "Bl", "Pa", "Ge", "Rd", "Gr"};
        for (int i = 0; i < 8; ++i) {
            Defect d;
            d.inspectionId = insp_;
            d.classification = QString::fromLatin1(codes[i]);
            d.location = QStringLiteral("Hoofdgebouw");
            // Gives Verdieping 0, 1, 2, 0, 1, 2, 0, 1 over the eight defects.
            d.locationA = QStringLiteral("Verdieping %1").arg(i % 3);
            // Even indexes leave the second location empty, so both short and long locations are
            // in the picture.
            d.locationB = i % 2 ? QStringLiteral("Technische ruimte") : QString();
            d.installationComponent = QStringLiteral("Verdeler");
            d.naamCode = QStringLiteral("OV-%1").arg(i + 1);
            d.description = QStringLiteral("Afdekking ontbreekt bij de aansluitklemmen; aanrakingsgevaar bij "
                                           "onderhoud en bediening.");
            d.isGemarkeerd = i == 2;
            // Only the first defect gets photos, one landscape and one portrait, to show both
            // shapes in the editor.
            if (i == 0) {
                d.photo1Path = photo(QStringLiteral("g1.png"), QSize(1600, 900));
                d.photo2Path = photo(QStringLiteral("g2.png"), QSize(900, 1200));
            }
            const std::int64_t id = db.insertDefect(d);
            if (i == 0)
                first_ = id;
            // The second and fifth defects, Ge and Pa, count as repaired.
            if (i == 1 || i == 4) {
                Herstel h;
                h.defectId = id;
                h.isHersteld = true;
                db.insertHerstel(h);
            }
        }
        DefectAnnotation a;
        a.defectId = first_;
        a.photoNumber = 1;
        a.x = 0.4;
        a.y = 0.35;
        a.width = 0.25;
        a.height = 0.3;
        a.label = QStringLiteral("Open klemmen");
        a.color = QStringLiteral("Rd");
        db.insertAnnotation(a);
        // The copy keeps the defect, photo number and colour of the first annotation; shape,
        // place, order and label are set anew.
        DefectAnnotation arrow = a;
        arrow.shape = QStringLiteral("arrow");
        arrow.x = 0.15;
        arrow.y = 0.8;
        arrow.width = 0.2;
        // With a negative height, y plus height is 0.8 - 0.3 = 0.5, so the arrow runs upwards
        // while x goes from 0.15 to 0.35.
        arrow.height = -0.3;
        arrow.orderNumber = 2;
        // Without this the arrow would carry the copied "Open klemmen" as well.
        arrow.label.clear();
        db.insertAnnotation(arrow);
        Switchboard board;
        board.inspectionId = insp_;
        board.name = QStringLiteral("HV-1");
        board.installationComponent = QStringLiteral("Verdeler");
        db.insertSwitchboard(board);
    }

private Q_SLOTS:
    // The order matters: the temporary folders come first, then the old database instance is
    // dropped, and only then does fill() ask for a new one.
    void initTestCase()
    {
        test::applyProgramLook();
        dirs_ = std::make_unique<test::TempAppDirs>();
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        fill();
    }
    // Lets go of the database before the folders under it are removed.
    void cleanupTestCase()
    {
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void shots_data() { test::addShotRows(); }
    void shots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        test::ShotWindow window(language, width);
        Veltrano& root = window.root;
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QString& suffix = window.suffix;
        auto* page = new DefectsListPage(insp_);
        root.navigator()->push(page);
        QVERIFY(test::waitUntilLoaded(page));
        QVERIFY(test::saveShot(&root, QStringLiteral("defects_register") + suffix));
        // Wide rows show the editor beside the register and then the selection mode; narrow rows
        // push the editor as a page of its own.
        if (width >= 800) {
            page->openRecord(first_);
            QVERIFY(test::waitUntilEditorLoaded(page->layoutView()));
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("defects_two_panes") + suffix));
            page->enterSelectionMode(first_);
            QVERIFY(test::saveShot(&root, QStringLiteral("defects_selection") + suffix));
            page->exitSelectionMode();
        } else {
            // The editor loads after it is pushed, so the shot waits for isLoaded().
            auto* editor = DefectDetailView::makePage(first_, insp_);
            root.navigator()->push(editor);
            QTRY_VERIFY(editor->editorAs<DefectDetailView>()->isLoaded());
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("defects_editor") + suffix));
            if (auto* scroll = editor->editorAs<DefectDetailView>()->findChild<QScrollArea*>()) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            }
            QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("defects_editor_end") + suffix));
            // Takes the editor off again, so that both branches leave the register on top for the
            // single pop() at the end.
            root.navigator()->pop();
        }

        // The editor's two pickers, as wide as the window lets them be.
        std::vector<SwitchboardChoice> choices{{QStringLiteral("Hoofdverdeelinrichting"), QStringLiteral("HV-1")},
                                               {QString(), QStringLiteral("OV-2 keuken")},
                                               {QStringLiteral("Onderverdeler"), QStringLiteral("OV-3")}};
        // Adds OV-4 to OV-12 to the three boards above, twelve in all; the second board has no
        // component, to show that case too.
        for (int i = 4; i <= 12; ++i)
            choices.push_back({QStringLiteral("Onderverdeler"), QStringLiteral("OV-%1").arg(i)});
        SwitchboardPickerDialog boards(&root, choices);
        boards.show();
        QVERIFY(test::saveShot(&boards, QStringLiteral("defects_board_picker") + suffix));
        boards.close();
        std::vector<RapportConstatering> library;
        // Entries 0 to 2 fall under Aarding and 3 to 5 under Kabels. The description repeats by
        // parity, so entries 0 and 2 share "Omschrijving 0" within one group.
        for (int i = 0; i < 6; ++i) {
            RapportConstatering e;
            e.groep = i < 3 ? QStringLiteral("Aarding") : QStringLiteral("Kabels");
            e.beschrijving = QStringLiteral("Omschrijving %1").arg(i % 2);
            e.tekst = QStringLiteral("Beschermingsleiding ontbreekt bij contactdoos %1.").arg(i);
            e.kwalificatie = i % 2 ? QStringLiteral("Er") : QStringLiteral("Ge");
            library.push_back(e);
        }
        ConstateringenPicker findings(&root, library);
        findings.selectGroup(QStringLiteral("Aarding"));
        findings.show();
        QVERIFY(test::saveShot(&findings, QStringLiteral("defects_findings_picker") + suffix));
        findings.close();
        // Removes the register and lets its queued work finish before the window goes out of scope
        // at the end of the row.
        root.navigator()->pop();
        root.queue()->waitForIdle();
        test::settle();
    }
};

DOVALEK_TEST_MAIN(DefectsGalleryTest)

} // namespace defects_gallery_test_unit
#include "defects_gallery_test.moc"
