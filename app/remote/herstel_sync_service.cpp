#include "app/remote/herstel_sync_service.h"

#include "app/db/database_service.h"
#include "app/platform/json_reader.h"
#include "app/platform/photo_service.h"

#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <utility>

namespace dovalek {

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 kMaxDocument = 1LL * 1024 * 1024;
constexpr qint64 kMaxPhoto = 32LL * 1024 * 1024;

const QString kMissingSettings = QStringLiteral(
    "Firebase-projectgegevens ontbreken. Vul ze in op de pagina Bedrijfsgegevens.");
const QString kNoConnection = QStringLiteral("Kon geen verbinding maken met de herstel-service: ");

QString unexpectedStatus(int status)
{
    return QStringLiteral("De herstel-service gaf een onverwachte fout (%1).").arg(status);
}

QString objectName(const QString& token, const QString& fileName)
{
    return QStringLiteral("herstel_photos/") + token + QLatin1Char('/') + fileName;
}

QString stringField(const Json& fields, const char* name)
{
    const auto field = fields.find(name);
    if (field == fields.end() || !field->is_object())
        return {};
    const auto value = field->find("stringValue");
    if (value == field->end() || !value->is_string())
        return {};
    return QString::fromStdString(value->get<std::string>());
}

bool boolField(const Json& fields, const char* name)
{
    const auto field = fields.find(name);
    if (field == fields.end() || !field->is_object())
        return false;
    const auto value = field->find("booleanValue");
    return value != field->end() && value->is_boolean() && value->get<bool>();
}

} // namespace

HerstelSyncService::HerstelSyncService(DatabaseService& db, Options options, HttpClient client)
    : HerstelSyncService([&db] { return db.getCompanyDetails(); }, std::move(options), std::move(client))
{
}

HerstelSyncService::HerstelSyncService(SettingsReader settings, Options options, HttpClient client)
    : settings_(std::move(settings))
    , options_(std::move(options))
    , client_(std::move(client))
{
}

std::optional<HerstelSyncService::Project> HerstelSyncService::project_() const
{
    const std::optional<CompanyDetails> details = settings_ ? settings_() : std::nullopt;
    if (!details || details->herstelFirebaseProjectId.isEmpty())
        return std::nullopt;
    return Project{details->herstelFirebaseProjectId, details->herstelFirebaseStorageBucket};
}

QString HerstelSyncService::documentUrl_(const Project& project, const QString& token) const
{
    return options_.firestore + QStringLiteral("/v1/projects/") + HttpClient::encodePathSegment(project.projectId)
           + QStringLiteral("/databases/(default)/documents/herstel_submissions/")
           + HttpClient::encodePathSegment(token);
}

HttpResponse HerstelSyncService::send_(const HttpRequest& request) const
{
    try {
        return client_.send(request);
    } catch (const HttpException& e) {
        if (e.kind() == HttpException::Kind::TooLarge)
            throw HerstelSyncException(QStringLiteral("Het antwoord van de herstel-service is te groot."));
        throw HerstelSyncException(kNoConnection + e.message());
    }
}

QByteArray HerstelSyncService::documentBody(const Herstel& record)
{
    Json fields = Json::object();
    fields["isHersteld"] = Json{{"booleanValue", record.isHersteld}};
    fields["naam"] = Json{{"stringValue", record.naam.toStdString()}};
    fields["datum"] = Json{{"stringValue", record.datum.toStdString()}};
    fields["toelichting"] = Json{{"stringValue", record.toelichting.toStdString()}};
    return QByteArray::fromStdString(Json{{"fields", fields}}.dump());
}

