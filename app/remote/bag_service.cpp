/*
 * Builds a BagResult from three requests in a fixed order, each needing an id out of the answer
 * before it: the address search gives the residential object, the WFS query on that object gives
 * year, area, uses and the building's id, and that last id leads to the height. The first two
 * requests go through get_() and parseObject() and end the lookup with an exception when they
 * fail, while the height step swallows its failures. The local helpers check the shape of an
 * answer before a value is taken from it.
 */
#include "app/remote/bag_service.h"

#include "app/platform/json_reader.h"

#include <QXmlStreamWriter>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace dovalek {

namespace {

using Json = nlohmann::ordered_json;

// A register answer for one address is a few kilobytes; anything near this is wrong.
constexpr qint64 kMaxAnswer = 8LL * 1024 * 1024;

// The view borrows the response's bytes without copying them, so the response must stay alive and
// unchanged until the reader is done.
std::string_view bodyOf(const HttpResponse& response)
{
    return {response.body.constData(), static_cast<std::size_t>(response.body.size())};
}

// A bad body is reported as a plain AppException, which keeps it apart from the BagLookupException
// that get_() throws for a failed connection or status.
Json parseObject(const HttpResponse& response)
{
    JsonReader::Result read = JsonReader::read(bodyOf(response));
    if (read.status == JsonReader::Status::TooDeep)
        throw AppException(QStringLiteral("Het antwoord van het BAG-register is te diep genest."));
    if (read.status != JsonReader::Status::Ok || !read.json.is_object())
        throw AppException(QStringLiteral("Onverwacht antwoord van het BAG-register ontvangen."));
    // A member of a local is not moved by a plain return, so without std::move the whole tree
    // would be copied.
    return std::move(read.json);
}

// The member as an object or list, or an error for an answer of another shape.
const Json& member(const Json& object, const char* name, Json::value_t kind)
{
    // The returned reference points into the given object, so the caller must keep the parsed
    // answer in a variable of its own for as long as it uses the member.
    const auto it = object.find(name);
    if (it == object.end() || it->type() != kind)
        throw AppException(QStringLiteral("Onverwacht antwoord van het BAG-register ontvangen."));
    return *it;
}

// A missing member, a null and a number all come back as an empty text, which the callers treat as
// "not given".
QString textOf(const Json& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

// An integer as it stands, or a text that reads as one; nothing else.
std::optional<int> wholeNumber(const Json& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end())
        return std::nullopt;
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        // The range check comes before the narrowing cast: 3000000000 is above the int maximum of
        // 2147483647 and gives no value instead of a wrapped one.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value);
    }
    // The text "1975" gives 1975 and "1975a" gives nothing. A number written as 1975.0 is neither
    // an integer nor a text here and also gives nothing.
    if (it->is_string()) {
        bool ok = false;
        const int value = QString::fromStdString(it->get<std::string>()).toInt(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

// Going through the XML writer escapes the id, so a character such as an ampersand in it stays
// part of the literal. No document start is written, so the text begins directly with the Filter
// element.
QString wfsFilter(const QString& objectId)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("Filter"));
    // Called after the start element, this declares the namespace on Filter itself, and the
    // unprefixed elements inside inherit it.
    writer.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/fes/2.0"));
    writer.writeStartElement(QStringLiteral("PropertyIsEqualTo"));
    writer.writeTextElement(QStringLiteral("ValueReference"), QStringLiteral("identificatie"));
    writer.writeTextElement(QStringLiteral("Literal"), objectId);
    writer.writeEndElement();
    writer.writeEndElement();
    return xml;
}

} // namespace

BagService::BagService()
    : BagService(Options())
{
}

BagService::BagService(Options options, HttpClient client)
    : options_(std::move(options))
    , client_(std::move(client))
{
}

