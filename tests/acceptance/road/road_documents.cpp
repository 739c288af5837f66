// 6, 7 and the language switch: every document holds what the road typed,
// the ZIP package brings the inspection back after it was deleted, and a
// language switch in the middle of editing loses nothing.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/confirm_dialog.h"
#include "app/veltrano.h"
#include "app/widgets/text_field.h"
#include "tests/support/pdf_tools.h"

#include <QAction>
#include <QFile>
#include <QToolButton>

namespace dovalek::road {

void everyDocumentHoldsWhatWasTyped()
{
    QVERIFY(road().goBack()); // to the home screen
    HomePage* home = road().home();
    QVERIFY(home && road().top() == home);
    DesktopAnswers& answers = road().answers();
    answers.shared.clear();
    home->menuAction(road().inspectionId(), TileAction::Pdf)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(answers.shared.size(), 1, 120000);
    const QString pdf = answers.shared.front();
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
    if (!test::hasPdfTools())
        QSKIP("pdftotext and pdfinfo are not installed");
    const int pages = test::pdfPageCount(pdf);
    QVERIFY2(pages >= 3 && pages <= 20, qPrintable(QString::number(pages)));
    const QString text = test::pdfText(pdf);
    for (const ExpectedText& expected : road().expected()) {
        if (expected.document == TileAction::Pdf)
            QVERIFY2(text.contains(expected.value), qPrintable(expected.step + QStringLiteral(": ") + expected.value));
    }
    road().shot(QStringLiteral("06-home-after-report"));
}

// What the package's XML carries (the package holds the report and the XML, no photos).
void xmlExportAndZipRoundTrip()
{
    HomePage* home = road().home();
    QVERIFY(home && road().top() == home);
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t before = road().inspectionId();
    const auto generalBefore = db.getGeneralData(before);
    const auto defectsBefore = db.getDefects(before);
    QVERIFY(generalBefore);
    QVERIFY(!defectsBefore.empty());

    DesktopAnswers& answers = road().answers();
    answers.shared.clear();
    home->menuAction(before, TileAction::Zip)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(answers.shared.size(), 1, 120000);
    // Kept outside the data folder, as the user would keep a sent package.
    const QString package = road().fixtures() + QStringLiteral("/package.zip");
    QVERIFY(QFile::copy(answers.shared.front(), package));

    ConfirmDialog::setNextAnswer(true);
    home->menuAction(before, TileAction::Delete)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!db.getInspection(before).has_value(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(home->inspections().empty(), kWait);

    answers.nextOpenFile = package;
    auto* importButton = Road::child<QToolButton>(home, QStringLiteral("ImportZipButton"));
    QVERIFY(importButton);
    QTest::mouseClick(importButton, Qt::LeftButton);
    auto* menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);
    const std::int64_t imported = menu->inspectionId();
    QVERIFY(imported != before);

    const auto generalAfter = db.getGeneralData(imported);
    QVERIFY(generalAfter);
    QCOMPARE(generalAfter->clientCompany, generalBefore->clientCompany);
    QCOMPARE(generalAfter->inspectionAddressName, generalBefore->inspectionAddressName);
    QCOMPARE(generalAfter->inspectionAddressStreet, generalBefore->inspectionAddressStreet);
    const auto defectsAfter = db.getDefects(imported);
    QCOMPARE(defectsAfter.size(), defectsBefore.size());
    for (std::size_t i = 0; i < defectsAfter.size(); ++i) {
        QCOMPARE(defectsAfter[i].description, defectsBefore[i].description);
        QCOMPARE(defectsAfter[i].classification, defectsBefore[i].classification);
    }
    road().setInspectionId(imported);
    road().shot(QStringLiteral("07-imported-menu"));
}

void languageSwitchWhileEditingKeepsTheText()
{
    QVERIFY(road().openMenuCard(QStringLiteral("Algemene gegevens")));
    Page* page = road().waitForPage(QStringLiteral("GeneralDataPage"));
    QVERIFY(page);
    const QList<TextField*> fields = Road::textFields(page);
    Road::typeInto(fields[3], QStringLiteral("J. de Wit"));
    // Only the home screen has the language button; the switch itself works on any page.
    Veltrano::setLocale(page, QStringLiteral("en"));
    QCOMPARE(fields[3]->text(), QStringLiteral("J. de Wit"));
    Road::typeInto(fields[3], QStringLiteral(" jr."));
    road().shot(QStringLiteral("08-general-data-english"));
    QVERIFY(road().goBack());
    Veltrano::setLocale(road().top(), QStringLiteral("nl"));
    const auto stored = DatabaseService::instance().getGeneralData(road().inspectionId());
    QVERIFY(stored);
    QCOMPARE(stored->clientContact, QStringLiteral("J. de Wit jr."));
    QCOMPARE(stored->clientCompany, QStringLiteral("Veldhoven Metaal B.V."));
}

} // namespace dovalek::road
