#include "app/screens/solar/solar_vereffening_table.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

// Columns in the order shown; the numbers are the model's columns.
enum VereffeningColumn {
    kVereffeningGroup,
    kVereffeningDescription,
    kVereffeningPick,
    kVereffeningType,
    kVereffeningSection,
    kVereffeningRlow,
};

TableRow vereffeningRow(const SolarVereffening& r)
{
    return {r.id.value_or(0),
            {QString::number(r.volgnummer), r.omschrijving, QString(), r.leidingType, r.leidingMm2, r.rlow}};
}

} // namespace

const QStringList SolarVereffeningTable::descriptions = {
    QStringLiteral("Van HAR naar gasleiding"),      QStringLiteral("Van HAR naar waterleiding"),
    QStringLiteral("Van HAR naar constructie"),     QStringLiteral("Van HAR naar dakconstructie"),
    QStringLiteral("Van HAR naar omvormer"),        QStringLiteral("Van HAR naar dakrail"),
    QStringLiteral("Tussen omvormers"),             QStringLiteral("Van HAR naar aardleiding"),
    QStringLiteral("Van HAR naar aardingselektrode")};
const QStringList SolarVereffeningTable::conductorTypes = {QStringLiteral("Cu"), QStringLiteral("Al"),
                                                       QStringLiteral("Cu/Al")};
const QStringList SolarVereffeningTable::crossSections = {
    QStringLiteral("4"),  QStringLiteral("6"),  QStringLiteral("10"), QStringLiteral("16"),  QStringLiteral("25"),
    QStringLiteral("35"), QStringLiteral("50"), QStringLiteral("70"), QStringLiteral("95"), QStringLiteral("120")};

SolarVereffeningTable::SolarVereffeningTable(std::int64_t installationId, QWidget* parent)
    : QWidget(parent)
    , installationId_(installationId)
{
    setObjectName(QStringLiteral("SolarVereffeningTable"));
    const auto text = [this](QString (AppLocalizations::*getter)() const) {
        return [this, getter] { return (AppLocalizations::of(this).*getter)(); };
    };
    const ThemeColors& c = Theme::colors();
    using Kind = TableColumn::Kind;
    // 718 in all, so that the whole row fits the editor's column of 720.
    std::vector<TableColumn> columns(8);
    columns[kVereffeningGroup]
        = TableColumn::of(QStringLiteral("volgnummer"), text(&AppLocalizations::solarVereffeningGroup), Kind::Choice,
                          62);
    columns[kVereffeningGroup].options = [this](int) {
        QStringList groups;
        for (std::size_t i = 1; i <= rows_.size(); ++i)
            groups << QString::number(i);
        return groups;
    };
    columns[kVereffeningDescription] = TableColumn::of(
        QStringLiteral("omschrijving"), text(&AppLocalizations::solarVereffeningDescription), Kind::Text, 296);
    columns[kVereffeningPick] = TableColumn::of(QStringLiteral("PickDescriptionButton"), {}, Kind::Action, 36);
    columns[kVereffeningPick].icon = IconKind::ChevronDown;
    columns[kVereffeningPick].iconColour = c.success;
    columns[kVereffeningPick].toolTip = text(&AppLocalizations::solarPickDescription);
    for (const int column : {int(kVereffeningType), int(kVereffeningSection)}) {
        const bool type = column == kVereffeningType;
        TableColumn& conductor = columns[std::size_t(column)];
        conductor = TableColumn::of(
            type ? QStringLiteral("leiding_type") : QStringLiteral("leiding_mm2"),
            text(type ? &AppLocalizations::solarVereffeningType : &AppLocalizations::solarVereffeningSection),
            Kind::Choice, 80);
        conductor.group = text(&AppLocalizations::solarVereffeningConductor);
        conductor.groupUnderlined = true;
        conductor.options = [type](int) { return type ? conductorTypes : crossSections; };
    }
    columns[kVereffeningRlow]
        = TableColumn::of(QStringLiteral("rlow"), text(&AppLocalizations::solarVereffeningRlow), Kind::Decimal, 80);
    columns[kVereffeningRlow].validator = &TableColumn::readsAsMeasurement;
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

    connect(model_, &EditableTableModel::headerActionTriggered, this, [this] { addRow(); });
    connect(model_, &EditableTableModel::actionTriggered, this, [this](std::int64_t id, const QString& key) {
        if (key == u"PickDescriptionButton")
            pickDescription(id);
        else if (key == u"DuplicateVereffeningButton")
            duplicateRow(id);
        else if (key == u"DeleteVereffeningButton")
            deleteRow(id);
    });
    connect(model_, &EditableTableModel::edited, this, [this](int row, int column, const QString& typed) {
        const std::int64_t id = model_->idAt(row);
        switch (column) {
        case kVereffeningGroup: {
            // The group shows where the row stands until the new order is stored.
            const int group = typed.toInt();
            model_->setCell(row, column, QString::number(row + 1));
            moveRow(id, group);
            break;
        }
        case kVereffeningDescription:
            setText(id, &SolarVereffening::omschrijving, typed);
            break;
        case kVereffeningType:
            setText(id, &SolarVereffening::leidingType, typed);
            break;
        case kVereffeningSection:
            setText(id, &SolarVereffening::leidingMm2, typed);
            break;
        case kVereffeningRlow:
            setText(id, &SolarVereffening::rlow, typed);
            break;
        default:
            break;
        }
    });
    showRows();
}

