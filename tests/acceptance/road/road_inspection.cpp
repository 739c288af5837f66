// 2. A new inspection: its menu, general data, title page, inspection
// details, introduction and sampling.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/remote/bag_service.h"
#include "app/screens/content/bouwjaar_field.h"
#include "app/screens/content/general_data_page.h"
#include "app/screens/content/inleiding_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/content/multi_select_field.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/floating_action_button.h"
#include "app/utils/steekproef_table.h"
#include "app/widgets/chip.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/text_field.h"
#include "app/widgets/title_page_preview.h"
#include "tests/support/fake_http_server.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>

namespace dovalek::road {

namespace {

// Walks one inspection through the app the way a person would, from the button on the home screen
// to the rows of its sampling table. The first step puts the new inspection's id into the shared
// road() object, and the later steps use that id to read the database. Each of those later steps
// opens a menu card or uses the menu, works the widgets, hands texts to road().expect for the PDF,
// returns, and only then compares what DatabaseService holds. The order matters: the building
// lookup needs the street typed in the general data step, and the introduction step starts with
// the menu already on top.
const QString kInspectionProjectNumber = QStringLiteral("PRJ-2026-0417");
// The title of the report type chosen on the menu, and words of its introduction.
const QString kInspectionReportTitle = QStringLiteral("Inspectie SCIOS SCOPE 8 PI");
// Must occur in the template text that belongs to the report type above. The introduction step
// checks this before it uses that text as its expected value.
const QString kInspectionTemplateWords = QStringLiteral("periodieke inspectie (PI)");
const QString kInspectionIntroductionAdded = QStringLiteral("Meterkast hal noord in 2024 vernieuwd.");

// Opens the drop-down with a click and clicks the entry with this text, as a
// person picks: the drop-down reports that one choice only.
bool pickInspectionChoice(QComboBox* combo, const QString& text)
{
    // findText gives the first entry with this text, or -1 when there is none. The miss is logged
    // with the combo's object name because the caller only sees false.
    const int row = combo->findText(text);
    if (row < 0) {
        qWarning() << "no entry" << text << "in" << combo->objectName();
        return false;
    }
    // The list view is only laid out and clickable once the popup is open, so the click comes
    // first and its visibility is awaited.
    Road::click(combo);
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, kWait))
        return false;
    // A popup ignores a release that comes sooner than a double click would.
    Road::waitUntilLoaded(view);
    // The index is built with the combo's modelColumn, the column the popup displays, so that
    // visualRect below gives the rectangle of the entry on screen.
    const QModelIndex index = combo->model()->index(row, combo->modelColumn());
    // An entry further down a long list lies outside the viewport, and a click at its centre would
    // hit nothing. Scrolling comes before visualRect is asked, since the rectangle moves with the
    // scroll position.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    // Both halves are needed: a popup can close without a choice being made, and the row check
    // shows that the intended entry became current.
    return QTest::qWaitFor([view] { return !view->isVisible(); }, kWait) && combo->currentIndex() == row;
}

// Whatever the field held is selected and typed over, as a person replaces a text.
void retypeInInspection(TextField* field, const QString& text)
{
    // The two editors are unrelated pointer types to the conditional operator, so both are cast to
    // their common base QWidget.
    QWidget* editor = field->isMultiLine() ? static_cast<QWidget*>(field->textEdit())
                                           : static_cast<QWidget*>(field->lineEdit());
    editor->setFocus();
    // Ctrl+A leaves the old text selected, so the first typed character replaces it. In an empty
    // field it selects nothing and the text is simply typed.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    Road::typeInto(editor, text);
}

} // namespace

// Clicks the home screen's floating button and waits until the inspection menu is on top. The menu
// supplies the id under which the later steps find their database rows.
void newInspectionOpensItsMenu()
{
    QVERIFY(road().home());
    QTest::mouseClick(road().home()->floatingButton(), Qt::LeftButton);
    auto* menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);
    road().setInspectionId(menu->inspectionId());
    QVERIFY(road().inspectionId() > 0);
    road().shot(QStringLiteral("02-menu"));
}

