// 8 and 9. Duplicating and copying sections, and bad input on the way: each
// gets a clear message or is stored as typed, and nothing stored is lost.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/forms/form_binder.h"
#include "app/l10n/app_localizations.h"
#include "app/platform/zip_archive.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/shell/copy_sections_dialog.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/leave_question.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/ui/register_view.h"
#include "app/ui/snack_messenger.h"
#include "app/veltrano.h"
#include "app/widgets/location_row.h"
#include "app/widgets/text_field.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace dovalek::road {

namespace {

// Columns that name the row or its parent, and what a copy may not share.
const QStringList kBadInputLeftOut = {
    QStringLiteral("id"),         QStringLiteral("inspection_id"),     QStringLiteral("switchboard_id"),
    QStringLiteral("defect_id"),  QStringLiteral("tekening_id"),       QStringLiteral("solar_installation_id"),
    QStringLiteral("group_id"),   QStringLiteral("solar_inverter_id"), QStringLiteral("herstel_token"),
    QStringLiteral("created_at"), QStringLiteral("updated_at")};

// Turns one stored value into text for comparison. Text gets quotes, so the word NULL typed by a
// user reads "NULL" while an unset column reads NULL, and the text "5" differs from the integer 5.
QString badInputValueText(const SqlValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return QLatin1Char('"') + *text + QLatin1Char('"');
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return QString::number(*number);
    // Seventeen significant digits are enough to tell any two different doubles apart, so a value
    // that changed slightly in copying shows up: 0.1 reads 0.10000000000000001.
    if (const auto* real = std::get_if<double>(&value))
        return QString::number(*real, 'g', 17);
    // Whatever holds none of the three types above ends here.
    return QStringLiteral("NULL");
}

// Joins a row's columns in the order its entries come, after dropping the columns in
// kBadInputLeftOut and those the caller adds. A defect row with id 7 and description x becomes:
// defect: description="x". The section name in front keeps rows of different tables apart.
QString badInputRowText(const QString& section, const Row& row, const QStringList& leftOut = {})
{
    QStringList parts;
    for (const Row::Entry& entry : row.entries()) {
        if (!kBadInputLeftOut.contains(entry.first) && !leftOut.contains(entry.first))
            parts << entry.first + QLatin1Char('=') + badInputValueText(entry.second);
    }
    return section + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

// Takes any record type with a toMap(). The records keep the order the database returned them in,
// so that order is part of what is compared.
template <class R>
void badInputAddRows(QStringList& lines, const QString& section, const std::vector<R>& records)
{
    for (const R& record : records)
        lines << badInputRowText(section, record.toMap());
}

// Which of the inspection's records (by position) a link names, so that a
// copy's links are checked to point at its own copies.
QString badInputLink(const QString& column, const Row& row, const std::vector<std::int64_t>& ids)
{
    const auto* id = std::get_if<std::int64_t>(&row.value(column));
    // An unset link gets a text of its own, so a copy that lost a link differs from one whose link
    // points elsewhere.
    if (!id)
        return QStringLiteral(" -> %1 none").arg(column);
    // Ids differ between an inspection and its copy, positions do not. With ids 11, 15, 20 a link
    // to 15 gives #1, and so does a link to 35 in a copy with ids 31, 35, 40. A link to an id
    // outside the list, such as a copy's pin still naming the source's defect, gives #-1.
    const auto at = std::find(ids.begin(), ids.end(), *id);
    return QStringLiteral(" -> %1 #%2").arg(column).arg(at == ids.end() ? -1 : int(at - ids.begin()));
}

// Every record a duplicate carries, as text, without ids and parent ids; the
// title page's title apart, since the copy's carries the copy suffix.
QStringList badInputRecords(std::int64_t inspection)
{
    DatabaseService& db = DatabaseService::instance();
    QStringList lines;
    // The ids are gathered before the rows are written, because groups and pins further down are
    // described by the position of their switchboard or defect in these lists.
    std::vector<std::int64_t> boardIds;
    for (const Switchboard& board : db.getSwitchboards(inspection))
        boardIds.push_back(*board.id);
    std::vector<std::int64_t> defectIds;
    for (const Defect& defect : db.getDefects(inspection))
        defectIds.push_back(*defect.id);
    // The four sections with a single row give a line only when the row exists. One that was not
    // copied therefore shifts the lines after it, and the comparison stops there.
    if (const auto page = db.getTitlePage(inspection))
        lines << badInputRowText(QStringLiteral("title page"), page->toMap(), {QStringLiteral("title")});
    if (const auto general = db.getGeneralData(inspection))
        lines << badInputRowText(QStringLiteral("general data"), general->toMap());
    if (const auto details = db.getInspectionDetail(inspection))
        lines << badInputRowText(QStringLiteral("inspection details"), details->toMap());
    if (const auto assessment = db.getFinalAssessment(inspection))
        lines << badInputRowText(QStringLiteral("final assessment"), assessment->toMap());
    badInputAddRows(lines, QStringLiteral("switchboard"), db.getSwitchboards(inspection));
    badInputAddRows(lines, QStringLiteral("sampling"), db.getSteekproefItems(inspection));
    // Parent ids are left out of the text, so the order of the lines carries the parentage: an
    // inverter follows its installation, and its strings follow the inverter. A child attached to
    // the wrong parent turns up in another place.
    for (const SolarInstallation& solar : db.getSolarInstallations(inspection)) {
        lines << badInputRowText(QStringLiteral("solar"), solar.toMap());
        for (const SolarInverter& inverter : db.getSolarInverters(*solar.id)) {
            lines << badInputRowText(QStringLiteral("inverter"), inverter.toMap());
            badInputAddRows(lines, QStringLiteral("string"), db.getSolarStringMeasurements(*inverter.id));
        }
        badInputAddRows(lines, QStringLiteral("vereffening"), db.getSolarVereffeningsrijen(*solar.id));
    }
    for (const Defect& defect : db.getDefects(inspection)) {
        lines << badInputRowText(QStringLiteral("defect"), defect.toMap());
        badInputAddRows(lines, QStringLiteral("annotation"), db.getAllAnnotationsForDefect(*defect.id));
        // A defect without a repair adds no line. The repair's token is among the columns left
        // out, since a copy may not share it.
        if (const auto repair = db.getHerstel(*defect.id))
            lines << badInputRowText(QStringLiteral("repair"), repair->toMap());
    }
    for (const Tekening& drawing : db.getTekeningen(inspection)) {
        lines << badInputRowText(QStringLiteral("drawing"), drawing.toMap());
        // The row text drops defect_id like other parent columns, so the link is added behind it
        // as a position.
        for (const TekeningPin& pin : db.getTekeningPins(*drawing.id))
            lines << badInputRowText(QStringLiteral("pin"), pin.toMap())
                         + badInputLink(QStringLiteral("defect_id"), pin.toMap(), defectIds);
    }
    badInputAddRows(lines, QStringLiteral("attachment"), db.getBijlagen(inspection));
    badInputAddRows(lines, QStringLiteral("checklist"), db.getChecklists(inspection));
    // As with the pins, the group's switchboard_id is dropped from the row text and comes back as
    // a position among the boards.
    for (const MeasurementGroup& group : db.getMeasurementGroups(inspection)) {
        lines << badInputRowText(QStringLiteral("group"), group.toMap())
                     + badInputLink(QStringLiteral("switchboard_id"), group.toMap(), boardIds);
        badInputAddRows(lines, QStringLiteral("reading"), db.getMeasurementReadings(*group.id));
    }
    return lines;
}

// An inspection without a title page gives an empty string, just like one with an empty title. A
// caller that must tell them apart asks for the page itself first.
QString badInputTitle(std::int64_t inspection)
{
    const auto page = DatabaseService::instance().getTitlePage(inspection);
    return page ? page->title : QString();
}

// Every snack the window shows from now on, dismissed first as the user does
// with its cross, so that the next message comes at once.
class BadInputSnacks {
public:
    BadInputSnacks()
        : messenger_(road().app()->messenger())
    {
        // A closed message may make way for a queued one, so the cross is clicked until none is
        // showing. The limit of 20 ends the loop if messages keep coming.
        for (int guard = 0; guard < 20 && messenger_->isShowing(); ++guard)
            QTest::mouseClick(messenger_->findChild<QToolButton*>(QStringLiteral("SnackBarClose")), Qt::LeftButton);
        // Made after the loop, so messages that came up while the queue was being cleared are not
        // counted.
        spy_ = std::make_unique<QSignalSpy>(messenger_, &SnackMessenger::messageShown);
    }
    // Waits for the first message shown since this was made.
    QString first()
    {
        // After kWait without a message the answer is an empty string, which fails the caller's
        // comparison instead of hanging the step.
        if (spy_->isEmpty() && !QTest::qWaitFor([this] { return !spy_->isEmpty(); }, kWait))
            return {};
        // The text is the signal's first argument. It stays that of the first message however many
        // follow, so calling this again gives the same answer.
        return spy_->at(0).at(0).toString();
    }
    // Counts what has been shown up to this moment. Callers ask after first(), to see that one
    // action gave one message.
    int count() const { return int(spy_->count()); }

private:
    // Belongs to the running program and is not deleted here.
    SnackMessenger* messenger_;
    std::unique_ptr<QSignalSpy> spy_;
};

// A click on the home screen's row of an inspection.
void badInputOpenFromHome(HomePage* home, std::int64_t inspection)
{
    RegisterView* list = home->list();
    // Scrolled to first, because the click below needs the row's rectangle inside the viewport.
    list->scrollToId(inspection);
    // rowOf() counts in the model, while the view shows the proxy's rows, which may be sorted or
    // filtered. Without the mapping the click could land on another inspection.
    const QModelIndex index = list->proxy()->mapFromSource(list->model()->index(list->model()->rowOf(inspection), 0));
    // A row the proxy hides maps to an invalid index. The check returns from this helper alone;
    // the caller then fails when the inspection's menu does not come.
    QVERIFY(index.isValid());
    QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->listView()->visualRect(index).center());
}

// The entries share one object name, so the button is found by its translated text. Null, after a
// warning, when no entry has it; callers check before clicking.
QPushButton* badInputSettingsEntry(Page* settings, const QString& text)
{
    for (auto* button : settings->findChildren<QPushButton*>(QStringLiteral("SettingsEntry"))) {
        if (button->text() == text)
            return button;
    }
    qWarning() << "no settings entry" << text;
    return nullptr;
}

// The detail view of a record the register's floating button has just made, in the pane beside the list.
template <class View, class Id>
View* badInputNewInPane(Page* list, Id idOf, const std::set<std::int64_t>& existing)
{
    // The records that exist must be read before this call, since this click makes the new one.
    QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
    View* editor = nullptr;
    const bool found = QTest::qWaitFor(
        [&] {
            // The pane may still show the record that was selected before, or a view without an id
            // yet. With existing ids 3 and 4, a view on 4 or on 0 is passed over and the one on 5
            // is taken.
            for (View* view : list->findChildren<View*>()) {
                if (view->isVisible() && idOf(view) > 0 && !existing.count(idOf(view))) {
                    editor = view;
                    return true;
                }
            }
            return false;
        },
        kWait);
    if (!found)
        return nullptr;
    // An id alone does not mean the fields are filled, so typing has to wait for the load as well.
    Road::waitUntilLoaded(editor);
    return editor;
}

} // namespace