HerstelSubmission HerstelSyncService::fetch(const QString& token, std::int64_t inspectionId) const
{
    const auto project = project_();
    if (!project)
        throw HerstelSyncException(kMissingSettings);

    HttpRequest request = HttpRequest::get(documentUrl_(*project, token), options_.timeout);
    request.maxResponseSize = kMaxDocument;
    const HttpResponse response = send_(request);
    if (response.status == 404)
        throw HerstelSyncNotFoundException(QStringLiteral("Nog geen inzending gevonden voor dit gebrek."));
    if (response.status != 200)
        throw HerstelSyncException(unexpectedStatus(response.status));
    const JsonReader::Result read = JsonReader::read(response);
    if (read.status == JsonReader::Status::TooDeep)
        throw HerstelSyncException(QStringLiteral("Het antwoord van de herstel-service is te diep genest."));
    const Json& document = read.json;
    if (read.status != JsonReader::Status::Ok || !document.is_object())
        throw HerstelSyncException(QStringLiteral("Onverwacht antwoord van de herstel-service ontvangen."));
    Json fields = Json::object();
    if (const auto it = document.find("fields"); it != document.end() && it->is_object())
        fields = *it;

    HerstelSubmission submission;
    submission.photo1Path = downloadPhotoIfPresent_(*project, token, QStringLiteral("photo1.jpg"), inspectionId);
    submission.photo2Path = downloadPhotoIfPresent_(*project, token, QStringLiteral("photo2.jpg"), inspectionId);
    submission.isHersteld = boolField(fields, "isHersteld");
    submission.naam = stringField(fields, "naam");
    submission.datum = stringField(fields, "datum");
    submission.toelichting = stringField(fields, "toelichting");
    return submission;
}