// Fills three fields and selects one instrument, then leaves the page without pressing any save
// button. The database is read only after goBack, so the values found there were stored by
// leaving.
void generalDataTypedIsStoredOnLeaving()
{
    QVERIFY(road().openMenuCard(QStringLiteral("Algemene gegevens")));
    Page* page = road().waitForPage(QStringLiteral("GeneralDataPage"));
    QVERIFY(page);
    // The fields are addressed by position below, so a field inserted or moved on the page shifts
    // the indexes 0, 8 and 9. The size check stops the step before an index can run past the list.
    const QList<TextField*> fields = Road::textFields(page);
    QVERIFY(fields.size() >= 21);
    // Client company, inspection address name and street; the last gets every awkward character.
    Road::typeInto(fields[0], QStringLiteral("Veldhoven Metaal B.V."));
    Road::typeInto(fields[8], QStringLiteral("Hal Noord"));
    Road::typeInto(fields[9], QStringLiteral("Kanaalweg 12 ") + Road::typedEverywhere());
    road().expect(QStringLiteral("Veldhoven Metaal B.V."), TileAction::Pdf, QStringLiteral("general data"));
    road().expect(QStringLiteral("Hal Noord"), TileAction::Pdf, QStringLiteral("general data"));
    // The instrument the company details step added: a new inspection starts
    // with none chosen, and the report lists the chosen ones.
    auto* general = qobject_cast<GeneralDataPage*>(page);
    QVERIFY(general);
    // The chips may appear after the page itself, so this polls until there is at least one before
    // front() is called.
    QTRY_VERIFY(!general->instrumentChips().empty());
    Chip* instrument = general->instrumentChips().front();
    QVERIFY(!instrument->isChecked());
    Road::click(instrument);
    QVERIFY(instrument->isChecked());
    // The chip carries its database id as a dynamic property. It is read now because the page, and
    // the chip with it, may be gone after going back.
    const qlonglong instrumentId = instrument->property("instrumentId").toLongLong();
    road().expect(QStringLiteral("REG-2026-014"), TileAction::Pdf, QStringLiteral("general data's instrument"));
    road().expect(QStringLiteral("Metrovolt"), TileAction::Pdf, QStringLiteral("general data's instrument"));
    road().shot(QStringLiteral("03-general-data"));
    QVERIFY(road().goBack());

    const auto stored = DatabaseService::instance().getGeneralData(road().inspectionId());
    QVERIFY(stored);
    QCOMPARE(stored->clientCompany, QStringLiteral("Veldhoven Metaal B.V."));
    QCOMPARE(stored->inspectionAddressName, QStringLiteral("Hal Noord"));
    QCOMPARE(stored->inspectionAddressStreet, QStringLiteral("Kanaalweg 12 ") + Road::typedEverywhere());
    // The stored list must be exactly this one id, so a second chosen instrument would fail here
    // too.
    QCOMPARE(stored->measurementInstruments, QString::number(instrumentId));
}