// Duplicates the road inspection from the home screen, compares the copy with the source record by
// record, then copies the source's sections into that copy once more. The copy stays in the
// database, while road().inspectionId() keeps naming the source, whose menu is open again at the
// end.
void duplicateAndCopySections()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().goBack());
    HomePage* home = road().home();
    QVERIFY(home && road().top() == home);
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t source = road().inspectionId();
    // Taken before anything is copied. It serves twice: as what the duplicate must equal, and at
    // the end as proof that the source itself did not change.
    const QStringList sourceRecords = badInputRecords(source);
    // With no defects the checks on marks and numbers below would pass without testing anything.
    QVERIFY(!db.getDefects(source).empty());
    // The duplicate is recognised as the one inspection whose id is not in this set, so the set
    // must be filled before the menu action.
    std::set<std::int64_t> before;
    for (const InspectionSummary& summary : home->inspections())
        before.insert(summary.inspection.id.value_or(0));

    home->menuAction(source, TileAction::Duplicate)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(home->inspections().size(), before.size() + 1, kWait);
    std::int64_t copy = 0;
    for (const InspectionSummary& summary : home->inspections()) {
        if (!before.count(summary.inspection.id.value_or(0)))
            copy = summary.inspection.id.value_or(0);
    }
    QVERIFY(copy > 0);
    // Record by record, so that a failure names the one that differs.
    const QStringList copied = badInputRecords(copy);
    // Goes as far as the shorter list reaches. The sizes are compared afterwards, so a record that
    // differs is named before a mere difference in count is reported, and extra or absent lines at
    // the end still fail.
    for (qsizetype i = 0; i < std::min(copied.size(), sourceRecords.size()); ++i)
        QCOMPARE(copied[i], sourceRecords[i]);
    QCOMPARE(copied.size(), sourceRecords.size());
    // The copy's title page says it is one; without a title page there is none to say it.
    if (db.getTitlePage(source))
        QCOMPARE(badInputTitle(copy), badInputTitle(source) + AppLocalizations::of(home).copySuffix());
    else
        QVERIFY(!db.getTitlePage(copy));
    // The copy starts as a draft whatever status the source has.
    QCOMPARE(db.getInspection(copy)->status, QStringLiteral("draft"));
    road().shot(QStringLiteral("08b-duplicate"));

    // Every section the road inspection has goes into the copy, where all of
    // them already occur: copied again, marked.
    const std::size_t boards = db.getSwitchboards(source).size();
    const std::size_t solar = db.getSolarInstallations(source).size();
    const std::size_t defects = db.getDefects(source).size();
    CopySectionsDialog::Answer answer{source, {}, DuplicateCopyAction::copyMarked};
    // Switchboards and solar installations are asked for only when the source has them. Defects go
    // in unconditionally, as the check above made sure there are some.
    if (boards > 0)
        answer.sections.insert(CopySectionsDialog::Section::Switchboards);
    if (solar > 0)
        answer.sections.insert(CopySectionsDialog::Section::Solar);
    answer.sections.insert(CopySectionsDialog::Section::Defects);
    // Made before the action, so that older messages are gone and the one about the copying cannot
    // be missed.
    BadInputSnacks snacks;
    // The answer has to be in place before the menu action opens the dialog.
    CopySectionsDialog::setNextAnswer(answer);
    home->menuAction(copy, TileAction::CopySections)->trigger();
    QVERIFY2(snacks.first().startsWith(QLatin1String("Onderdelen overgenomen (")), qPrintable(snacks.first()));
    QCOMPARE(snacks.count(), 1);
    // The duplicate already held a full set, so a second one doubles it: 3 boards become 6. Where
    // the source has none, both sides are 0.
    QCOMPARE(db.getSwitchboards(copy).size(), 2 * boards);
    QCOMPARE(db.getSolarInstallations(copy).size(), 2 * solar);
    const std::vector<Defect> after = db.getDefects(copy);
    QCOMPARE(after.size(), 2 * defects);
    // The newly added half must be marked and the first half not, so this holds as long as none of
    // the source's own defects carries the mark.
    const auto marked = std::count_if(after.begin(), after.end(), [](const Defect& d) { return d.isGemarkeerd; });
    QCOMPARE(std::size_t(marked), defects);
    // The added defects come after the ones already there, in the same order. With 3 defects,
    // number 3 is compared with 0, 4 with 1 and 5 with 2.
    for (std::size_t i = defects; i < after.size(); ++i) {
        QCOMPARE(after[i].description, after[i - defects].description);
        QVERIFY(!after[i].defectNumber); // numbered at the next completion
    }
    QCOMPARE(badInputRecords(source), sourceRecords);
    road().shot(QStringLiteral("08c-copy-sections"));

    // The next step expects the road inspection's menu on top, so the source is opened and not the
    // copy.
    badInputOpenFromHome(home, source);
    auto* menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);
    QCOMPARE(menu->inspectionId(), source);
}

