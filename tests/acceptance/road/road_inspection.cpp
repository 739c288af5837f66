// 2. A new inspection: its menu, general data, title page, inspection
// details, introduction and sampling.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/floating_action_button.h"
#include "app/widgets/text_field.h"

namespace dovalek::road {

void newInspectionOpensItsMenu()
{
    QVERIFY(road().home());
    QTest::mouseClick(road().home()->floatingButton(), Qt::LeftButton);
    auto* menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);
    road().setInspectionId(menu->inspectionId());
    QVERIFY(road().inspectionId() > 0);
    road().shot(QStringLiteral("02-menu"));
}

void generalDataTypedIsStoredOnLeaving()
{
    QVERIFY(road().openMenuCard(QStringLiteral("Algemene gegevens")));
    Page* page = road().waitForPage(QStringLiteral("GeneralDataPage"));
    QVERIFY(page);
    const QList<TextField*> fields = Road::textFields(page);
    QVERIFY(fields.size() >= 21);
    // Client company, inspection address name and street; the last gets every awkward character.
    Road::typeInto(fields[0], QStringLiteral("Veldhoven Metaal B.V."));
    Road::typeInto(fields[8], QStringLiteral("Hal Noord"));
    Road::typeInto(fields[9], QStringLiteral("Kanaalweg 12 ") + Road::typedEverywhere());
    road().expect(QStringLiteral("Veldhoven Metaal B.V."), TileAction::Pdf, QStringLiteral("general data"));
    road().expect(QStringLiteral("Hal Noord"), TileAction::Pdf, QStringLiteral("general data"));
    road().shot(QStringLiteral("03-general-data"));
    QVERIFY(road().goBack());

    const auto stored = DatabaseService::instance().getGeneralData(road().inspectionId());
    QVERIFY(stored);
    QCOMPARE(stored->clientCompany, QStringLiteral("Veldhoven Metaal B.V."));
    QCOMPARE(stored->inspectionAddressName, QStringLiteral("Hal Noord"));
    QCOMPARE(stored->inspectionAddressStreet, QStringLiteral("Kanaalweg 12 ") + Road::typedEverywhere());
}

void titlePageBlockMovedOnThePreview()
{
    QSKIP("the title page is not walked yet");
}

void inspectionDetailsWithBuildingLookup()
{
    QSKIP("the inspection details are not walked yet");
}

void introductionFromATemplate()
{
    QSKIP("the introduction is not walked yet");
}

void samplingRows()
{
    QSKIP("the sampling rows are not walked yet");
}

} // namespace dovalek::road
