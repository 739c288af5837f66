// 6, 7 and the language switch: every document holds what the road typed,
// the ZIP package brings the inspection back after it was deleted, and a
// language switch in the middle of editing loses nothing.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/db/sql_database.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/snack_messenger.h"
#include "app/widgets/text_field.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/pdf_tools.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <set>

namespace dovalek::road {

namespace {

// ---------------------------------------------------------------------------
// Every record of one inspection, read generically from the database file:
// the inspection's row, every table with an inspection_id, and every table
// that hangs below one of those through a declared foreign key, to any depth.
// Only SELECT and PRAGMA statements run.

struct DocTableRows {
    std::vector<QString> columns;
    std::vector<Row> rows; // in the order a report lists them (sort_order, then id)
    QString defaultText(const QString& column) const;
    std::map<QString, QString> declaredDefaults; // column -> the schema's DEFAULT text, absent when none
};

QString DocTableRows::defaultText(const QString& column) const
{
    const auto it = declaredDefaults.find(column);
    return it == declaredDefaults.end() ? QString() : it->second;
}

using DocSnapshot = std::map<QString, DocTableRows>;

QString docText(const SqlValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return QString::number(*number);
    if (const auto* real = std::get_if<double>(&value))
        return QString::number(*real, 'g', 12);
    return QStringLiteral("NULL");
}

DocSnapshot docSnapshotOf(std::int64_t inspectionId)
{
    DocSnapshot snapshot;
    DatabaseServiceTestAccess::transaction(DatabaseService::instance(), [&](SqlDatabase& db) {
        struct Link {
            QString column;
            QString parent;
        };
        std::map<QString, std::vector<Link>> links;
        std::map<QString, DocTableRows> shapes;
        for (const Row& t : db.rawQuery(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))) {
            const QString table = docText(t.value(u"name"));
            DocTableRows& shape = shapes[table];
            for (const Row& c :
                 db.rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(SqlDatabase::quoteIdentifier(table)))) {
                const QString column = docText(c.value(u"name"));
                shape.columns.push_back(column);
                if (!isNull(c.value(u"dflt_value")))
                    shape.declaredDefaults[column] = docText(c.value(u"dflt_value"));
            }
            for (const Row& fk :
                 db.rawQuery(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(SqlDatabase::quoteIdentifier(table))))
                links[table].push_back({docText(fk.value(u"from")), docText(fk.value(u"table"))});
        }
        const auto select = [&](const QString& table, const QString& where, const SqlArgs& args) {
            DocTableRows rows = shapes[table];
            const auto& columns = rows.columns;
            const bool sorted = std::find(columns.begin(), columns.end(), QStringLiteral("sort_order"))
                                != columns.end();
            rows.rows = db.rawQuery(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                                        .arg(SqlDatabase::quoteIdentifier(table), where,
                                             sorted ? QStringLiteral("sort_order, id") : QStringLiteral("id")),
                                    args);
            snapshot[table] = std::move(rows);
        };
        select(QStringLiteral("inspections"), QStringLiteral("id = ?"), {inspectionId});
        for (const auto& [table, shape] : shapes) {
            if (table != QLatin1String("inspections")
                && std::find(shape.columns.begin(), shape.columns.end(), QStringLiteral("inspection_id"))
                       != shape.columns.end())
                select(table, QStringLiteral("inspection_id = ?"), {inspectionId});
        }
        // Children of what is taken, until nothing more hangs below.
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [table, tableLinks] : links) {
                if (snapshot.count(table))
                    continue;
                for (const Link& link : tableLinks) {
                    const auto parent = snapshot.find(link.parent);
                    if (link.parent == table || parent == snapshot.end())
                        continue;
                    QStringList ids;
                    for (const Row& row : parent->second.rows)
                        ids << docText(row.value(u"id"));
                    select(table,
                           ids.isEmpty() ? QStringLiteral("0")
                                         : QStringLiteral("%1 IN (%2)").arg(link.column, ids.join(u',')),
                           {});
                    grew = true;
                    break;
                }
            }
        }
    });
    return snapshot;
}

std::size_t docRowCount(const DocSnapshot& snapshot, const QString& table)
{
    const auto it = snapshot.find(table);
    return it == snapshot.end() ? 0 : it->second.rows.size();
}