// Gives the program one bad input after another, from the settings, the home screen and the
// inspection's own pages. After each it checks the message or the stored text, and that what was
// there before is unchanged. It ends on the inspection's menu and leaves a new switchboard and a
// new defect behind.
void badInputGetsAMessageAndLosesNothing()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = road().inspectionId();
    // Compared after the failed imports and before the new switchboard and defect are added, as
    // those change the records on purpose.
    const auto recordsBefore = badInputRecords(inspection);
    QVERIFY(road().goBack());
    HomePage* home = road().home();
    QVERIFY(home && road().top() == home);
    const AppLocalizations t = AppLocalizations::of(home);

    // An inspector without a name: said so, nothing stored, the page stays.
    auto* settingsButton = Road::child<QToolButton>(home, QStringLiteral("SettingsButton"));
    QVERIFY(settingsButton);
    QTest::mouseClick(settingsButton, Qt::LeftButton);
    Page* settings = road().waitForPage(QStringLiteral("SettingsPage"));
    QVERIFY(settings);
    QPushButton* company = badInputSettingsEntry(settings, t.companyDetails());
    QVERIFY(company);
    Road::click(company);
    Page* details = road().waitForPage(QStringLiteral("CompanyDetailsPage"));
    QVERIFY(details);
    const auto inspectorsBefore = db.getCompanyInspectors();
    auto* add = Road::child<QPushButton>(details, QStringLiteral("AddInspector"));
    QVERIFY(add);
    Road::click(add);
    Page* inspector = road().waitForPage(QStringLiteral("InspectorDetailPage"));
    QVERIFY(inspector);
    auto* name = Road::child<TextField>(inspector, QStringLiteral("name"));
    QVERIFY(name);
    // Blanks instead of an empty field: something was typed, but it must still count as no name.
    Road::typeInto(name, QStringLiteral("   "));
    // Gives the page unsaved text worth keeping, which the leave question further down depends on.
    Road::typeInto(Road::child<TextField>(inspector, QStringLiteral("functie")), QStringLiteral("Inspecteur"));
    {
        // In a block of its own, so that this spy counts the messages of this one press.
        BadInputSnacks snacks;
        Road::click(Road::child<QPushButton>(inspector, QStringLiteral("InspectorSave")));
        QCOMPARE(snacks.first(), QStringLiteral("Vul de naam van de inspecteur in"));
        QCOMPARE(snacks.count(), 1);
    }
    QCOMPARE(road().top(), inspector);
    road().shot(QStringLiteral("09a-inspector-without-name"));
    // Back asks before the typed function goes; the inspector drops it.
    const int asked = LeaveQuestion::askedCount();
    // Set before going back, since the question comes up during that call.
    LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Discard);
    QVERIFY(road().goBack());
    QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
    QCOMPARE(db.getCompanyInspectors(), inspectorsBefore);
    QVERIFY(road().goBack()); // to the settings

    // A workbook that is no workbook, picked for the findings library.
    QPushButton* libraryEntry = badInputSettingsEntry(settings, t.settingsRapportConstateringen());
    QVERIFY(libraryEntry);
    Road::click(libraryEntry);
    Page* library = road().waitForPage(QStringLiteral("RapportConstateringenPage"));
    QVERIFY(library);
    const auto libraryBefore = db.getRapportConstateringen();
    const QString damaged = road().fixtures() + QStringLiteral("/bibliotheek-beschadigd.xlsx");
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The start of a ZIP, then nothing a workbook holds.
        file.write(QByteArray("PK\x03\x04", 4) + QByteArray(300, '\x5a'));
    }
    {
        BadInputSnacks snacks;
        // Good for one dialog, so it is set again before the next import.
        road().answers().nextOpenFile = damaged;
        auto* import = Road::child<QToolButton>(library, QStringLiteral("LibraryImportAction"));
        QVERIFY(import);
        QTest::mouseClick(import, Qt::LeftButton);
        const QString shown = snacks.first();
        // The general sentence alone is not enough: the message must be longer than it, so that it
        // also says what was wrong.
        QVERIFY2(shown.startsWith(t.libraryImportFailed()) && shown.size() > t.libraryImportFailed().size(),
                 qPrintable(shown));
        QCOMPARE(snacks.count(), 1);
    }
    road().shot(QStringLiteral("09b-damaged-workbook"));
    QCOMPARE(db.getRapportConstateringen(), libraryBefore);
    // Twice back: from the library to the settings, and from there to the home screen.
    QVERIFY(road().goBack());
    QVERIFY(road().goBack());
    QCOMPARE(road().top(), home);

    // Another program's ZIP (its own XML inside) picked for the inspection import.
    const QString foreign = road().fixtures() + QStringLiteral("/fotoalbum-backup.zip");
    {
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written with the program's own encoder, so the archive opens normally and the import has
        // to refuse it for what is inside.
        file.write(ZipArchive::encode(
            {{QStringLiteral("album.xml"),
              QByteArray("<?xml version=\"1.0\"?>\n<album><photo file=\"IMG_0001.jpg\" title=\"Strand\"/></album>\n")},
             {QStringLiteral("IMG_0001.jpg"), QByteArray(64, '\x01')}}));
    }
    const std::size_t inspectionsBefore = db.getInspections().size();
    {
        BadInputSnacks snacks;
        road().answers().nextOpenFile = foreign;
        QTest::mouseClick(Road::child<QToolButton>(home, QStringLiteral("ImportZipButton")), Qt::LeftButton);
        const QString shown = snacks.first();
        // On failure the text also names the page on top, which shows whether the import went on
        // to another page.
        QVERIFY2(shown.startsWith(t.importFailed()) && shown.size() > t.importFailed().size(),
                 qPrintable(shown + QStringLiteral(" on top: ") + road().top()->objectName()));
        QCOMPARE(snacks.count(), 1);
    }
    QCOMPARE(road().top(), home);
    road().shot(QStringLiteral("09c-foreign-zip"));
    // Both are needed: no inspection was added, and the existing one was not overwritten.
    QCOMPARE(db.getInspections().size(), inspectionsBefore);
    QCOMPARE(badInputRecords(inspection), recordsBefore);

    badInputOpenFromHome(home, inspection);
    auto* menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);
    QCOMPARE(menu->inspectionId(), inspection);

    // 5,000 characters in a switchboard's remark: a few typed, the rest pasted.
    QVERIFY(road().openMenuCard(t.switchboardsMenu()));
    auto* boards = road().waitForTop<SwitchboardsListPage>();
    QVERIFY(boards);
    // Earlier steps may have left switchboards, so their ids are kept to recognise the new one.
    std::set<std::int64_t> existingBoards;
    for (const Switchboard& b : db.getSwitchboards(inspection))
        existingBoards.insert(*b.id);
    auto* board = badInputNewInPane<SwitchboardDetailView>(
        boards, [](SwitchboardDetailView* v) { return v->switchboardId(); }, existingBoards);
    QVERIFY(board);
    const std::int64_t boardId = board->switchboardId();
    auto* remark = Road::child<TextField>(board, QStringLiteral("opmerking"));
    QVERIFY(remark && remark->isMultiLine());
    Road::typeInto(Road::child<TextField>(board, QStringLiteral("name")), QStringLiteral("OV-lang"));
    Road::click(remark->textEdit());
    QString longRemark = QStringLiteral("Opmerking: ");
    Road::typeInto(remark, longRemark);
    QString pasted;
    // The typed start is 11 characters, which leaves 4,989 to paste. The loop runs until there are
    // enough and the surplus is cut off below. The running number makes the pieces differ, so a
    // lost or swapped piece fails the comparison.
    for (int i = 0; pasted.size() < 5000 - longRemark.size(); ++i)
        pasted += QStringLiteral("kabel %1 in goot; ").arg(i);
    pasted.truncate(5000 - longRemark.size());
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(remark->textEdit(), Qt::Key_V, Qt::ControlModifier);
    longRemark += pasted;
    QCOMPARE(longRemark.size(), 5000);
    // Checked in the field before anything is read from the database, so a field that cuts the
    // text is told apart from a store that does.
    QCOMPARE(remark->text(), longRemark);
    BadInputSnacks{}; // the import's message out of the way of the picture
    road().shot(QStringLiteral("09d-long-remark"));
    // No save button is pressed: going back has to store the remark. The record is read without
    // waiting, so the write must be done when goBack() returns.
    QVERIFY(road().goBack());
    const auto storedBoard = db.getSwitchboard(boardId);
    QVERIFY(storedBoard);
    // The length comes first, as a cut remark is easier to read from two numbers than from two
    // long texts.
    QCOMPARE(storedBoard->opmerking.size(), 5000);
    QCOMPARE(storedBoard->opmerking, longRemark);
    QCOMPARE(storedBoard->name, QStringLiteral("OV-lang"));

    // Every awkward character in every text field of a new defect, and a
    // photo that is not one; then the page closed while its save runs.
    QVERIFY(road().openMenuCard(t.defects()));
    auto* defects = road().waitForTop<DefectsListPage>();
    QVERIFY(defects);
    std::set<std::int64_t> existingDefects;
    for (const Defect& d : db.getDefects(inspection))
        existingDefects.insert(*d.id);
    auto* editor = badInputNewInPane<DefectDetailView>(
        defects, [](DefectDetailView* v) { return v->defectId(); }, existingDefects);
    QVERIFY(editor);
    const std::int64_t defectId = editor->defectId();
    const QString awkward = Road::typedEverywhere();
    // What this editor stores is checked as it goes; the refusing pass walks
    // the defect editor under the refusal in the defects step.
    road().pauseRefusal(true);
    // A failed QVERIFY or QCOMPARE returns from the function at once. The guard lifts the pause on
    // that way out too; otherwise the steps after this one would type without refusals.
    const auto unpause = qScopeGuard([] { road().pauseRefusal(false); });
    const QStringList locations = {QStringLiteral("location"), QStringLiteral("location_a"),
                                   QStringLiteral("location_b")};
    // A location row wraps its text field, so the typing goes to row->field() and not to the row.
    for (const QString& column : locations) {
        auto* row = Road::child<LocationRow>(editor, column);
        QVERIFY(row);
        Road::typeInto(row->field(), awkward);
    }
    for (const QString& column :
         {QStringLiteral("naam_code"), QStringLiteral("description"), QStringLiteral("toelichting")}) {
        auto* field = Road::child<TextField>(editor, column);
        QVERIFY(field);
        Road::typeInto(field, awkward);
    }
    // The name promises a JPEG and the content is plain text, so the name cannot be what decides.
    const QString notAPhoto = road().fixtures() + QStringLiteral("/IMG_0099.jpg");
    {
        QFile file(notAPhoto);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Boodschappen: kabelbinders, lasdoppen\n");
    }
    {
        BadInputSnacks snacks;
        road().answers().nextPhoto = notAPhoto;
        auto* slot = Road::child(editor, QStringLiteral("photo1_path"));
        QVERIFY(slot);
        // The box is looked up inside the photo1_path slot, so the click goes to the photo whose
        // path is checked below.
        QTest::mouseClick(Road::child(slot, QStringLiteral("PhotoBox")), Qt::LeftButton);
        // The formats named are those this Qt reads (the packages the project installs).
        QCOMPARE(snacks.first(), QStringLiteral("\"IMG_0099.jpg\" kan niet worden toegevoegd: het is geen afbeelding "
                                                "in JPEG, PNG, GIF of BMP."));
        QCOMPARE(snacks.count(), 1);
    }
    road().shot(QStringLiteral("09e-not-a-photo"));
    // The save button has not been pressed yet, so the editor must store what is typed by itself.
    // This polls until the description has arrived; the other fields are then read without a
    // further wait.
    QTRY_COMPARE_WITH_TIMEOUT(db.getDefect(defectId)->description, awkward, kWait);
    {
        const auto stored = db.getDefect(defectId);
        QCOMPARE(stored->location, awkward);
        QCOMPARE(stored->locationA, awkward);
        QCOMPARE(stored->locationB, awkward);
        QCOMPARE(stored->naamCode, awkward);
        QCOMPARE(stored->toelichting, awkward);
        // An unset path and an empty one both count as no photo.
        QVERIFY(!stored->photo1Path || stored->photo1Path->isEmpty());
    }
    road().shot(QStringLiteral("09f-awkward-characters"));

    // Saved, and while that save runs more typed and the page closed.
    auto* description = Road::child<TextField>(editor, QStringLiteral("description"));
    Road::typeInto(description, QStringLiteral(" eerste"));
    Road::click(Road::child<QPushButton>(editor, QStringLiteral("DefectSaveButton")));
    auto* explanation = Road::child<TextField>(editor, QStringLiteral("toelichting"));
    // Nothing waits between the press on save and this typing, so the new text can arrive while
    // the save is still running. Going back right after must store it as well.
    Road::typeInto(explanation, QStringLiteral(" tweede"));
    QVERIFY(road().goBack());
    // Both additions must be there: the one the save button took along and the one typed after it.
    QCOMPARE(db.getDefect(defectId)->description, awkward + QStringLiteral(" eerste"));
    QCOMPARE(db.getDefect(defectId)->toelichting, awkward + QStringLiteral(" tweede"));
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
}

