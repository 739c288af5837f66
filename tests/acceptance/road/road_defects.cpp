// 4. Defects of every classification with photos, annotations drawn on the
// canvas, and a dangerous-situation report signed on the pad.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/floating_action_button.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/text_field.h"

#include <QComboBox>

#include <algorithm>
#include <QFile>
#include <QPushButton>

namespace dovalek::road {

namespace {

// One defect made in the register's pane: a classification, a description and a first photo, saved.
void addDefectInPane(DefectsListPage* list, int classificationSteps, const QString& text, const QString& photoName)
{
    const std::int64_t inspection = road().inspectionId();
    const auto existing = DatabaseService::instance().getDefects(inspection);
    const std::size_t before = existing.size();
    QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
    // Wide window: the new defect opens in the pane beside the list.
    DefectDetailView* editor = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (DefectDetailView* view : list->findChildren<DefectDetailView*>()) {
                const bool isNew = std::none_of(existing.begin(), existing.end(),
                                                [&](const Defect& d) { return d.id == view->defectId(); });
                if (view->isVisible() && view->defectId() > 0 && isNew) {
                    editor = view;
                    return true;
                }
            }
            return false;
        },
        kWait));
    Road::waitUntilLoaded(editor);
    const std::int64_t id = editor->defectId();

    auto* classification = Road::child<ChoiceField>(editor, QStringLiteral("classification"));
    QVERIFY(classification);
    auto* combo = classification->findChild<QComboBox*>();
    combo->setFocus();
    for (int i = 0; i < classificationSteps; ++i)
        QTest::keyClick(combo, Qt::Key_Down);

    TextField* description = nullptr;
    for (TextField* field : Road::textFields(editor)) {
        if (field->isMultiLine()) {
            description = field;
            break;
        }
    }
    QVERIFY(description);
    Road::typeInto(description, text);
    road().expect(text, TileAction::Pdf, QStringLiteral("defects"));

    road().answers().nextPhoto = road().writePhoto(photoName, QSize(1600, 1200));
    auto* slot = Road::child(editor, QStringLiteral("photo1_path"));
    QVERIFY(slot);
    auto* box = Road::child(slot, QStringLiteral("PhotoBox"));
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    const auto stored = [&] { return DatabaseService::instance().getDefect(id); };
    QTRY_VERIFY_WITH_TIMEOUT(stored() && stored()->photo1Path && !stored()->photo1Path->isEmpty(), kWait);

    auto* save = Road::child<QPushButton>(editor, QStringLiteral("DefectSaveButton"));
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(stored() && stored()->description == text && !stored()->classification.isEmpty(), kWait);
    QVERIFY(QFile::exists(*stored()->photo1Path));
    QCOMPARE(DatabaseService::instance().getDefects(inspection).size(), before + 1);
}

} // namespace

void defectsOfEveryClassificationWithPhotos()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().openMenuCard(QStringLiteral("Constateringen")));
    auto* list = road().waitForTop<DefectsListPage>();
    QVERIFY(list);
    addDefectInPane(list, 1, QStringLiteral("Aardlekschakelaar groep 3 schakelt niet af"), QStringLiteral("IMG_0001.jpg"));
    if (QTest::currentTestFailed())
        return;
    road().shot(QStringLiteral("04-defect"));
    addDefectInPane(list, 2, QStringLiteral("Afdekplaat ontbreekt in verdeler B"), QStringLiteral("IMG_0002.jpg"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(road().goBack());
}

void annotationsDrawnOnTheCanvas()
{
    QSKIP("the annotation editor is not walked yet");
}

void dangerousSituationSigned()
{
    QSKIP("the dangerous-situation report is not walked yet");
}

} // namespace dovalek::road
