// Reading and writing rows through the records, as the database layer does for
// every list it loads: a large defect register and switchboards with their JSON.
#include "app/models/defect.h"
#include "app/models/switchboard.h"
#include "app/models/title_page.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace dovalek;

namespace {

// The best of five passes, so that first-touch memory does not count.
template <class R>
void measure(const char* name, const std::vector<Row>& rows)
{
    // Larger than a pass is expected to take, so the first measurement replaces it through
    // std::min.
    double readMs = 1e9;
    double writeMs = 1e9;
    std::size_t columns = 0;
    for (int pass = 0; pass < 5; ++pass) {
        QElapsedTimer timer;
        timer.start();
        std::vector<R> records;
        // Reserving up front keeps the vector's regrowth out of the fromMap time. The records are
        // freed at the end of the pass, after both times are taken.
        records.reserve(rows.size());
        for (const Row& row : rows)
            records.push_back(R::fromMap(row));
        readMs = std::min(readMs, timer.nsecsElapsed() / 1e6);
        timer.restart();
        // Reset in each pass, so the printed number of values is that of one pass and not of five.
        // Summing the sizes also puts every toMap result to use.
        columns = 0;
        for (const R& r : records)
            columns += r.toMap().size();
        writeMs = std::min(writeMs, timer.nsecsElapsed() / 1e6);
    }
    // Milliseconds times 1000 over the row count: 50 ms for 10,000 rows is 5 us per row. The rows
    // must not be empty, as the count is the divisor.
    QTextStream(stdout) << name << ": " << rows.size() << " rows, fromMap " << readMs << " ms ("
                        << readMs * 1000 / rows.size() << " us/row), toMap " << writeMs << " ms (" << columns
                        << " values)\n";
}

} // namespace

int main()
{
    // All rows are made through toMap before measure() is called, so building them is never timed.
    std::vector<Row> defects;
    for (int i = 0; i < 10000; ++i) {
        Defect d;
        d.id = i + 1;
        d.inspectionId = 1;
        d.location = QStringLiteral("Gebouw A");
        d.locationA = QStringLiteral("Verdieping %1").arg(i % 5);
        d.naamCode = QStringLiteral("V%1").arg(i);
        d.description = QStringLiteral("Beschermkap ontbreekt bij aansluitklemmen van groep %1").arg(i);
        d.photo1Path = QStringLiteral("/home/inspecteur/Documenten/photos/0/%1.jpg").arg(1700000000000LL + i);
        d.sortOrder = i;
        Row row = d.toMap();
        // Set on the row and not on the Defect, so fromMap is handed this key too, with 0 for even
        // i and 1 for odd.
        row.set(QStringLiteral("has_annotations"), std::int64_t(i % 2));
        defects.push_back(row);
    }
    measure<Defect>("Defect", defects);

    std::vector<Row> switchboards;
    for (int i = 0; i < 2000; ++i) {
        Switchboard s;
        s.id = i + 1;
        s.inspectionId = 1;
        s.name = QStringLiteral("Verdeler %1").arg(i);
        // Three prefixes times eleven suffixes give 33 measurements per switchboard, with keys
        // such as "un_l1_l2".
        for (const char* q : {"un", "zcir", "ik"}) {
            for (const char* p :
                 {"l1", "l1_l2", "l1_l3", "l1_n", "l1_pe", "l2_l3", "l2_n", "l2_pe", "l3_n", "l3_pe", "n_pe"})
                s.electricalMeasurements.set(QString::fromLatin1(q) + u'_' + QString::fromLatin1(p),
                                             QStringLiteral("230"));
        }
        // The values are matched to the entry's members by position, so reordering those members
        // changes what this row means.
        s.hoofdschakelaars.push_back(HoofdschakelaarEntry{1,
                                                          QStringLiteral("XMvK"),
                                                          QStringLiteral("10"),
                                                          QStringLiteral("5"),
                                                          QStringLiteral("12"),
                                                          QStringLiteral("63"),
                                                          QStringLiteral("4"),
                                                          QStringLiteral("C"),
                                                          QStringLiteral("B 40 A"),
                                                          {}});
        switchboards.push_back(s.toMap());
    }
    measure<Switchboard>("Switchboard", switchboards);

    TitlePage page;
    page.id = 1;
    page.inspectionId = 1;
    // One map copied 2000 times: these rows are identical, and apart from the two ids the page
    // keeps its default values.
    std::vector<Row> titlePages(2000, page.toMap());
    measure<TitlePage>("TitlePage", titlePages);
    return 0;
}