// ---------------------------------------------------------------------------
// The home screen's actions, and what they showed.

SnackMessenger* docSnacks()
{
    return SnackMessenger::of(road().home());
}

// Back to the home screen from the road inspection's menu.
void docToHome()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().goBack());
    QTRY_VERIFY_WITH_TIMEOUT(road().top() == road().home(), kWait);
    Road::waitUntilLoaded(road().home());
}

// A click on the inspection's row of the home list opens its menu.
void docOpenFromHome(std::int64_t inspectionId)
{
    HomePage* home = road().home();
    QVERIFY(home && road().top() == home);
    RegisterView* list = home->list();
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowOf(inspectionId) >= 0, kWait);
    QListView* view = list->listView();
    const QModelIndex index = view->model()->index(list->model()->rowOf(inspectionId), 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    auto* menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);
    QCOMPARE(menu->inspectionId(), inspectionId);
}

// The text of the first message the spy saw, or empty.
QString docMessage(const QSignalSpy& shown)
{
    return shown.isEmpty() ? QString() : shown.constFirst().constFirst().toString();
}

// One document action: the file handed to the share sheet, or the message shown in its place.
struct DocOutcome {
    QString path;
    QStringList leftOut;
    QString message;
};

void docRun(TileAction action, std::int64_t inspectionId, DocOutcome& outcome)
{
    HomePage* home = road().home();
    DesktopAnswers& answers = road().answers();
    SnackMessenger* snacks = docSnacks();
    QVERIFY(snacks);
    // A message still up from the action before would hold the next one back.
    snacks->dismiss();
    QTRY_VERIFY_WITH_TIMEOUT(!snacks->isShowing() && snacks->queued() == 0, kWait);
    const qsizetype before = answers.shared.size();
    QSignalSpy shown(snacks, &SnackMessenger::messageShown);
    home->menuAction(inspectionId, action)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(answers.shared.size() > before || !shown.isEmpty(), 120000);
    if (answers.shared.size() > before) {
        QCOMPARE(answers.shared.size(), before + 1);
        outcome.path = answers.shared.back();
        outcome.leftOut = answers.sharedLeftOut.back();
    } else {
        QCOMPARE(shown.count(), 1);
        outcome.message = docMessage(shown);
    }
}

// ---------------------------------------------------------------------------
// The documents.

// What the inspection holds that makes pages.
struct DocCounts {
    int defects = 0;
    int photographed = 0; // defects with a first photo
    int switchboards = 0;
    int fittings = 0;
    int drawings = 0;
    int attachments = 0;
};

struct DocPages {
    int min;
    int max;
};

struct DocCase {
    TileAction action;
    const char* name; // for the messages and the screenshot
    // A document that prints the rows of this table has nothing to print
    // without them; empty for the ones that always have something.
    const char* needs;
    const char* orNeeds;
    const char* missingWord; // how the message names what is missing
    DocPages (*pages)(const DocCounts&);
};

// The page ranges follow what the road stored. Lower bounds: the parts that
// always stand in the document, and the defects' photo blocks, which go two to
// a page (a 4:3 phone photo with its caption takes less than half of A4 and
// never shares a page with a third). Upper bounds: a page for every section
// the document can have, one more per switchboard, fitting or drawing, two per
// defect (its photos and annotations) and up to ten per attached PDF.
int docHalf(int n)
{
    return (n + 1) / 2;
}