// Drags the title block on the preview, locks the layout again and retypes the project number,
// then compares all of it with the stored title page.
void titlePageBlockMovedOnThePreview()
{
    QVERIFY(road().openMenuCard(QStringLiteral("Titelpagina")));
    auto* page = road().waitForTop<TitlePageScreen>();
    QVERIFY(page);
    TitlePagePreview* preview = page->preview();
    // Unlocked first: a locked preview ignores the drag.
    if (preview->isLocked())
        QTest::mouseClick(preview->lockButton(), Qt::LeftButton);
    QTRY_VERIFY(!preview->isLocked());

    // Both blocks are copied before the drag: the title as the base for the expected shift, the
    // subtitle to show at the end that it did not move along.
    const LayoutBlock start = preview->workingBlock(TitleBlock::Title);
    const LayoutBlock subtitle = preview->workingBlock(TitleBlock::Subtitle);
    const QPoint from = preview->blockRect(TitleBlock::Title).center().toPoint();
    const int down = 40;
    Road::drag(preview->canvas(), from, from + QPoint(0, down));
    QVERIFY(!preview->isGestureActive());
    const LayoutBlock moved = preview->workingBlock(TitleBlock::Title);
    // Block positions are fractions of the page, while the drag is in pixels. On a preview page
    // 800 pixels high, 40 pixels would add 0.05 to y. The margin of 0.005, there 4 pixels, absorbs
    // rounding to whole pixels.
    QVERIFY2(qAbs(moved.y - (start.y + down / preview->pageRect().height())) < 0.005,
             qPrintable(QString::number(moved.y)));
    QVERIFY(qAbs(moved.x - start.x) < 0.005);
    // A drag from the centre must move the block and not resize it.
    QCOMPARE(moved.w, start.w);
    QCOMPARE(moved.h, start.h);
    // Locking again gives the stored layoutLocked flag a definite value to be checked below.
    QTest::mouseClick(preview->lockButton(), Qt::LeftButton);
    QTRY_VERIFY(preview->isLocked());

    TextField* project = Road::child<TextField>(page, QStringLiteral("project_number"));
    QVERIFY(project);
    retypeInInspection(project, kInspectionProjectNumber);
    road().expect(kInspectionProjectNumber, TileAction::Pdf, QStringLiteral("title page"));
    road().shot(QStringLiteral("02a-title-page"));
    QVERIFY(road().backToMenu());

    const auto stored = DatabaseService::instance().getTitlePage(road().inspectionId());
    QVERIFY(stored);
    QCOMPARE(LayoutBlock::of(*stored, TitleBlock::Title), moved);
    QCOMPARE(stored->layoutLocked, true);
    QCOMPARE(stored->projectNumber, kInspectionProjectNumber);
    // The other blocks stay where they were.
    QCOMPARE(LayoutBlock::of(*stored, TitleBlock::Subtitle), subtitle);
}

