/*
 * Turns one downloaded remote report into the rows and files of a local inspection. apply() works
 * in a fixed order: it moves the photos and builds the defects and switchboards in memory, writes
 * the object photo to a pending file, stores the rows in one transaction, and then puts the
 * remaining files in place and releases those of replaced rows. The converters keep no state
 * between calls and need no database. Photos are matched to their records by list index, so the
 * order of both lists has to stay the same.
 */
#include "app/remote/remote_report_import.h"

#include "app/db/database_service.h"
#include "app/models/classification.h"
#include "app/models/title_page.h"
#include "app/platform/app_paths.h"
#include "app/platform/file_writing.h"
#include "app/remote/import_files.h"
#include "app/utils/app_exception.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <limits>

namespace dovalek {

namespace {

using Json = nlohmann::ordered_json;

// Joins the field texts in the order given and skips empty ones, so no doubled or dangling
// separator appears: "A", "" and "3" with a space give "A 3". The result is empty when all fields
// are, which switchboardFrom() uses to choose a default.
QString joinNonEmpty(const FileMakerRecord& record, std::initializer_list<const char*> fields, const QString& separator)
{
    QStringList parts;
    for (const char* name : fields) {
        const QString text = record.field(QString::fromUtf8(name));
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(separator);
}

// The order of the names is their priority: the first field with a text wins and later ones are
// not read. An empty result means that none of them had a text.
QString firstNonEmpty(const FileMakerRecord& record, std::initializer_list<const char*> fields)
{
    for (const char* name : fields) {
        const QString text = record.field(QString::fromUtf8(name));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

Json recordJson(const FileMakerRecord& record)
{
    // Each inner pair starts with a string, which makes nlohmann build an object with two keys
    // instead of an array of arrays.
    return Json{{"recordId", record.recordId.toStdString()}, {"fieldData", record.fieldData}};
}

// A missing record becomes an empty object, not null, so a reader of the record file finds an
// object under the key either way.
Json optionalRecordJson(const std::optional<FileMakerRecord>& record)
{
    return record ? recordJson(*record) : Json::object();
}

Json listJson(const std::vector<FileMakerRecord>& records)
{
    Json list = Json::array();
    for (const FileMakerRecord& record : records)
        list.push_back(recordJson(record));
    return list;
}

// Both wordings take the path as %1 and the reason as %2, so a new wording needs the same
// placeholders.
constexpr FailureWords kDownloadNotStored{"Bestand %1 kon niet worden opgeslagen: %2",
                                          "The file %1 could not be stored: %2"};

// Turns the failure value of saveWhole() into an exception, so that a caller can end its work or
// catch it in one place.
void writeDownload(const QString& path, const QByteArray& bytes)
{
    if (const std::optional<FileFailure> failure = saveWhole(path, bytes))
        throw failure->exception(kDownloadNotStored, path);
}

// A photo list may be shorter than the record list it belongs to. An index past its end counts as
// no photo, just like an empty entry.
std::optional<QString> photoAt(const std::vector<std::optional<QString>>& photos, std::size_t i)
{
    return i < photos.size() ? photos[i] : std::nullopt;
}

} // namespace

// The exact integer parse comes first, because a double holds every whole number only up to 2^53.
// The decimal route serves texts such as "3.9", which gives 3, "-3.9", which gives -3, and "1e3",
// which gives 1000. Empty, malformed and out-of-range text gives nothing, so it can be told apart
// from a real zero.
std::optional<std::int64_t> RemoteReportImport::wholeNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    // Only digits, a sign and one point count; "3,0" is not a number here.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    const double value = text.toDouble(&ok);
    // The limit lies just under 2^63, about 9.223e18, so the cast below cannot overflow, which
    // would be undefined behaviour. A plain integer between the limit and 2^63 has already been
    // returned by the first parse.
    if (!ok || !std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(value));
}

void RemoteReportImport::applyPlanTexts(InspectionDetail& detail, const std::optional<FileMakerRecord>& plan)
{
    if (!plan)
        return;
    // The names in each list are alternatives for the same text, tried from left to right. The
    // check for an empty result is what keeps a text already in the detail when the plan has none.
    auto take = [&](QString& field, std::initializer_list<const char*> names) {
        const QString text = firstNonEmpty(*plan, names);
        if (!text.isEmpty())
            field = text;
    };
    take(detail.scopeDescription, {"Omvang", "omvang_beschrijving", "ScopeDescription"});
    // The ï stands in the source as UTF-8 bytes and is read with QString::fromUtf8(), so saving
    // this file in another encoding would break the lookup of these names.
    take(detail.notInspectedParts, {"NietGeïnspecteerd", "niet_geïnspecteerd"});
    take(detail.notInspectedReason, {"RedenNietGeïnspecteerd", "reden_niet_geinspecteerd"});
    take(detail.inspectionReason, {"AanleidingInspectie", "aanleiding_inspectie", "Aanleiding"});
    take(detail.performedAccordingTo, {"UitgevoerdVolgens", "uitgevoerd_volgens", "Uitgevoerd_Norm"});
    take(detail.testedAgainst, {"GetoetsdTegen", "getoetst_tegen", "Norm"});
    take(detail.methodeVisueleInspectie, {"MethodeVisueleInspectie", "methode_visuele_inspectie"});
    take(detail.methodeMetingen, {"MethodeMetingen", "methode_metingen"});
    take(detail.methodeAanvullendOnderzoek, {"MethodeAanvullend", "methode_aanvullend"});
    take(detail.methodeCriteria, {"MethodeCriteria", "methode_criteria"});
    take(detail.inleidingToelichting, {"Inleiding", "inleiding", "InleidingToelichting"});
}

// Only builds the defect in memory; apply() inserts it later, inside the transaction. The photo
// paths are taken over as given, so the files must already have their final names.
Defect RemoteReportImport::defectFrom(const FileMakerRecord& finding, std::int64_t inspectionId,
                                      const std::optional<QString>& photo1, const std::optional<QString>& photo2)
{
    Defect defect;
    defect.inspectionId = inspectionId;
    defect.location = joinNonEmpty(finding, {"Locatie_Gebouwdeel", "Locatie_Verdieping", "Locatie_Ruimte"},
                                   QStringLiteral(" "));
    defect.description = joinNonEmpty(finding, {"Afwijking", "afwijkingen"}, QStringLiteral("\n"));
    defect.photo1Path = photo1;
    defect.photo2Path = photo2;
    const QString kwalificatie = finding.field(QStringLiteral("kwalificatie"));
    // A text that Classification does not know is replaced by other(), so free text from the
    // remote field does not end up as a class.
    defect.classification = Classification::isKnown(kwalificatie) ? kwalificatie : Classification::other();
    return defect;
}

// A missing or unreadable number stays without a value, whereas an empty system or protection gets
// a default text.
Switchboard RemoteReportImport::switchboardFrom(const FileMakerRecord& record, std::int64_t inspectionId,
                                                const std::optional<QString>& photo1,
                                                const std::optional<QString>& photo2)
{
    Switchboard board;
    board.inspectionId = inspectionId;
    board.name = record.field(QStringLiteral("verdelerNaam"));
    board.location = joinNonEmpty(record, {"Locatie_Gebouwdeel", "Locatie_Verdieping", "Locatie_Ruimte"},
                                  QStringLiteral(" "));
    const QString stelsel = record.field(QStringLiteral("Stelsel"));
    board.system = stelsel.isEmpty() ? QStringLiteral("TN-S") : stelsel;
    board.mainSwitchCurrent = wholeNumber(record.field(QStringLiteral("verdelerHoofdschakelaar 1_Vermogen")));
    board.mainSwitchPoles = wholeNumber(record.field(QStringLiteral("1_aantal polen")));
    board.cableCrossSection = wholeNumber(record.field(QStringLiteral("verdelerVoeding_Leiding_doorsnede")));
    // "C" and "25 A" give "C 25 A", and one of the two alone is used as it is. The default below
    // applies only when both are empty.
    const QString protection = joinNonEmpty(
        record, {"verdelerVoeding_Voorbeveiliging_Karakteristiek", "verdelerVoeding_Voorbeveiliging_stroom"},
        QStringLiteral(" "));
    board.protection = protection.isEmpty() ? QStringLiteral("B 40 A") : protection;
    board.photo1Path = photo1;
    board.photo2Path = photo2;

    const std::vector<QString>& visual = Switchboard::defaultVisualInspectionLabels();
    // The last two lines have no remote field and stay "N.v.t.".
    for (std::size_t i = 0; i < visual.size() && i < 11; ++i) {
        // The fields count from 1 and the labels from 0, so visual[0] takes "Visuele inspectie1".
        // The pairing rests on the order of the default labels alone: moving a label would put
        // answers under the wrong line.
        const QString answer = record.field(QStringLiteral("Visuele inspectie%1").arg(i + 1));
        // An empty answer is not written, so the line keeps the value a new Switchboard starts
        // with.
        if (!answer.isEmpty())
            board.visualInspection.set(visual[i], answer);
    }
    const std::vector<QString>& measurements = Switchboard::defaultMeasurementLabels();
    // Works like the loop above with "Metingen_1" to "Metingen_4". The test on size() keeps the
    // index in range should the label list become shorter.
    for (std::size_t i = 0; i < measurements.size() && i < 4; ++i) {
        const QString answer = record.field(QStringLiteral("Metingen_%1").arg(i + 1));
        if (!answer.isEmpty())
            board.measurements.set(measurements[i], answer);
    }
    return board;
}

QString RemoteReportImport::recordFileText(const FileMakerImportResult& result,
                                           const std::optional<QString>& objectPhotoPath, qint64 objectPhotoSize)
{
    // ordered_json keeps the keys in the order in which they are set here, so these lines also
    // decide the layout of the text the user sees.
    Json json = Json::object();
    json["moduleRapport"] = recordJson(result.rapport);
    json["moduleKlant"] = optionalRecordJson(result.klant);
    json["moduleObject"] = optionalRecordJson(result.object);
    json["modulePlan"] = optionalRecordJson(result.plan);
    json["moduleConstatering"] = listJson(result.constateringen);
    json["moduleSVI"] = listJson(result.svi);
    if (objectPhotoPath)
        json["Objectfoto"] = Json{{"opgeslagen", objectPhotoPath->toStdString()}, {"bytes", objectPhotoSize}};
    // With the replace handler, invalid UTF-8 becomes U+FFFD instead of an exception. apply()
    // calls this after the commit, when an exception would report a failed import although its
    // rows are stored.
    return QString::fromStdString(json.dump(2, ' ', false, Json::error_handler_t::replace));
}

std::optional<QString> RemoteReportImport::takePhotoFile(ImportFiles& files, const std::optional<QString>& temporary,
                                                         const QString& name)
{
    if (!temporary)
        return std::nullopt;
    return files.take(*temporary, name);
}

QString RemoteReportImport::apply(DatabaseService& db, std::int64_t inspectionId, const FileMakerImportResult& result)
{
    const QString id = QString::number(inspectionId);
    const QString documents = AppPaths::documentsDir();

    // The photos first, under names of this download: a failed photo write
    // ends the import before anything stored changed, and no file that a row
    // (of this inspection or of a duplicate) shows is written over.
    ImportFiles files(documents, inspectionId, QStringLiteral("quarvelo"));
    std::vector<Defect> defects;
    // The index ties a finding to its photos and also goes into the requested names: the first
    // finding asks for constatering_0_1.jpg for its photo and constatering_0_2.jpg for its detail
    // photo.
    for (std::size_t i = 0; i < result.constateringen.size(); ++i) {
        const QString n = QString::number(i);
        const auto photo1 = takePhotoFile(files, photoAt(result.constateringFotos, i),
                                          QStringLiteral("constatering_%1_1.jpg").arg(n));
        const auto photo2 = takePhotoFile(files, photoAt(result.constateringDetailFotos, i),
                                          QStringLiteral("constatering_%1_2.jpg").arg(n));
        defects.push_back(defectFrom(result.constateringen[i], inspectionId, photo1, photo2));
    }
    std::vector<Switchboard> switchboards;
    for (std::size_t i = 0; i < result.svi.size(); ++i) {
        const QString n = QString::number(i);
        const auto photo1 = takePhotoFile(files, photoAt(result.sviFotos, i),
                                          QStringLiteral("verdeler_%1_1.jpg").arg(n));
        const auto photo2 = takePhotoFile(files, photoAt(result.sviDetailFotos, i),
                                          QStringLiteral("verdeler_%1_2.jpg").arg(n));
        switchboards.push_back(switchboardFrom(result.svi[i], inspectionId, photo1, photo2));
    }
    // No row shows the object photo: it keeps one name per inspection and
    // replaces the previous one only once the rows are committed.
    const QString objectPhotoPath = documents + QStringLiteral("/quarvelo_objectfoto_%1.jpg").arg(id);
    // QSaveFile writes to a temporary file and replaces the target at commit(); destroyed without
    // a commit, it discards what was written. An exception before that point therefore leaves the
    // previous object photo as it was.
    std::optional<QSaveFile> objectPhotoFile;
    qint64 objectPhotoSize = 0;
    if (result.objectfoto) {
        QFile source(*result.objectfoto);
        objectPhotoFile.emplace(objectPhotoPath);
        // Cleared before opening and reading, so that a value left by an earlier call is not
        // reported as the reason for this failure.
        errno = 0;
        if (!source.open(QIODevice::ReadOnly))
            throw FileFailure::of(source, errno).exception(kDownloadNotStored, objectPhotoPath);
        errno = 0;
        // Unbuffered makes a full disk show up in the write itself, while the import can still be
        // ended, and not at a later flush.
        if (!objectPhotoFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw FileFailure::of(*objectPhotoFile, errno).exception(kDownloadNotStored, objectPhotoPath);
        for (;;) {
            errno = 0;
            const QByteArray chunk = source.read(1 << 20);
            // read() returns an empty chunk both at the end and on an error, so the error is
            // tested first; otherwise a cut-off copy would pass as complete. Chunks of at most 1
            // MiB keep a large photo out of memory.
            if (source.error() != QFileDevice::NoError)
                throw FileFailure::of(source, errno).exception(kDownloadNotStored, objectPhotoPath);
            if (chunk.isEmpty())
                break;
            if (const std::optional<FileFailure> failure = writeWhole(*objectPhotoFile, chunk))
                throw failure->exception(kDownloadNotStored, objectPhotoPath);
            objectPhotoSize += chunk.size();
        }
    }
    const QString datum = result.rapport.field(QStringLiteral("Datum"));

    // The paths are known only from the old rows, so they are gathered before those are deleted.
    // The files themselves stay until after the commit.
    std::vector<QString> replaced;
    auto noteReplaced = [&replaced](const std::optional<QString>& path) {
        if (path && !path->isEmpty())
            replaced.push_back(*path);
    };
    db.runInTransaction([&] {
        std::optional<InspectionDetail> detail = db.getInspectionDetail(inspectionId);
        // An inspection may have no detail row yet. After the insert it is read again, so that the
        // update below works on the row as the database holds it.
        if (!detail) {
            InspectionDetail fresh;
            fresh.inspectionId = inspectionId;
            db.insertInspectionDetail(fresh);
            detail = db.getInspectionDetail(inspectionId);
            if (!detail)
                throw AppException(QStringLiteral("Inspectiegegevens konden niet worden aangemaakt"));
        }
        applyPlanTexts(*detail, result.plan);
        db.updateInspectionDetail(*detail);

        // An empty list leaves the existing defects and their photos in place; a report without
        // findings does not clear them. A filled list replaces the whole set, which keeps a
        // repeated import from adding the same defects twice.
        if (!defects.empty()) {
            for (const Defect& old : db.getDefects(inspectionId)) {
                noteReplaced(old.photo1Path);
                noteReplaced(old.photo2Path);
            }
            db.deleteAllDefects(inspectionId);
            for (const Defect& defect : defects)
                db.insertDefect(defect);
        }
        // Decided apart from the defects, so one report can replace one set and leave the other.
        if (!switchboards.empty()) {
            for (const Switchboard& old : db.getSwitchboards(inspectionId)) {
                noteReplaced(old.photo1Path);
                noteReplaced(old.photo2Path);
            }
            db.deleteAllSwitchboards(inspectionId);
            for (const Switchboard& board : switchboards)
                db.insertSwitchboard(board);
        }
        // The date is stored as the remote text, without parsing. When it is empty, the title page
        // is neither changed nor created.
        if (!datum.isEmpty()) {
            TitlePage titlePage = db.getOrCreateTitlePage(inspectionId);
            titlePage.inspectionDate = datum;
            db.updateTitlePage(titlePage);
        }
    });
    // Reached only when the transaction has returned normally, since an exception skips it. From
    // here on the new photos belong to stored rows.
    files.keep();
    // The rows are stored; the object photo and the record file are copies
    // for the user, and a failure to put them in place changes nothing stored.
    std::optional<QString> objectPhoto;
    // Has to come before recordFileText(), because the text mentions the object photo only when it
    // is really in place. A failed commit just leaves that entry out.
    if (objectPhotoFile && objectPhotoFile->commit())
        objectPhoto = objectPhotoPath;
    const QString recordText = recordFileText(result, objectPhoto, objectPhotoSize);
    try {
        writeDownload(documents + QStringLiteral("/download_%1.json").arg(id), recordText.toUtf8());
    } catch (const AppException&) {
        // The record file is a convenience copy; the import stands without it.
    }
    // Comes after the commit because a deleted file cannot be rolled back, while the old rows
    // could still have returned.
    ImportFiles::releaseReplaced(db, replaced, [](const QString&) {
        // A file that could not go is left over, never a row without its file.
    });
    // The text is returned even when its file could not be written, so the page can show it either
    // way.
    return recordText;
}

} // namespace dovalek