// The comparison is exact, so the caller must pass a trimmed, lower-case value, as lookup() does.
// The labels cannot be derived by capitalising: "gezondheidszorgfunctie" becomes
// "Gezondheidsfunctie".
QString BagService::gebruiksdoelLabel(const QString& registerValue)
{
    static const std::pair<const char*, const char*> table[] = {
        {"woonfunctie", "Woonfunctie"},
        {"bijeenkomstfunctie", "Bijeenkomstfunctie"},
        {"celfunctie", "Celfunctie"},
        {"gezondheidszorgfunctie", "Gezondheidsfunctie"},
        {"industriefunctie", "Industriefunctie"},
        {"kantoorfunctie", "Kantoorfunctie"},
        {"logiesfunctie", "Logiefunctie"}, // as the option list spells it
        {"onderwijsfunctie", "Onderwijsfunctie"},
        {"sportfunctie", "Sportfunctie"},
        {"winkelfunctie", "Winkelfunctie"},
        {"overige gebruiksfunctie", "Overige"},
    };
    for (const auto& [value, label] : table) {
        if (registerValue == QLatin1String(value))
            return QString::fromLatin1(label);
    }
    return {};
}

// With ground level at -0.5 and the roof at 9.26 the difference 9.76 is written as "9.8" and read
// back as 9.8. An infinite difference stays infinite, which the caller has to check for.
double BagService::roundedHeight(double maaiveld, double dakMax)
{
    // Formatting the exact binary difference rounds as a reader of the figure expects.
    return QString::number(dakMax - maaiveld, 'f', 1).toDouble();
}

HttpResponse BagService::get_(const QString& url) const
{
    HttpRequest request = HttpRequest::get(url, options_.timeout);
    request.maxResponseSize = kMaxAnswer;
    HttpResponse response;
    try {
        // Connection failures are translated here, so that callers of lookup() meet
        // BagLookupException and not the HTTP layer's own type. An answer over the size cap gets
        // its own text, because the connection itself did work.
        response = client_.send(request);
    } catch (const HttpException& e) {
        if (e.kind() == HttpException::Kind::TooLarge)
            throw BagLookupException(QStringLiteral("Het antwoord van het BAG-register is te groot."));
        throw BagLookupException(QStringLiteral("Kon geen verbinding maken met het BAG-register: ") + e.message());
    }
    if (response.status != 200)
        throw BagLookupException(
            QStringLiteral("Het BAG-register gaf een onverwachte fout (%1).").arg(response.status));
    return response;
}

BagResult BagService::lookup(const QString& street, const QString& postalCity) const
{
    // Trimming after the join means that one filled part is enough to search with. Only when both
    // are blank is the text empty, and then the lookup stops before any request is sent.
    const QString search = (street + QLatin1Char(' ') + postalCity).trimmed();
    if (search.isEmpty())
        throw BagNotFoundException(QStringLiteral("Vul eerst het inspectieadres in op de pagina Algemene Gegevens."));

    // The filter keeps streets and towns out of the answer, and one row is asked for because only
    // the first hit is used.
    const Json address = parseObject(
        get_(options_.locatieserver + QStringLiteral("/bzk/locatieserver/search/v3_1/free?")
             + HttpClient::queryString({{QStringLiteral("q"), search},
                                        {QStringLiteral("fq"), QStringLiteral("type:adres")},
                                        {QStringLiteral("rows"), QStringLiteral("1")}})));
    const Json& docs = member(member(address, "response", Json::value_t::object), "docs", Json::value_t::array);
    // This must come before front(), which is undefined on an empty list.
    if (docs.empty())
        throw BagNotFoundException(QStringLiteral("Geen adres gevonden in het BAG-register voor \"") + search
                                   + QStringLiteral("\". Controleer het adres op de pagina Algemene Gegevens."));
    const Json& doc = docs.front();
    // Without this check a hit of another shape would yield an empty id below and be reported as
    // an address without an object, instead of as an unexpected answer.
    if (!doc.is_object())
        throw AppException(QStringLiteral("Onverwacht antwoord van het BAG-register ontvangen."));
    const QString objectId = textOf(doc, "adresseerbaarobject_id");
    if (objectId.isEmpty())
        throw BagNotFoundException(QStringLiteral("Geen BAG-verblijfsobject gevonden voor dit adres."));

    const Json wfs = parseObject(
        get_(options_.wfs + QStringLiteral("/lv/bag/wfs/v2_0?")
             + HttpClient::queryString({{QStringLiteral("service"), QStringLiteral("WFS")},
                                        {QStringLiteral("version"), QStringLiteral("2.0.0")},
                                        {QStringLiteral("request"), QStringLiteral("GetFeature")},
                                        {QStringLiteral("typeName"), QStringLiteral("bag:verblijfsobject")},
                                        {QStringLiteral("outputFormat"), QStringLiteral("application/json")},
                                        {QStringLiteral("filter"), wfsFilter(objectId)}})));
    const Json& features = member(wfs, "features", Json::value_t::array);
    if (features.empty())
        throw BagNotFoundException(QStringLiteral("Geen pandgegevens gevonden voor dit adres in het BAG-register."));
    if (!features.front().is_object())
        throw AppException(QStringLiteral("Onverwacht antwoord van het BAG-register ontvangen."));
    const Json& properties = member(features.front(), "properties", Json::value_t::object);

    BagResult result;
    const QString gebruiksdoel = textOf(properties, "gebruiksdoel");
    if (!gebruiksdoel.isEmpty()) {
        // A building can have several uses in one text. "winkelfunctie, Woonfunctie,winkelfunctie"
        // gives Winkelfunctie and Woonfunctie: the order of the register is kept, repeats are
        // dropped, and so are values without a label.
        for (const QString& part : gebruiksdoel.split(QLatin1Char(','))) {
            const QString label = gebruiksdoelLabel(part.trimmed().toLower());
            if (!label.isEmpty() && !result.gebruiksdoelen.contains(label))
                result.gebruiksdoelen << label;
        }
    }
    // Without a building id there is no height to ask for, and the lookup still succeeds with the
    // field left empty.
    const QString pandId = textOf(properties, "pandidentificatie");
    if (!pandId.isEmpty())
        result.hoogte = fetchGebouwhoogte_(pandId);
    // When the register gives no display name as text, the user's own search text takes its place.
    const auto name = doc.find("weergavenaam");
    result.displayName = name != doc.end() && name->is_string() ? QString::fromStdString(name->get<std::string>())
                                                                : search;
    // A year or area that is missing or unreadable leaves its field empty and does not fail the
    // lookup.
    result.bouwjaar = wholeNumber(properties, "bouwjaar");
    result.oppervlakte = wholeNumber(properties, "oppervlakte");
    return result;
}

