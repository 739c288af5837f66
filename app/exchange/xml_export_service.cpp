/*
 * Turns one stored inspection into an XML document and saves it in the exports folder. The records
 * are first gathered into a single in-memory structure, the document is built from that alone, and
 * the bytes are then written in one go. Building can also collect the paths of fields whose text
 * loses characters in XML, which the caller gets back beside the file's path. The inspection is
 * marked as exported only after the write has succeeded, so a failed write leaves its status as it
 * was.
 */
#include "app/exchange/xml_export_service.h"

#include "app/db/database_service.h"
#include "app/platform/file_writing.h"
#include "app/platform/photo_service.h"
#include "app/platform/pretty_xml_writer.h"
#include "app/utils/app_exception.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

#include <algorithm>

namespace dovalek {

namespace {

// A missing number becomes an empty element text, while a stored 0 becomes "0", so the two stay
// apart. InspectionXmlReader::wholeNumber turns the empty text back into no value.
QString numberText(const std::optional<std::int64_t>& value)
{
    return value ? QString::number(*value) : QString();
}

// The line's name goes into an attribute and the answer into the text, so free-form line names
// never have to be valid element names. The reader looks for exactly this form: "item" elements
// with a "name" attribute.
void writeChecklist(PrettyXmlWriter& xml, const QString& name, const OrderedStringMap& map)
{
    // An empty checklist still leaves its element in the document, without items.
    if (map.empty()) {
        xml.emptyElement(name);
        return;
    }
    xml.startElement(name);
    for (const auto& [line, answer] : map.entries())
        xml.textElement(QStringLiteral("item"), answer, {{QStringLiteral("name"), line}});
    xml.endElement();
}

// Ordered as the report shows them: by sort_order, then by id.
template <typename T>
std::vector<T> bySortOrder(std::vector<T> list)
{
    // A record without an id counts as id 0 and so comes before positive ids with the same
    // sort_order. For example, (order 2, id 5), (order 1, id 9), (order 1, id 7) becomes ids 7, 9,
    // 5. Records equal in both keep the order in which they came in.
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) {
        if (a.sortOrder != b.sortOrder)
            return a.sortOrder < b.sortOrder;
        return a.id.value_or(0) < b.id.value_or(0);
    });
    return list;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file appears under its name only once it is complete.
    if (const std::optional<FileFailure> failure = saveWhole(path, bytes))
        throw failure->exception(
            {"XML-bestand kan niet worden geschreven: %1 (%2)", "The XML file cannot be written: %1 (%2)"},
            QDir::toNativeSeparators(path));
}

} // namespace

XmlExportService::XmlExportService(DatabaseService& database)
    : database_(database)
{
}

// Works on the application's shared database; the other constructor takes one from the caller.
// Only a reference is kept, so the database must outlive the service.
XmlExportService::XmlExportService()
    : XmlExportService(DatabaseService::instance())
{
}

XmlExportService::Content XmlExportService::read(std::int64_t inspectionId) const
{
    Content content;
    content.id = inspectionId;
    content.inspection = database_.getInspection(inspectionId);
    content.titlePage = database_.getTitlePage(inspectionId);
    content.generalData = database_.getGeneralData(inspectionId);
    content.inspectionDetail = database_.getInspectionDetail(inspectionId);
    content.switchboards = bySortOrder(database_.getSwitchboards(inspectionId));
    // Solar installations keep the order in which the database returns them; only switchboards and
    // defects are sorted here.
    content.solarInstallations = database_.getSolarInstallations(inspectionId);
    content.defects = bySortOrder(database_.getDefects(inspectionId));
    return content;
}

