// An inspector's day, walked through the real windows of the program: the
// root application as the program starts it, driven only by key presses,
// clicks and the dialogs' answer hooks. The database is read to check what the
// windows stored, never written. The steps run in order and share one data
// folder; a step whose pages are not walked yet is skipped by name.
//
// With DOVALEK_SCREENSHOTS=<folder> every step leaves a PNG of the window.
// With DOVALEK_ROAD_REFUSING=1 the same steps are walked with the database
// refusing what is typed until the road has checked that nothing is lost
// (road/road.h); CTest runs that pass as road_refused_test.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include <QTest>

using namespace dovalek;

class RoadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { road::road().start(); }
    void cleanupTestCase() { road::road().stop(); }
    // The refusing pass: what a step found, and no step ends with writes refused.
    void cleanup() { QVERIFY(road::road().refusalSettled()); }
    void firstStartShowsTheEmptyHome() { road::firstStartShowsTheEmptyHome(); }
    void companyDetailsInspectorsInstrumentAndLogo() { road::companyDetailsInspectorsInstrumentAndLogo(); }
    void standardsEntryAdded() { road::standardsEntryAdded(); }
    void findingsLibraryImportedFromAWorkbook() { road::findingsLibraryImportedFromAWorkbook(); }
    void newInspectionOpensItsMenu() { road::newInspectionOpensItsMenu(); }
    void generalDataTypedIsStoredOnLeaving() { road::generalDataTypedIsStoredOnLeaving(); }
    void titlePageBlockMovedOnThePreview() { road::titlePageBlockMovedOnThePreview(); }
    void inspectionDetailsWithBuildingLookup() { road::inspectionDetailsWithBuildingLookup(); }
    void introductionFromATemplate() { road::introductionFromATemplate(); }
    void samplingRows() { road::samplingRows(); }
    void switchboardsWithMainSwitchesAndMeasurements() { road::switchboardsWithMainSwitchesAndMeasurements(); }
    void instrumentFilesImported() { road::instrumentFilesImported(); }
    void solarInstallation() { road::solarInstallation(); }
    void emergencyLightingFittings() { road::emergencyLightingFittings(); }
    void checklistAnswered() { road::checklistAnswered(); }
    void defectsOfEveryClassificationWithPhotos() { road::defectsOfEveryClassificationWithPhotos(); }
    void annotationsDrawnOnTheCanvas() { road::annotationsDrawnOnTheCanvas(); }
    void dangerousSituationSigned() { road::dangerousSituationSigned(); }
    void drawingWithPinsAndAttachment() { road::drawingWithPinsAndAttachment(); }
    void finalAssessmentSigned() { road::finalAssessmentSigned(); }
    void inspectionCompleted() { road::inspectionCompleted(); }
    void repairRecordsPushedAndFetched() { road::repairRecordsPushedAndFetched(); }
    void everyDocumentHoldsWhatWasTyped() { road::everyDocumentHoldsWhatWasTyped(); }
    void xmlExportAndZipRoundTrip() { road::xmlExportAndZipRoundTrip(); }
    void languageSwitchWhileEditingKeepsTheText() { road::languageSwitchWhileEditingKeepsTheText(); }
    void duplicateAndCopySections() { road::duplicateAndCopySections(); }
    void badInputGetsAMessageAndLosesNothing() { road::badInputGetsAMessageAndLosesNothing(); }
    void closingTheWindowWhileSavingLosesNothing() { road::closingTheWindowWhileSavingLosesNothing(); }
};

QTEST_MAIN(RoadTest)
#include "road_test.moc"