// Runs the building lookup against a local server, checks what it filled in, types the remaining
// texts and compares the stored record.
void inspectionDetailsWithBuildingLookup()
{
    const auto general = DatabaseService::instance().getGeneralData(road().inspectionId());
    QVERIFY2(general && !general->inspectionAddressStreet.isEmpty(),
             "the lookup looks for the inspection address that the general data step typed");
    // The building registers are the loopback fake, reached the way the page builds its client.
    test::FakeHttpServer registers;
    // One handler plays all three registers and tells them apart by the start of the path; any
    // other path gets the building heights. The building id in the second reply returns in the
    // CityObjects key of the third, so the two must be changed together.
    registers.setHandler([](const test::FakeHttpServer::Request& request) {
        test::FakeHttpServer::Response response;
        response.contentType = "application/json";
        if (request.path.startsWith("/bzk/"))
            response.body = R"({"response":{"numFound":1,"docs":[{"weergavenaam":"Kanaalweg 12, 5504DD Veldhoven",
                "adresseerbaarobject_id":"0861010000012345"}]}})";
        else if (request.path.startsWith("/lv/bag/"))
            response.body = R"({"type":"FeatureCollection","features":[{"properties":{"bouwjaar":1987,
                "oppervlakte":2450,"gebruiksdoel":"industriefunctie,kantoorfunctie",
                "pandidentificatie":"0861100000067890"}}]})";
        else
            response.body = R"({"feature":{"CityObjects":{"NL.IMBAG.Pand.0861100000067890":{"attributes":
                {"b3_h_maaiveld":1.2,"b3_h_dak_max":13.6}}}}})";
        return response;
    });
    // Installed before the page is opened, so the page cannot build a client for the real
    // services. The address is captured by value, and all three services get the same one.
    InspectionDetailsPage::setBagServiceFactory([url = registers.baseUrl()] {
        BagService::Options options;
        options.locatieserver = options.wfs = options.bag3d = url;
        return std::make_unique<BagService>(options);
    });
    // Runs on every way out, including the early return of a failed QVERIFY, so later steps do not
    // inherit the fake. Being declared after the server, it is destroyed first, and the factory is
    // emptied while the server still exists.
    const auto restoreFactory = qScopeGuard([] { InspectionDetailsPage::setBagServiceFactory({}); });

    QVERIFY(road().openMenuCard(QStringLiteral("Inspectie Details")));
    auto* page = road().waitForTop<InspectionDetailsPage>();
    QVERIFY(page);

    auto* earthing = Road::child<ChoiceField>(page, QStringLiteral("aardingsstelsel"));
    QVERIFY(earthing);
    QVERIFY(pickInspectionChoice(earthing->comboBox(), QStringLiteral("TN-C-S")));
    QCOMPARE(earthing->shownValue(), std::optional<QString>(QStringLiteral("TN-C-S")));

    // Values already there are only overwritten after the question.
    if (!page->bouwjaarField()->text().isEmpty() || !page->gebouwfunctieField()->values().isEmpty()
        || !Road::child<TextField>(page, QStringLiteral("oppervlakte"))->text().isEmpty())
        ConfirmDialog::setNextAnswer(true);
    // The spy has to be connected before the click, or the end of the lookup could be missed.
    QSignalSpy ended(page, &InspectionDetailsPage::lookupEnded);
    Road::click(page->bagButton());
    QVERIFY(ended.wait(kWait));
    QCOMPARE(ended.count(), 1);
    // One request for each register: a repeated or skipped call changes the count.
    QCOMPARE(registers.requests().size(), std::size_t(3));
    QCOMPARE(page->bouwjaarField()->text(), QStringLiteral("1987"));
    // The register's "industriefunctie,kantoorfunctie" is split at the comma and each part gets a
    // capital. The extra parentheses keep the macro from taking the comma inside the braces as an
    // argument separator.
    QCOMPARE(page->gebouwfunctieField()->values(), (QStringList{"Industriefunctie", "Kantoorfunctie"}));
    // The height is the roof's maximum minus ground level: 13.6 - 1.2 = 12.4.
    QCOMPARE(Road::child<TextField>(page, QStringLiteral("gebouwhoogte"))->text(), QStringLiteral("12.4"));
    road().expect(QStringLiteral("1987"), TileAction::Pdf, QStringLiteral("building lookup"));
    road().expect(QStringLiteral("Industriefunctie, Kantoorfunctie"), TileAction::Pdf,
                  QStringLiteral("building lookup"));
    road().expect(QStringLiteral("TN-C-S"), TileAction::Pdf, QStringLiteral("inspection details"));

    // Pairs a field's object name with the text to type. The stored values are compared by index
    // at the end, so the order of the entries counts.
    const std::pair<const char*, QString> typed[] = {
        {"scope_description", QStringLiteral("Hoofdverdeler en onderverdelers hal noord")},
        {"not_inspected_parts", QStringLiteral("Serverruimte kelder")},
        {"not_inspected_reason", QStringLiteral("Geen toegang tijdens de inspectie")},
    };
    for (const auto& [name, text] : typed) {
        TextField* field = Road::child<TextField>(page, QString::fromLatin1(name));
        QVERIFY(field);
        retypeInInspection(field, text);
        road().expect(text, TileAction::Pdf, QStringLiteral("inspection details"));
    }
    road().shot(QStringLiteral("02b-details"));
    QVERIFY(road().backToMenu());

    const auto stored = DatabaseService::instance().getInspectionDetail(road().inspectionId());
    QVERIFY(stored);
    QCOMPARE(stored->aardingsstelsel, QStringLiteral("TN-C-S"));
    QCOMPARE(stored->bouwjaar, QStringLiteral("1987"));
    QCOMPARE(stored->oppervlakte, QStringLiteral("2450"));
    QCOMPARE(stored->gebouwhoogte, QStringLiteral("12.4"));
    // The functions are stored with a bare comma between them, while the text expected in the PDF
    // has a comma and a space.
    QCOMPARE(stored->gebouwfunctie, QStringLiteral("Industriefunctie,Kantoorfunctie"));
    QCOMPARE(stored->scopeDescription, typed[0].second);
    QCOMPARE(stored->notInspectedParts, typed[1].second);
    QCOMPARE(stored->notInspectedReason, typed[2].second);
}

