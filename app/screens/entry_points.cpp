/*
 * Holds a program-wide table from entries to the functions that build pages and documents. reset()
 * empties it, puts in the built-in documents and the zip importer, then lets each area register
 * its own; setting an entry again replaces what was there. Lookups for an entry that is absent or
 * holds an empty function yield a placeholder page or a function that throws, so callers get
 * something usable as a page or builder either way. Pages are opened through the navigator of the
 * asking widget's window.
 */
#include "app/screens/entry_points.h"

#include "app/exchange/xml_export_service.h"
#include "app/exchange/xml_import_service.h"
#include "app/l10n/app_localizations.h"
#include "app/models/measurement_instrument.h"
#include "app/reports/pdf_export_service.h"
#include "app/screens/areas.h"
#include "app/screens/unavailable_page.h"
#include "app/ui/navigator.h"
#include "app/utils/app_exception.h"

namespace dovalek {

EntryPoints& EntryPoints::instance()
{
    static EntryPoints points;
    return points;
}

EntryPoints::EntryPoints()
{
    // Runs while the static in instance() is still being initialised. The registration functions
    // must therefore use the reference they are given: calling instance() from one of them would
    // re-enter that initialisation, which is undefined behaviour.
    reset();
}

namespace {

// A report operation of a new builder, as the home screen calls it: a new
// service per action, and "nothing to report" as an outcome, not a failure.
EntryPoints::DocumentBuilder pdfDocument(GeneratedReport (PdfExportService::*generate)(std::int64_t) const)
{
    // Only the member function pointer is captured, so the builder holds no service or widget and
    // can be copied to another thread.
    return [generate](std::int64_t id) {
        try {
            GeneratedReport report = (PdfExportService().*generate)(id);
            BuiltDocument document(std::move(report.path), std::move(report.omitted));
            document.noticesInEnglish = std::move(report.omittedInEnglish);
            return document;
        } catch (const NothingToReport& nothing) {
            // Only this exception becomes a result, with an empty path and the message as reason;
            // others pass on to whoever runs the builder.
            return BuiltDocument::nothingWritten(nothing.message());
        }
    };
}

} // namespace

void EntryPoints::reset()
{
    // Emptied first, so an entry set earlier, by a test for example, does not survive when no area
    // fills it again.
    pages_.clear();
    pageRecords_.clear();
    defectDetail_ = {};
    herstel_ = {};
    defectAnnotation_ = {};
    melding_ = {};
    instrument_ = {};
    documents_.clear();
    zipImporter_ = {};
    // The example report needs no database and is part of the program from the start.
    documents_[DocumentEntry::SamplePdf] = [](std::int64_t) {
        return BuiltDocument(PdfExportService().generateSamplePdf());
    };
    documents_[DocumentEntry::ReportPdf] = pdfDocument(&PdfExportService::generatePdf);
    documents_[DocumentEntry::ConstateringPdf] = pdfDocument(&PdfExportService::generateConstateriungPdf);
    documents_[DocumentEntry::SwitchboardsConstateringPdf] = pdfDocument(
        &PdfExportService::generateSwitchboardsConstateriungPdf);
    documents_[DocumentEntry::HerstelPdf] = pdfDocument(&PdfExportService::generateHerstelPdf);
    documents_[DocumentEntry::NoodverlichtingPdf] = pdfDocument(&PdfExportService::generateNoodverlichtingPdf);
    documents_[DocumentEntry::NoodverlichtingInternPdf] = pdfDocument(
        &PdfExportService::generateNoodverlichtingInternPdf);
    documents_[DocumentEntry::XmlExport] = [](std::int64_t id) {
        // The fields that the export could not carry over become the notices. No English list is
        // set, so document() leaves these as they are.
        XmlExportService::Exported exported = XmlExportService().exportWithReport(id);
        return BuiltDocument(std::move(exported.path), std::move(exported.lossyFields));
    };
    zipImporter_ = [](const QByteArray& zip) { return XmlImportService().importFromZip(zip); };
    // These come after the built-in documents and importer, so an area that sets one of those
    // replaces it. Moving them up would turn that round.
    registerShellPages(*this);
    registerTitlePagePages(*this);
    registerContentPages(*this);
    registerAssessmentPages(*this);
    registerDefectsPages(*this);
    registerDrawingsPages(*this);
    registerSwitchboardsPages(*this);
    registerMeasurementsPages(*this);
    registerSolarPages(*this);
    registerLightingPages(*this);
    registerReferencePages(*this);
    registerRemotePages(*this);
}

void EntryPoints::setPage(PageEntry entry, PageFactory factory, PageRecord record)
{
    pages_[entry] = std::move(factory);
    // Written even when the record is empty, so registering an entry again without one also drops
    // the earlier record.
    pageRecords_[entry] = std::move(record);
}

bool EntryPoints::hasPage(PageEntry entry) const
{
    const auto it = pages_.find(entry);
    // A key can be present with an empty function, and calling that would throw
    // std::bad_function_call; both cases count as no page.
    return it != pages_.end() && it->second;
}

Page* EntryPoints::makePage(PageEntry entry, std::int64_t inspectionId) const
{
    const auto it = pages_.find(entry);
    if (it != pages_.end() && it->second)
        return it->second(inspectionId);
    return new UnavailablePage(pageName(entry));
}

void EntryPoints::openPage(QWidget* context, PageEntry entry, std::int64_t inspectionId,
                           std::optional<FocusIntent> firstField) const
{
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        return;
    // Everything is captured by value because openRecordPage() may need the page only after this
    // function has returned. `this` stays valid, since the one instance is a static.
    const auto make = [this, entry, inspectionId, firstField] {
        Page* page = makePage(entry, inspectionId);
        if (firstField)
            page->focusFirstFieldWhenShown(*firstField);
        return page;
    };
    // setPage() stores an empty record for pages that have none, so finding the key is not enough;
    // those go on to the plain push below.
    if (const auto record = pageRecords_.find(entry); record != pageRecords_.end() && record->second) {
        openRecordPage(context, record->second(inspectionId), make);
        return;
    }
    navigator->push(make());
}

Page* EntryPoints::makeDefectDetailPage(std::int64_t defectId, std::int64_t inspectionId) const
{
    if (defectDetail_)
        return defectDetail_(defectId, inspectionId);
    return new UnavailablePage(QStringLiteral("DefectDetailPage"));
}

void EntryPoints::pushDefectDetailPage(QWidget* from, std::int64_t defectId, std::int64_t inspectionId,
                                       std::optional<FocusIntent> firstField) const
{
    Navigator* nav = Navigator::of(from);
    if (!nav)
        return;
    // Made only once a navigator is known, so no page is left without an owner when there is none.
    Page* page = makeDefectDetailPage(defectId, inspectionId);
    if (firstField)
        page->focusFirstFieldWhenShown(*firstField);
    nav->push(page);
}

Page* EntryPoints::makeHerstelPage(std::int64_t defectId, std::int64_t inspectionId, const QString& heading) const
{
    if (herstel_)
        return herstel_(defectId, inspectionId, heading);
    return new UnavailablePage(QStringLiteral("HerstelPage"));
}

Page* EntryPoints::makeDefectAnnotationScreen(std::int64_t defectId, int photoNumber, const QString& photoPath,
                                              const QString& classification) const
{
    if (defectAnnotation_)
        return defectAnnotation_(defectId, photoNumber, photoPath, classification);
    return new UnavailablePage(QStringLiteral("DefectAnnotationScreen"));
}

Page* EntryPoints::makeMeldingPage(std::int64_t inspectionId, const Defect& defect, const QString& displayNumber) const
{
    if (melding_)
        return melding_(inspectionId, defect, displayNumber);
    return new UnavailablePage(QStringLiteral("MeldingGevaarlijkeSituatiePage"));
}

Page* EntryPoints::makeMeasurementInstrumentPage(const std::optional<MeasurementInstrument>& instrument) const
{
    if (instrument_)
        return instrument_(instrument);
    return new UnavailablePage(QStringLiteral("MeasurementInstrumentPage"));
}

void EntryPoints::setDocument(DocumentEntry entry, DocumentBuilder builder)
{
    documents_[entry] = std::move(builder);
}

bool EntryPoints::hasDocument(DocumentEntry entry) const
{
    const auto it = documents_.find(entry);
    return it != documents_.end() && it->second;
}

EntryPoints::DocumentBuilder EntryPoints::document(DocumentEntry entry) const
{
    const auto it = documents_.find(entry);
    if (it != documents_.end() && it->second) {
        // The notices in the language of the window that asks, read here on
        // its thread: the builder runs on another.
        return [build = it->second, english = !AppLocalizations::of().isNl()](std::int64_t id) {
            BuiltDocument document = build(id);
            // The lists are matched by position, so the English one is used only when it has as
            // many notices. An XML export with two notices and no English ones keeps its two.
            if (english && document.noticesInEnglish.size() == document.notices.size())
                document.notices = document.noticesInEnglish;
            return document;
        };
    }
    // The message is read now, on the caller's thread, and carried along; the exception comes only
    // when the builder runs. The declared return type is needed because a lambda that only throws
    // would return void and not fit DocumentBuilder.
    return [why = AppLocalizations::of().documentNotAvailable()](std::int64_t) -> QString { throw AppException(why); };
}

void EntryPoints::setZipImporter(ZipImporter importer)
{
    zipImporter_ = std::move(importer);
}

EntryPoints::ZipImporter EntryPoints::zipImporter() const
{
    if (zipImporter_)
        return zipImporter_;
    return [why = AppLocalizations::of().zipImportNotAvailable()](const QByteArray&) -> std::int64_t {
        throw AppException(why);
    };
}

std::vector<PageEntry> EntryPoints::allPages()
{
    std::vector<PageEntry> all;
    // Counts through the underlying values, which works because the enumerators have no explicit
    // values and so are consecutive: Home is 0 and RapportConstateringen 21, giving 22 entries. An
    // entry declared below the last one would be skipped.
    for (int e = int(PageEntry::Home); e <= int(PageEntry::RapportConstateringen); ++e)
        all.push_back(PageEntry(e));
    return all;
}

QString EntryPoints::pageName(PageEntry entry)
{
    // Without a default case, a compiler that checks switches over enums can warn when a new entry
    // has no name here.
    switch (entry) {
    case PageEntry::Home: return QStringLiteral("HomePage");
    case PageEntry::InspectionMenu: return QStringLiteral("InspectionMenuPage");
    case PageEntry::TitlePage: return QStringLiteral("TitlePageScreen");
    case PageEntry::Inleiding: return QStringLiteral("InleidingPage");
    case PageEntry::GeneralData: return QStringLiteral("GeneralDataPage");
    case PageEntry::InspectionDetails: return QStringLiteral("InspectionDetailsPage");
    case PageEntry::Eindbeoordeling: return QStringLiteral("EindbeoordelingPage");
    case PageEntry::ChecklistsList: return QStringLiteral("ChecklistsListPage");
    case PageEntry::SwitchboardsList: return QStringLiteral("SwitchboardsListPage");
    case PageEntry::SolarInstallationsList: return QStringLiteral("SolarInstallationsListPage");
    case PageEntry::NoodverlichtingList: return QStringLiteral("NoodverlichtingListPage");
    case PageEntry::DefectsList: return QStringLiteral("DefectsListPage");
    case PageEntry::HerstelOverview: return QStringLiteral("HerstelOverviewPage");
    case PageEntry::TekeningenList: return QStringLiteral("TekeningenListPage");
    case PageEntry::Meetgegevens: return QStringLiteral("MeetgegevensPage");
    case PageEntry::BijlagenList: return QStringLiteral("BijlagenListPage");
    case PageEntry::Herstelverklaring: return QStringLiteral("HerstelverklaringPage");
    case PageEntry::Download: return QStringLiteral("DownloadPage");
    case PageEntry::CompanyDetails: return QStringLiteral("CompanyDetailsPage");
    case PageEntry::Standards: return QStringLiteral("StandardsPage");
    case PageEntry::ReportTemplates: return QStringLiteral("ReportTemplatesPage");
    case PageEntry::RapportConstateringen: return QStringLiteral("RapportConstateringenPage");
    }
    // Reached only for a value that is no enumerator, such as a number cast to PageEntry.
    return {};
}

} // namespace dovalek
