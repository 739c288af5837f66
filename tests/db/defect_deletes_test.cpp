/*
 * Checks what a defect delete takes away in the database and on disk, and what it must leave. The
 * tests write small files under the documents folder, store their paths in defects and repair
 * records, delete through the service, and then look for both rows and files. File removal is tied
 * to the transaction: it waits for the commit and is dropped on a rollback, which two of the tests
 * check from either side.
 */
#include "app/db/database_service.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace defect_deletes_test_unit {

using namespace dovalek;

// Deleting defects takes their annotations, repair records and unshared photos
// along; removing one photo touches nothing of the other.
class DefectDeletesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // Must go before dirs_, which holds its database file; the declaration order and cleanup both
    // see to that.
    std::unique_ptr<DatabaseService> s_;
    std::int64_t insp_ = 0;

    QString makeFile(const QString& name)
    {
        const QString path = dirs_->documents() + QStringLiteral("/photos/") + name;
        // The photos folder may not exist yet, and opening a file for writing does not create its
        // parent folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // One byte is enough, as the tests ask only whether the file exists. QFile closes it when
        // it goes out of scope.
        f.write("x");
        return path;
    }
    std::int64_t defect(std::int64_t inspection, std::optional<QString> p1 = {}, std::optional<QString> p2 = {})
    {
        Defect d;
        d.inspectionId = inspection;
        d.photo1Path = std::move(p1);
        d.photo2Path = std::move(p2);
        return s_->insertDefect(d);
    }
    void annotate(std::int64_t defectId, std::int64_t photo)
    {
        DefectAnnotation a;
        a.defectId = defectId;
        a.photoNumber = photo;
        // Numbers run on across both photos of a defect, so the next one is read just before the
        // insert.
        a.orderNumber = s_->getNextAnnotationNumber(defectId);
        s_->insertAnnotation(a);
    }
    void repair(std::int64_t defectId, std::optional<QString> photo = {}, bool done = false)
    {
        Herstel h;
        h.defectId = defectId;
        h.isHersteld = done;
        h.photo1Path = std::move(photo);
        s_->insertHerstel(h);
        // Runs after the insert so that the token goes to the record just made.
        s_->ensureHerstelToken(defectId);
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
        s_.reset();
        dirs_.reset();
    }

    void deletesRemoveChildrenAndKeepSharedFiles_data()
    {
        // The value picks the branch of the switch in the test, so the four ways of deleting face
        // the same checks.
        QTest::addColumn<int>("how");
        QTest::newRow("deleteDefect") << 0;
        QTest::newRow("deleteDefects") << 1;
        QTest::newRow("deleteAllDefects") << 2;
        QTest::newRow("inside a caller's transaction") << 3;
    }
    void deletesRemoveChildrenAndKeepSharedFiles()
    {
        QFETCH(int, how);
        const QString own = makeFile(QStringLiteral("own.jpg"));
        const QString shared = makeFile(QStringLiteral("shared.jpg"));
        const QString repairPhoto = makeFile(QStringLiteral("repair.jpg"));
        // The shared file is photo 2 here and photo 1 of the keeper, so the search for other users
        // has to cover both columns.
        const auto gone = defect(insp_, own, shared);
        annotate(gone, 1);
        annotate(gone, 2);
        repair(gone, repairPhoto);
        // Another inspection (a duplicate) shares one photo.
        const auto other = s_->createInspection();
        const auto keeper = defect(other, shared);
        annotate(keeper, 1);
        repair(keeper);

        switch (how) {
        case 0: s_->deleteDefect(gone); break;
        case 1: s_->deleteDefects({gone}); break;
        case 2: s_->deleteAllDefects(insp_); break;
        default:
            // With a caller's transaction open, the delete may not remove files itself, because
            // the caller can still roll back. A failed QVERIFY in here returns from the lambda
            // only.
            s_->runInTransaction([&] {
                s_->deleteDefect(gone);
                // Nothing leaves the disk before the commit.
                QVERIFY(QFileInfo::exists(own));
            });
        }

        QVERIFY(!s_->getDefect(gone));
        QVERIFY(s_->getAllAnnotationsForDefect(gone).empty());
        QVERIFY(!s_->getHerstel(gone));
        // These two files had no other user. The repair photo hangs on the repair record, so its
        // path has to be collected before that record is deleted.
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(!QFileInfo::exists(repairPhoto));
        QVERIFY(QFileInfo::exists(shared));
        QCOMPARE(s_->getAllAnnotationsForDefect(keeper).size(), std::size_t(1));
        QVERIFY(s_->getHerstel(keeper));
    }

    void aFailedTransactionKeepsTheFiles()
    {
        const QString own = makeFile(QStringLiteral("own.jpg"));
        const auto d = defect(insp_, own);
        // The exception must undo the delete and still reach the caller.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, s_->runInTransaction([&] {
            s_->deleteDefect(d);
            throw std::runtime_error("stop");
        }));
        QVERIFY(s_->getDefect(d));
        QVERIFY(QFileInfo::exists(own));
        // A later transaction does not take the dropped files along.
        s_->runInTransaction([&] { defect(insp_); });
        // The list of files to remove has to be emptied on rollback. If it were kept, this second
        // commit would delete own.jpg while its defect still names it.
        QVERIFY(QFileInfo::exists(own));
    }

    void removingPhotoTwoTouchesOnlyPhotoTwo()
    {
        const QString one = makeFile(QStringLiteral("1.jpg"));
        const QString two = makeFile(QStringLiteral("2.jpg"));
        const auto d = defect(insp_, one, two);
        annotate(d, 1);
        annotate(d, 2);
        annotate(d, 2);

        s_->removeDefectPhoto(d, 2);

        const Defect after = *s_->getDefect(d);
        QCOMPARE(after.photo1Path, std::optional<QString>(one));
        QCOMPARE(after.photo2Path, std::nullopt);
        // Photo 1 still has its annotation, so the flag stays; it falls only once photo 1 is
        // removed below.
        QVERIFY(after.hasAnnotations);
        QCOMPARE(s_->getAnnotations(d, 1).size(), std::size_t(1));
        QVERIFY(s_->getAnnotations(d, 2).empty());
        QVERIFY(QFileInfo::exists(one));
        QVERIFY(!QFileInfo::exists(two));

        s_->removeDefectPhoto(d, 1);
        QVERIFY(!s_->getDefect(d)->hasAnnotations);
        QVERIFY(!QFileInfo::exists(one));
    }

    void repairRecordsOfAnInspectionInOneRead()
    {
        const auto a = defect(insp_);
        const auto b = defect(insp_);
        const auto c = defect(insp_);
        repair(a, {}, true);
        repair(c, {}, false);
        // A record in another inspection, which must not show up in the result.
        const auto elsewhere = defect(s_->createInspection());
        repair(elsewhere, {}, true);

        const auto byDefect = s_->getHerstelForInspection(insp_);
        // Only a and c have a record in this inspection. A defect without one, such as b, is
        // absent from the map instead of present with an empty record.
        QCOMPARE(byDefect.size(), std::size_t(2));
        QVERIFY(byDefect.at(a).isHersteld);
        QVERIFY(!byDefect.at(c).isHersteld);
        QVERIFY(!byDefect.count(b));
        // The read for a whole inspection must give the same record as the read for one defect.
        QCOMPARE(byDefect.at(a), *s_->getHerstel(a));
    }
};

DOVALEK_TEST_GUILESS_MAIN(DefectDeletesTest)

} // namespace defect_deletes_test_unit
#include "defect_deletes_test.moc"
