/*
 * Drives an inspection's menu page through clicks on its cards, completion button and report type
 * card, then compares both the widgets and the stored rows with what is expected. init() puts a
 * new home page at the bottom of the navigation stack before a test opens the menu above it. Tests
 * write their rows straight through DatabaseService first, so the page finds them when it loads.
 * Writes and reloads may finish later on a queue, so results are read back only after a signal, a
 * polled condition or a settled queue. An answer to a question has to be arranged before the click
 * or pick that raises it.
 */
#include "app/screens/page_navigation_bar.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/shell/report_type_card.h"
#include "app/screens/unavailable_page.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/widgets/menu_card.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QComboBox>
#include <QListView>
#include <QSignalSpy>

namespace inspection_menu_test_unit {

using namespace dovalek;

namespace {

// Leaves the defect number unset, so the completion test can tell that completing assigned it. The
// returned id is what that test reads the row back with.
std::int64_t addDefect(std::int64_t inspectionId, const QString& classification)
{
    Defect d;
    d.inspectionId = inspectionId;
    d.classification = classification;
    d.description = QStringLiteral("Gebrek ") + classification;
    return DatabaseService::instance().insertDefect(d);
}

// Throws when no template has the type, so a wrong type stops the test instead of comparing
// against empty texts.
ReportTemplate templateOf(const std::vector<ReportTemplate>& templates, const QString& type)
{
    for (const ReportTemplate& t : templates)
        if (t.typeRapport == type)
            return t;
    throw std::runtime_error("no such template");
}

} // namespace

class InspectionMenuTest : public QObject {
    Q_OBJECT
private:
    // The fixture owns the shell for one test. home_ is a plain pointer that init() sets again
    // each time, so use it only while f_ is alive.
    std::unique_ptr<test::ShellFixture> f_;
    HomePage* home_ = nullptr;

    // Callers read cards and data straight after this returns, without a wait of their own;
    // cardsAndBadges() checks that loading is over by then.
    InspectionMenuPage* openMenu(std::int64_t id) { return f_->open(new InspectionMenuPage(id)); }
    // Keeps the order of cards(), and a card without a badge still adds an empty string, so index
    // 5 here is the same card as cards()[5].
    static QStringList badges(const InspectionMenuPage* menu)
    {
        QStringList list;
        for (const MenuCard* card : menu->cards())
            list << card->badge();
        return list;
    }
    static void pick(InspectionMenuPage* menu, const QString& type)
    {
        // The spy must exist before the pick, because the signal can arrive during that call and
        // wait() only notices later ones. A failed QVERIFY here leaves just this helper; the
        // calling test carries on with its own checks.
        QSignalSpy settled(menu, &InspectionMenuPage::reportTypeSettled);
        const int index = menu->reportTypeCard()->comboBox()->findData(type);
        menu->reportTypeCard()->pick(index);
        // A declined question settles at once, a write when the queue has run it.
        if (settled.isEmpty())
            QVERIFY(settled.wait(10000));
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again for each data row, so no row sees the
    // pages of the one before.
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        home_ = f_->open(new HomePage);
    }
    void cleanup() { f_.reset(); }

    // The last three columns are the badges expected on cards 9, 10 and 5, in that order. Values
    // in a row must be streamed in the order of the columns.
    void cardsAndBadges_data()
    {
        QTest::addColumn<QStringList>("classifications");
        QTest::addColumn<bool>("switchboard");
        QTest::addColumn<QString>("findings");
        QTest::addColumn<QString>("herstel");
        QTest::addColumn<QString>("switchboards");
        QTest::newRow("empty inspection") << QStringList{} << false << "Leeg"
                                          << "Leeg"
                                          << "Leeg";
        QTest::newRow("red defect") << QStringList{"Ge", "Rd"} << true << "Melding"
                                    << ""
                                    << "";
        // Matching is case-sensitive: "rd" gives no "Melding", yet the findings card is not "Leeg"
        // either, since a defect exists.
        QTest::newRow("lower-case rd is no warning") << QStringList{"rd"} << false << ""
                                                     << ""
                                                     << "Leeg";
    }
    void cardsAndBadges()
    {
        QFETCH(QStringList, classifications);
        QFETCH(bool, switchboard);
        QFETCH(QString, findings);
        QFETCH(QString, herstel);
        QFETCH(QString, switchboards);
        const std::int64_t id = DatabaseService::instance().createInspection();
        for (const QString& c : classifications)
            addDefect(id, c);
        if (switchboard) {
            Switchboard s;
            s.inspectionId = id;
            s.name = QStringLiteral("V1");
            DatabaseService::instance().insertSwitchboard(s);
        }
        InspectionMenuPage* menu = openMenu(id);
        QVERIFY(!menu->isLoading());
        // Guards the indexing below: a failed comparison ends the test before b[16] could be read
        // out of range. The cast is there because QCOMPARE wants both sides to have the same type.
        QCOMPARE(menu->cards().size(), std::size_t(17));
        QCOMPARE(menu->cards()[9]->title(), QStringLiteral("Constateringen"));
        const QStringList b = badges(menu);
        QCOMPARE(b[5], switchboards);
        QCOMPARE(b[6], QStringLiteral("Leeg")); // solar
        QCOMPARE(b[7], QStringLiteral("Leeg")); // emergency lighting
        QCOMPARE(b[8], QStringLiteral("Leeg")); // battery, always
        QCOMPARE(b[9], findings);
        QCOMPARE(b[10], herstel);
        // The other eleven cards carry no badge; with the six checked above (5 to 10) that covers
        // all 17.
        for (int i : {0, 1, 2, 3, 4, 11, 12, 13, 14, 15, 16})
            QCOMPARE(b[i], QString());
        QCOMPARE(menu->navigationBar()->variant(), PageNavigationBar::Variant::Menu);
    }

