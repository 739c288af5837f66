#pragma once

// The steps of the road, in the order the day goes. Each file of road/ walks
// one part of it; a step that cannot be walked yet skips by name.

namespace dovalek::road {

// 1. First start (road_reference.cpp): starts and ends on the home screen.
void firstStartShowsTheEmptyHome();
void companyDetailsInspectorsInstrumentAndLogo();
void standardsEntryAdded();
void findingsLibraryImportedFromAWorkbook();

// 2. A new inspection (road_inspection.cpp): from here on, steps start and end on its menu.
void newInspectionOpensItsMenu();
void generalDataTypedIsStoredOnLeaving();
void titlePageBlockMovedOnThePreview();
void inspectionDetailsWithBuildingLookup();
void introductionFromATemplate();
void samplingRows();

// 3. Installations (road_switchboards.cpp, road_installations.cpp).
void switchboardsWithMainSwitchesAndMeasurements();
void instrumentFilesImported();
void solarInstallation();
void emergencyLightingFittings();
void checklistAnswered();

// 4. Defects (road_defects.cpp, road_completion.cpp).
void defectsOfEveryClassificationWithPhotos();
void annotationsDrawnOnTheCanvas();
void dangerousSituationSigned();
void drawingWithPinsAndAttachment();

// 5. Assessment, completion and repair (road_completion.cpp).
void finalAssessmentSigned();
void inspectionCompleted();
void repairRecordsPushedAndFetched();

// 6, 7 and the language switch of 8 (road_documents.cpp).
void everyDocumentHoldsWhatWasTyped();
void xmlExportAndZipRoundTrip();
void languageSwitchWhileEditingKeepsTheText();

// 8 and 9 (road_bad_input.cpp).
void duplicateAndCopySections();
void badInputGetsAMessageAndLosesNothing();
// Ends the program: the last step.
void closingTheWindowWhileSavingLosesNothing();

} // namespace dovalek::road