const DocCase kDocCases[] = {
    // Cover, general data, then the defects; at most some twenty sections in all.
    {TileAction::Pdf, "report", nullptr, nullptr, nullptr,
     [](const DocCounts& c) {
         return DocPages{2 + docHalf(c.photographed),
                         25 + 2 * c.defects + c.switchboards + c.fittings + c.drawings + 10 * c.attachments};
     }},
    // The table of defects, then their photo blocks.
    {TileAction::PdfConstatering, "findings", "defects", nullptr, "gebreken",
     [](const DocCounts& c) {
         return DocPages{1 + docHalf(c.photographed), 2 + 2 * c.defects};
     }},
    // A block per switchboard, then the findings.
    {TileAction::PdfSchakelv, "switchboard-findings", "switchboards", "defects", "gebreken",
     [](const DocCounts& c) {
         return DocPages{1 + docHalf(c.photographed), 2 + c.switchboards + 2 * c.defects};
     }},
    // The table of defects with their repair state, then a block per defect with its and the repair's photos.
    {TileAction::PdfHerstel, "repair", "defects", nullptr, "gebreken",
     [](const DocCounts& c) {
         return DocPages{1 + docHalf(c.photographed), 2 + 3 * c.defects};
     }},
    // Cover and introduction, the fittings in groups, then the inspection's defects with their photos.
    {TileAction::PdfNoodverlichting, "emergency-lighting", "noodverlichting_installations", nullptr,
     "noodverlichtingsarmaturen",
     [](const DocCounts& c) {
         return DocPages{2, 4 + c.fittings + 2 + c.defects};
     }},
    {TileAction::PdfNoodverlichtingIntern, "emergency-lighting-internal", "noodverlichting_installations", nullptr,
     "noodverlichtingsarmaturen",
     [](const DocCounts& c) {
         return DocPages{2, 4 + c.fittings + 2 + c.defects};
     }},
    // Built-in sample content (ten pages today), whatever the road typed.
    {TileAction::SamplePdf, "example", nullptr, nullptr, nullptr,
     [](const DocCounts&) {
         return DocPages{5, 20};
     }},
};

DocCounts docCountsOf(const DocSnapshot& records)
{
    DocCounts counts;
    const auto rows = [&](const char* table) { return int(docRowCount(records, QString::fromLatin1(table))); };
    counts.defects = rows("defects");
    counts.switchboards = rows("switchboards");
    counts.fittings = rows("noodverlichting_installations");
    counts.drawings = rows("tekeningen");
    counts.attachments = rows("bijlagen");
    if (const auto defects = records.find(QStringLiteral("defects")); defects != records.end()) {
        for (const Row& defect : defects->second.rows)
            counts.photographed += docText(defect.value(u"photo1_path")).isEmpty()
                                           || isNull(defect.value(u"photo1_path"))
                                       ? 0
                                       : 1;
    }
    return counts;
}

bool docCanBeMade(const DocCase& document, const DocSnapshot& records)
{
    if (!document.needs)
        return true;
    return docRowCount(records, QString::fromLatin1(document.needs)) > 0
           || (document.orNeeds && docRowCount(records, QString::fromLatin1(document.orNeeds)) > 0);
}

// What the road typed for a document, with who typed it.
std::vector<ExpectedText> docExpectedFor(TileAction action)
{
    std::vector<ExpectedText> list;
    for (const ExpectedText& expected : road().expected()) {
        if (expected.document == action)
            list.push_back(expected);
    }
    return list;
}

// A value stands in the document, or what of it the document could not show is
// named in its notices (a character without glyph), or a notice names it whole.
bool docAccountedFor(const QString& text, const QString& notices, const QString& value)
{
    const QString wanted = value.simplified();
    if (text.contains(wanted) || notices.contains(wanted))
        return true;
    QString shown;
    for (const char32_t c : wanted.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (!(notices.contains(character) && !text.contains(character)))
            shown += character;
    }
    return shown != wanted && text.contains(shown.simplified());
}