// Element names and nesting here must match what InspectionXmlReader looks up, as it passes over
// names it does not know without an error. Passing null for lossyFields skips the check for lost
// characters; the document comes out the same.
QByteArray XmlExportService::buildDocument(const Content& c, QStringList* lossyFields)
{
    PrettyXmlWriter xml;
    // The open groups, numbered where they repeat, to name a field that lost
    // characters (below the root, which every field shares).
    QStringList where;
    // The check runs on the text as stored, before the writer gets it. A description in the third
    // defect is reported as "defects/defect 3/description", and a field directly under the root by
    // its name alone. A path is listed once, in document order.
    const auto field = [&](const char* name, const QString& text) {
        if (lossyFields && PrettyXmlWriter::losesCharacters(text)) {
            const QString path = (where.mid(1) + QStringList{QString::fromLatin1(name)}).join(QLatin1Char('/'));
            if (!lossyFields->contains(path))
                lossyFields->append(path);
        }
        xml.textElement(QString::fromLatin1(name), text);
    };
    QHash<QString, int> counts;
    // Opens the element and adds its label to the path. The number exists only in the label; the
    // element itself keeps its plain name.
    const auto group = [&](const char* name) {
        QString label = QString::fromLatin1(name);
        // Taken before the new label is appended, so that the counter belongs to the enclosing
        // group and records of one list count on from 1.
        const QString parent = where.join(QLatin1Char('/'));
        // Repeated records ("switchboard", "defect") are told apart by their number.
        if (label == u"switchboard" || label == u"solar_installation" || label == u"defect")
            label += QLatin1Char(' ') + QString::number(++counts[parent + QLatin1Char('/') + label]);
        where.append(label);
        xml.startElement(QString::fromLatin1(name));
    };
    // Only shortens the path; it does not close the element. Each group therefore needs both
    // xml.endElement() and endGroup(), or later fields would be reported under the wrong path.
    const auto endGroup = [&] {
        if (!where.isEmpty())
            where.removeLast();
    };
    // A loss in a line's name or its answer is reported under the checklist as a whole, so several
    // damaged lines give one entry.
    const auto checklist = [&](const char* name, const OrderedStringMap& map) {
        for (const auto& [line, answer] : map.entries()) {
            if (lossyFields && (PrettyXmlWriter::losesCharacters(line) || PrettyXmlWriter::losesCharacters(answer))) {
                const QString path = (where.mid(1) + QStringList{QString::fromLatin1(name)}).join(QLatin1Char('/'));
                if (!lossyFields->contains(path))
                    lossyFields->append(path);
            }
        }
        writeChecklist(xml, QString::fromLatin1(name), map);
    };

    group("inspection");
    field("id", QString::number(c.id));
    // These elements are written even without an inspection record, then with empty text.
    field("created_at", c.inspection ? c.inspection->createdAt : QString());
    field("updated_at", c.inspection ? c.inspection->updatedAt : QString());
    field("status", c.inspection ? c.inspection->status : QString());

    // A section without a record is left out entirely instead of being written empty, so that on
    // reading it is absent too.
    if (const auto& t = c.titlePage) {
        group("title_page");
        field("title", t->title);
        field("photo_path", t->photoPath.value_or(QString()));
        field("inspection_date", t->inspectionDate);
        field("identification_code", t->identificationCode);
        field("project_number", t->projectNumber);
        xml.endElement();
        endGroup();
    }

    if (const auto& g = c.generalData) {
        group("general_data");
        group("client");
        field("company", g->clientCompany);
        field("address", g->clientAddress);
        field("postal_city", g->clientPostalCity);
        field("contact", g->clientContact);
        xml.endElement();
        endGroup();
        group("inspection_address");
        field("name", g->inspectionAddressName);
        field("street", g->inspectionAddressStreet);
        field("postal_city", g->inspectionAddressPostalCity);
        field("contact", g->inspectionAddressContact);
        xml.endElement();
        endGroup();
        group("inspector");
        field("company", g->inspectorCompany);
        field("address", g->inspectorAddress);
        field("postal_city", g->inspectorPostalCity);
        field("phone", g->inspectorPhone);
        field("email", g->inspectorEmail);
        field("contact", g->inspectorContact);
        field("inspectors", g->inspectors);
        xml.endElement();
        endGroup();
        xml.endElement();
        endGroup();
    }

    if (const auto& d = c.inspectionDetail) {
        group("inspection_details");
        group("scope");
        field("description", d->scopeDescription);
        field("not_inspected_parts", d->notInspectedParts);
        field("not_inspected_reason", d->notInspectedReason);
        xml.endElement();
        endGroup();
        group("basis");
        field("inspection_reason", d->inspectionReason);
        field("performed_according_to", d->performedAccordingTo);
        field("tested_against", d->testedAgainst);
        xml.endElement();
        endGroup();
        xml.endElement();
        endGroup();
    }

    // An empty list gets no enclosing element; the same holds for the two lists below.
    if (!c.switchboards.empty()) {
        group("switchboards");
        for (const Switchboard& s : c.switchboards) {
            group("switchboard");
            field("name", s.name);
            field("location", s.location);
            field("system", s.system);
            field("short_circuit_current", numberText(s.shortCircuitCurrent));
            field("protection", s.protection);
            field("protection_class", s.protectionClass);
            field("cable_cross_section", numberText(s.cableCrossSection));
            field("cable_length", numberText(s.cableLength));
            field("main_switch_current", numberText(s.mainSwitchCurrent));
            field("main_switch_poles", numberText(s.mainSwitchPoles));
            checklist("visual_inspection", s.visualInspection);
            checklist("measurements", s.measurements);
            xml.endElement();
            endGroup();
        }
        xml.endElement();
        endGroup();
    }

    if (!c.solarInstallations.empty()) {
        group("solar_installations");
        for (const SolarInstallation& s : c.solarInstallations) {
            group("solar_installation");
            field("location", s.location);
            field("panel_sublocation", s.panelSublocation);
            field("panel_count", numberText(s.panelCount));
            field("inverter_count", numberText(s.inverterCount));
            field("watt_peak", numberText(s.wattPeak));
            field("construction_type", s.constructionType);
            xml.endElement();
            endGroup();
        }
        xml.endElement();
        endGroup();
    }

    if (!c.defects.empty()) {
        group("defects");
        for (const Defect& d : c.defects) {
            group("defect");
            field("location", d.location);
            field("classification", d.classification);
            field("description", d.description);
            xml.endElement();
            endGroup();
        }
        xml.endElement();
        endGroup();
    }

    xml.endElement();
    endGroup();
    return xml.finish();
}

// Drops the list of fields that lost characters; callers that want to warn about them use
// exportWithReport.
QString XmlExportService::exportInspection(std::int64_t inspectionId) const
{
    return exportWithReport(inspectionId).path;
}

XmlExportService::Exported XmlExportService::exportWithReport(std::int64_t inspectionId) const
{
    // Comes first, before anything is read or written for this id.
    database_.requireInspection(inspectionId);
    Exported exported;
    // Read before the status changes below, so the document holds the status from before this
    // export.
    const QByteArray bytes = buildDocument(read(inspectionId), &exported.lossyFields);
    const QString folder = PhotoService::instance().getExportsDir();
    // The inspection's id, an underscore and the current time in milliseconds, so a later export
    // gets its own file.
    const QString name = QStringLiteral("%1_%2.xml")
                             .arg(QString::number(inspectionId), QString::number(QDateTime::currentMSecsSinceEpoch()));
    const QString path = QDir(folder).filePath(name);
    writeFile(path, bytes);
    // Reached only when writeFile has not thrown.
    database_.updateInspectionStatus(inspectionId, QStringLiteral("exported"));
    exported.path = QDir::toNativeSeparators(path);
    return exported;
}

} // namespace dovalek
