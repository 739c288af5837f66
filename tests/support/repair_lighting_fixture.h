#pragma once

#include <QSize>
#include <QString>

#include <cstdint>

namespace dovalek {
class DatabaseService;
}

namespace dovalek::test {

// Fills a database with one inspection for the repair and emergency-lighting
// reports: company with logo and repair web domain, title page, general data,
// an introduction, fittings of every status with photos, and defects with
// photos, a marked photo and repair records (repaired with photos, not
// repaired, none at all). Files go into `dir`.
struct RepairLightingFixture {
    int fittings = 4;
    int defects = 3;
    QSize photoSize = QSize(640, 480);

    std::int64_t fill(DatabaseService& db, const QString& dir) const;
};

} // namespace dovalek::test