void docCheck(const DocCase& document, const DocSnapshot& records)
{
    const QString name = QString::fromLatin1(document.name);
    const std::vector<ExpectedText> expected = docExpectedFor(document.action);
    DocOutcome outcome;
    docRun(document.action, road().inspectionId(), outcome);
    if (QTest::currentTestFailed())
        return;
    road().shot(QStringLiteral("06-") + name);

    if (outcome.path.isEmpty()) {
        const auto t = AppLocalizations::of(road().home());
        QVERIFY2(!outcome.message.startsWith(t.pdfFailed(QString()))
                     && !outcome.message.startsWith(t.samplePdfFailed(QString())),
                 qPrintable(name + QStringLiteral(" failed: ") + outcome.message));
        QVERIFY2(!docCanBeMade(document, records),
                 qPrintable(name + QStringLiteral(" was refused although the inspection has what it prints: ")
                            + outcome.message));
        // Nothing is written, and the inspector is told why, naming what is missing.
        QVERIFY2(outcome.message.contains(QStringLiteral("niets te rapporteren"))
                     && outcome.message.contains(QString::fromLatin1(document.missingWord)),
                 qPrintable(name + QStringLiteral(": ") + outcome.message));
        for (const ExpectedText& value : expected)
            QFAIL(qPrintable(QStringLiteral("%1 typed \"%2\" for the %3, which could not be made: %4")
                                 .arg(value.step, value.value, name, outcome.message)));
        return;
    }

    QVERIFY2(QFile::exists(outcome.path), qPrintable(name + QStringLiteral(": ") + outcome.path));
    // Kept beside the screenshots, to be looked at page by page.
    if (const QString folder = qEnvironmentVariable("DOVALEK_SCREENSHOTS"); !folder.isEmpty())
        QFile::copy(outcome.path, folder + QStringLiteral("/road-06-") + name + QStringLiteral(".pdf"));
    if (!test::hasPdfTools())
        QSKIP("pdftotext and pdfinfo are not installed");
    const int pages = test::pdfPageCount(outcome.path);
    const DocPages range = document.pages(docCountsOf(records));
    QVERIFY2(
        pages >= range.min && pages <= range.max,
        qPrintable(QStringLiteral("%1 has %2 pages, not %3 to %4").arg(name).arg(pages).arg(range.min).arg(range.max)));
    const QString text = test::pdfText(outcome.path).simplified();
    QVERIFY2(!text.isEmpty(), qPrintable(name + QStringLiteral(": no text in ") + outcome.path));
    const QString notices = outcome.leftOut.join(u'\n');
    for (const ExpectedText& value : expected) {
        QVERIFY2(docAccountedFor(text, notices, value.value),
                 qPrintable(QStringLiteral("the %1 lacks \"%2\" (typed in %3) without a notice; notices: %4")
                                .arg(name, value.value, value.step, notices)));
    }
    // Every defect the road recorded stands in each document about the defects, whoever typed it.
    const bool aboutDefects = document.action == TileAction::Pdf || document.action == TileAction::PdfConstatering
                              || document.action == TileAction::PdfSchakelv
                              || document.action == TileAction::PdfHerstel;
    if (aboutDefects && records.count(QStringLiteral("defects"))) {
        for (const Row& defect : records.at(QStringLiteral("defects")).rows) {
            const QString description = docText(defect.value(u"description")).simplified();
            QVERIFY2(
                description.isEmpty() || docAccountedFor(text, notices, description),
                qPrintable(QStringLiteral("the %1 lacks the defect \"%2\" without a notice").arg(name, description)));
        }
    }
    qInfo().noquote() << name << pages << "pages; left out:" << outcome.leftOut;
}

