#include "app/exchange/xml_import_service.h"

#include "app/db/database_service.h"
#include "app/exchange/inspection_xml_reader.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"

namespace dovalek {

XmlImportService::XmlImportService(DatabaseService& database)
    : database_(database)
{
}

XmlImportService::XmlImportService()
    : XmlImportService(DatabaseService::instance())
{
}

std::int64_t XmlImportService::importFromZip(const QByteArray& zipBytes) const
{
    const ZipArchive archive = ZipArchive::fromBytes(zipBytes);
    for (const ZipArchive::Entry& entry : archive.entries()) {
        if (entry.isDirectory || !entry.name.toLower().endsWith(QLatin1String(".xml")))
            continue;
        if (entry.size > maxXmlSize)
            throw AppException(QStringLiteral("Het XML-bestand in het ZIP-bestand is te groot (meer dan %1 MB)")
                                   .arg(maxXmlSize / (1024 * 1024)));
        // Inflated a piece at a time into the reader: the whole document is
        // never held, and every check of the entry has run before anything is stored.
        ZipArchive::EntryReader piece = archive.openEntry(entry, maxXmlSize);
        return store_(InspectionXmlReader::read([&] { return piece.next(kPieceSize); }));
    }
    throw AppException(QStringLiteral("Geen XML-bestand gevonden in ZIP"));
}

std::int64_t XmlImportService::store_(InspectionXmlReader::Content content) const
{
    std::int64_t id = 0;
    database_.runInTransaction([&] {
        id = database_.createInspection();
        if (const auto& t = content.titlePage) {
            TitlePage page = database_.getOrCreateTitlePage(id);
            page.title = t->title;
            page.inspectionDate = t->inspectionDate;
            page.identificationCode = t->identificationCode;
            page.projectNumber = t->projectNumber;
            database_.updateTitlePage(page);
        }
        if (content.generalData) {
            GeneralData g = *content.generalData;
            g.inspectionId = id;
            database_.insertGeneralData(g);
        }
        if (content.inspectionDetail) {
            InspectionDetail d = *content.inspectionDetail;
            d.inspectionId = id;
            database_.insertInspectionDetail(d);
        }
        for (Switchboard s : content.switchboards) {
            s.inspectionId = id;
            database_.insertSwitchboard(s);
        }
        for (SolarInstallation s : content.solarInstallations) {
            s.inspectionId = id;
            database_.insertSolarInstallation(s);
        }
        // Handed over, so that a long description is let go as soon as it is
        // bound; numbered here, for the inspection is new and holds none yet.
        std::int64_t sortOrder = 0;
        for (Defect& d : content.defects) {
            d.inspectionId = id;
            database_.insertDefectAt(std::move(d), sortOrder++);
        }
    });
    return id;
}

} // namespace dovalek
