/*
 * Turns component records from the remote system into the stored fittings of one inspection.
 * search() finds the records by owner and object, and diagnoseEmptyResult() logs hints for a pair
 * that matched nothing; neither writes to the database. apply() takes records as they are given,
 * maps each through fittingOf(), stores its photos through an ImportFiles and swaps the old rows
 * for the new ones in one transaction. The table of photoFields() serves both sides of that swap:
 * it names the remote field to download and the column that holds the path, in new and old
 * fittings alike.
 */
#include "app/remote/noodverlichting_remote_import.h"

#include "app/db/database_service.h"
#include "app/remote/import_files.h"
#include "app/utils/error_text.h"

namespace dovalek {

namespace {

using Fitting = NoodverlichtingInstallation;

QString quotedLogValue(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

const QString NoodverlichtingRemoteImport::layout = QStringLiteral("moduleComponent");

const std::array<NoodverlichtingRemoteImport::PhotoField, 6>& NoodverlichtingRemoteImport::photoFields()
{
    // The suffixes must differ from each other: two equal ones would give one component the same
    // file name twice, and ImportFiles::write() refuses the second. The member pointer lets
    // apply() read and set the six columns in a loop.
    static const std::array<PhotoField, 6> fields = {{
        {QStringLiteral("Component_Afbeelding"), QStringLiteral("_afbeelding.jpg"),
         QStringLiteral("Component_Afbeelding"), &Fitting::photoAfbeeldingPath},
        {QStringLiteral("Component_Afbeelding_Detail"), QStringLiteral("_afbeelding_detail.jpg"),
         QStringLiteral("Component_Afbeelding_Detail"), &Fitting::photoAfbeeldingDetailPath},
        {QStringLiteral("Afbeelding 1"), QStringLiteral("_accu.jpg"), QStringLiteral("Afbeelding 1 (accu)"),
         &Fitting::photoAccuPath},
        {QStringLiteral("Afbeelding 2"), QStringLiteral("_stekker.jpg"),
         QStringLiteral("Afbeelding 2 (stekkeraansluiting)"), &Fitting::photoStekkerAansluitingPath},
        {QStringLiteral("Afbeelding 3"), QStringLiteral("_typeplaatje.jpg"),
         QStringLiteral("Afbeelding 3 (typeplaatje)"), &Fitting::photoTypePlaatjePath},
        {QStringLiteral("Afbeelding 4"), QStringLiteral("_pictogram.jpg"), QStringLiteral("Afbeelding 4 (pictogram)"),
         &Fitting::photoGebruiktPictogramPath},
    }};
    return fields;
}

QString NoodverlichtingRemoteImport::deriveStatus(const FileMakerRecord& record)
{
    // The colour words are tried from worst to best, so a text that holds several gets the worst:
    // "groen, was rood" gives R.
    const QString s = record.field(QStringLiteral("herstel_status")).trimmed().toLower();
    if (s.contains(u"rood"))
        return QStringLiteral("R");
    if (s.contains(u"oranje"))
        return QStringLiteral("O");
    if (s.contains(u"groen"))
        return QStringLiteral("G");
    // Single letters must be the whole text. A search inside the text would find the r and the o
    // in "groen" too.
    if (s == u"r" || s == u"o" || s == u"g")
        return s.toUpper();
    // Reached only when "herstel_status" gave no answer. An empty "OK" counts as good, so a
    // component with both fields blank gets G; a text outside the list, such as "nee" or "0",
    // gives R.
    const QString t = record.field(QStringLiteral("OK")).trimmed().toLower();
    if (t.isEmpty() || t == u"ja" || t == u"true" || t == u"1")
        return QStringLiteral("G");
    return QStringLiteral("R");
}

std::optional<std::int64_t> NoodverlichtingRemoteImport::componentNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The whole text has to be a number that fits 64 bits: " 42 " gives 42, while "12a", "12.5",
    // an empty text and a value out of range give nothing. Base 10 is fixed, so "010" is 10 and
    // not octal.
    const qlonglong value = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::int64_t(value);
}

NoodverlichtingInstallation NoodverlichtingRemoteImport::fittingOf(const FileMakerRecord& r, std::int64_t inspectionId,
                                                                   std::int64_t position)
{
    auto field = [&r](const char* name) { return r.field(QString::fromUtf8(name)); };
    Fitting f;
    f.inspectionId = inspectionId;
    f.componentNr = componentNumber(field("ID_Component"));
    f.name = field("Component_Naam");
    f.nameCode = field("ID_Component_Eigen_Naam");
    f.location = field("Component_Naam_Locatie");
    f.locationA = field("Component_Naam_Locatie_2");
    f.locationB = field("Component_Naam_Locatie_3");
    f.merk = field("Component_Waarde 01");
    f.lichtbron = field("Component_Waarde 02");
    f.accuType = field("Component_Waarde 03");
    f.typeNoodverlichting = field("Component_Waarde 04");
    // No remote field feeds this one, nor the two remark fields below; they start empty.
    f.typeSteker.clear();
    f.hoogte = field("Component_Waarde 05");
    f.functie = field("Component_Waarde 06");
    f.montage = field("Component_Waarde 07");
    f.chemieVanDeAccu = field("Component_Waarde 08");
    const QString type = field("Type_installatie");
    // These two defaults step in only for an empty text; a value from the remote system is taken
    // over unchanged.
    f.typeInstallatie = type.isEmpty() ? QStringLiteral("Noodverlichtingsinstallatie") : type;
    const QString onderdeel = field("locatie_tijdelijk");
    f.installatieOnderdeel = onderdeel.isEmpty() ? QStringLiteral("Noodverlichting") : onderdeel;
    f.componentFunctie = QStringLiteral("Noodverlichting");
    f.jaarVanAanleg = field("Jaarvanaanleg");
    f.inspectieDatum = field("Inspectiedatum");
    f.inspectieInterval = field("Inspectieinterval");
    f.status = deriveStatus(r);
    f.opmerkingOptie.clear();
    f.opmerking.clear();
    // The index in the record list, so the fittings keep the order in which the records came.
    f.sortOrder = position;
    return f;
}

QString NoodverlichtingRemoteImport::photoPath(const QString& documentsDir, std::int64_t inspectionId,
                                               qint64 importStamp, std::int64_t position, const QString& suffix)
{
    // Goes through the same function that ImportFiles uses for its own names, so both agree:
    // position 3 with suffix "_accu.jpg" and stamp 1000 ends in noodverlichting_1000_3_accu.jpg.
    return ImportFiles::pathOf(documentsDir, inspectionId, QStringLiteral("noodverlichting"), importStamp,
                               QString::number(position) + suffix);
}

std::vector<FileMakerRecord> NoodverlichtingRemoteImport::search(FileMakerService& client, const QString& token,
                                                                 const QString& idEigenaar, const QString& uuidObject,
                                                                 const Log& log)
{
    // Trimmed before the exact match, where a pasted blank would otherwise become part of the
    // value sought.
    const QString owner = idEigenaar.trimmed();
    const QString object = uuidObject.trimmed();
    log(QStringLiteral("Componenten zoeken op layout ") + quotedLogValue(layout) + QStringLiteral(" (ID_Eigenaar=")
        + quotedLogValue(owner) + QStringLiteral(", UUID_Object=") + quotedLogValue(object) + QStringLiteral(")…"));
    // The whole register is replaced by what this finds: the ids match exactly,
    // so a find operator in them cannot widen the search.
    std::vector<FileMakerRecord> found = client.findRecords(
        token, layout,
        {{QStringLiteral("ID_Eigenaar"), FileMakerService::exactMatch(owner)},
         {QStringLiteral("UUID_Object"), FileMakerService::exactMatch(object)}});
    log(QString::number(found.size()) + QStringLiteral(" component(en) gevonden"));
    return found;
}

void NoodverlichtingRemoteImport::diagnoseEmptyResult(FileMakerService& client, const QString& token,
                                                      const QString& idEigenaar, const Log& log)
{
    const QString owner = idEigenaar.trimmed();
    log(QStringLiteral("Diagnose: componenten zoeken op alleen ID_Eigenaar=") + quotedLogValue(owner)
        + QStringLiteral("…"));
    std::vector<FileMakerRecord> found;
    // A failing diagnosis ends in a log line and a return, so that it does not replace the outcome
    // the caller is already dealing with.
    try {
        found = client.findRecords(token, layout,
                                   {{QStringLiteral("ID_Eigenaar"), FileMakerService::exactMatch(owner)}});
    } catch (const FileMakerException& e) {
        log(QStringLiteral("  ✗ Diagnose mislukt: ") + e.message());
        return;
    } catch (const std::exception& e) {
        log(QStringLiteral("  ✗ Diagnose mislukt: ") + errorText(e));
        return;
    }
    // When even the owner alone finds nothing, the object id cannot be the cause, so the hint
    // points at the layout, the field and the owner value.
    if (found.empty()) {
        log(QStringLiteral("  0 componenten gevonden voor ID_Eigenaar=") + quotedLogValue(owner)
            + QStringLiteral(" op zich. Controleer of de layoutnaam ") + quotedLogValue(layout)
            + QStringLiteral(", het veld ") + quotedLogValue(QStringLiteral("ID_Eigenaar"))
            + QStringLiteral(" en de waarde ") + quotedLogValue(owner) + QStringLiteral(" kloppen."));
        return;
    }
    log(QStringLiteral("  ") + QString::number(found.size())
        + QStringLiteral(" component(en) gevonden voor deze eigenaar zonder UUID_Object-filter. Voorbeeld "
                         "UUID_Object-waarden:"));
    // At most five samples, enough to compare the form of the ids without filling the log; with
    // three records found, three lines follow.
    for (std::size_t i = 0; i < found.size() && i < 5; ++i) {
        QString line = QStringLiteral("    UUID_Object=")
                       + quotedLogValue(found[i].field(QStringLiteral("UUID_Object")));
        const QString name = found[i].field(QStringLiteral("Component_Naam"));
        if (!name.isEmpty())
            line += QStringLiteral("  (") + name + QLatin1Char(')');
        log(line);
    }
    log(QStringLiteral("  Vergelijk dit met de ingevoerde waarde om te zien of het formaat overeenkomt."));
}

int NoodverlichtingRemoteImport::apply(FileMakerService& client, const QString& token,
                                       const std::vector<FileMakerRecord>& records, std::int64_t inspectionId,
                                       const QString& documentsDir, const Log& log)
{
    // The references in the lambda stay valid because the other overload calls it only while it
    // runs and does not keep it.
    return apply([&client, &token](const QString& address) { return client.fetchContainerBytes(token, address); },
                 records, inspectionId, documentsDir, log);
}

int NoodverlichtingRemoteImport::apply(const Fetch& fetch, const std::vector<FileMakerRecord>& records,
                                       std::int64_t inspectionId, const QString& documentsDir, const Log& log)
{
    const std::size_t n = records.size();
    std::vector<Fitting> fittings;
    fittings.reserve(n);
    std::vector<QString> oldPhotos;
    std::vector<std::int64_t> ids;
    DatabaseService& db = DatabaseService::instance();
    // Made before the first download, so a folder that cannot be created stops the import early.
    // From here until keep() an exception, whether from a download, a write or the database,
    // removes the new files as this object goes out of scope.
    ImportFiles files(documentsDir, inspectionId, QStringLiteral("noodverlichting"));
    for (std::size_t i = 0; i < n; ++i) {
        const FileMakerRecord& record = records[i];
        const QString name = record.field(QStringLiteral("Component_Naam"));
        // The log counts from 1 and the file names from 0: the files of "Component 1/3" carry
        // position 0.
        log(QStringLiteral("Component ") + QString::number(i + 1) + QLatin1Char('/') + QString::number(n)
            + QStringLiteral(": ") + quotedLogValue(name.isEmpty() ? QStringLiteral("(zonder naam)") : name));
        log(QStringLiteral("  Foto's ophalen…"));
        Fitting fitting = fittingOf(record, inspectionId, std::int64_t(i));
        for (const PhotoField& photo : photoFields()) {
            // An empty result means no photo and leaves the column as fittingOf() set it; a fetch
            // that throws ends the whole import with the old rows untouched.
            const std::optional<QByteArray> bytes = fetch(record.field(photo.remoteField));
            if (!bytes) {
                log(QStringLiteral("    ") + photo.logName + QStringLiteral(": geen foto"));
                continue;
            }
            fitting.*photo.member = files.write(QString::number(i) + photo.suffix, *bytes);
            log(QStringLiteral("    ") + photo.logName + QStringLiteral(": opgeslagen (")
                + QString::number(bytes->size()) + QStringLiteral(" bytes)"));
        }
        fittings.push_back(std::move(fitting));
    }
    log(QStringLiteral("Bestaande noodverlichting in deze inspectie verwijderen…"));
    // Downloads are finished by now, so the transaction does not stay open while waiting for the
    // network. It also runs for an empty record list: the old fittings are then deleted, none is
    // inserted and the result is 0.
    db.runInTransaction([&] {
        // The old paths must be collected before the delete, because afterwards no row of this
        // inspection tells them. The files themselves stay until the commit, as a rollback brings
        // back the rows that name them.
        for (const Fitting& old : db.getNoodverlichtingInstallations(inspectionId)) {
            for (const PhotoField& photo : photoFields()) {
                if (const std::optional<QString>& path = old.*photo.member; path && !path->isEmpty())
                    oldPhotos.push_back(*path);
            }
        }
        db.deleteAllNoodverlichtingInstallations(inspectionId);
        // Into an emptied register: the sort orders come out 0..n-1.
        for (const Fitting& f : fittings)
            ids.push_back(db.insertNoodverlichtingInstallation(f));
    });
    // Must follow the commit directly. Earlier, a rollback would leave files without rows; later,
    // an exception from a log call would remove files that the committed rows already name.
    files.keep();
    ImportFiles::releaseReplaced(
        db, oldPhotos, [&log](const QString& error) { log(QStringLiteral("  Oude foto niet verwijderd: ") + error); });
    // Reported only now, since ids handed out inside a transaction that rolls back would name
    // fittings that do not exist.
    for (const std::int64_t id : ids)
        log(QStringLiteral("  ✓ Opgeslagen als installatie #") + QString::number(id));
    log(QStringLiteral("Klaar: ") + QString::number(ids.size()) + QStringLiteral(" noodverlichting(en) geïmporteerd."));
    return int(ids.size());
}

} // namespace dovalek