// ---------------------------------------------------------------------------
// What the package carries. Its XML holds, per table, only these columns; the
// import takes them back as they were written (texts with their white space
// collapsed to single spaces, an empty defect classification read as "Ge").
const std::map<QString, std::set<QString>> kDocCarried = {
    {QStringLiteral("inspections"), {}},
    {QStringLiteral("title_pages"),
     {QStringLiteral("title"), QStringLiteral("inspection_date"), QStringLiteral("identification_code"),
      QStringLiteral("project_number")}},
    {QStringLiteral("general_data"),
     {QStringLiteral("client_company"), QStringLiteral("client_address"), QStringLiteral("client_postal_city"),
      QStringLiteral("client_contact"), QStringLiteral("inspection_address_name"),
      QStringLiteral("inspection_address_street"), QStringLiteral("inspection_address_postal_city"),
      QStringLiteral("inspection_address_contact"), QStringLiteral("inspector_company"),
      QStringLiteral("inspector_address"), QStringLiteral("inspector_postal_city"), QStringLiteral("inspector_phone"),
      QStringLiteral("inspector_email"), QStringLiteral("inspector_contact"), QStringLiteral("inspectors")}},
    {QStringLiteral("inspection_details"),
     {QStringLiteral("scope_description"), QStringLiteral("not_inspected_parts"),
      QStringLiteral("not_inspected_reason"), QStringLiteral("inspection_reason"),
      QStringLiteral("performed_according_to"), QStringLiteral("tested_against")}},
    {QStringLiteral("switchboards"),
     {QStringLiteral("name"), QStringLiteral("location"), QStringLiteral("system"),
      QStringLiteral("short_circuit_current"), QStringLiteral("protection"), QStringLiteral("protection_class"),
      QStringLiteral("cable_cross_section"), QStringLiteral("cable_length"), QStringLiteral("main_switch_current"),
      QStringLiteral("main_switch_poles"), QStringLiteral("visual_inspection_json"),
      QStringLiteral("measurements_json")}},
    {QStringLiteral("solar_installations"),
     {QStringLiteral("location"), QStringLiteral("panel_sublocation"), QStringLiteral("panel_count"),
      QStringLiteral("inverter_count"), QStringLiteral("watt_peak"), QStringLiteral("construction_type")}},
    {QStringLiteral("defects"),
     {QStringLiteral("location"), QStringLiteral("classification"), QStringLiteral("description")}},
};
// What it does not carry, and how the import leaves it (checked below):
// - the tables final_assessment, checklists, steekproef_items, defect_annotations,
//   herstel, measurement_groups, measurement_readings, solar_inverters,
//   solar_string_measurements, solar_vereffeningsrijen, noodverlichting_installations,
//   noodverlichting_defecten, tekeningen, tekening_pins, bijlagen and the nen_* tables,
//   and any table added later: the imported inspection has no rows in them;
// - inspections: created_at and updated_at are fresh, status is "draft" and
//   sync_status "pending" (the column defaults);
// - title_pages: subtitle, inspection_date_end, the photo and logo, and the
//   layout: a new title page's (the company's default layout, else the built-in one);
// - general_data: client phone and e-mail, the installation responsible's name
//   and phone, the inspection address's phone and e-mail, the final
//   responsible, the author and the instruments: empty;
// - inspection_details: report type, introduction and its explanation, the
//   method texts and every later column (repair statement, earthing system,
//   building data …): empty;
// - switchboards: photos, remark, sort order and every later column (location
//   parts, component, cable type, checklist-in-report, mark, measurements, main
//   switches): the column defaults;
// - solar_installations: the photos and every later column (location parts,
//   the descriptive texts, mark): empty;
// - defects: photos, annotation flag, scope flags, sort order, defect number
//   and every later column (location parts, component, code, explanation, the
//   dangerous-situation signature and name, mark): empty or off.
// Ids and foreign ids are never compared; file names are not carried.

bool docIsIdentity(const QString& column)
{
    return column == QLatin1String("id") || column.endsWith(QLatin1String("_id"));
}

// Texts as the XML holds them: white space collapsed, also inside the checklists' JSON.
QJsonValue docCollapsed(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().simplified();
    if (value.isArray()) {
        QJsonArray list;
        for (const QJsonValue& item : value.toArray())
            list.append(docCollapsed(item));
        return list;
    }
    if (value.isObject()) {
        QJsonObject object;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            object.insert(it.key().simplified(), docCollapsed(it.value()));
        return object;
    }
    return value;
}

QString docCarriedValue(const QString& table, const QString& column, const SqlValue& value)
{
    if (!std::holds_alternative<QString>(value))
        return docText(value);
    const QString text = std::get<QString>(value);
    if (column.endsWith(QLatin1String("_json"))) {
        const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
        if (json.isObject())
            return QString::fromUtf8(
                QJsonDocument(docCollapsed(json.object()).toObject()).toJson(QJsonDocument::Compact));
        if (json.isArray())
            return QString::fromUtf8(
                QJsonDocument(docCollapsed(json.array()).toArray()).toJson(QJsonDocument::Compact));
        // An absent checklist and an empty one both come back as the empty map.
        if (text.trimmed().isEmpty())
            return QStringLiteral("{}");
    }
    if (table == QLatin1String("defects") && column == QLatin1String("classification") && text.trimmed().isEmpty())
        return QStringLiteral("Ge");
    return text.simplified();
}