// Choosing a report type on the menu fills the introduction from its template. The step then
// overwrites that text on its page, fetches it again, and adds a paragraph that must be stored
// after the template's text.
void introductionFromATemplate()
{
    auto* menu = qobject_cast<InspectionMenuPage*>(road().top());
    QVERIFY(menu);
    auto* reportType = Road::child<QComboBox>(menu, QStringLiteral("ReportTypeChoice"));
    QVERIFY(reportType);
    DatabaseService& db = DatabaseService::instance();
    // The menu asks before a report type replaces method texts already there.
    if (const auto current = db.getInspectionDetail(road().inspectionId())) {
        // One text that is not empty is enough to bring up the question, so a single answer is
        // queued and the loop stops. With all of them empty no answer is queued.
        for (const QString* text :
             {&current->performedAccordingTo, &current->testedAgainst, &current->inleidingToelichting,
              &current->methodeVisueleInspectie, &current->methodeMetingen, &current->methodeAanvullendOnderzoek,
              &current->methodeCriteria, &current->herstelVerklaring}) {
            if (!text->isEmpty()) {
                ConfirmDialog::setNextAnswer(true);
                break;
            }
        }
    }
    QSignalSpy settled(menu, &InspectionMenuPage::reportTypeSettled);
    QVERIFY(pickInspectionChoice(reportType, kInspectionReportTitle));
    QVERIFY(settled.wait(kWait));
    QCOMPARE(settled.count(), 1);

    const auto chosen = db.getInspectionDetail(road().inspectionId());
    QVERIFY(chosen);
    QCOMPARE(chosen->typeRapport, QStringLiteral("~ZOK_SCOPE_8_PI"));
    // The expected text is worked out through the page's own function, so the check on known words
    // below keeps a missing or wrong template from being compared with itself and passing.
    const std::optional<QString> fromTemplate = InleidingPage::templateText(db, road().inspectionId(),
                                                                            chosen->typeRapport);
    QVERIFY(fromTemplate && fromTemplate->contains(kInspectionTemplateWords));
    // The introduction is already in the database before its page has been opened, so it was the
    // choice on the menu that wrote it.
    QCOMPARE(chosen->inleiding, *fromTemplate);

    QVERIFY(road().openMenuCard(QStringLiteral("Inleiding")));
    auto* page = road().waitForTop<InleidingPage>();
    QVERIFY(page);
    QCOMPARE(page->textField()->text(), *fromTemplate);
    // Typed over, then fetched again from the template after the question.
    QPlainTextEdit* editor = page->textField()->textEdit();
    QVERIFY(editor);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // This text differs from the template, so finding the template again after the reload proves
    // that it was really fetched.
    Road::typeInto(editor, QStringLiteral("Wordt vervangen"));
    QSignalSpy refreshed(page, &InleidingPage::refreshEnded);
    // Queued before the click, because the question comes up as a result of it.
    ConfirmDialog::setNextAnswer(true);
    Road::click(page->reloadButton());
    QVERIFY(refreshed.wait(kWait));
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(page->textField()->text(), *fromTemplate);

    // The inspector adds a paragraph of his own under the template's text.
    editor->setFocus();
    // Ctrl+End puts the cursor behind the last character, wherever the reload left it. The two
    // Returns give the "\n\n" that the stored text must have between template and addition.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);
    Road::typeInto(editor, kInspectionIntroductionAdded);
    road().expect(kInspectionTemplateWords, TileAction::Pdf, QStringLiteral("introduction"));
    road().expect(kInspectionIntroductionAdded, TileAction::Pdf, QStringLiteral("introduction"));
    road().shot(QStringLiteral("02c-introduction"));
    QVERIFY(road().backToMenu());

    const auto stored = db.getInspectionDetail(road().inspectionId());
    QVERIFY(stored);
    QCOMPARE(stored->inleiding, *fromTemplate + QStringLiteral("\n\n") + kInspectionIntroductionAdded);
    QCOMPARE(stored->typeRapport, QStringLiteral("~ZOK_SCOPE_8_PI"));
}