void SolarVereffeningTable::setRows(std::vector<SolarVereffening> rows)
{
    rows_ = std::move(rows);
    showRows();
}

void SolarVereffeningTable::showRows()
{
    std::vector<TableRow> shown;
    for (const SolarVereffening& r : rows_)
        shown.push_back(vereffeningRow(r));
    model_->setRows(std::move(shown));
    empty_->setVisible(rows_.empty());
}

void SolarVereffeningTable::renumberShown()
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        model_->setCell(int(i), kVereffeningGroup, QString::number(rows_[i].volgnummer));
    empty_->setVisible(rows_.empty());
}

void SolarVereffeningTable::insertStored(const SolarVereffening& row)
{
    rows_.push_back(row);
    model_->appendRow(vereffeningRow(row));
    empty_->setVisible(false);
}

template <typename Job, typename Done>
void SolarVereffeningTable::write(Job job, Done done)
{
    QPointer<SolarVereffeningTable> self(this);
    DbQueue::of(this).run(this, std::move(job), std::move(done), [self](const QString& error) {
        if (self)
            Q_EMIT self->failed(error);
    });
}

namespace {

// Inserts the row as the installation's last group. The number is counted in
// the same transaction, so adds queued before the first one finished still
// get numbers of their own.
SolarVereffening insertVereffeningAtEnd(SolarVereffening row)
{
    DatabaseService& db = DatabaseService::instance();
    db.runInTransaction([&] {
        row.volgnummer = std::int64_t(db.getSolarVereffeningsrijen(row.solarInstallationId).size()) + 1;
        row.id = db.insertSolarVereffening(row);
    });
    return row;
}

} // namespace

void SolarVereffeningTable::addRow()
{
    SolarVereffening fresh;
    fresh.solarInstallationId = installationId_;
    QPointer<SolarVereffeningTable> self(this);
    write([fresh] { return insertVereffeningAtEnd(fresh); },
          [self](const SolarVereffening& stored) {
              if (self)
                  self->insertStored(stored);
          });
}

void SolarVereffeningTable::duplicateRow(std::int64_t id)
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& r) { return r.id == id; });
    if (it == rows_.end())
        return;
    // The fields as shown: the list holds every typed text.
    SolarVereffening copy = *it;
    copy.id.reset();
    copy.solarInstallationId = installationId_;
    QPointer<SolarVereffeningTable> self(this);
    write([copy] { return insertVereffeningAtEnd(copy); },
          [self](const SolarVereffening& stored) {
              if (self)
                  self->insertStored(stored);
          });
}

