#pragma once

#include "app/models/company_details.h"
#include "app/models/herstel.h"
#include "app/platform/http_client.h"
#include "app/utils/app_exception.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace dovalek {

class DatabaseService;

// The repair service could not be used: settings missing, no connection, an
// unexpected answer.
class HerstelSyncException : public AppException {
public:
    using AppException::AppException;
};

// No submission exists yet for the token; not a kind of HerstelSyncException.
class HerstelSyncNotFoundException : public AppException {
public:
    using AppException::AppException;
};

// What a building owner submitted for one defect.
struct HerstelSubmission {
    bool isHersteld = false;
    QString naam;
    QString datum;
    QString toelichting;
    std::optional<QString> photo1Path; // downloaded into the inspection's photos folder
    std::optional<QString> photo2Path;
};

enum class HerstelPushOutcome { pushed, alreadySubmitted, failed };

struct HerstelPushResult {
    HerstelPushOutcome outcome = HerstelPushOutcome::failed;
    std::optional<QString> message;
};

// Where the repair service's two REST interfaces are, and the limit per request.
struct HerstelSyncOptions {
    QString firestore = QStringLiteral("https://firestore.googleapis.com");
    QString storage = QStringLiteral("https://firebasestorage.googleapis.com");
    std::chrono::milliseconds timeout{15000};
};

// Fetches and pushes repair confirmations through the company's own Firebase
// project (Firestore document "herstel_submissions/<token>" and Storage
// photos "herstel_photos/<token>/photo1.jpg"). No credentials are sent: the
// project's own rules decide. Synchronous; call it off the UI thread.
class HerstelSyncService {
public:
    using Options = HerstelSyncOptions;
    // Reads the company details afresh at every call (nothing when there are none).
    using SettingsReader = std::function<std::optional<CompanyDetails>()>;

    // Reads the settings from the company details of the database service.
    explicit HerstelSyncService(DatabaseService& db, Options options = Options(), HttpClient client = HttpClient());
    explicit HerstelSyncService(SettingsReader settings, Options options = Options(), HttpClient client = HttpClient());

    // Throws HerstelSyncException or HerstelSyncNotFoundException.
    HerstelSubmission fetch(const QString& token, std::int64_t inspectionId) const;
    // Yields a result for every failure it knows; unexpected errors propagate.
    HerstelPushResult push(const QString& token, const Herstel& record) const;

    // The document body of a record, compact UTF-8 JSON.
    static QByteArray documentBody(const Herstel& record);

private:
    struct Project {
        QString projectId;
        QString bucket;
    };
    std::optional<Project> project_() const;
    QString documentUrl_(const Project& project, const QString& token) const;
    HttpResponse send_(const HttpRequest& request) const; // HttpException becomes HerstelSyncException
    std::optional<QString> downloadPhotoIfPresent_(const Project& project, const QString& token,
                                                   const QString& fileName, std::int64_t inspectionId) const;
    // A push refused because the submission exists: sends the photos the
    // project does not hold yet.
    HerstelPushResult completeSubmitted_(const Project& project, const QString& token, const Herstel& record) const;
    // An empty text when the photo went up or there was none to send, else the reason.
    std::optional<QString> uploadPhotoIfPresent_(const Project& project, const QString& token,
                                                 const std::optional<QString>& path, const QString& fileName) const;

    SettingsReader settings_;
    Options options_;
    HttpClient client_;
};

} // namespace dovalek