// The value a column not carried holds in an imported record, as text; a null
// text for "empty" (NULL or the empty text, which the import uses alike).
QString docUncarriedValue(const DocTableRows& shape, const QString& column)
{
    QString declared = shape.defaultText(column);
    if (declared.startsWith(u'\'') && declared.endsWith(u'\''))
        declared = declared.mid(1, declared.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (declared.isEmpty() || declared.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    return declared;
}

bool docSameUncarried(const SqlValue& actual, const QString& expected)
{
    if (expected.isNull()) {
        // An empty list or map in a JSON column is as empty as no text.
        const QString text = std::holds_alternative<QString>(actual) ? std::get<QString>(actual).trimmed() : QString();
        return isNull(actual) || text.isEmpty() || text == QLatin1String("[]") || text == QLatin1String("{}");
    }
    if (std::holds_alternative<double>(actual))
        return qFuzzyCompare(std::get<double>(actual), expected.toDouble());
    if (std::holds_alternative<std::int64_t>(actual))
        return std::get<std::int64_t>(actual) == expected.toLongLong();
    return docText(actual) == expected;
}

// The title page's layout of a new page: the saved default when the company has one.
std::optional<Row> docLayoutDefaults()
{
    std::optional<Row> found;
    DatabaseServiceTestAccess::transaction(DatabaseService::instance(), [&](SqlDatabase& db) {
        if (!db.tableExists(QStringLiteral("title_page_defaults")))
            return;
        const auto rows = db.rawQuery(QStringLiteral("SELECT * FROM title_page_defaults LIMIT 1"));
        if (!rows.empty())
            found = rows.front();
    });
    return found;
}

void docCompareRoundTrip(const DocSnapshot& before, const DocSnapshot& after)
{
    const std::optional<Row> layout = docLayoutDefaults();
    QStringList notCarried;
    for (const auto& [table, imported] : after) {
        const auto original = before.find(table);
        QVERIFY2(original != before.end(), qPrintable(table));
        const auto carried = kDocCarried.find(table);
        if (carried == kDocCarried.end()) {
            if (!original->second.rows.empty())
                notCarried << QStringLiteral("%1 (%2)").arg(table).arg(original->second.rows.size());
            QVERIFY2(imported.rows.empty(),
                     qPrintable(QStringLiteral("the import made %1 rows in %2, which the package does not carry")
                                    .arg(imported.rows.size())
                                    .arg(table)));
            continue;
        }
        QVERIFY2(imported.rows.size() == original->second.rows.size(),
                 qPrintable(QStringLiteral("%1: %2 records before, %3 imported")
                                .arg(table)
                                .arg(original->second.rows.size())
                                .arg(imported.rows.size())));
        for (std::size_t i = 0; i < imported.rows.size(); ++i) {
            const Row& was = original->second.rows[i];
            const Row& is = imported.rows[i];
            for (const QString& column : imported.columns) {
                if (docIsIdentity(column))
                    continue;
                const QString where = QStringLiteral("%1 #%2 %3").arg(table).arg(i + 1).arg(column);
                if (carried->second.count(column)) {
                    const QString wanted = docCarriedValue(table, column, was.value(column));
                    const QString got = docCarriedValue(table, column, is.value(column));
                    QVERIFY2(got == wanted,
                             qPrintable(QStringLiteral("%1: \"%2\" came back as \"%3\"").arg(where, wanted, got)));
                    continue;
                }
                // New records land at the end (highest + 1), so the document's order comes back as 0, 1, 2 …
                if (column == QLatin1String("sort_order")) {
                    const SqlValue& position = is.value(column);
                    QVERIFY2(position == SqlValue(std::int64_t(i)) || position == SqlValue(std::int64_t(0)),
                             qPrintable(where + QStringLiteral(" is ") + docText(position)));
                    continue;
                }
                if (table == QLatin1String("inspections")
                    && (column == QLatin1String("created_at") || column == QLatin1String("updated_at"))) {
                    QVERIFY2(!docText(is.value(column)).isEmpty()
                                 && docText(is.value(column)) >= docText(was.value(column)),
                             qPrintable(where + QStringLiteral(" is not a fresh time: ") + docText(is.value(column))));
                    continue;
                }
                QString wanted = docUncarriedValue(imported, column);
                if (table == QLatin1String("title_pages") && layout && layout->contains(column))
                    wanted = docText(layout->value(column));
                QVERIFY2(docSameUncarried(is.value(column), wanted),
                         qPrintable(QStringLiteral("%1, not carried, is \"%2\" instead of \"%3\"")
                                        .arg(where, docText(is.value(column)),
                                             wanted.isNull() ? QStringLiteral("empty") : wanted)));
            }
        }
    }
    qInfo().noquote() << "not carried by the package:" << notCarried.join(QStringLiteral(", "));
}

// The files the records name (photos, drawings, attachments).
QSet<QString> docFilesOf(const DocSnapshot& records)
{
    QSet<QString> files;
    for (const auto& [table, rows] : records) {
        for (const QString& column : rows.columns) {
            if (!column.endsWith(QLatin1String("_path")) && !column.endsWith(QLatin1String("_pad")))
                continue;
            for (const Row& row : rows.rows) {
                if (const QString path = docText(row.value(column)); !isNull(row.value(column)) && !path.isEmpty())
                    files.insert(path);
            }
        }
    }
    return files;
}

// Every text the XML holds, its elements' texts and its attributes' values, run together.
QString docXmlTexts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                texts << attribute.value().toString();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            texts << xml.text().toString();
        }
    }
    if (xml.hasError())
        return QStringLiteral("XML error: ") + xml.errorString();
    return texts.join(u'\n');
}

} // namespace