void SolarVereffeningTable::deleteRow(std::int64_t id)
{
    std::vector<SolarVereffening> rest;
    for (const SolarVereffening& r : rows_) {
        if (r.id != id)
            rest.push_back(r);
    }
    if (rest.size() == rows_.size())
        return;
    std::vector<std::pair<SolarVereffening, SolarVereffening>> changes;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        SolarVereffening after = rest[i];
        after.volgnummer = std::int64_t(i) + 1;
        if (!(after == rest[i]))
            changes.emplace_back(rest[i], after);
    }
    QPointer<SolarVereffeningTable> self(this);
    write(
        [id, changes] {
            DatabaseService& db = DatabaseService::instance();
            db.runInTransaction([&] {
                db.deleteSolarVereffening(id);
                for (const auto& [before, after] : changes)
                    db.saveChanges(before, after);
            });
        },
        [self, id] {
            if (!self)
                return;
            std::erase_if(self->rows_, [id](const auto& r) { return r.id == id; });
            for (std::size_t i = 0; i < self->rows_.size(); ++i)
                self->rows_[i].volgnummer = std::int64_t(i) + 1;
            self->model_->removeRowById(id);
            self->renumberShown();
            Q_EMIT self->reordered();
        });
}

void SolarVereffeningTable::moveRow(std::int64_t id, int group)
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& r) { return r.id == id; });
    if (it == rows_.end() || group < 1 || group > int(rows_.size()))
        return;
    const int from = int(it - rows_.begin());
    if (group == from + 1)
        return;
    std::vector<SolarVereffening> ordered = rows_;
    SolarVereffening moved = ordered[std::size_t(from)];
    ordered.erase(ordered.begin() + from);
    ordered.insert(ordered.begin() + (group - 1), moved);
    renumberAndStore(std::move(ordered));
}

void SolarVereffeningTable::renumberAndStore(std::vector<SolarVereffening> ordered)
{
    std::vector<std::pair<SolarVereffening, SolarVereffening>> changes;
    std::vector<std::int64_t> order;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        SolarVereffening after = ordered[i];
        after.volgnummer = std::int64_t(i) + 1;
        order.push_back(after.id.value_or(0));
        if (!(after == ordered[i]))
            changes.emplace_back(ordered[i], after);
    }
    QPointer<SolarVereffeningTable> self(this);
    // The table keeps its old order until every row is stored.
    write(
        [changes] {
            DatabaseService& db = DatabaseService::instance();
            db.runInTransaction([&] {
                for (const auto& [before, after] : changes)
                    db.saveChanges(before, after);
            });
        },
        [self, order] {
            if (!self)
                return;
            // The rows as they stand now (texts typed meanwhile included), in the new order.
            std::vector<SolarVereffening> next;
            for (const std::int64_t rowId : order) {
                const auto found = std::find_if(self->rows_.begin(), self->rows_.end(),
                                                [rowId](const auto& r) { return r.id == rowId; });
                if (found == self->rows_.end())
                    continue;
                next.push_back(*found);
                next.back().volgnummer = std::int64_t(next.size());
            }
            self->rows_ = std::move(next);
            for (std::size_t i = 0; i < self->rows_.size(); ++i)
                self->model_->moveRowTo(self->rows_[i].id.value_or(0), int(i));
            self->renumberShown();
            Q_EMIT self->reordered();
        });
}

void SolarVereffeningTable::pickDescription(std::int64_t id)
{
    std::vector<ChoiceListDialog::Entry> entries;
    for (const QString& d : descriptions)
        entries.push_back({d, {}, {}});
    const std::optional<int> chosen = ChoiceListDialog::choose(
        this, [this] { return AppLocalizations::of(this).solarPickDescription(); }, std::move(entries));
    if (!chosen || *chosen < 0 || *chosen >= descriptions.size())
        return;
    const QString text = descriptions.at(*chosen);
    model_->setCell(model_->rowOf(id), kVereffeningDescription, text);
    setText(id, &SolarVereffening::omschrijving, text);
}

void SolarVereffeningTable::setText(std::int64_t id, QString SolarVereffening::*member, const QString& text)
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& r) { return r.id == id; });
    if (it == rows_.end())
        return;
    const SolarVereffening before = *it;
    SolarVereffening after = before;
    after.*member = text;
    if (after == before)
        return;
    // The list holds what the queued writes leave behind: the next change of
    // this row is measured against it, so no field undoes another.
    *it = after;
    write([before, after] { DatabaseService::instance().saveChanges(before, after); }, [] {});
}

} // namespace dovalek
