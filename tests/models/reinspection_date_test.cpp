/*
 * Pins down how a re-inspection date is worked out from two text fields of an installation, an
 * inspection date and an interval in years. Each row of the data method holds both inputs and the
 * text expected back; the test method puts the inputs into a fresh object and compares the result
 * of one call. The first rows hold input that is accepted, together with its normalised output,
 * the later ones input that must give an empty text.
 */
#include "app/models/noodverlichting_installation.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace reinspection_date_test_unit {

using namespace dovalek;

class ReinspectionDateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void herinspectieDatum_data()
    {
        // Column names and types must match the QFETCH calls in the test method; a mismatch shows
        // up only at run time.
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five years") << "15-03-2024"
                                    << "5"
                                    << "15-03-2029";
        QTest::newRow("blanks around interval") << "15-03-2024"
                                                << " 5 "
                                                << "15-03-2029";
        QTest::newRow("plus sign") << "15-03-2024"
                                   << "+1"
                                   << "15-03-2025";
        QTest::newRow("negative interval") << "15-03-2024"
                                           << "-2"
                                           << "15-03-2022";
        // Input may leave out leading zeros, but the result is padded to two digits for day and
        // month: 5-3 comes back as 05-03.
        QTest::newRow("one-digit day and month") << "5-3-2024"
                                                 << "1"
                                                 << "05-03-2025";
        QTest::newRow("blanks in parts") << " 5 - 3 - 2024"
                                         << "1"
                                         << "05-03-2025";
        // 2025 has no 29 February, so the day moves on to 1 March. QDate::addYears would give 28
        // February here, so a switch to it would break this row.
        QTest::newRow("leap day to a common year") << "29-02-2024"
                                                   << "1"
                                                   << "01-03-2025";
        QTest::newRow("leap day to a leap year") << "29-02-2024"
                                                 << "4"
                                                 << "29-02-2028";
        // The year is counted as written, 24 + 1 = 25, with no century put in front.
        QTest::newRow("short year kept short") << "01-01-24"
                                               << "1"
                                               << "01-01-25";
        // A date that does not exist is never rolled into another one.
        QTest::newRow("year first") << "2024-03-15"
                                    << "5"
                                    << "";
        // April has 30 days; the expected result is empty, not 1 May of the next year.
        QTest::newRow("day 31 in April") << "31-04-2024"
                                         << "1"
                                         << "";
        QTest::newRow("29 February of a common year") << "29-02-2023"
                                                      << "1"
                                                      << "";
        QTest::newRow("month 13") << "01-13-2024"
                                  << "1"
                                  << "";
        QTest::newRow("day 0") << "00-03-2024"
                               << "1"
                               << "";
        QTest::newRow("empty interval") << "15-03-2024"
                                        << ""
                                        << "";
        QTest::newRow("interval not a number") << "15-03-2024"
                                               << "vijf"
                                               << "";
        // A fraction is refused as a whole rather than cut down to 1 year.
        QTest::newRow("fractional interval") << "15-03-2024"
                                             << "1.5"
                                             << "";
        QTest::newRow("slashes") << "15/03/2024"
                                 << "1"
                                 << "";
        QTest::newRow("two parts") << "15-03"
                                   << "1"
                                   << "";
        QTest::newRow("four parts") << "15-03-2024-1"
                                    << "1"
                                    << "";
        QTest::newRow("letters in a part") << "15-mrt-2024"
                                           << "1"
                                           << "";
        QTest::newRow("empty date") << ""
                                    << "1"
                                    << "";
        // The interval does not fit in 32 bits, and the result must be empty rather than a year
        // wrapped round by overflow.
        QTest::newRow("far beyond any date") << "15-03-2024"
                                             << "9999999999999"
                                             << "";
    }

    // Runs once for each row above, so a failure is reported under that row's name.
    void herinspectieDatum()
    {
        QFETCH(QString, date);
        QFETCH(QString, interval);
        QFETCH(QString, expected);
        NoodverlichtingInstallation fitting;
        fitting.inspectieDatum = date;
        fitting.inspectieInterval = interval;
        QCOMPARE(fitting.herinspectieDatum(), expected);
    }
};

DOVALEK_TEST_APPLESS_MAIN(ReinspectionDateTest)

} // namespace reinspection_date_test_unit
#include "reinspection_date_test.moc"
