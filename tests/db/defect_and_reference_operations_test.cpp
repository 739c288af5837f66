/*
 * Drives DatabaseService against a database file and checks how it numbers, stores, updates and
 * deletes defects, annotations and the reference records around them. Qt Test calls init before a
 * test function or data row and cleanup after it, so no rows carry over and the tests can run in
 * any order. The helpers insert rows for the inspection made in init, and the tests read the
 * result back through the service. Where a check needs a raw row count or a planted column value,
 * db() sends SQL straight to the service's own database.
 */
#include "app/db/database_service.h"
#include "app/utils/app_exception.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QRegularExpression>
#include <QTest>

namespace defect_and_reference_operations_test_unit {

using namespace dovalek;

class DefectAndReferenceOperationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Declared after dirs_ so that it is destroyed first: the database file lies inside those
    // directories.
    std::unique_ptr<DatabaseService> s_;
    std::int64_t insp_ = 0;

    SqlDatabase& db() { return DatabaseServiceTestAccess::database(*s_); }

    // Without an argument the defect is stored with no number, which is the state
    // freezeDefectNumbers looks for.
    std::int64_t defect(std::optional<std::int64_t> number = {})
    {
        Defect d;
        d.inspectionId = insp_;
        d.defectNumber = number;
        return s_->insertDefect(d);
    }
    std::int64_t annotation(std::int64_t defectId, std::int64_t photo)
    {
        DefectAnnotation a;
        a.defectId = defectId;
        a.photoNumber = photo;
        // The number is asked for per defect, not per photo, and just before the insert, so
        // successive calls give 1, 2, 3 whichever photo they name.
        a.orderNumber = s_->getNextAnnotationNumber(defectId);
        return s_->insertAnnotation(a);
    }
    // Returns the order numbers in the order the service reads them, so a comparison checks both
    // the values and the sort.
    std::vector<std::int64_t> numbers(std::int64_t defectId)
    {
        std::vector<std::int64_t> list;
        for (const auto& a : s_->getAllAnnotationsForDefect(defectId))
            list.push_back(a.orderNumber);
        return list;
    }

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        s_ = std::make_unique<DatabaseService>(dirs_->appData() + QStringLiteral("/databases/inspections.db"));
        insp_ = s_->createInspection();
    }
    void cleanup()
    {
        // The service goes before the directories, since its database file must be closed before
        // the folder around it is removed.
        s_.reset();
        dirs_.reset();
    }

    void freezeNumbersTheUnnumberedAfterTheHighest()
    {
        s_->freezeDefectNumbers(insp_); // nothing to number
        const auto a = defect();
        const auto b = defect(5);
        const auto c = defect();
        // The highest number in use is 5, so a gets 6 and c gets 7 in list order, while b keeps
        // its 5.
        s_->freezeDefectNumbers(insp_);
        QCOMPARE(s_->getDefect(a)->defectNumber, 6);
        QCOMPARE(s_->getDefect(b)->defectNumber, 5);
        QCOMPARE(s_->getDefect(c)->defectNumber, 7);
        // With c now in front, numbering from scratch would give other values. The second freeze
        // must leave 6 alone, because a number once given no longer follows the order.
        s_->updateDefectOrder({c, b, a});
        s_->freezeDefectNumbers(insp_);
        QCOMPARE(s_->getDefect(a)->defectNumber, 6);
        QCOMPARE(s_->getDefects(insp_).front().id, c);
    }

    // A defect handed over is stored as a copied one, a long text of its own
    // converted piece by piece from its end; a text it shares is left alone.
    void handedOverDefectIsStoredAsACopiedOne_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("valid"); // stored as given; lone surrogates are not
        constexpr qsizetype piece = 1 << 20;
        QString pairs(piece * 2 + 7, u'x');
        // Each piece boundary, counted from the end, falls inside a surrogate pair.
        for (const qsizetype high : {piece + 6, qsizetype(5)}) {
            // The text has 2 * piece + 7 units, so one piece from the end starts at index piece +
            // 7, between the two halves of the first pair. If that piece is widened to take in the
            // whole pair, it starts at piece + 6, and the next boundary falls at index 6, between
            // the halves at 5 and 6.
            pairs[high] = QChar(0xD83D);
            pairs[high + 1] = QChar(0xDE00);
        }
        // Here the length is exactly two pieces, so the boundary is at index piece. The filler is
        // one UTF-16 unit but two bytes in UTF-8, unlike the x of the row above.
        QString lone(piece * 2, u'\u03A9');
        lone[piece] = QChar(0xDE00); // a low surrogate just after a boundary, with no high one
        lone[piece + 5] = QChar(0xD83D); // a high one with no low one
        QTest::newRow("short") << QStringLiteral("Kabel beschadigd") << true;
        QTest::newRow("long, pairs across the pieces") << pairs << true;
        QTest::newRow("long, lone surrogates at a boundary") << lone << false;
    }

    void handedOverDefectIsStoredAsACopiedOne()
    {
        QFETCH(QString, description);
        QFETCH(bool, valid);
        Defect d;
        d.inspectionId = insp_;
        d.location = QStringLiteral("Meterkast");
        d.description = description;
        const auto copied = s_->insertDefect(d);
        Defect own = d;
        // Copying from the raw pointer allocates a new buffer. A plain QString copy would share
        // the one d holds, and the insert would then not get a text of its own.
        own.description = QString(description.constData(), description.size()); // held by nothing else
        const auto handed = s_->insertDefect(std::move(own));
        // This copy still shares its text with d and description, so the move hands over a text
        // that others are reading.
        Defect sharing = d;
        const auto shared = s_->insertDefect(std::move(sharing));
        // Fails if the insert of the sharing defect changed the common buffer instead of leaving
        // it whole.
        QVERIFY(d.description == description);
        const Defect first = *s_->getDefect(copied);
        for (const auto id : {handed, shared}) {
            const Defect other = *s_->getDefect(id);
            QVERIFY(other.description == first.description);
            QCOMPARE(other.location, first.location);
            QCOMPARE(other.classification, first.classification);
        }
        // Three inserts in a row take consecutive places, so the third stands two after the first.
        QCOMPARE(s_->getDefect(shared)->sortOrder, first.sortOrder + 2);
        // For lone surrogates only the equality of the three stored texts counts, as checked
        // above; the stored text may differ from the input.
        if (valid)
            QVERIFY(first.description == description);
    }

    void deleteDefectsRemovesExactlyTheListed()
    {
        const auto a = defect();
        const auto b = defect();
        const auto c = defect();
        // An empty list must mean nothing, not everything: if it cleared the inspection, b would
        // be missing below.
        s_->deleteDefects({});
        s_->deleteDefects({a, c});
        QCOMPARE(s_->getDefects(insp_).size(), 1u);
        QCOMPARE(s_->getDefects(insp_).front().id, b);
        s_->deleteAllDefects(insp_);
        QVERIFY(s_->getDefects(insp_).empty());
    }

    void annotationsAreNumberedOverBothPhotos()
    {
        const auto d = defect();
        const auto first = annotation(d, 1);
        annotation(d, 1);
        annotation(d, 2);
        QCOMPARE(s_->getNextAnnotationNumber(d), 4);
        QVERIFY(s_->getDefect(d)->hasAnnotations);
        QCOMPARE(s_->getAnnotations(d, 2).size(), 1u);

        // Numbers 2 and 3 remain, one on each photo, and the service closes the gap by renumbering
        // them to 1 and 2.
        s_->deleteAnnotation(first, d);
        QCOMPARE(numbers(d), (std::vector<std::int64_t>{1, 2}));
        // Deleting by photo does not renumber: the annotation on photo 2 keeps its 2. The next
        // number is therefore the highest plus one, 3, and not the count plus one, which would
        // give 2 a second time.
        s_->deleteAnnotationsForPhoto(d, 1);
        QCOMPARE(numbers(d), (std::vector<std::int64_t>{2}));
        QCOMPARE(s_->getNextAnnotationNumber(d), 3);
        s_->updateAnnotationsColorForDefect(d, QStringLiteral("Rd"));
        QCOMPARE(s_->getAllAnnotationsForDefect(d).front().color, QStringLiteral("Rd"));

        // A page that read the defect earlier does not undo the flag.
        const Defect stale = *s_->getDefect(d);
        // The only annotation left is on photo 2, so this leaves the defect with none and its flag
        // must go false.
        s_->deleteAnnotationsForPhoto(d, 2);
        QVERIFY(!s_->getDefect(d)->hasAnnotations);
        annotation(d, 1);
        s_->updateDefect(stale);
        QVERIFY(s_->getDefect(d)->hasAnnotations);
    }

    void repairTokenIsMadeOnceAndWellFormed()
    {
        const auto d = defect();
        const QString token = s_->ensureHerstelToken(d);
        // The token must be 22 characters of the URL-safe base64 alphabet, with no padding.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{22}$")).match(token).hasMatch());
        QCOMPARE(s_->ensureHerstelToken(d), token);
        // Counts the whole table, so it has to come before the next line makes a record for a
        // second defect. One row shows that the repeated call added nothing.
        QCOMPARE(std::get<std::int64_t>(db().scalar(QStringLiteral("SELECT COUNT(*) FROM herstel"))), 1);
        QVERIFY(s_->ensureHerstelToken(defect()) != token);

        Herstel h = *s_->getHerstel(d);
        // The record stays but its token is blanked; the next call must fill in a new one instead
        // of returning the blank or the earlier token.
        h.herstelToken = QString();
        s_->updateHerstel(h);
        const QString fresh = s_->ensureHerstelToken(d);
        QCOMPARE(fresh.size(), 22);
        QVERIFY(fresh != token);
    }

    void upsertsMatchTheirNaturalKey()
    {
        // The checks below count the rows of this type and take the first, so rows already present
        // would upset them.
        s_->deleteAllStandards(QStringLiteral("location"));
        Standard gang{std::nullopt, QStringLiteral("location"), QStringLiteral("Gang"), QStringLiteral("Gang")};
        const auto id = s_->insertStandard(gang);
        gang.displayName = QStringLiteral("De gang");
        // False means an existing row was updated and true that one was inserted. Type and value
        // are the same here and only the display name differs, so the row keeps its id.
        QVERIFY(!s_->upsertStandard(gang));
        QCOMPARE(s_->getStandards(QStringLiteral("location")).front(),
                 (Standard{id, QStringLiteral("location"), QStringLiteral("Gang"), QStringLiteral("De gang")}));
        // The value now differs only in its capital, which is enough for a second row: the match
        // is case-sensitive.
        gang.value = QStringLiteral("gang");
        QVERIFY(s_->upsertStandard(gang));
        QCOMPARE(s_->getStandards(QStringLiteral("location")).size(), 2u);

        RapportConstatering r;
        r.groep = QStringLiteral("G");
        r.beschrijving = QStringLiteral("B");
        const auto rid = s_->insertRapportConstatering(r);
        r.tekst = QStringLiteral("nieuw");
        r.kwalificatie = QStringLiteral("Or");
        // The group and description match the stored row, so the new text lands there and the id
        // stays.
        QVERIFY(!s_->upsertRapportConstatering(r));
        const auto lib = s_->getRapportConstateringen();
        QCOMPARE(lib.size(), 1u);
        QCOMPARE(lib.front().id, rid);
        QCOMPARE(lib.front().tekst, QStringLiteral("nieuw"));

        s_->deleteAllReportTemplates();
        ReportTemplate t;
        t.typeRapport = QStringLiteral("X");
        t.rapporttitel = QStringLiteral("een");
        const auto first = s_->insertReportTemplate(t);
        t.rapporttitel = QStringLiteral("twee");
        s_->insertReportTemplate(t);
        t.rapporttitel = QStringLiteral("drie");
        // Two templates share type X. The upsert changes only the first, giving drie and twee, and
        // adds no third.
        QVERIFY(!s_->upsertReportTemplateByType(t));
        QStringList titles;
        for (const auto& x : s_->getReportTemplates())
            titles << x.rapporttitel;
        QCOMPARE(titles, (QStringList{"drie", "twee"}));
        QCOMPARE(s_->getReportTemplates().front().id, first);

        s_->deleteAllStandardsEverywhere();
        QCOMPARE(s_->getStandardsCount(), 0);
    }

    void titlePageFollowsTheStoredDefaults()
    {
        QVERIFY(!s_->getTitlePageLayoutDefaults());
        const TitlePage builtIn = s_->getOrCreateTitlePage(insp_);
        QCOMPARE(builtIn.titleX, 0.5);
        QVERIFY(builtIn.layoutLocked);

        // Plants a marker in the timestamp. If reading an existing title page wrote to the
        // inspection, the marker would be replaced and the comparison below would fail.
        db().execute(QStringLiteral("UPDATE inspections SET updated_at = 'x'"));
        QCOMPARE(s_->getOrCreateTitlePage(insp_), builtIn);
        QCOMPARE(std::get<QString>(db().scalar(QStringLiteral("SELECT updated_at FROM inspections"))),
                 QStringLiteral("x"));

        TitlePage layout = builtIn;
        layout.titleX = 0.3;
        layout.titleY = 0.2;
        s_->saveTitlePageLayoutDefaults(builtIn);
        // The second save overwrites the first, so one row of defaults remains and it holds 0.3
        // and 0.2.
        s_->saveTitlePageLayoutDefaults(layout);
        QCOMPARE(std::get<std::int64_t>(db().scalar(QStringLiteral("SELECT COUNT(*) FROM title_page_defaults"))), 1);
        const TitlePage made = s_->getOrCreateTitlePage(s_->createInspection());
        QCOMPARE(made.titleX, 0.3);
        QCOMPARE(made.titleY, 0.2);
        // The layout was copied from the built-in page, so a position the test did not change
        // comes through as it was.
        QCOMPARE(made.logoX, 0.82);
    }

    // A page left open below may read after its inspection was deleted: the
    // read fails instead of making a title page for no inspection.
    void noTitlePageIsMadeForAnInspectionThatIsGone()
    {
        const std::int64_t gone = s_->createInspection();
        s_->deleteInspection(gone);
        QVERIFY_THROWS_EXCEPTION(AppException, s_->getOrCreateTitlePage(gone));
        // The exception alone would not show whether a row had been written before it, so the
        // table is searched too.
        QCOMPARE(std::get<std::int64_t>(db().scalar(
                     QStringLiteral("SELECT COUNT(*) FROM title_pages WHERE inspection_id = ?"), {SqlValue(gone)})),
                 0);
    }

    void companyDetailsKeepOneRow()
    {
        QVERIFY(!s_->getCompanyDetails());
        CompanyDetails c;
        c.companyName = QStringLiteral("A");
        s_->saveCompanyDetails(c);
        const auto id = s_->getCompanyDetails()->id;
        // The test passes no id along, yet the save must find the existing row and keep its id.
        c.companyName = QStringLiteral("B");
        s_->saveCompanyDetails(c);
        QCOMPARE(s_->getCompanyDetails()->id, id);
        QCOMPARE(s_->getCompanyDetails()->companyName, QStringLiteral("B"));

        MeasurementInstrument m;
        m.inspectorId = 2;
        const auto withInspector = s_->insertMeasurementInstrument(m);
        m.inspectorId.reset();
        const auto without = s_->insertMeasurementInstrument(m);
        const auto all = s_->getAllMeasurementInstruments();
        // Instruments without an inspector sort first, although this one was inserted last.
        QCOMPARE(all.front().id, without);
        QCOMPARE(all.back().id, withInspector);
    }
};

DOVALEK_TEST_GUILESS_MAIN(DefectAndReferenceOperationsTest)

} // namespace defect_and_reference_operations_test_unit
#include "defect_and_reference_operations_test.moc"