    void cardsOpenTheirPageAndTheMenuRefreshesOnReturn()
    {
        const std::int64_t id = DatabaseService::instance().createInspection();
        InspectionMenuPage* menu = openMenu(id);
        QCOMPARE(badges(menu)[5], QStringLiteral("Leeg"));
        QTest::mouseClick(menu->cards()[5], Qt::LeftButton);
        QCOMPARE(f_->nav()->top()->objectName(), QStringLiteral("SwitchboardsListPage"));

        // The row is added while the list page covers the menu, so the badge can only change from
        // "Leeg" to empty if the menu loads again after the pop.
        Switchboard s;
        s.inspectionId = id;
        DatabaseService::instance().insertSwitchboard(s);
        QSignalSpy loaded(menu, &InspectionMenuPage::loaded);
        f_->nav()->pop();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(badges(menu)[5], QString());

        // The battery card opens nothing.
        const int depth = f_->nav()->depth();
        QTest::mouseClick(menu->cards()[8], Qt::LeftButton);
        QCOMPARE(f_->nav()->depth(), depth);
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Accu-installaties komt binnenkort"));
    }

    void completingFreezesNumbersAndReturnsHome()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        // A known status to start from, so the declined answer can be shown to leave it alone and
        // the confirmed one to change it.
        db.updateInspectionStatus(id, QStringLiteral("exported"));
        const std::int64_t first = addDefect(id, QStringLiteral("Ge"));
        const std::int64_t second = addDefect(id, QStringLiteral("Or"));
        // Opened from its tile, as the user does, so that the list reloads when it ends.
        QSignalSpy listed(home_, &HomePage::loaded);
        // The home page was opened before this inspection existed, so its list has no row to click
        // until it reloads.
        home_->reload();
        QVERIFY(listed.wait(10000));
        QListView* rows = home_->list()->listView();
        const QModelIndex row = rows->model()->index(0, 0);
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list view itself.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(row).center());
        auto* menu = qobject_cast<InspectionMenuPage*>(f_->nav()->top());
        QVERIFY(menu);
        // This menu was opened by the click and not through openMenu(), so the test has to wait
        // for its loading itself.
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isLoading(), 10000);
        QCOMPARE(menu->completionButton()->text(), QStringLiteral("Inspectie Afronden"));

        // Declined: nothing changes.
        test::answerNextQuestion(this, false);
        menu->completionButton()->click();
        // Draining the queue first means a write wrongly started by the declined question would
        // have landed before the status is read.
        QVERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("exported"));

        QSignalSpy homeLoaded(home_, &HomePage::loaded);
        test::answerNextQuestion(this, true);
        menu->completionButton()->click();
        QVERIFY(homeLoaded.wait(10000));
        // Depth 1 means the menu was popped and only the home page is left.
        QCOMPARE(f_->nav()->depth(), 1);
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("completed"));
        // Numbers follow the order of insertion here: the "Ge" defect gets 1 and the "Or" defect
        // gets 2.
        QCOMPARE(db.getDefect(first)->defectNumber, std::optional<std::int64_t>(1));
        QCOMPARE(db.getDefect(second)->defectNumber, std::optional<std::int64_t>(2));
        const RegisterModel* model = home_->list()->model();
        QCOMPARE(model->item(model->rowOf(id)).chip, QStringLiteral("Afgerond"));
    }

    void reopeningKeepsTheUserOnTheMenu()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        db.updateInspectionStatus(id, QStringLiteral("completed"));
        InspectionMenuPage* menu = openMenu(id);
        QCOMPARE(menu->completionButton()->text(), QStringLiteral("Terug naar Concept"));
        test::answerNextQuestion(this, true);
        menu->completionButton()->click();
        // The label changes only some time after the click, so it is polled; the stored status is
        // read once it has changed.
        QTRY_COMPARE_WITH_TIMEOUT(menu->completionButton()->text(), QStringLiteral("Inspectie Afronden"), 10000);
        QCOMPARE(f_->nav()->top(), menu);
        QCOMPARE(db.getInspection(id)->status, QStringLiteral("draft"));
    }

    void reportTypeOnEmptyDetailsAsksNothing()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        InspectionMenuPage* menu = openMenu(id);
        QVERIFY(!menu->data().reportType);
        // With two or more templates, front() and back() are different entries, which
        // reportTypeOverFilledDetailsAsks() needs for its old and new type.
        QVERIFY(menu->data().templates.size() >= 2);
        // A copy, so the expected texts stay valid even if the page replaces its data after the
        // pick.
        const ReportTemplate chosen = menu->data().templates.front();

        pick(menu, chosen.typeRapport);
        QVERIFY(!QApplication::activeModalWidget());
        const InspectionDetail details = *db.getInspectionDetail(id);
        QCOMPARE(details.typeRapport, chosen.typeRapport);
        QCOMPARE(details.methodeCriteria, chosen.vinklijstAfkeuringscriteria);
        QCOMPARE(db.getTitlePage(id)->title, chosen.rapporttitel);
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Rapport teksten ingeladen: ") + chosen.typeRapport);
        QCOMPARE(menu->reportTypeCard()->selected(), std::optional<QString>(chosen.typeRapport));

        // The first entry removes the type and nothing else.
        QSignalSpy settled(menu, &InspectionMenuPage::reportTypeSettled);
        // Picks by index because the helper looks an entry up by its type, and this entry stands
        // for having none.
        menu->reportTypeCard()->pick(0);
        QVERIFY(settled.wait(10000));
        QCOMPARE(db.getInspectionDetail(id)->typeRapport, QString());
        QCOMPARE(db.getInspectionDetail(id)->methodeCriteria, chosen.vinklijstAfkeuringscriteria);
    }

    // "No report type" on an inspection without details leaves their row
    // behind, every text empty, as a choice of a type would.
    void noReportTypeWithoutDetailsMakesAnEmptyRow()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        QVERIFY(!db.getInspectionDetail(id));
        InspectionMenuPage* menu = openMenu(id);
        QSignalSpy settled(menu, &InspectionMenuPage::reportTypeSettled);
        menu->reportTypeCard()->pick(0);
        QVERIFY(settled.wait(10000));
        const std::optional<InspectionDetail> details = db.getInspectionDetail(id);
        QVERIFY(details);
        InspectionDetail empty;
        // The id is taken over from the stored row because the database assigns it. Comparing
        // whole structs then proves that every other compared field still has its default.
        empty.id = details->id;
        empty.inspectionId = id;
        QVERIFY(*details == empty);
        QVERIFY(!menu->reportTypeCard()->selected());
    }

    void reportTypeOverFilledDetailsAsks_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }
    void reportTypeOverFilledDetailsAsks()
    {
        QFETCH(bool, confirm);
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t id = db.createInspection();
        const std::vector<ReportTemplate> templates = db.getReportTemplates();
        const QString oldType = templates.front().typeRapport;
        const QString newType = templates.back().typeRapport;
        InspectionDetail filled;
        filled.inspectionId = id;
        filled.typeRapport = oldType;
        // A text of the user's own, which shows afterwards whether the template overwrote it.
        filled.methodeMetingen = QStringLiteral("Eigen tekst");
        db.insertInspectionDetail(filled);
        InspectionMenuPage* menu = openMenu(id);
        QCOMPARE(menu->data().reportType, std::optional<QString>(oldType));

        QString asked;
        test::answerNextQuestion(this, confirm, &asked);
        pick(menu, newType);
        QCOMPARE(asked, QStringLiteral("Rapport type wijzigen"));
        // The question names what the template replaces beyond the method texts too.
        const QString question = ConfirmDialog::lastAskedText();
        // QVERIFY2 prints the phrase that is absent, so a failure names the field the question
        // left out.
        for (const char* field :
             {"titel en ondertitel van de titelpagina", "de inleiding", "\"Uitgevoerd volgens\"", "\"Getoetst aan\"",
              "de toelichting op de inleiding", "metingen", "afkeuringscriteria", "de herstelverklaring",
              "de eindbeoordeling", "de tekst over de volgende inspectie"})
            QVERIFY2(question.contains(QString::fromUtf8(field)), field);
        const InspectionDetail after = *db.getInspectionDetail(id);
        // Confirming replaces the own text with the new template's; declining keeps both text and
        // type, and the card must report the old type again although another entry was picked.
        if (confirm) {
            QCOMPARE(after.typeRapport, newType);
            QCOMPARE(after.methodeMetingen, templateOf(templates, newType).metingen);
            QCOMPARE(menu->reportTypeCard()->selected(), std::optional<QString>(newType));
        } else {
            QCOMPARE(after.typeRapport, oldType);
            QCOMPARE(after.methodeMetingen, QStringLiteral("Eigen tekst"));
            QCOMPARE(menu->reportTypeCard()->selected(), std::optional<QString>(oldType));
        }
    }
};

// Stays inside the namespace so the class name resolves. The moc include follows the closing
// brace, since moc code uses the fully qualified name and needs the complete class before it.
DOVALEK_TEST_MAIN(InspectionMenuTest)

} // namespace inspection_menu_test_unit
#include "inspection_menu_test.moc"
