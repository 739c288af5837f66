/*
 * Shows the vereffening rows of one installation as an editable table with buttons to add, copy,
 * delete and pick a description. The constructor does the wiring: the column descriptions go into
 * model_, view_ shows that model, and records_ ties its columns to SolarVereffening members and to
 * the database. Clicks come back from the model with a row id and a column key. The keys therefore
 * have to match between the descriptions, the bindings and the click handler.
 */
#include "app/screens/solar/solar_vereffening_table.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/models/option_lists.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// Columns in the order shown; the numbers are the model's columns.
enum VereffeningColumn {
    // Also the index into the constructor's vector of columns, so the values have to start at 0
    // and run without gaps.
    kVereffeningGroup,
    kVereffeningDescription,
    kVereffeningPick,
    kVereffeningType,
    kVereffeningSection,
    kVereffeningRlow,
};

} // namespace

SolarVereffeningTable::SolarVereffeningTable(std::int64_t installationId, EditCore* core, QWidget* parent)
    : QWidget(parent)
    , installationId_(installationId)
{
    setObjectName(QStringLiteral("SolarVereffeningTable"));
    // Wraps a getter so that the text is looked up at each call, in the language then in force.
    const auto text = [this](QString (AppLocalizations::*getter)() const) {
        return [this, getter] { return (AppLocalizations::of(this).*getter)(); };
    };
    const ThemeColors& c = Theme::colors();
    using Kind = TableColumn::Kind;
    // 718 in all, so that the whole row fits the editor's column of 720.
    std::vector<TableColumn> columns(8);
    columns[kVereffeningGroup] = TableColumn::of(QStringLiteral("volgnummer"),
                                                 text(&AppLocalizations::solarVereffeningGroup), Kind::Choice, 62);
    // Offers one number for each row, so three rows give 1, 2 and 3. records_ is created further
    // down; the lambda reads it only when the options are asked for.
    columns[kVereffeningGroup].options = [this](int) {
        QStringList groups;
        for (int i = 1; i <= records_->rowCount(); ++i)
            groups << QString::number(i);
        return groups;
    };
    columns[kVereffeningDescription] = TableColumn::of(
        QStringLiteral("omschrijving"), text(&AppLocalizations::solarVereffeningDescription), Kind::Text, 296);
    columns[kVereffeningPick] = TableColumn::of(QStringLiteral("PickDescriptionButton"), {}, Kind::Action, 36);
    columns[kVereffeningPick].icon = IconKind::ChevronDown;
    columns[kVereffeningPick].iconColour = c.success;
    columns[kVereffeningPick].toolTip = text(&AppLocalizations::solarPickDescription);
    // The two conductor columns differ only in key, heading and options. They carry the same group
    // text, as the two halves of one heading.
    for (const int column : {int(kVereffeningType), int(kVereffeningSection)}) {
        const bool type = column == kVereffeningType;
        TableColumn& conductor = columns[std::size_t(column)];
        conductor = TableColumn::of(
            type ? QStringLiteral("leiding_type") : QStringLiteral("leiding_mm2"),
            text(type ? &AppLocalizations::solarVereffeningType : &AppLocalizations::solarVereffeningSection),
            Kind::Choice, 80);
        conductor.group = text(&AppLocalizations::solarVereffeningConductor);
        conductor.groupUnderlined = true;
        // type is copied, because the loop variable is gone when the options are asked for.
        conductor.options = [type](int) {
            return type ? option_lists::vereffeningConductorTypes() : option_lists::vereffeningCrossSections();
        };
    }
    columns[kVereffeningRlow] = TableColumn::of(QStringLiteral("rlow"), text(&AppLocalizations::solarVereffeningRlow),
                                                Kind::Decimal, 80);
    columns[kVereffeningRlow].takesMeasurements();
    // Indexes 6 and 7 follow kVereffeningRlow, which is 5, and have no enumerator. A column added
    // before them shifts both and needs a larger vector.
    TableColumn& copy = columns[6];
    copy = TableColumn::of(QStringLiteral("DuplicateVereffeningButton"), {}, Kind::Action, 44);
    copy.icon = IconKind::Copy;
    copy.iconColour = c.primary;
    copy.toolTip = text(&AppLocalizations::solarDuplicateRow);
    // The add button stands in the headings, after Rlow.
    copy.headerIcon = IconKind::Add;
    copy.headerIconColour = c.success;
    copy.headerToolTip = text(&AppLocalizations::solarVereffeningAdd);
    TableColumn& remove = columns[7];
    remove = TableColumn::of(QStringLiteral("DeleteVereffeningButton"), {}, Kind::Action, 40);
    remove.icon = IconKind::Delete;
    remove.iconColour = c.danger;
    remove.toolTip = text(&AppLocalizations::solarDelete);

    model_ = new EditableTableModel(std::move(columns), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new EditableTableView(model_, this);
    view_->setObjectName(QStringLiteral("SolarVereffeningScroll"));
    layout->addWidget(view_);
    empty_ = new QLabel(AppLocalizations::of(this).solarVereffeningEmpty(), this);
    empty_->setObjectName(QStringLiteral("SolarVereffeningEmpty"));
    empty_->setProperty("muted", true);
    layout->addWidget(empty_);

    RecordTable<SolarVereffening>::Storage storage;
    // Captures the constructor's parameter by value, so the read does not need this widget.
    storage.read = [installationId] { return DatabaseService::instance().getSolarVereffeningsrijen(installationId); };
    storage.insert = [](const SolarVereffening& r) { return DatabaseService::instance().insertSolarVereffening(r); };
    storage.remove = [](std::int64_t id) { DatabaseService::instance().deleteSolarVereffening(id); };
    records_ = new RecordTable<SolarVereffening>(model_, std::move(storage), core, this);
    // volgnummer is bound through order() and not text(): it is the row's place in the list, which
    // the choices from 1 to the row count match.
    records_->order(QStringLiteral("volgnummer"), &SolarVereffening::volgnummer);
    records_->text(QStringLiteral("omschrijving"), &SolarVereffening::omschrijving);
    records_->text(QStringLiteral("leiding_type"), &SolarVereffening::leidingType);
    records_->text(QStringLiteral("leiding_mm2"), &SolarVereffening::leidingMm2);
    records_->text(QStringLiteral("rlow"), &SolarVereffening::rlow);
    connect(records_, &RecordTableBase::rowsChanged, this, [this] { empty_->setVisible(records_->rowCount() == 0); });

    // Only one column sets a header icon, so the handler needs no key to know that a row is to be
    // added.
    connect(model_, &EditableTableModel::headerActionTriggered, this, [this] { addRow(); });
    connect(model_, &EditableTableModel::actionTriggered, this, [this](std::int64_t id, const QString& key) {
        if (key == u"PickDescriptionButton")
            pickDescription(id);
        else if (key == u"DuplicateVereffeningButton")
            duplicateRow(id);
        else if (key == u"DeleteVereffeningButton")
            deleteRow(id);
    });
}

void SolarVereffeningTable::addRow()
{
    // Only the installation is set here, which is the id the rows are read back by; the sequence
    // number is left to records_.
    SolarVereffening fresh;
    fresh.solarInstallationId = installationId_;
    records_->append(fresh);
}

void SolarVereffeningTable::pickDescription(std::int64_t id)
{
    std::vector<ChoiceListDialog::Entry> entries;
    for (const QString& d : option_lists::vereffeningDescriptions())
        entries.push_back({d, {}, {}});
    // The entries are in the order of the option list, so the chosen index leads straight back to
    // the description.
    const std::optional<int> chosen = ChoiceListDialog::choose(
        this, [this] { return AppLocalizations::of(this).solarPickDescription(); }, std::move(entries));
    // No choice leaves the row as it is. The range check has to come before at(), which requires a
    // valid index.
    if (!chosen || *chosen < 0 || *chosen >= option_lists::vereffeningDescriptions().size())
        return;
    // The row is named by its record id and not by its position, so the text goes to the row whose
    // button was clicked. It replaces the whole description.
    records_->setText(id, &SolarVereffening::omschrijving, option_lists::vereffeningDescriptions().at(*chosen));
}

} // namespace dovalek