void everyDocumentHoldsWhatWasTyped()
{
    const DocSnapshot records = docSnapshotOf(road().inspectionId());
    docToHome();
    if (QTest::currentTestFailed())
        return;
    for (const DocCase& document : kDocCases) {
        docCheck(document, records);
        if (QTest::currentTestFailed())
            return;
    }
    // A document the road registered a value for is one of those walked above.
    for (const ExpectedText& value : road().expected()) {
        const bool walked = std::any_of(std::begin(kDocCases), std::end(kDocCases),
                                        [&](const DocCase& d) { return d.action == value.document; });
        QVERIFY2(walked, qPrintable(value.step + QStringLiteral(": no document checks ") + value.value));
    }
    docOpenFromHome(road().inspectionId());
}

void xmlExportAndZipRoundTrip()
{
    const std::int64_t before = road().inspectionId();
    const DocSnapshot original = docSnapshotOf(before);
    QCOMPARE(docRowCount(original, QStringLiteral("inspections")), std::size_t(1));
    docToHome();
    if (QTest::currentTestFailed())
        return;
    HomePage* home = road().home();

    // The XML export says where it wrote the file; the file holds every text the package carries.
    DocOutcome xml;
    docRun(TileAction::Xml, before, xml);
    if (QTest::currentTestFailed())
        return;
    const QString prefix = AppLocalizations::of(home).xmlExported(QString());
    QVERIFY2(xml.message.startsWith(prefix), qPrintable(xml.message));
    const QString xmlPath = xml.message.mid(prefix.size());
    QVERIFY2(QFileInfo(xmlPath).isFile(), qPrintable(xmlPath));
    const QString xmlTexts = docXmlTexts(xmlPath).simplified();
    QVERIFY2(!xmlTexts.startsWith(QStringLiteral("XML error")), qPrintable(xmlTexts));
    for (const auto& [table, columns] : kDocCarried) {
        for (const Row& row : original.at(table).rows) {
            for (const QString& column : columns) {
                const SqlValue& value = row.value(column);
                if (!std::holds_alternative<QString>(value) || column.endsWith(QLatin1String("_json")))
                    continue;
                const QString text = std::get<QString>(value).simplified();
                QVERIFY2(xmlTexts.contains(text),
                         qPrintable(QStringLiteral("the XML lacks %1.%2 \"%3\"").arg(table, column, text)));
            }
        }
    }

    DocOutcome zip;
    docRun(TileAction::Zip, before, zip);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!zip.path.isEmpty(), qPrintable(zip.message));
    // Kept outside the data folder, as the user would keep a sent package.
    const QString package = road().fixtures() + QStringLiteral("/package.zip");
    QFile::remove(package);
    QVERIFY(QFile::copy(zip.path, package));
    // The package holds the report, which tells what it left out, as the report itself did.
    const DocSnapshot exported = docSnapshotOf(before);
    QSet<QString> filesBefore;
    for (const QString& file : docFilesOf(exported)) {
        if (QFile::exists(file))
            filesBefore.insert(file);
    }

    ConfirmDialog::setNextAnswer(true);
    home->menuAction(before, TileAction::Delete)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!DatabaseService::instance().getInspection(before).has_value(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(home->list()->model()->rowOf(before) < 0, kWait);
    // Nothing of the deleted inspection stays behind: no record, and no file that no other inspection names.
    for (const auto& [table, rows] : docSnapshotOf(before))
        QVERIFY2(
            rows.rows.empty(),
            qPrintable(
                QStringLiteral("%1 still holds %2 rows of the deleted inspection").arg(table).arg(rows.rows.size())));
    QSet<QString> stillNamed;
    for (const Inspection& other : DatabaseService::instance().getInspections())
        stillNamed.unite(docFilesOf(docSnapshotOf(other.id.value_or(0))));
    for (const QString& file : std::as_const(filesBefore)) {
        if (!stillNamed.contains(file))
            QVERIFY2(!QFile::exists(file), qPrintable(QStringLiteral("the deleted inspection's file stays: ") + file));
    }

    road().answers().nextOpenFile = package;
    auto* importButton = Road::child<QToolButton>(home, QStringLiteral("ImportZipButton"));
    QVERIFY(importButton);
    QTest::mouseClick(importButton, Qt::LeftButton);
    auto* menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);
    const std::int64_t imported = menu->inspectionId();
    QVERIFY(imported != before);
    road().setInspectionId(imported);
    road().shot(QStringLiteral("07a-imported"));

    docCompareRoundTrip(exported, docSnapshotOf(imported));
}

