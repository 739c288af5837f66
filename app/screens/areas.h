#pragma once

namespace dovalek {

class EntryPoints;

// Each area of pages registers its pages and documents with the program's
// entry points in one function of its own (app/screens/<area>/<area>_pages.cpp),
// called once by EntryPoints::reset(). An area fills only its own function, so
// that work on two areas never edits the same file.
void registerShellPages(EntryPoints& entries);
void registerTitlePagePages(EntryPoints& entries);
void registerContentPages(EntryPoints& entries);
void registerAssessmentPages(EntryPoints& entries);
void registerDefectsPages(EntryPoints& entries);
void registerDrawingsPages(EntryPoints& entries);
void registerSwitchboardsPages(EntryPoints& entries);
void registerMeasurementsPages(EntryPoints& entries);
void registerSolarPages(EntryPoints& entries);
void registerLightingPages(EntryPoints& entries);
void registerReferencePages(EntryPoints& entries);
void registerRemotePages(EntryPoints& entries);

} // namespace dovalek
