/*
 * Tests a form page that edits one measurement instrument, from opening it to the row found in the
 * database. A plain page is opened below the form for each test, so a form that closes after
 * saving leaves a navigation depth of 1. Writes go through the queue, so a test waits for the
 * saved signal or a re-enabled button and mostly settles the queue before it reads rows back. The
 * data rows name the inspector link symbolically, and linkOf() turns that into an id while the
 * test runs.
 */
#include "app/screens/switchboards/measurement_instrument_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace measurement_instrument_page_test_unit {

using namespace dovalek;

namespace {

// No inspector link, the first company inspector, or one that was deleted.
enum class Link { None, First, Gone };

} // namespace

} // namespace measurement_instrument_page_test_unit
// The macro has to stand at global scope and before the first use of Link in a test table, which
// is why the namespace is closed above and opened again below.
Q_DECLARE_METATYPE(measurement_instrument_page_test_unit::Link)
namespace measurement_instrument_page_test_unit {

class MeasurementInstrumentPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // Set by init(). Qt Test runs a _data function before init(), so the rows cannot hold this id
    // and carry Link::First instead.
    std::int64_t inspectorA_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Passing a record, even one without an id, makes the page update; std::nullopt makes it
    // insert.
    MeasurementInstrumentPage* openPage(std::optional<MeasurementInstrument> given)
    {
        return f_->open(new MeasurementInstrumentPage(std::move(given)));
    }
    void settle() { test::settleQueue(*f_->root->queue()); }
    std::optional<std::int64_t> linkOf(Link link) const
    {
        if (link == Link::First)
            return inspectorA_;
        // init() adds just two inspectors to the fixture's database, so 999 stands for an id with
        // no row behind it.
        if (link == Link::Gone)
            return 999;
        return std::nullopt;
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        CompanyInspector a;
        a.name = QStringLiteral("A. Jansen");
        inspectorA_ = db().insertCompanyInspector(a);
        // With a second inspector present, choosing combo row 1 has to give A. Jansen and not
        // merely any inspector.
        CompanyInspector b;
        b.name = QStringLiteral("B. de Vries");
        db().insertCompanyInspector(b);
        f_->open(new Page); // the company page below
    }
    // Runs after each data row too, so the tests can count on exactly one stored instrument.
    void cleanup() { f_.reset(); }