void languageSwitchWhileEditingKeepsTheText()
{
    QVERIFY(road().openMenuCard(QStringLiteral("Algemene gegevens")));
    Page* page = road().waitForPage(QStringLiteral("GeneralDataPage"));
    QVERIFY(page);
    const DocSnapshot before = docSnapshotOf(road().inspectionId());
    auto* contact = Road::child<TextField>(page, QStringLiteral("client_contact"));
    QVERIFY(contact);
    // Whatever stood there goes; the inspector types the contact anew.
    contact->lineEdit()->setFocus();
    QTest::keyClick(contact->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(contact->lineEdit(), Qt::Key_Delete);
    Road::typeInto(contact, QStringLiteral("J. de Wit"));

    // The language button lives on the home screen, under the open page on the
    // stack; pressing it switches every open page at once.
    auto* language = Road::child<QPushButton>(road().home(), QStringLiteral("LanguageButton"));
    QVERIFY(language);
    const QString dutchTitle = page->appBar()->title();
    language->click();
    QTRY_VERIFY_WITH_TIMEOUT(!AppLocalizations::of(page).isNl(), kWait);
    QCOMPARE(page->appBar()->title(), AppLocalizations::of(page).generalData());
    QVERIFY(page->appBar()->title() != dutchTitle);
    QCOMPARE(contact->text(), QStringLiteral("J. de Wit"));
    Road::typeInto(contact, QStringLiteral(" jr."));
    road().shot(QStringLiteral("08a-language-en"));

    language->click();
    QTRY_VERIFY_WITH_TIMEOUT(AppLocalizations::of(page).isNl(), kWait);
    QCOMPARE(page->appBar()->title(), dutchTitle);
    QCOMPARE(contact->text(), QStringLiteral("J. de Wit jr."));
    Road::typeInto(contact, QStringLiteral(" (bouwkundige)"));
    road().shot(QStringLiteral("08a-language-nl"));
    QVERIFY(road().goBack());

    // Only the contact changed; everything else of the inspection is as it was.
    const QString typed = QStringLiteral("J. de Wit jr. (bouwkundige)");
    const DocSnapshot after = docSnapshotOf(road().inspectionId());
    for (const auto& [table, rows] : before) {
        const DocTableRows& now = after.at(table);
        QCOMPARE(now.rows.size(), rows.rows.size());
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            for (const QString& column : rows.columns) {
                const QString where = QStringLiteral("%1 #%2 %3").arg(table).arg(i + 1).arg(column);
                if (table == QLatin1String("general_data") && column == QLatin1String("client_contact")) {
                    QCOMPARE(docText(now.rows[i].value(column)), typed);
                    continue;
                }
                if (table == QLatin1String("inspections") && column == QLatin1String("updated_at"))
                    continue;
                QVERIFY2(now.rows[i].value(column) == rows.rows[i].value(column), qPrintable(where));
            }
        }
    }
    QVERIFY(road().backToMenu());
}

} // namespace dovalek::road