// Adds two rows through the sampling dialog, then checks them in the page's list, in the visible
// table and in the database.
void samplingRows()
{
    QVERIFY(road().openMenuCard(QStringLiteral("Inspectie Details")));
    auto* page = road().waitForTop<InspectionDetailsPage>();
    QVERIFY(page);
    // Rows may already exist, so the checks count from here instead of assuming an empty table.
    const std::size_t before = page->steekproef().size();

    // Holds what is entered, a description and a batch size, next to the numbers expected back.
    // The sample lists steekproef, g and f in that order, so a batch of 151 must give 32, 1 and 2.
    struct Line {
        QString description;
        QString batch;
        SteekproefRow sample;
    };
    const Line lines[] = {
        {QStringLiteral("Wandcontactdozen hal noord"), QStringLiteral("151"), {32, 1, 2}},
        {QStringLiteral("Verlichtingsarmaturen kantoor"), QStringLiteral("640"), {80, 2, 3}},
    };
    for (const Line& line : lines) {
        // Only the description and batch go in; the sample numbers are left for the app to work
        // out. The answer is queued before the click that asks for it, once for each row.
        SteekproefDialog::setNextAnswer(SteekproefDialog::Input{line.description, line.batch});
        Road::click(page->addSteekproefButton());
        road().expect(line.description, TileAction::Pdf, QStringLiteral("sampling"));
    }
    QCOMPARE(page->steekproef().size(), before + 2);
    QVERIFY(page->steekproefTable()->isVisible());
    QStringList shown;
    // The cells are found by object name and only their texts are collected, so this shows that
    // the second row is displayed, not in which column.
    for (QLabel* cell : page->steekproefTable()->findChildren<QLabel*>(QStringLiteral("SteekproefCell")))
        shown << cell->text();
    QVERIFY2(shown.contains(lines[1].description) && shown.contains(QStringLiteral("640")),
             qPrintable(shown.join(u'|')));
    // Scrolled as a person scrolls to look at the table, with room below it.
    for (QWidget* up = page->steekproefTable()->parentWidget(); up; up = up->parentWidget()) {
        // Climbs from the table to the nearest enclosing scroll area and stops there. The margins
        // are 50 pixels at the sides and 300 above and below.
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(page->steekproefTable(), 50, 300);
            break;
        }
    }
    road().shot(QStringLiteral("02d-sampling"));
    QVERIFY(road().backToMenu());

    const std::vector<SteekproefItem> stored = DatabaseService::instance().getSteekproefItems(road().inspectionId());
    QCOMPARE(stored.size(), before + 2);
    for (std::size_t i = 0; i < 2; ++i) {
        // Relies on the new rows coming after the existing ones in the order they were added: with
        // 3 rows before, these are stored[3] and stored[4].
        const SteekproefItem& item = stored[before + i];
        QCOMPARE(item.beschrijving, lines[i].description);
        QCOMPARE(item.omvangPartij, lines[i].batch.toLongLong());
        // The three stored numbers are put back into one SteekproefRow and compared as a whole
        // with the expected sample.
        QCOMPARE((SteekproefRow{item.steekproef, item.g, item.f}), lines[i].sample);
    }
}

} // namespace dovalek::road
