#pragma once

// The five record editors that registers show beside their lists, as the
// screen tests make, open and type into them, and the database as those
// tests read and change it behind the editors.

#include "app/db/database_service.h"
#include "app/forms/record_editor.h"
#include "app/forms/record_page.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_installations_list_page.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_items.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/register_page.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace dovalek::test {

enum class RecordKind { Defect, Switchboard, SolarInstallation, Inverter, Fitting };

// A text column of a table, by name.
struct RecordColumn {
    const char* table;
    const char* column;
};

// The column behind the text field the tests type into; the field has the
// column's name.
inline RecordColumn textColumnOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Defect: return {"defects", "description"};
    case RecordKind::Switchboard: return {"switchboards", "name"};
    case RecordKind::SolarInstallation: return {"solar_installations", "panel_sublocation"};
    case RecordKind::Inverter: return {"solar_inverters", "inverter_name"};
    case RecordKind::Fitting: return {"noodverlichting_installations", "opmerking"};
    }
    return {};
}

// A window on a database of its own with one inspection, whose id it
// returns, and a root page: the pages under test go above it, so leaving
// them is a pop.
inline std::int64_t openOnANewInspection(std::unique_ptr<ShellFixture>& f)
{
    f = std::make_unique<ShellFixture>();
    const std::int64_t inspection = DatabaseService::instance().createInspection();
    f->open(new Page);
    return inspection;
}

// A record of the kind in the inspection; an inverter goes under the
// inspection's first solar installation, made for it when there is none.
inline std::int64_t insertRecord(RecordKind kind, std::int64_t inspection)
{
    DatabaseService& db = DatabaseService::instance();
    switch (kind) {
    case RecordKind::Defect: {
        Defect d;
        d.inspectionId = inspection;
        d.classification = QStringLiteral("Ge");
        return db.insertDefect(d);
    }
    case RecordKind::Switchboard: {
        Switchboard s;
        s.inspectionId = inspection;
        return db.insertSwitchboard(s);
    }
    case RecordKind::SolarInstallation: {
        SolarInstallation s;
        s.inspectionId = inspection;
        return db.insertSolarInstallation(s);
    }
    case RecordKind::Inverter: {
        const std::vector<SolarInstallation> installations = db.getSolarInstallations(inspection);
        SolarInverter i;
        if (installations.empty()) {
            SolarInstallation s;
            s.inspectionId = inspection;
            i.solarInstallationId = db.insertSolarInstallation(s);
        } else {
            i.solarInstallationId = installations.front().id.value_or(0);
        }
        return db.insertSolarInverter(i);
    }
    case RecordKind::Fitting: {
        NoodverlichtingInstallation n;
        n.inspectionId = inspection;
        return db.insertNoodverlichtingInstallation(n);
    }
    }
    return 0;
}

// The record's own page, its editor alone.
inline RecordPage* makeRecordPage(RecordKind kind, std::int64_t id, std::int64_t inspection)
{
    switch (kind) {
    case RecordKind::Defect: return DefectDetailView::makePage(id, inspection);
    case RecordKind::Switchboard: return SwitchboardDetailView::makePage(id, inspection);
    case RecordKind::SolarInstallation: return SolarInstallationDetailView::makePage(id, inspection);
    case RecordKind::Inverter: return SolarInverterDetailView::makePage(id, inspection);
    case RecordKind::Fitting: return NoodverlichtingDetailView::makePage(id, inspection);
    }
    return nullptr;
}

// The register that lists records of the kind (inverters stand under their
// installation in the installations' register).
inline RegisterPage* makeRegister(RecordKind kind, std::int64_t inspection)
{
    switch (kind) {
    case RecordKind::Defect: return new DefectsListPage(inspection);
    case RecordKind::Switchboard: return new SwitchboardsListPage(inspection);
    case RecordKind::SolarInstallation:
    case RecordKind::Inverter: return new SolarInstallationsListPage(inspection);
    case RecordKind::Fitting: return new NoodverlichtingListPage(inspection);
    }
    return nullptr;
}

// The key of the record's row in its register.
inline std::int64_t registerKeyOf(RecordKind kind, std::int64_t id)
{
    switch (kind) {
    case RecordKind::SolarInstallation: return SolarItems::itemId(SolarItems::Kind::Installation, id);
    case RecordKind::Inverter: return SolarItems::itemId(SolarItems::Kind::Inverter, id);
    default: return id;
    }
}

// Opens the record page and waits until its editor has read the record.
template <class View = RecordEditor>
View* openLoadedEditor(ShellFixture& f, RecordPage* page)
{
    f.open(page);
    View* view = page->editorAs<View>();
    if (!QTest::qWaitFor([view] { return view->isLoaded(); }, 10000))
        qWarning("the editor did not load");
    return view;
}

inline void executeSql(const QString& sql, const SqlArgs& args = {})
{
    DatabaseServiceTestAccess::transaction(DatabaseService::instance(),
                                           [&](SqlDatabase& db) { db.execute(sql, args); });
}

// The column as stored; "no row" when the record is gone.
inline QString storedText(const RecordColumn& c, std::int64_t id)
{
    std::vector<Row> rows;
    DatabaseServiceTestAccess::transaction(DatabaseService::instance(), [&](SqlDatabase& db) {
        rows = db.rawQuery(
            QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(QLatin1String(c.column), QLatin1String(c.table)),
            {SqlValue(id)});
    });
    if (rows.size() != 1)
        return QStringLiteral("no row");
    const SqlValue& value = rows.front().value(QString::fromLatin1(c.column));
    const auto* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

// Types at the end of the field's text, as a user who clicked after it.
inline void typeAtEnd(TextField* field, const QString& text)
{
    if (field->isMultiLine()) {
        QPlainTextEdit* edit = field->textEdit();
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, text);
    } else {
        QLineEdit* edit = field->lineEdit();
        edit->setFocus();
        edit->end(false);
        QTest::keyClicks(edit, text);
    }
}

} // namespace dovalek::test