// This sends its own request instead of using get_(), since a status other than 200 is simply "no
// height" here and not an error to throw.
std::optional<double> BagService::fetchGebouwhoogte_(const QString& pandId) const
{
    // The height is a bonus: whatever goes wrong here leaves it out.
    try {
        // The same name serves twice: as the last part of the request's path and as the key of the
        // building within CityObjects.
        const QString objectName = QStringLiteral("NL.IMBAG.Pand.") + pandId;
        HttpRequest request = HttpRequest::get(options_.bag3d + QStringLiteral("/collections/pand/items/")
                                                   + HttpClient::encodePathSegment(objectName),
                                               options_.timeout);
        request.maxResponseSize = kMaxAnswer;
        const HttpResponse response = client_.send(request);
        if (response.status != 200)
            return std::nullopt;
        // The iterators below point into this result, so it has to live until both heights have
        // been read.
        const JsonReader::Result read = JsonReader::read(bodyOf(response));
        const Json& json = read.json;
        if (read.status != JsonReader::Status::Ok || !json.is_object())
            return std::nullopt;
        const auto feature = json.find("feature");
        if (feature == json.end() || !feature->is_object())
            return std::nullopt;
        const auto objects = feature->find("CityObjects");
        if (objects == feature->end() || !objects->is_object())
            return std::nullopt;
        const auto object = objects->find(objectName.toStdString());
        if (object == objects->end() || !object->is_object())
            return std::nullopt;
        const auto attributes = object->find("attributes");
        if (attributes == object->end() || !attributes->is_object())
            return std::nullopt;
        const auto ground = attributes->find("b3_h_maaiveld");
        const auto roof = attributes->find("b3_h_dak_max");
        // A height that is null in the answer is present but not a number, so finding the member
        // alone is not enough.
        if (ground == attributes->end() || roof == attributes->end() || !ground->is_number() || !roof->is_number())
            return std::nullopt;
        const double height = roundedHeight(ground->get<double>(), roof->get<double>());
        // Two finite numbers can still overflow when subtracted, for instance 1e308 minus -1e308.
        if (!std::isfinite(height))
            return std::nullopt;
        return height;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace dovalek