std::optional<QString> HerstelSyncService::downloadPhotoIfPresent_(const Project& project, const QString& token,
                                                                   const QString& fileName,
                                                                   std::int64_t inspectionId) const
{
    if (project.bucket.isEmpty())
        return std::nullopt;
    // A photo that cannot be had leaves its slot as it was; the submission still counts.
    try {
        HttpRequest request = HttpRequest::get(
            options_.storage + QStringLiteral("/v0/b/") + HttpClient::encodePathSegment(project.bucket)
                + QStringLiteral("/o/") + HttpClient::encodePathSegment(objectName(token, fileName))
                + QStringLiteral("?alt=media"),
            options_.timeout);
        request.maxResponseSize = kMaxPhoto;
        const HttpResponse response = client_.send(request);
        if (response.status != 200 || response.body.isEmpty())
            return std::nullopt;
        return PhotoService::instance().saveBytesAsPhoto(response.body, inspectionId);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

HerstelPushResult HerstelSyncService::push(const QString& token, const Herstel& record) const
{
    const auto project = project_();
    if (!project)
        return {HerstelPushOutcome::failed, kMissingSettings};

    HttpRequest request = HttpRequest::post(options_.firestore + QStringLiteral("/v1/projects/")
                                                + HttpClient::encodePathSegment(project->projectId)
                                                + QStringLiteral("/databases/(default)/documents/herstel_submissions?")
                                                + HttpClient::queryString({{QStringLiteral("documentId"), token}}),
                                            documentBody(record), "application/json", options_.timeout);
    request.maxResponseSize = kMaxDocument;
    HttpResponse response;
    try {
        response = send_(request);
    } catch (const HerstelSyncException& e) {
        return {HerstelPushOutcome::failed, e.message()};
    }
    if (response.status == 403) {
        // The rules refuse to overwrite a submission; but a refusal for any
        // other reason must not read as "already submitted".
        HttpRequest check = HttpRequest::get(documentUrl_(*project, token), options_.timeout);
        check.maxResponseSize = kMaxDocument;
        try {
            const HttpResponse existing = send_(check);
            if (existing.status == 200)
                return completeSubmitted_(*project, token, record);
        } catch (const HerstelSyncException& e) {
            return {HerstelPushOutcome::failed, e.message()};
        }
        return {HerstelPushOutcome::failed, unexpectedStatus(403)};
    }
    if (response.status != 200)
        return {HerstelPushOutcome::failed, unexpectedStatus(response.status)};

    if (!project->bucket.isEmpty()) {
        QStringList problems;
        if (auto problem = uploadPhotoIfPresent_(*project, token, record.photo1Path, QStringLiteral("photo1.jpg")))
            problems << *problem;
        if (auto problem = uploadPhotoIfPresent_(*project, token, record.photo2Path, QStringLiteral("photo2.jpg")))
            problems << *problem;
        if (!problems.isEmpty())
            return {HerstelPushOutcome::failed, QStringLiteral("Het herstel is verzonden, maar een foto niet: ")
                                                    + problems.join(QStringLiteral("; "))};
    }
    return {HerstelPushOutcome::pushed, std::nullopt};
}

HerstelPushResult HerstelSyncService::completeSubmitted_(const Project& project, const QString& token,
                                                         const Herstel& record) const
{
    // An earlier push may have sent the document but lost a photo: send the
    // photos the project does not hold yet, so the refusal never hides them.
    if (project.bucket.isEmpty())
        return {HerstelPushOutcome::alreadySubmitted, std::nullopt};
    QStringList problems;
    bool sent = false;
    const std::pair<const std::optional<QString>*, QString> photos[] = {
        {&record.photo1Path, QStringLiteral("photo1.jpg")}, {&record.photo2Path, QStringLiteral("photo2.jpg")}};
    for (const auto& [path, fileName] : photos) {
        if (!*path || (*path)->isEmpty() || !QFileInfo(**path).isFile())
            continue;
        HttpRequest check = HttpRequest::get(options_.storage + QStringLiteral("/v0/b/")
                                                 + HttpClient::encodePathSegment(project.bucket) + QStringLiteral("/o/")
                                                 + HttpClient::encodePathSegment(objectName(token, fileName)),
                                             options_.timeout);
        check.maxResponseSize = kMaxDocument;
        try {
            const HttpResponse held = client_.send(check);
            if (held.status == 200)
                continue;
            if (held.status != 404) {
                problems << unexpectedStatus(held.status) + QStringLiteral(" (") + fileName + QLatin1Char(')');
                continue;
            }
        } catch (const HttpException& e) {
            problems << kNoConnection + e.message();
            continue;
        }
        if (auto problem = uploadPhotoIfPresent_(project, token, *path, fileName))
            problems << *problem;
        else
            sent = true;
    }
    if (!problems.isEmpty())
        return {HerstelPushOutcome::failed, QStringLiteral("Het herstel was al ingezonden, maar een foto niet: ")
                                                + problems.join(QStringLiteral("; "))};
    if (sent)
        return {HerstelPushOutcome::pushed,
                QStringLiteral("Het herstel was al ingezonden; de ontbrekende foto's zijn nagestuurd.")};
    return {HerstelPushOutcome::alreadySubmitted, std::nullopt};
}

std::optional<QString> HerstelSyncService::uploadPhotoIfPresent_(const Project& project, const QString& token,
                                                                 const std::optional<QString>& path,
                                                                 const QString& fileName) const
{
    if (!path || path->isEmpty() || !QFileInfo(*path).isFile())
        return std::nullopt;
    QFile file(*path);
    if (file.size() > kMaxPhoto)
        return fileName + QStringLiteral(" is te groot");
    if (!file.open(QIODevice::ReadOnly))
        return fileName + QStringLiteral(" kan niet worden gelezen");
    const QByteArray bytes = file.readAll();
    HttpRequest request = HttpRequest::post(
        options_.storage + QStringLiteral("/v0/b/") + HttpClient::encodePathSegment(project.bucket)
            + QStringLiteral("/o?") + HttpClient::queryString({{QStringLiteral("name"), objectName(token, fileName)}}),
        bytes, "image/jpeg", options_.timeout);
    request.maxResponseSize = kMaxDocument;
    try {
        const HttpResponse response = client_.send(request);
        if (response.status != 200)
            return unexpectedStatus(response.status) + QStringLiteral(" (") + fileName + QLatin1Char(')');
    } catch (const HttpException& e) {
        return kNoConnection + e.message();
    }
    return std::nullopt;
}

} // namespace dovalek
