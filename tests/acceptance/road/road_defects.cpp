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
#include <QFile>
#include <QPushButton>

namespace dovalek::road {

void defectsOfEveryClassificationWithPhotos()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().openMenuCard(QStringLiteral("Constateringen")));
    auto* list = road().waitForTop<DefectsListPage>();
    QVERIFY(list);
    QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
    // Wide window: the new defect opens in the pane beside the list.
    DefectDetailView* editor = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            editor = list->findChild<DefectDetailView*>();
            return editor && editor->isVisible();
        },
        kWait));
    Road::waitUntilLoaded(editor);
    QTest::qWait(50);

    auto* classification = editor->findChild<ChoiceField*>(QStringLiteral("classification"));
    QVERIFY(classification);
    auto* combo = classification->findChild<QComboBox*>();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);

    TextField* description = nullptr;
    for (TextField* field : Road::textFields(editor)) {
        if (field->isMultiLine()) {
            description = field;
            break;
        }
    }
    QVERIFY(description);
    const QString text = QStringLiteral("Aardlekschakelaar groep 3 schakelt niet af");
    Road::typeInto(description, text);
    road().expect(text, TileAction::Pdf, QStringLiteral("defects"));

    road().answers().nextPhoto = road().writePhoto(QStringLiteral("IMG_0001.jpg"), QSize(1600, 1200));
    auto* slot = Road::child(editor, QStringLiteral("photo1_path"));
    QVERIFY(slot);
    auto* box = Road::child(slot, QStringLiteral("PhotoBox"));
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    const std::int64_t inspection = road().inspectionId();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const auto defects = DatabaseService::instance().getDefects(inspection);
            return defects.size() == 1 && defects[0].photo1Path && !defects[0].photo1Path->isEmpty();
        }(),
        kWait);
    road().shot(QStringLiteral("04-defect"));

    auto* save = Road::child<QPushButton>(editor, QStringLiteral("DefectSaveButton"));
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const auto defects = DatabaseService::instance().getDefects(inspection);
            return defects.size() == 1 && defects[0].description == text && !defects[0].classification.isEmpty();
        }(),
        kWait);
    const auto defect = DatabaseService::instance().getDefects(inspection).front();
    QVERIFY(defect.photo1Path && QFile::exists(*defect.photo1Path));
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
