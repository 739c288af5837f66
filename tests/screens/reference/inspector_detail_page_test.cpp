/*
 * Drives the inspector editor inside a test shell, from typed text and button presses down to the
 * rows in the database. A short string of letters in the data table scripts the presses, so one
 * test body covers adding, editing, clearing a signature and leaving without saving. After the
 * last press the test waits for the database queue and only then reads the rows straight from
 * DatabaseService, so it checks what was written and not what the page shows. Every test gets its
 * own shell with a home page under the editor, which gives the navigator a page to return to.
 */
#include "app/db/database_service.h"
#include "app/screens/reference/inspector_detail_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/ui/navigator.h"
#include "app/widgets/saved_signature_card.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

namespace inspector_detail_page_test_unit {

using namespace dovalek;

namespace {

// Made with the pad's own exporter, so it has the form the page stores. The stroke differs from
// the one drawn in step s, and comparing the texts can therefore tell a kept signature from a new
// one.
const QString kStored = SignaturePad::exportSignature({QPolygonF({QPointF(5, 5), QPointF(60, 30)})});

} // namespace

class InspectorDetailPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Looks the queue up through the shell's root, so it can only be called between init() and
    // cleanup().
    void idle() { test::settleQueue(DbQueue::of(f_->root.get())); }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
    }
    void cleanup() { f_.reset(); }

    // The signature's box is 160 high here, whether it shows the pad or the
    // stored signature; the pad's buttons carry their bin and check.
    void theSignatureBoxIsOneSixtyHigh()
    {
        auto* page = f_->open(new InspectorDetailPage(std::nullopt));
        idle();
        QCOMPARE(page->pad()->canvas()->height(), 160);
        QVERIFY(!page->pad()->clearButton()->icon().isNull());
        QVERIFY(!page->pad()->saveButton()->icon().isNull());
        QVERIFY(!page->signatureCard()->clearButton()->icon().isNull());
        // The card is hidden for a new inspector, so its real height need not be laid out yet; the
        // maximum height can be read all the same.
        QCOMPARE(page->signatureCard()->findChild<QWidget*>(QStringLiteral("SavedSignatureBox"))->maximumHeight(), 160);
    }

    void editing_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("functie");
        QTest::addColumn<QString>("steps"); // s: a stroke on the pad, c: clear the stored one, S: save, B: back
        QTest::addColumn<QString>("stored"); // name|functie|signature (none, kept, new), or nothing for no row
        QTest::addColumn<int>("savedCount");
        // Both presses come before the queue is waited for, so the second one meets a save that
        // may still be running.
        QTest::newRow("trimming, two presses make one row") << false << "  Anna  "
                                                            << " Inspecteur "
                                                            << "SS"
                                                            << "Anna|Inspecteur|none" << 1;
        // The pad's own save button is never pressed here; the page's save has to pick up the
        // loose stroke itself.
        QTest::newRow("strokes not confirmed are saved") << false << "Ben"
                                                         << ""
                                                         << "sS"
                                                         << "Ben||new" << 1;
        // Both the typed name and the cleared signature must be dropped: the row stays Carla with
        // the signature it had.
        QTest::newRow("clear, then back") << true << "Carla 2"
                                          << ""
                                          << "cB"
                                          << "Carla|Baas|kept" << 0;
        // An empty name or function in the data means the field is left alone, so Carla and Baas
        // stay and just the signature goes.
        QTest::newRow("clear, then save") << true << ""
                                          << ""
                                          << "cS"
                                          << "Carla|Baas|none" << 1;
        // The function and the stroke are filled in, which shows that the name alone holds the
        // save back.
        QTest::newRow("a blank name writes nothing") << false << "   "
                                                     << "x"
                                                     << "sS"
                                                     << "" << 0;
    }
    void editing()
    {
        QFETCH(bool, existing);
        QFETCH(QString, name);
        QFETCH(QString, functie);
        QFETCH(QString, steps);
        QFETCH(QString, stored);
        QFETCH(int, savedCount);
        std::optional<CompanyInspector> given;
        if (existing) {
            CompanyInspector carla{{}, QStringLiteral("Carla"), QStringLiteral("Baas"), kStored};
            // The id has to be in the copy handed to the page, or the save could not find the row;
            // the check on one row below would catch a second insert.
            carla.id = db().insertCompanyInspector(carla);
            given = carla;
        }
        auto* page = f_->open(new InspectorDetailPage(given));
        // Card and pad exclude each other: a stored signature shows the card, and without one the
        // pad is there to draw on.
        QCOMPARE(page->signatureCard()->isVisibleTo(page), existing);
        QCOMPARE(page->pad()->isVisibleTo(page), !existing);
        QSignalSpy saved(page, &InspectorDetailPage::saved);
        // Selecting first makes the typed name replace the stored one. The function needs no such
        // step, as the cases that type one start from an empty field.
        if (!name.isEmpty()) {
            page->nameField()->lineEdit()->selectAll();
            QTest::keyClicks(page->nameField()->lineEdit(), name);
        }
        if (!functie.isEmpty())
            QTest::keyClicks(page->functionField()->lineEdit(), functie);
        for (const QChar step : steps) {
            if (step == u's') {
                page->pad()->addStroke(QPolygonF({QPointF(10, 10), QPointF(80, 40), QPointF(120, 20)}));
            } else if (step == u'c') {
                // The swap to the pad happens at once, before anything is saved.
                page->signatureCard()->clearButton()->click();
                QVERIFY(page->pad()->isVisibleTo(page));
            } else if (step == u'S') {
                page->saveButton()->click();
            } else if (step == u'B') {
                // Leaving with edits asks first; dropping them is what Back did before.
                if (page->unsavedChanges() != Page::Unsaved::None)
                    LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
                f_->nav()->back();
            }
        }
        idle();
        QCOMPARE(saved.count(), savedCount);
        const std::vector<CompanyInspector> rows = db().getCompanyInspectors();
        // A refused save leaves three traces: no row, the editor still on top, and the message
        // that asks for the name.
        if (stored.isEmpty()) {
            QVERIFY(rows.empty());
            QCOMPARE(f_->nav()->top(), page);
            QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Vul de naam van de inspecteur in"));
            return;
        }
        QCOMPARE(rows.size(), std::size_t(1));
        const CompanyInspector& row = rows.front();
        // "new" is assumed until the text proves empty or equal to kStored; what remains must
        // decode from base64 to a readable PNG.
        QString signature = QStringLiteral("new");
        if (row.handtekening.isEmpty())
            signature = QStringLiteral("none");
        else if (row.handtekening == kStored)
            signature = QStringLiteral("kept");
        else
            QVERIFY(!QImage::fromData(QByteArray::fromBase64(row.handtekening.toLatin1()), "PNG").isNull());
        // For the first case this joins to "Anna|Inspecteur|none".
        QCOMPARE(row.name + u'|' + row.functie + u'|' + signature, stored);
        // The page may be gone by now, so its pointer is compared and not followed.
        QVERIFY(f_->nav()->top() != page);
    }
};

DOVALEK_TEST_MAIN(InspectorDetailPageTest)

} // namespace inspector_detail_page_test_unit
#include "inspector_detail_page_test.moc"
