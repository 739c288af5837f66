/*
 * Tests the page that edits the repair statement of an inspection. The text lives in the
 * inspection's details row, which the page makes when it is missing and which also holds columns
 * edited elsewhere. The tests therefore check that the row is made once, that typed text is stored
 * after leaving, and that a change made meanwhile to another column survives.
 */
#include "app/screens/remote/herstelverklaring_page.h"
#include "app/screens/shell/home_page.h"
#include "app/widgets/text_field.h"
#include "tests/screens/remote/remote_test_support.h"

#include "tests/runner/test_main.h"
#include <QPlainTextEdit>

namespace herstelverklaring_page_test_unit {

using namespace dovalek;

class HerstelverklaringPageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t id_ = 0;

    HerstelverklaringPage* openPage() { return f_->open(new HerstelverklaringPage(id_)); }
    void leave()
    {
        f_->nav()->pop();
        test::settle(*f_);
    }
    // Throws when the details row doesn't exist, so call it after the page or read() has made it.
    InspectionDetail stored() { return DatabaseService::instance().getInspectionDetail(id_).value(); }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
        id_ = DatabaseService::instance().createInspection();
    }
    void cleanup() { f_.reset(); }

    void openingMakesTheDetailsRowOnce()
    {
        // A new inspection has no details row; without this check the test couldn't tell that
        // opening made it.
        QVERIFY(!DatabaseService::instance().getInspectionDetail(id_));
        openPage();
        const InspectionDetail made = stored();
        QCOMPARE(made.herstelVerklaring, QString());
        leave();
        // A second read finds that row instead of making another.
        QCOMPARE(HerstelverklaringPage::read(DatabaseService::instance(), id_).id, made.id);
    }

    void typingThenLeavingStoresTheText_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::newRow("typed into an empty statement") << QString() << QStringLiteral("Groep 3 vervangen");
        QTest::newRow("emptied") << QStringLiteral("Oude verklaring") << QString();
    }

    void typingThenLeavingStoresTheText()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        DatabaseService& db = DatabaseService::instance();
        // Makes the row if needed, so there is something to fill before the page opens.
        InspectionDetail row = HerstelverklaringPage::read(db, id_);
        const InspectionDetail read = row;
        row.herstelVerklaring = before;
        row.scopeDescription = QStringLiteral("Hele gebouw");
        db.saveChanges(read, row);

        HerstelverklaringPage* page = openPage();
        QPlainTextEdit* edit = page->textField()->textEdit();
        QVERIFY(edit);
        QCOMPARE(edit->toPlainText(), before);
        // Changed by another page after this one read the row.
        InspectionDetail other = stored();
        const InspectionDetail otherBefore = other;
        other.scopeDescription = QStringLiteral("Alleen kelder");
        db.saveChanges(otherBefore, other);

        // Clears the old text first. In the "emptied" row nothing is typed after it, so an empty
        // statement must be stored as well.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        leave();
        QCOMPARE(stored().herstelVerklaring, typed);
        // The page read "Hele gebouw" when it opened. Writing its whole row back would undo the
        // newer value, so it may store just what it changed.
        QCOMPARE(stored().scopeDescription, QStringLiteral("Alleen kelder"));
    }
};

DOVALEK_TEST_MAIN(HerstelverklaringPageTest)

} // namespace herstelverklaring_page_test_unit
#include "herstelverklaring_page_test.moc"
