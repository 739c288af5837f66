/*
 * Holds the summaries against the separate getters of the same service, which supply the expected
 * values field by field. The tests reach the service through DatabaseService::instance(), while
 * init and cleanup make and drop a FreshDatabase around each test. Getters and summaries could
 * share a mistake, so the order of ids and one title are also checked against fixed values.
 */
#include "app/db/database_service.h"
#include "tests/support/fresh_database.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace inspection_summaries_test_unit {

using namespace dovalek;

// The list of inspections reads each inspection with its title page and
// general data in one query; it must show what the single reads show.
class InspectionSummariesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::FreshDatabase> database_;

private Q_SLOTS:
    void init() { database_ = std::make_unique<test::FreshDatabase>(); }
    void cleanup() { database_.reset(); }

    void summariesMatchTheSingleReads()
    {
        DatabaseService& db = DatabaseService::instance();
        // Three inspections cover the cases a join can get wrong: this one has neither title page
        // nor general data, full has both, and addressOnly, made further down, has general data
        // but no title page.
        const std::int64_t bare = db.createInspection();
        const std::int64_t full = db.createInspection();
        TitlePage page;
        page.inspectionId = full;
        page.title = QStringLiteral("Keuring hal");
        page.projectNumber = QStringLiteral("P-17");
        page.inspectionDate = QStringLiteral("12-03-2026");
        db.insertTitlePage(page);
        // A second title page of the same inspection is not the one shown.
        TitlePage second = page;
        second.title = QStringLiteral("Tweede");
        db.insertTitlePage(second);
        GeneralData general;
        general.inspectionId = full;
        general.inspectionAddressName = QStringLiteral("Stadhuis");
        db.insertGeneralData(general);
        const std::int64_t addressOnly = db.createInspection();
        GeneralData address;
        address.inspectionId = addressOnly;
        address.inspectionAddressName = QStringLiteral("Depot");
        db.insertGeneralData(address);
        db.updateInspectionStatus(addressOnly, QStringLiteral("completed"));

        const std::vector<InspectionSummary> summaries = db.getInspectionSummaries();
        const std::vector<Inspection> inspections = db.getInspections();
        // Comes before the fields because full has two title pages: a plain join would give four
        // rows for three inspections.
        QCOMPARE(summaries.size(), inspections.size());
        std::vector<std::int64_t> order;
        for (const InspectionSummary& s : summaries) {
            const std::int64_t id = *s.inspection.id;
            order.push_back(id);
            QCOMPARE(s.inspection, *db.getInspection(id));
            const auto title = db.getTitlePage(id);
            // An inspection without a title page must still have its summary, with these texts
            // empty.
            QCOMPARE(s.title, title ? title->title : QString());
            QCOMPARE(s.projectNumber, title ? title->projectNumber : QString());
            QCOMPARE(s.inspectionDate, title ? title->inspectionDate : QString());
            const auto data = db.getGeneralData(id);
            QCOMPARE(s.addressName, data ? data->inspectionAddressName : QString());
        }
        // Newest first, also when they were made within the same moment.
        QCOMPARE(order, (std::vector<std::int64_t>{addressOnly, full, bare}));
        // Index 1 is full, by the order just checked. The literal proves that the first title page
        // won; the loop would also pass if both reads picked the second.
        QCOMPARE(summaries[1].title, QStringLiteral("Keuring hal"));
    }

    void noInspectionsNoSummaries() { QVERIFY(DatabaseService::instance().getInspectionSummaries().empty()); }
};

DOVALEK_TEST_APPLESS_MAIN(InspectionSummariesTest)

} // namespace inspection_summaries_test_unit
#include "inspection_summaries_test.moc"
