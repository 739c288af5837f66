#pragma once

#include "app/platform/http_client.h"
#include "app/remote/downloaded_photos.h"
#include "app/utils/app_exception.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dovalek {

// A refused login or a failed find; the Dutch message is shown as it stands.
class FileMakerException : public AppException {
public:
    using AppException::AppException;
};

// One record of a find result.
struct FileMakerRecord {
    QString recordId;
    nlohmann::ordered_json fieldData = nlohmann::ordered_json::object();

    // The field's value as text: a number gives its decimal text; a missing
    // or null field gives the empty text.
    QString field(const QString& name) const;

    static FileMakerRecord fromJson(const nlohmann::ordered_json& element);
};

// Everything one report download brought in. The photo slots run parallel to
// their record lists and hold the paths of the photos' temporary files, which
// live in `photos` and go with the last copy of the result.
struct FileMakerImportResult {
    FileMakerRecord rapport;
    std::optional<FileMakerRecord> klant;
    std::optional<FileMakerRecord> object;
    std::optional<FileMakerRecord> plan;
    std::vector<FileMakerRecord> constateringen;
    std::vector<std::optional<QString>> constateringFotos;
    std::vector<std::optional<QString>> constateringDetailFotos;
    std::optional<QString> objectfoto;
    QStringList containerLog;
    std::vector<FileMakerRecord> svi;
    std::vector<std::optional<QString>> sviFotos;
    std::vector<std::optional<QString>> sviDetailFotos;
    std::shared_ptr<DownloadedPhotos> photos;
};

// Request limits of the FileMaker client; tests shorten them.
struct FileMakerOptions {
    std::chrono::milliseconds loginTimeout{15000};
    std::chrono::milliseconds findTimeout{30000};
    std::chrono::milliseconds findOneTimeout{15000};
    std::chrono::milliseconds reportSearchTimeout{20000};
    std::chrono::milliseconds containerTimeout{30000}; // the head; the body has as long again
    qint64 maxImportBytes = DownloadedPhotos::kMaxImportBytes; // the photos of one report download together
};

// Client of the remote inspection system's FileMaker Data API, for one run of
// a screen. It keeps the login credential and the cookies in memory only and
// sends them to the configured server over https, never elsewhere. Calls are
// synchronous (run them off the UI thread); transport failures come through
// as HttpException, refusals as FileMakerException.
class FileMakerService {
public:
    using Options = FileMakerOptions;

    // The "label" of a way to authorise a container download.
    struct HeaderSet {
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        QString label;
    };

    struct ContainerResponse {
        int statusCode = 0;
        QByteArray bytes;
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        QString finalUri;
        int redirects = 0;
        QByteArray header(const QByteArray& name) const;
    };

    FileMakerService(QString host, QString database, HttpClient client = HttpClient(), Options options = Options());
    ~FileMakerService();
    FileMakerService(const FileMakerService&) = delete;
    FileMakerService& operator=(const FileMakerService&) = delete;

    const QString& host() const { return host_; }
    const QString& database() const { return database_; }

    // Logs in; yields the session token.
    QString authenticate(const QString& userName, const QString& password);
    // Ends the session on the server; failures are of no consequence to the
    // caller (the server lets a session expire), so it only says whether it worked.
    bool logout(const QString& token) const noexcept;

    // The query values are sent as given (find operators included).
    std::vector<FileMakerRecord> findRecords(const QString& token, const QString& layout,
                                             const std::vector<std::pair<QString, QString>>& query) const;
    // The first record whose field equals the value exactly, or nothing.
    std::optional<FileMakerRecord> findOne(const QString& token, const QString& layout, const QString& fieldName,
                                           const QString& value) const;
    // The reports of one owner (and of one report id, when given), newest first.
    std::vector<FileMakerRecord> findByEigenaar(const QString& token, const QString& idEigenaar,
                                                const QString& idRapport) const;
    // The records and photos of one report. Photos come from container fields
    // when useContainer is set, else from their Base64 text fields; each is
    // written to its temporary file as it arrives. Throws AppException when
    // the photos together pass `maxImportBytes`; no temporary file stays then.
    FileMakerImportResult fetchImportData(const QString& token, const FileMakerRecord& rapport, bool useContainer);
    // The bytes of one container field's photo, or nothing; never throws.
    std::optional<QByteArray> fetchContainerBytes(const QString& token, const QString& address) noexcept;

    // A find value that matches exactly this text: "==" and every find
    // operator in the text escaped.
    static QString exactMatch(const QString& value);
    static bool looksLikeContainerBytes(const QByteArray& bytes, const QByteArray& contentType);

private:
    QString baseUrl_() const;
    QString originText_() const;
    static QString originOf_(const QString& url);
    QString layoutUrl_(const QString& layout) const;
    nlohmann::ordered_json findBody_(const std::vector<std::pair<QString, QString>>& query) const;
    HttpResponse postFind_(const QString& token, const QString& layout, const nlohmann::ordered_json& body,
                           std::chrono::milliseconds timeout, qint64 maxSize) const;
    std::vector<FileMakerRecord> judgeFind_(const HttpResponse& response, const QString& layout) const;

    void storeCookiesFrom_(const QString& url, const HttpResponse& response);
    QByteArray cookieHeader_(const QString& origin) const;
    std::vector<HeaderSet> containerAuthOptions_(const QString& token) const;
    ContainerResponse getContainerResponse_(const QString& url, const HeaderSet& set);
    // The full address of a container value, and whether it is on the configured server.
    std::pair<QString, bool> resolveContainerAddress_(const QString& value) const;
    std::optional<QByteArray> fetchLogged_(const QString& token, const QString& layout, const QString& recordId,
                                           const QString& fieldName, const QString& value, QStringList& log);
    std::optional<QByteArray> decodeBase64Logged_(const FileMakerRecord& record, const QString& fieldName,
                                                  const QString& prefix, QStringList& log) const;

    QString host_;
    QString database_;
    HttpClient client_;
    Options options_;
    QByteArray basicAuth_; // in memory only; wiped when the client goes
    // Cookies per origin, each jar in the order the names first came.
    std::map<QString, std::vector<std::pair<QString, QString>>> cookies_;
};

} // namespace dovalek
