#pragma once

#include "app/ui/focus_intent.h"
#include "app/ui/pane_gate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace dovalek {

class Page;
struct Defect;
struct MeasurementInstrument;

// The pages of the other areas of the program that the shell opens.
enum class PageEntry {
    // The shell's own pages: the list of inspections (no id) and the menu of one.
    Home,
    InspectionMenu,
    // Built with the inspection id.
    TitlePage,
    Inleiding,
    GeneralData,
    InspectionDetails,
    Eindbeoordeling,
    ChecklistsList,
    SwitchboardsList,
    SolarInstallationsList,
    NoodverlichtingList,
    DefectsList,
    HerstelOverview,
    TekeningenList,
    Meetgegevens,
    BijlagenList,
    Herstelverklaring,
    Download,
    // Built without arguments (the id passed is ignored).
    CompanyDetails,
    Standards,
    ReportTemplates,
    RapportConstateringen,
    // allPages() runs from Home to RapportConstateringen: add new entries above it.
};

// The documents that the home screen has made, each returning the written file.
enum class DocumentEntry {
    ReportPdf,
    ConstateringPdf,
    SwitchboardsConstateringPdf,
    HerstelPdf,
    NoodverlichtingPdf,
    NoodverlichtingInternPdf,
    SamplePdf, // takes no inspection
    XmlExport,
};

// A written document and what it had to leave out (a photo that would not
// decode, a drawing that could not be rendered); the caller shows both.
// Without a path nothing was written, and `reason` says why (an inspection
// without defects has no findings to report).
struct BuiltDocument {
    BuiltDocument(QString filePath = {}, QStringList leftOut = {})
        : path(std::move(filePath))
        , notices(std::move(leftOut))
    {
    }
    static BuiltDocument nothingWritten(QString why)
    {
        BuiltDocument document;
        document.reason = std::move(why);
        return document;
    }
    QString path;
    QStringList notices;
    // The same notices in English, in their order, where the builder words
    // them so (a report's); EntryPoints::document() shows them in the
    // language of the window that asked.
    QStringList noticesInEnglish;
    QString reason;
};

// The one place through which the home screen, the inspection menu, the
// navigation bar and the settings page reach the pages and services of the rest
// of the program. Each area plugs its real page or builder in at start-up; an
// entry that nothing has filled opens a page saying that this part is not
// available yet, and a document without builder fails with a clear message.
// Builders run off the UI thread and must not touch widgets.
class EntryPoints {
public:
    using PageFactory = std::function<Page*(std::int64_t inspectionId)>;
    // The record a page of the entry edits, as that page names it (RecordHolder).
    using PageRecord = std::function<RecordRef(std::int64_t inspectionId)>;
    using DocumentBuilder = std::function<BuiltDocument(std::int64_t inspectionId)>;
    using ZipImporter = std::function<std::int64_t(const QByteArray& zipBytes)>;

    static EntryPoints& instance();

    // With `record`, the page opens only once every other editor of that
    // record in the window passed its gate (openRecordPage): one editor per record.
    void setPage(PageEntry entry, PageFactory factory, PageRecord record = {});
    bool hasPage(PageEntry entry) const;
    // A new page for the entry; the placeholder page when none is registered.
    Page* makePage(PageEntry entry, std::int64_t inspectionId = 0) const;
    // Pushes the entry's page onto the navigator of `context`, for a page of
    // one record through openRecordPage; waits for nothing. With `firstField`, the page opens with the keyboard in its
    // first field unless the user moved the focus since then.
    void openPage(QWidget* context, PageEntry entry, std::int64_t inspectionId = 0,
                  std::optional<FocusIntent> firstField = std::nullopt) const;

    // Pages opened with more than an inspection id. Each area registers its
    // own; until then the placeholder page opens.
    using DefectDetailFactory = std::function<Page*(std::int64_t defectId, std::int64_t inspectionId)>;
    using HerstelFactory =
        std::function<Page*(std::int64_t defectId, std::int64_t inspectionId, const QString& heading)>;
    using DefectAnnotationFactory = std::function<Page*(std::int64_t defectId, int photoNumber,
                                                        const QString& photoPath, const QString& classification)>;
    using MeldingFactory =
        std::function<Page*(std::int64_t inspectionId, const Defect& defect, const QString& displayNumber)>;
    // Without an instrument the page makes a new one.
    using MeasurementInstrumentFactory = std::function<Page*(const std::optional<MeasurementInstrument>& instrument)>;

    void setDefectDetailPage(DefectDetailFactory factory) { defectDetail_ = std::move(factory); }
    void setHerstelPage(HerstelFactory factory) { herstel_ = std::move(factory); }
    void setDefectAnnotationScreen(DefectAnnotationFactory factory) { defectAnnotation_ = std::move(factory); }
    void setMeldingPage(MeldingFactory factory) { melding_ = std::move(factory); }
    void setMeasurementInstrumentPage(MeasurementInstrumentFactory factory) { instrument_ = std::move(factory); }

    Page* makeDefectDetailPage(std::int64_t defectId, std::int64_t inspectionId) const;
    // Pushes the defect's editor page on the navigator of `from`'s window; a
    // widget that sits in no window any more opens nothing. A defect just made
    // opens with the keyboard in its first field (`firstField`: when it was asked for).
    void pushDefectDetailPage(QWidget* from, std::int64_t defectId, std::int64_t inspectionId,
                              std::optional<FocusIntent> firstField = std::nullopt) const;
    Page* makeHerstelPage(std::int64_t defectId, std::int64_t inspectionId, const QString& heading) const;
    Page* makeDefectAnnotationScreen(std::int64_t defectId, int photoNumber, const QString& photoPath,
                                     const QString& classification) const;
    Page* makeMeldingPage(std::int64_t inspectionId, const Defect& defect, const QString& displayNumber) const;
    Page* makeMeasurementInstrumentPage(const std::optional<MeasurementInstrument>& instrument) const;

    void setDocument(DocumentEntry entry, DocumentBuilder builder);
    bool hasDocument(DocumentEntry entry) const;
    // The builder of the entry, by value, so that a job can carry it to
    // another thread; without a builder one that throws AppException.
    DocumentBuilder document(DocumentEntry entry) const;

    void setZipImporter(ZipImporter importer);
    bool hasZipImporter() const { return bool(zipImporter_); }
    ZipImporter zipImporter() const;

    // Back to what the program has built in (tests start from here): every
    // area's registration function (app/screens/areas.h) runs once.
    void reset();

    // The class name of the page an entry stands for ("TitlePageScreen").
    static QString pageName(PageEntry entry);
    // Every entry, in declaration order (the screenshot gallery opens them all).
    static std::vector<PageEntry> allPages();

private:
    EntryPoints();

    std::map<PageEntry, PageFactory> pages_;
    std::map<PageEntry, PageRecord> pageRecords_;
    DefectDetailFactory defectDetail_;
    HerstelFactory herstel_;
    DefectAnnotationFactory defectAnnotation_;
    MeldingFactory melding_;
    MeasurementInstrumentFactory instrument_;
    std::map<DocumentEntry, DocumentBuilder> documents_;
    ZipImporter zipImporter_;
};

} // namespace dovalek
