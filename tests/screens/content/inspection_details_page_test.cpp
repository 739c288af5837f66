/*
 * Checks the inspection details page: the lookup of building data in three registers, the number
 * fields, choices, sampling lines, and saving on leaving. A local HTTP server plays the registers,
 * and a replaceable factory points the page's lookup service at it. Edits collect in the binder's
 * draft and reach the database through a queue when the page is left, reloaded or moved on from,
 * so tests settle the queue before reading. Prepared dialog answers are shared state: each must be
 * set before the step that asks, and used up before the next test.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/content/bouwjaar_field.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/content/multi_select_dialog.h"
#include "app/screens/content/multi_select_field.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/ui/spinner.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/fake_http_server.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace inspection_details_page_test_unit {

using namespace dovalek;
using dovalek::test::FakeHttpServer;
using namespace std::chrono_literals;

namespace {

FakeHttpServer::Response json(const QByteArray& body, std::chrono::milliseconds delay = 0ms)
{
    FakeHttpServer::Response r;
    r.body = body;
    r.contentType = "application/json";
    r.delay = delay;
    return r;
}

// The display name comes back in the success message, which therefore shows the register's
// spelling and not the address as typed.
const QByteArray kAddress = R"({"response":{"numFound":1,"docs":[{"weergavenaam":"Dorpsstraat 1, 1234AB Ergens",
    "adresseerbaarobject_id":"0363010000000001"}]}})";
// The year is a JSON number and the floor area a string, and both end up as text: "1975" and
// "120". The building id at the end has to match the key in the building answer below.
const QByteArray kFeature = R"({"type":"FeatureCollection","features":[{"properties":{"bouwjaar":1975,
    "oppervlakte":"120","gebruiksdoel":"woonfunctie,kantoorfunctie","pandidentificatie":"0363100000000002"}}]})";
// Leaves out year, area and uses but keeps the building id, with which the height can still be
// found.
const QByteArray kBareFeature = R"({"type":"FeatureCollection","features":[{"properties":{
    "pandidentificatie":"0363100000000002"}}]})";
// The height is the highest roof point minus ground level: 10.0 - 2.0 gives the stored "8.0".
const QByteArray kBuilding = R"({"feature":{"CityObjects":{"NL.IMBAG.Pand.0363100000000002":{"attributes":
    {"b3_h_maaiveld":2.0,"b3_h_dak_max":10.0}}}}})";

// The three registers on one loopback server.
struct Registers {
    // The handler reads the feature and delay members at each request, so a test may change them
    // after construction, as long as it does so before the lookup starts.
    FakeHttpServer server;
    QByteArray feature = kFeature;
    std::chrono::milliseconds delay{0};
    Registers()
    {
        // The path decides which register answers. A path with neither prefix gets the building
        // answer, and the delay holds back the address answer alone.
        server.setHandler([this](const FakeHttpServer::Request& r) {
            if (r.path.startsWith("/bzk/"))
                return json(kAddress, delay);
            if (r.path.startsWith("/lv/bag/"))
                return json(feature);
            return json(kBuilding);
        });
        // The factory is shared by all pages, so the tests create this object before opening
        // theirs. The address of the server is copied into the lambda, which then does not depend
        // on this object.
        InspectionDetailsPage::setBagServiceFactory([url = server.baseUrl()] {
            BagService::Options options;
            options.locatieserver = options.wfs = options.bag3d = url;
            return std::make_unique<BagService>(options);
        });
    }
    // Takes the factory away again, since it would lead later pages to a server that has stopped.
    ~Registers() { InspectionDetailsPage::setBagServiceFactory({}); }
};

// The lookup finds its address in the general data, not in the details record. This inserts a row,
// so use it once per inspection and before the lookup.
void setAddress(std::int64_t id, const QString& street, const QString& city)
{
    GeneralData g;
    g.inspectionId = id;
    g.inspectionAddressStreet = street;
    g.inspectionAddressPostalCity = city;
    DatabaseService::instance().insertGeneralData(g);
}

InspectionDetail stored(std::int64_t id)
{
    return DatabaseService::instance().getInspectionDetail(id).value();
}

// Types at the cursor and replaces nothing, unless the caller has selected text first. The editor
// depends on the kind of field: a text edit for several lines, a line edit otherwise. When the
// field is missing, QVERIFY ends this helper but not the calling test.
void type(TextField* field, const QString& text)
{
    QVERIFY(field);
    QWidget* editor = field->isMultiLine() ? static_cast<QWidget*>(field->textEdit()) : field->lineEdit();
    editor->setFocus();
    QTest::keyClicks(editor, text);
}

} // namespace

class InspectionDetailsPageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t id_ = 0;

    InspectionDetailsPage* openPage()
    {
        auto* page = f_->open(new InspectionDetailsPage(id_));
        page->binder().setDebounceMs(60000); // saves in these tests come from leaving and reloading
        return page;
    }
    TextField* field(QWidget* page, const char* column) { return page->findChild<TextField*>(QLatin1String(column)); }
    // Waits for queued writes while the page stays open, for tests that check a save made without
    // leaving.
    void drainQueue() { DbQueue::of(f_->root.get()).waitForIdle(); }
    // Leaving is what saves the draft here. Settle the queue before stored(), or the comparison
    // could see the old row.
    void leave()
    {
        f_->nav()->pop();
        test::settleQueue(DbQueue::of(f_->root.get()));
    }
    void lookup(InspectionDetailsPage* page)
    {
        QSignalSpy ended(page, &InspectionDetailsPage::lookupEnded);
        page->fetchFromBag();
        // Waits just when the signal has not come yet: the lookup may end inside fetchFromBag(),
        // for instance when there is no address. The count after it catches a lookup that reports
        // its end twice.
        if (ended.isEmpty())
            QVERIFY(ended.wait(15000));
        QCOMPARE(ended.count(), 1);
        test::settleQueue(DbQueue::of(f_->root.get()));
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
        id_ = DatabaseService::instance().createInspection();
    }
    void cleanup() { f_.reset(); }

    void newInspectionGetsAnEmptyRowAndTheNavigationBar()
    {
        // No details row exists for a new inspection; opening the page creates it, and that is why
        // stored() works further down.
        QVERIFY(!DatabaseService::instance().getInspectionDetail(id_));
        auto* page = new InspectionDetailsPage(id_);
        // The bar is there as soon as the page is constructed, before it is opened.
        QVERIFY(page->navigationBar());
        QCOMPARE(page->navigationBar()->variant(), PageNavigationBar::Variant::Standard);
        f_->open(page);
        QVERIFY(page->navigationBar()->isVisibleTo(page));
        const InspectionDetail d = stored(id_);
        QCOMPARE(d.typeRapport, QString());
        QCOMPARE(d.scopeDescription, QString());
        // Reads as a rule: if the pick button is visible, there is at least one standard scope
        // text to choose from. It holds with and without such texts in the database.
        QVERIFY(!page->scopePickButton()->isVisibleTo(page)
                || !DatabaseService::instance().getStandards(QStringLiteral("inspection_scope")).empty());
    }

    void lookupAsksOnlyWhenBuildingDataIsFilled_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("asks");
        QTest::newRow("year") << "bouwjaar" << true;
        QTest::newRow("floor area") << "oppervlakte" << true;
        // A height by itself is overwritten without a question, unlike year, floor area and
        // building function.
        QTest::newRow("height alone") << "gebouwhoogte" << false;
        // An empty column name matches none of the branches in the test, so the record stays
        // unfilled.
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("a building function") << "gebouwfunctie" << true;
    }
    void lookupAsksOnlyWhenBuildingDataIsFilled()
    {
        QFETCH(QString, column);
        QFETCH(bool, asks);
        Registers registers;
        setAddress(id_, QStringLiteral("Dorpsstraat 1"), QStringLiteral("1234 AB Ergens"));
        // Reading creates the row where needed and gives the old side of the saveChanges() call
        // below.
        const InspectionDetail d = InspectionDetailsPage::read(DatabaseService::instance(), id_).record;
        InspectionDetail filled = d;
        if (column == QLatin1String("bouwjaar"))
            filled.bouwjaar = QStringLiteral("1990");
        else if (column == QLatin1String("oppervlakte"))
            filled.oppervlakte = QStringLiteral("80");
        else if (column == QLatin1String("gebouwhoogte"))
            filled.gebouwhoogte = QStringLiteral("3.0");
        else if (column == QLatin1String("gebouwfunctie"))
            filled.gebouwfunctie = QStringLiteral("Celfunctie");
        DatabaseService::instance().saveChanges(d, filled);

        InspectionDetailsPage* page = openPage();
        QString asked;
        // A no is prepared for each row. Rows without a question leave it unused, and it has to be
        // taken out before the test ends.
        test::answerNextQuestion(page, false, &asked);
        lookup(page);
        QCOMPARE(!asked.isEmpty(), asks);
        if (asks) {
            // Declined: nothing asked of the registers, nothing changed.
            QVERIFY(registers.server.requests().empty());
            QCOMPARE(stored(id_), filled);
            ConfirmDialog::setNextAnswer(false); // no answer left waiting for a later test
            ConfirmDialog::ask(nullptr, ConfirmDialog::Texts{});
            return;
        }
        ConfirmDialog::ask(nullptr, ConfirmDialog::Texts{}); // takes the unused answer
        const InspectionDetail after = stored(id_);
        // In the "height alone" row the stored 3.0 has given way to 8.0 here. The register's
        // lower-case uses come back with a capital, as the page's options are written.
        QCOMPARE(after.bouwjaar, QStringLiteral("1975"));
        QCOMPARE(after.oppervlakte, QStringLiteral("120"));
        QCOMPARE(after.gebouwfunctie, QStringLiteral("Woonfunctie,Kantoorfunctie"));
        QCOMPARE(after.gebouwhoogte, QStringLiteral("8.0"));
        QCOMPARE(field(page, "gebouwhoogte")->text(), QStringLiteral("8.0"));
        QCOMPARE(page->gebouwfunctieField()->values(),
                 (QStringList{QStringLiteral("Woonfunctie"), QStringLiteral("Kantoorfunctie")}));
        QCOMPARE(f_->messenger()->currentText(),
                 QStringLiteral("Gegevens opgehaald voor Dorpsstraat 1, 1234AB Ergens."));
        // The button has to be usable again once the lookup has ended.
        QVERIFY(!page->isLookupBusy());
        QVERIFY(page->bagButton()->isEnabled());
    }

    // The height is a text column that holds the number as typed.
    // The building's numbers take only what reads as their number; any other
    // text is marked with its reason and leaves the stored value as it was.
    void buildingNumbersStoreOnlyANumber_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // True when the typed text must be refused. The expected value is then the one seeded by
        // the test: 9.5, 1931 or 80.
        QTest::addColumn<bool>("marked");
        // Comma and dot are both accepted and stored as typed, without turning one into the other.
        QTest::newRow("height, comma") << "gebouwhoogte"
                                       << "12,5"
                                       << "12,5" << false;
        QTest::newRow("height, dot") << "gebouwhoogte"
                                     << "12.5"
                                     << "12.5" << false;
        // Emptying a field is a valid edit that clears the stored value, not an unreadable number.
        QTest::newRow("height, emptied") << "gebouwhoogte"
                                         << ""
                                         << "" << false;
        QTest::newRow("height, letters") << "gebouwhoogte"
                                         << "hoog"
                                         << "9.5" << true;
        QTest::newRow("height, a number, then letters") << "gebouwhoogte"
                                                        << "12m"
                                                        << "9.5" << true;
        // With two kinds of separator the text does not read as a number and is refused.
        QTest::newRow("height, both separators") << "gebouwhoogte"
                                                 << "1.234,5"
                                                 << "9.5" << true;
        QTest::newRow("year") << "bouwjaar"
                              << "1975"
                              << "1975" << false;
        QTest::newRow("year, emptied") << "bouwjaar"
                                       << ""
                                       << "" << false;
        QTest::newRow("year, a letter inside") << "bouwjaar"
                                               << "19x4"
                                               << "1931" << true;
        // All characters but the sign are digits, so this row checks that the sign alone gets the
        // year refused.
        QTest::newRow("year, negative") << "bouwjaar"
                                        << "-975"
                                        << "1931" << true;
        QTest::newRow("area") << "oppervlakte"
                              << "120"
                              << "120" << false;
        QTest::newRow("area, decimal") << "oppervlakte"
                                       << "120,5"
                                       << "120,5" << false;
        // The number is not picked out of the surrounding words: the whole text has to read as a
        // number.
        QTest::newRow("area, with words and unit") << "oppervlakte"
                                                   << "ca. 120 m2"
                                                   << "80" << true;
    }
    void buildingNumbersStoreOnlyANumber()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, marked);
        const InspectionDetail d = InspectionDetailsPage::read(DatabaseService::instance(), id_).record;
        // Starts from known values in all three columns, so a refused text can be told from one
        // that was stored or cleared.
        InspectionDetail known = d;
        known.gebouwhoogte = QStringLiteral("9.5");
        known.bouwjaar = QStringLiteral("1931");
        known.oppervlakte = QStringLiteral("80");
        DatabaseService::instance().saveChanges(d, known);
        InspectionDetailsPage* page = openPage();
        TextField* number = field(page, column.toLatin1().constData());
        QVERIFY(number);
        number->lineEdit()->setFocus();
        // Selecting everything makes the first key replace the old text. Without it the typed
        // characters would be added to the seeded value, such as "12,5" to "9.5".
        number->lineEdit()->selectAll();
        // keyClicks() with an empty text sends no keys, so emptying the field needs a Backspace on
        // the selection.
        if (typed.isEmpty())
            QTest::keyClick(number->lineEdit(), Qt::Key_Backspace);
        else
            type(number, typed);
        QCOMPARE(number->isInvalid(), marked);
        if (marked)
            QVERIFY(!number->message().isEmpty());
        // A text that does not read cannot be stored: leaving asks, naming the field.
        const int asked = LeaveQuestion::askedCount();
        // Must be set before leave(), which brings up the question. It is set for marked rows
        // alone, so no answer is left over for a later test.
        if (marked)
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
        leave();
        const InspectionDetail after = stored(id_);
        const QString storedValue = column == u"bouwjaar"      ? after.bouwjaar
                                    : column == u"oppervlakte" ? after.oppervlakte
                                                               : after.gebouwhoogte;
        QCOMPARE(storedValue, expected);
        QCOMPARE(LeaveQuestion::askedCount(), asked + (marked ? 1 : 0));
        // The last kind and fields describe the latest question asked. Without a question in this
        // row they would say nothing about it.
        if (marked) {
            QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::Unread);
            QCOMPARE(LeaveQuestion::lastAskedFields().size(), 1);
        }
    }

    void lookupWithoutYearOrUsesKeepsWhatWasTyped()
    {
        Registers registers;
        // Replaces the full answer before the lookup starts; the handler picks it up at the next
        // request.
        registers.feature = kBareFeature;
        setAddress(id_, QStringLiteral("Dorpsstraat 1"), QString());
        InspectionDetailsPage* page = openPage();
        type(page->bouwjaarField(), QStringLiteral("1931"));
        // Sets the function in the field and, on the next line, in the draft as well, so that the
        // two agree when the lookup starts.
        page->gebouwfunctieField()->setValues({QStringLiteral("Celfunctie")});
        page->binder().edit(&InspectionDetail::gebouwfunctie, QStringLiteral("Celfunctie"));
        // Year and function are filled, so the lookup asks first, and it needs a yes to go on.
        test::answerNextQuestion(page, true);
        lookup(page);
        const InspectionDetail after = stored(id_);
        // The year was still unsaved when the lookup began. What the register does not supply
        // keeps its typed value, while the height it does supply is written.
        QCOMPARE(after.bouwjaar, QStringLiteral("1931"));
        QCOMPARE(after.gebouwfunctie, QStringLiteral("Celfunctie"));
        QCOMPARE(after.gebouwhoogte, QStringLiteral("8.0"));
        QCOMPARE(page->bouwjaarField()->text(), QStringLiteral("1931"));
    }

    void lookupFailureShowsTheRegistersMessageUnchanged()
    {
        Registers registers;
        InspectionDetailsPage* page = openPage(); // no general data: no address
        lookup(page);
        QCOMPARE(f_->messenger()->currentText(),
                 QStringLiteral("Vul eerst het inspectieadres in op de pagina Algemene Gegevens."));
        // The missing address is noticed before any register is called.
        QVERIFY(registers.server.requests().empty());
        QCOMPARE(stored(id_).bouwjaar, QString());
        // A lookup that fails must also give the button back and stop its spinner, or the user
        // could not try again.
        QVERIFY(page->bagButton()->isEnabled());
        QVERIFY(!Spinner::isButtonBusy(page->bagButton()));
    }

    void lookupAnswerAfterThePageWentWritesNothing()
    {
        Registers registers;
        // Holds back the address answer long enough for the page to be left while the lookup is
        // still running.
        registers.delay = 600ms;
        setAddress(id_, QStringLiteral("Dorpsstraat 1"), QString());
        InspectionDetailsPage* page = openPage();
        QSignalSpy ended(page, &InspectionDetailsPage::lookupEnded);
        page->fetchFromBag();
        // The busy state must be there as soon as fetchFromBag() returns; the disabled button
        // keeps a second click from starting another lookup.
        QVERIFY(page->isLookupBusy());
        QVERIFY(!page->bagButton()->isEnabled());
        // The ring turns in the button's icon, not beside it.
        QVERIFY(Spinner::isButtonBusy(page->bagButton()));
        QCOMPARE(page->bagButton()->text(), QStringLiteral("Gegevens ophalen uit BAG-register..."));
        leave();
        // First the background work, then the queue: a write queued by a late answer would then be
        // done and show up in the checks below.
        test::poolSettled();
        test::settleQueue(DbQueue::of(f_->root.get()));
        QCOMPARE(stored(id_).bouwjaar, QString());
        QCOMPARE(stored(id_).gebouwhoogte, QString());
        QVERIFY(!f_->messenger()->currentText().startsWith(QStringLiteral("Gegevens opgehaald")));
        // The spy can still be read after the page has gone, and it shows that the lookup reported
        // no end.
        QCOMPARE(ended.count(), 0);
    }

    void reportTypeFromTheMenuAboveSurvivesReturningAndLeaving()
    {
        DatabaseService& db = DatabaseService::instance();
        InspectionDetailsPage* page = openPage();
        // Typed just before the menu opens; the debounce has not written it yet.
        type(field(page, "not_inspected_parts"), QStringLiteral("Kelder"));

        // The menu opens on top of the details page, which stays on the navigator with its draft.
        auto* menu = f_->open(new InspectionMenuPage(id_));
        // Uses the first template already in the database, so the test needs at least one. Its
        // texts are the expected values further down.
        const std::vector<ReportTemplate> templates = db.getReportTemplates();
        QVERIFY(!templates.empty());
        const ReportTemplate chosen = templates.front();
        test::answerNextQuestion(menu, true);
        QSignalSpy settled(menu, &InspectionMenuPage::reportTypeSettled);
        menu->selectReportType(chosen.typeRapport);
        // The signal may come during the call or later, so the test waits just when it has not
        // been counted yet.
        QVERIFY(settled.count() == 1 || settled.wait(10000));
        QCOMPARE(settled.count(), 1);

        // Returning to the page makes it read its record again. The spy must be in place before
        // pop(), and the checks below hold after that reload.
        QSignalSpy reloaded(page, &InspectionDetailsPage::loaded);
        f_->nav()->pop();
        QVERIFY(reloaded.wait(10000));
        // Text typed before the menu opened has been saved in time, for the reload would otherwise
        // have lost it.
        QCOMPARE(field(page, "not_inspected_parts")->text(), QStringLiteral("Kelder"));
        QCOMPARE(field(page, "performed_according_to")->text(), chosen.inspectieUitgevoerdVolgens);

        // A further edit makes the page save once more on leaving. An outdated draft would put the
        // old report texts back at this point.
        type(field(page, "tested_against"), QStringLiteral(" extra"));
        leave();
        const InspectionDetail after = stored(id_);
        QCOMPARE(after.typeRapport, chosen.typeRapport);
        QCOMPARE(after.notInspectedParts, QStringLiteral("Kelder"));
        QCOMPARE(after.herstelVerklaring, chosen.herstelVerklaring);
        // Template and details use different names for the same text: "metingen" goes to the
        // measuring method, and "elektrischMaterieelGetoetst" to what was tested against.
        QCOMPARE(after.methodeMetingen, chosen.metingen);
        QCOMPARE(after.testedAgainst, chosen.elektrischMaterieelGetoetst + QStringLiteral(" extra"));
    }

    void storedConnectionThatIsNoOptionSurvivesSaves()
    {
        InspectionDetail d = InspectionDetailsPage::read(DatabaseService::instance(), id_).record;
        InspectionDetail odd = d;
        // 70 is not among the choices, so the field shows no value. The stored text must survive
        // all the same when other fields are edited and saved.
        odd.hoofdaansluiting = QStringLiteral("70");
        odd.inspectionReason = QStringLiteral("Oude reden");
        DatabaseService::instance().saveChanges(d, odd);
        InspectionDetailsPage* page = openPage();
        auto* main = page->findChild<ChoiceField*>(QStringLiteral("hoofdaansluiting"));
        QVERIFY(main);
        QCOMPARE(main->shownValue(), std::nullopt);
        auto* earthing = page->findChild<ChoiceField*>(QStringLiteral("aardingsstelsel"));
        // Changing the index in code does not emit activated(), which Qt reserves for a choice by
        // the user, so the signal is sent by hand. Index 1 is "TN-C-S".
        earthing->comboBox()->setCurrentIndex(1);
        Q_EMIT earthing->comboBox()->activated(1);
        type(field(page, "scope_description"), QStringLiteral("Alles"));
        leave();
        const InspectionDetail after = stored(id_);
        QCOMPARE(after.hoofdaansluiting, QStringLiteral("70"));
        QCOMPARE(after.inspectionReason, QStringLiteral("Oude reden"));
        QCOMPARE(after.aardingsstelsel, QStringLiteral("TN-C-S"));
        QCOMPARE(after.scopeDescription, QStringLiteral("Alles"));
    }

    void multiSelectsStoreCommaOptionsWhole()
    {
        InspectionDetailsPage* page = openPage();
        // The option's own text contains a comma, the same character that separates the stored
        // options.
        const QString k711 = QStringLiteral("711 Tentoonstellingen, shows en stands");
        // Takes the place of the user's choice, so it must be set before openDialog().
        MultiSelectDialog::setNextAnswer(QStringList{k711, QStringLiteral("720 Gewone ruimten")});
        page->bijzondereField()->openDialog();
        leave();
        QCOMPARE(stored(id_).bijzondereInstallatie, k711 + QStringLiteral(",720 Gewone ruimten"));
        auto* again = openPage();
        // Reading the column back gives two options. A plain split at the commas would give three
        // and break the first one in two.
        QCOMPARE(again->bijzondereField()->values(), (QStringList{k711, QStringLiteral("720 Gewone ruimten")}));
    }

    void scopePickAppendsTheValue()
    {
        Standard s;
        // This category supplies the pick list. The standard is inserted before the page opens, so
        // that the pick button is shown.
        s.category = QStringLiteral("inspection_scope");
        s.displayName = QStringLiteral("Volledig");
        s.value = QStringLiteral("De gehele installatie.");
        DatabaseService::instance().insertStandard(s);
        InspectionDetailsPage* page = openPage();
        QVERIFY(page->scopePickButton()->isVisibleTo(page));
        // The answer is an index in the list, and 0 takes its first entry. It serves for one
        // question, so it is set again before each pick.
        ChoiceListDialog::setNextAnswer(0);
        page->pickScopeDescription();
        QCOMPARE(field(page, "scope_description")->text(), QStringLiteral("De gehele installatie."));
        ChoiceListDialog::setNextAnswer(0);
        // Picking the same entry again appends it on a new line; existing text is not replaced and
        // duplicates are not filtered.
        page->pickScopeDescription();
        QCOMPARE(ChoiceListDialog::lastAskedTitle(), QStringLiteral("Inspectie omvang"));
        // The page is still open and its debounce is a minute, so the stored text shows that a
        // pick is saved without waiting for either.
        drainQueue();
        QCOMPARE(stored(id_).scopeDescription, QStringLiteral("De gehele installatie.\nDe gehele installatie."));
        // No index means that the list was closed without a choice, and the text must stay as it
        // is.
        ChoiceListDialog::setNextAnswer(std::nullopt);
        page->pickScopeDescription();
        QCOMPARE(field(page, "scope_description")->text(),
                 QStringLiteral("De gehele installatie.\nDe gehele installatie."));
    }

    void samplingLinesAreAddedAndDeleted()
    {
        InspectionDetailsPage* page = openPage();
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("NoSteekproef"))->isVisibleTo(page));
        // The answer holds raw input: a description with spaces around it and the batch size as
        // text. The stored line has the spaces trimmed and the size as a number.
        SteekproefDialog::setNextAnswer(
            SteekproefDialog::Input{QStringLiteral("  Wandcontactdozen "), QStringLiteral("151")});
        page->addSteekproef();
        QCOMPARE(page->steekproef().size(), std::size_t(1));
        const std::vector<SteekproefItem> lines = DatabaseService::instance().getSteekproefItems(id_);
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].beschrijving, QStringLiteral("Wandcontactdozen"));
        QCOMPARE(lines[0].omvangPartij, std::int64_t(151));
        // Sample size, g and f follow from the batch size: 151 gives 32, 1 and 2.
        QCOMPARE(lines[0].steekproef, std::int64_t(32));
        QCOMPARE(lines[0].g, std::int64_t(1));
        QCOMPARE(lines[0].f, std::int64_t(2));
        QVERIFY(page->steekproefTable()->isVisibleTo(page));

        // Created after the line was added, so it counts the deletion alone.
        QSignalSpy changed(page, &InspectionDetailsPage::steekproefChanged);
        auto* remove = page->steekproefTable()->findChild<QToolButton*>(QStringLiteral("DeleteSteekproefButton"));
        QVERIFY(remove);
        remove->click();
        // Deleting ends later than the click, so the database and the page's own list are compared
        // after the signal.
        QVERIFY(changed.wait(10000));
        QCOMPARE(changed.count(), 1);
        QVERIFY(DatabaseService::instance().getSteekproefItems(id_).empty());
        QVERIFY(page->steekproef().empty());
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("NoSteekproef"))->isVisibleTo(page));
    }

    void addDialogShowsTheSampleAndKeepsOpenOnAFailedInsert()
    {
        InspectionDetailsPage* page = openPage();
        SteekproefDialog dialog(page, id_);
        // A batch of 1 is out of range: the dialog shows its range message and blocks adding.
        type(dialog.batchField(), QStringLiteral("1"));
        QVERIFY(dialog.rangeMessage()->isVisibleTo(&dialog));
        QVERIFY(!dialog.addButton()->isEnabled());
        // Clears the "1" first, for the next key would otherwise make it 19 and not 9.
        dialog.batchField()->lineEdit()->clear();
        type(dialog.batchField(), QStringLiteral("9"));
        QVERIFY(!dialog.rangeMessage()->isVisibleTo(&dialog));
        QVERIFY(dialog.resultTable()->isVisibleTo(&dialog));
        QVERIFY(dialog.addButton()->isEnabled());

        // Dropping the table makes the insert fail inside the database, after the input itself has
        // been accepted.
        DatabaseServiceTestAccess::database(DatabaseService::instance())
            .execute(QStringLiteral("DROP TABLE steekproef_items"));
        // The dialog is shown without exec(), so the test can click its button and wait for the
        // result itself.
        dialog.show();
        QSignalSpy ended(&dialog, &SteekproefDialog::writeEnded);
        QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        // The signal's first argument tells whether the write succeeded.
        QCOMPARE(ended.at(0).at(0).toBool(), false);
        // After a failure the dialog stays open with the reason, so the input is not lost, and
        // added() must not report a new line.
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.failureMessage()->text().startsWith(QStringLiteral("Toevoegen mislukt: ")));
        QVERIFY(!dialog.added());
        dialog.close();
    }

    void nextSavesAndOpensTheMenu()
    {
        InspectionDetailsPage* page = openPage();
        type(field(page, "methode_criteria"), QStringLiteral("NEN"));
        page->nextButton()->click();
        // The menu is on top as soon as the click returns. The cast gives null for any other page,
        // which the next line catches.
        auto* menu = qobject_cast<InspectionMenuPage*>(f_->nav()->top());
        QVERIFY(menu);
        QCOMPARE(menu->inspectionId(), id_);
        // The details page was not popped here, so waiting for the queue is enough to find what
        // the next button saved.
        drainQueue();
        QCOMPARE(stored(id_).methodeCriteria, QStringLiteral("NEN"));
    }
};

DOVALEK_TEST_MAIN(InspectionDetailsPageTest)

} // namespace inspection_details_page_test_unit
#include "inspection_details_page_test.moc"
