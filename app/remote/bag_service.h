#pragma once

#include "app/platform/http_client.h"
#include "app/utils/app_exception.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace dovalek {

// The address, residential object or building is not in the registers, or
// there is no address to look for.
class BagNotFoundException : public AppException {
public:
    using AppException::AppException;
};

// A register could not be reached or answered with an HTTP error.
class BagLookupException : public AppException {
public:
    using AppException::AppException;
};

// What the registers know of one building.
struct BagResult {
    QString displayName;
    std::optional<int> bouwjaar;
    std::optional<int> oppervlakte; // square metres
    QStringList gebruiksdoelen; // labels of the building-function options
    std::optional<double> hoogte; // metres, one decimal

    bool operator==(const BagResult&) const = default;
};

// Looks up a building's year, floor area, uses and height in the public
// address and building registers: address search, then the residential
// object, then the 3D building. Stateless and synchronous; call it off the
// UI thread.
class BagService {
public:
    struct Options {
        QString locatieserver = QStringLiteral("https://api.pdok.nl");
        QString wfs = QStringLiteral("https://service.pdok.nl");
        QString bag3d = QStringLiteral("https://api.3dbag.nl");
        std::chrono::milliseconds timeout{10000}; // per request
    };

    BagService();
    explicit BagService(Options options, HttpClient client = HttpClient());

    // Throws BagNotFoundException, BagLookupException, or AppException for an
    // answer that is not the expected JSON.
    BagResult lookup(const QString& street, const QString& postalCity) const;

    // The label for one register value ("woonfunctie"), empty when unknown.
    static QString gebruiksdoelLabel(const QString& registerValue);
    // Height from ground level and highest roof point, to the nearest tenth.
    static double roundedHeight(double maaiveld, double dakMax);

private:
    HttpResponse get_(const QString& url) const;
    std::optional<double> fetchGebouwhoogte_(const QString& pandId) const;

    Options options_;
    HttpClient client_;
};

} // namespace dovalek