    void savesWhatTheFormHolds_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<Link>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("choose"); // combo row, -1 for no choice
        QTest::addColumn<QString>("fabrikant");
        QTest::addColumn<Link>("expected");
        QTest::newRow("new, nothing typed") << false << Link::None << "" << -1 << "" << Link::None;
        // The blanks at both ends go, while the two between the words stay.
        QTest::newRow("trimmed, inner blanks stay")
            << false << Link::None << "  Meet  Merk \t" << -1 << "Meet  Merk" << Link::None;
        QTest::newRow("new, linked") << false << Link::None << "X" << 1 << "X" << Link::First;
        QTest::newRow("Geen koppeling unlinks") << true << Link::First << "" << 0 << "Oud" << Link::None;
        // The inspector field has nothing to show for this id, yet saving without a choice must
        // write 999 back and not clear the link.
        QTest::newRow("dangling id is kept") << true << Link::Gone << "" << -1 << "Oud" << Link::Gone;
    }
    void savesWhatTheFormHolds()
    {
        QFETCH(bool, existing);
        QFETCH(Link, stored);
        QFETCH(QString, typed);
        QFETCH(int, choose);
        QFETCH(QString, fabrikant);
        QFETCH(Link, expected);

        std::optional<MeasurementInstrument> given;
        if (existing) {
            MeasurementInstrument m;
            m.fabrikant = QStringLiteral("Oud");
            m.kalibratieDatum = QStringLiteral("1-2-2025");
            m.kalibratieFrequentie = QStringLiteral("twee");
            m.inspectorId = linkOf(stored);
            // The id goes into m before m is copied to given, because the page's update needs it
            // to find the row.
            m.id = db().insertMeasurementInstrument(m);
            given = m;
        }
        auto* page = openPage(given);
        QCOMPARE(page->isNew(), !existing);
        if (stored == Link::Gone)
            QVERIFY(!page->inspectorChoice()->shownValue());
        QLineEdit* line = page->field(QStringLiteral("fabrikant"))->lineEdit();
        // An empty entry means the field is left alone, not emptied, so the existing records keep
        // "Oud".
        if (!typed.isEmpty()) {
            line->clear();
            QTest::keyClicks(line, typed);
        }
        if (choose >= 0) {
            QComboBox* combo = page->inspectorChoice()->comboBox();
            combo->setCurrentIndex(choose);
            // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so
            // the signal is sent by hand.
            Q_EMIT combo->activated(choose);
        }
        QSignalSpy saved(page, &MeasurementInstrumentPage::saved);
        QPointer<MeasurementInstrumentPage> guard(page);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return saved.count() == 1; }, 5000));
        // Waiting for the first signal would miss a second one; after the queue has run dry the
        // count is taken again.
        settle();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(f_->nav()->depth(), 1);

        const std::vector<MeasurementInstrument> all = db().getAllMeasurementInstruments();
        // For an existing instrument one row means that the save updated it and did not insert a
        // copy.
        QCOMPARE(all.size(), std::size_t(1));
        QCOMPARE(all[0].fabrikant, fabrikant);
        QCOMPARE(all[0].inspectorId, linkOf(expected));
        // Free texts are stored as typed.
        QCOMPARE(all[0].kalibratieDatum, existing ? QStringLiteral("1-2-2025") : QString());
        QCOMPARE(all[0].kalibratieFrequentie, existing ? QStringLiteral("twee") : QString());
        QCOMPARE(all[0].model, QString());
    }

    void backStoresNothing()
    {
        auto* page = openPage(std::nullopt);
        QSignalSpy saved(page, &MeasurementInstrumentPage::saved);
        QTest::keyClicks(page->field(QStringLiteral("model"))->lineEdit(), QStringLiteral("Getypt"));
        // The answer must be in place before pop(), which is what brings the question up.
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        f_->nav()->pop();
        settle();
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::Unsaved);
        // The page may be gone by now, so its pointer is compared but not followed.
        QVERIFY(f_->nav()->top() != page);
        QCOMPARE(saved.count(), 0);
        QVERIFY(db().getAllMeasurementInstruments().empty());
    }

    // A second press while the first write runs must not insert a second row.
    void aDoublePressInsertsOnce()
    {
        auto* page = openPage(std::nullopt);
        QSignalSpy saved(page, &MeasurementInstrumentPage::saved);
        page->save();
        QVERIFY(!page->saveButton()->isEnabled());
        QVERIFY(!page->appBarSaveButton()->isEnabled());
        // A direct call does not pass through the disabled button, so save() itself has to refuse
        // while the first write runs.
        page->save();
        QTest::mouseClick(page->appBarSaveButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return saved.count() == 1; }, 5000));
        settle();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(db().getAllMeasurementInstruments().size(), std::size_t(1));
    }

    // A write that fails leaves the page open with what was typed, says why
    // and lets the inspector try again.
    void aFailedWriteKeepsTheTypedValues()
    {
        MeasurementInstrument withoutId; // an update needs the row's id
        auto* page = openPage(withoutId);
        QSignalSpy saved(page, &MeasurementInstrumentPage::saved);
        QTest::keyClicks(page->field(QStringLiteral("serienummer"))->lineEdit(), QStringLiteral("SN-9"));
        page->save();
        // No saved signal comes from a failed write; the button being enabled again is the sign
        // that it has ended.
        QVERIFY(QTest::qWaitFor([&] { return page->saveButton()->isEnabled(); }, 5000));
        QCOMPARE(saved.count(), 0);
        QVERIFY(f_->nav()->top() == page);
        QCOMPARE(page->field(QStringLiteral("serienummer"))->text(), QStringLiteral("SN-9"));
        QVERIFY(f_->messenger()->currentText().startsWith(QStringLiteral("Fout: ")));
        QVERIFY(db().getAllMeasurementInstruments().empty());
    }

    void opensThroughTheEntryPointWithAndWithoutAnInstrument()
    {
        MeasurementInstrument m;
        m.id = 5;
        m.serienummer = QStringLiteral("SN-1");
        // These pages are never put on the navigator, so the test owns them. Id 5 is not stored
        // either: opening the form needs no row.
        std::unique_ptr<Page> edit(EntryPoints::instance().makeMeasurementInstrumentPage(m));
        std::unique_ptr<Page> fresh(EntryPoints::instance().makeMeasurementInstrumentPage(std::nullopt));
        // Both casts are checked here, which is what makes the static_cast below valid.
        QVERIFY(qobject_cast<MeasurementInstrumentPage*>(edit.get()));
        QVERIFY(qobject_cast<MeasurementInstrumentPage*>(fresh.get()));
        QVERIFY(!static_cast<MeasurementInstrumentPage*>(edit.get())->isNew());
    }
};

DOVALEK_TEST_MAIN(MeasurementInstrumentPageTest)

} // namespace measurement_instrument_page_test_unit
#include "measurement_instrument_page_test.moc"