// Closes the window while text is still unsaved and reads the database afterwards. Unlike the
// other steps it does not return to the menu, so no step that needs the window can follow it.
void closingTheWindowWhileSavingLosesNothing()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    const std::int64_t inspection = road().inspectionId();
    QVERIFY(road().openMenuCard(AppLocalizations::of(road().top()).generalData()));
    Page* page = road().waitForPage(QStringLiteral("GeneralDataPage"));
    QVERIFY(page);
    auto* client = Road::child<TextField>(page, QStringLiteral("client_company"));
    QVERIFY(client);
    // Earlier steps may have filled this field. The new text is added behind it, so the expected
    // values start with what was there.
    const QString before = client->text();
    // The store is checked as the typing goes, and the window's close under a
    // refusal belongs to the exit's own tests: this step types unrefused.
    road().pauseRefusal(true);
    // Still valid after the window is closed, as it sets a flag in the road itself and touches no
    // page.
    const auto unpause = qScopeGuard([] { road().pauseRefusal(false); });
    // A first part saved a second after typing, the rest typed while the window closes.
    auto* binder = page->findChild<FormBinderBase*>(QStringLiteral("FormBinder"));
    QVERIFY(binder);
    // Made before the typing, so that no save is missed.
    QSignalSpy saved(binder, &FormBinderBase::saved);
    Road::typeInto(client, QStringLiteral(" (afge"));
    QVERIFY(saved.wait(kWait));
    // The six characters of the first part must lead to one save together, not to one for each
    // key.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(DatabaseService::instance().getGeneralData(inspection)->clientCompany, before + QStringLiteral(" (afge"));
    // No save is awaited this time. The database is known to hold the text up to "(afge", and the
    // close has to bring in the rest.
    Road::typeInto(client, QStringLiteral("sloten)"));
    road().shot(QStringLiteral("09g-window-closed-while-typing"));
    road().closeWindow();
    const auto stored = DatabaseService::instance().getGeneralData(inspection);
    QVERIFY(stored);
    // " (afge" and "sloten)" together: the part saved earlier and the part typed just before
    // closing, neither lost nor doubled.
    QCOMPARE(stored->clientCompany, before + QStringLiteral(" (afgesloten)"));
}

} // namespace dovalek::road
