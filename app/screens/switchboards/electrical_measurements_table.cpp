/*
 * Shows stored measurement texts as a grid and reports edits under the same text keys. The
 * constructor fills an EditableTableModel from the given map and puts an EditableTableView on it;
 * from then on the model holds the texts. quantities() and pairs() give the rows and columns, and
 * isEditable() decides which crossings count, for the model, the key list and the lookup alike. An
 * edit goes from the model's edited signal, through a translation of row and column into a key, to
 * changed(); indexOf() goes from key to cell.
 */
#include "app/screens/switchboards/electrical_measurements_table.h"

#include "app/forms/editable_table.h"
#include "app/l10n/app_localizations.h"
#include "app/models/option_lists.h"

#include <QVBoxLayout>

#include <array>

namespace dovalek {

namespace {

// "l1" gives "L1", "pe" gives "Pe".
QString gridConductorName(const QString& key)
{
    // Guards name[0] below: the pair "l1" has no second conductor, so its second header name
    // arrives here empty.
    if (key.isEmpty())
        return key;
    QString name = key;
    name[0] = name[0].toUpper();
    return name;
}

} // namespace

// The order is the row order. The constructor and gridRowOfUnit() use 1 for "zcir" and 2 for "ik"
// as plain numbers, so moving a quantity means changing those too.
const QStringList& ElectricalMeasurementsTable::quantities()
{
    static const QStringList list = {QStringLiteral("un"), QStringLiteral("zcir"), QStringLiteral("ik"),
                                     QStringLiteral("i"), QStringLiteral("riso")};
    return list;
}

// Pairs with the same first conductor must stay next to each other, because the constructor starts
// a new header run at each change of group.
const QStringList& ElectricalMeasurementsTable::pairs()
{
    static const QStringList list = {QStringLiteral("l1"),    QStringLiteral("l1_l2"), QStringLiteral("l1_l3"),
                                     QStringLiteral("l1_n"),  QStringLiteral("l1_pe"), QStringLiteral("l2_l3"),
                                     QStringLiteral("l2_n"),  QStringLiteral("l2_pe"), QStringLiteral("l3_n"),
                                     QStringLiteral("l3_pe"), QStringLiteral("n_pe")};
    return list;
}

bool ElectricalMeasurementsTable::isEditable(const QString& quantity, const QString& pair)
{
    if (quantity == u"i")
        return pair == u"l1";
    if (quantity == u"riso")
        return pair.endsWith(QStringLiteral("_pe"));
    return quantities().contains(quantity) && pairs().contains(pair);
}

QStringList ElectricalMeasurementsTable::cellKeys()
{
    QStringList keys;
    for (const QString& q : quantities()) {
        for (const QString& p : pairs()) {
            if (isEditable(q, p))
                keys << q + QLatin1Char('_') + p;
        }
    }
    return keys;
}

namespace {

constexpr int kGridFirstPair = 2; // after the row heading and the unit

int gridRowOfUnit(const QString& key)
{
    if (key == u"zcir_unit")
        return 1;
    if (key == u"ik_unit")
        return 2;
    return -1;
}

} // namespace

ElectricalMeasurementsTable::ElectricalMeasurementsTable(const OrderedStringMap& values, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ElectricalMeasurementsTable"));
    using Kind = TableColumn::Kind;
    std::vector<TableColumn> columns;
    TableColumn heading;
    heading.key = QStringLiteral("quantity");
    heading.kind = Kind::Label;
    heading.width = labelWidth;
    columns.push_back(heading);
    TableColumn unit;
    unit.key = QStringLiteral("unit");
    unit.kind = Kind::Choice;
    unit.width = unitWidth;
    unit.options = [](int row) {
        return row == 1 ? option_lists::zcirUnits() : row == 2 ? option_lists::ikUnits() : QStringList();
    };
    columns.push_back(unit);
    // Header line one: the first conductor over its run of columns (the lone
    // "l1" column a run of its own); line two: the second conductor.
    int run = 0;
    QString previousGroup;
    for (const QString& pair : pairs()) {
        const QString first = gridConductorName(pair.section(QLatin1Char('_'), 0, 0));
        // The slash keeps the lone "l1" (group "l1/") apart from "l1_l2" (group "L1"). The runs
        // come out as 1 for "l1", 2 for the other L1 pairs, 3 for L2, 4 for L3 and 5 for "n_pe".
        const QString group = pair.contains(QLatin1Char('_')) ? first : pair + QLatin1Char('/');
        if (group != previousGroup)
            ++run;
        previousGroup = group;
        TableColumn cell;
        cell.key = pair;
        cell.kind = Kind::Decimal;
        cell.takesMeasurements();
        cell.width = cellWidth;
        // Captures a copy, since the function outlives this pass of the loop.
        cell.group = [first] { return first; };
        cell.groupRun = run;
        const QString second = gridConductorName(pair.section(QLatin1Char('_'), 1, 1));
        cell.header = [second] { return second; };
        columns.push_back(std::move(cell));
    }
    model_ = new EditableTableModel(std::move(columns), this);
    model_->setCellEnabled([](int row, int column) {
        if (column == 1)
            return row == 1 || row == 2;
        if (column < kGridFirstPair)
            return true;
        return isEditable(quantities().at(row), pairs().at(column - kGridFirstPair));
    });
    model_->setRowHeaders([this](int row) {
        const AppLocalizations t = AppLocalizations::of(this);
        const std::array<QString, 5> texts = {t.swGridUn(), t.swGridZcir(), t.swGridIk(), t.swGridI(), t.swGridRiso()};
        return texts.at(std::size_t(row));
    });
    std::vector<TableRow> rows;
    for (int r = 0; r < int(quantities().size()); ++r) {
        const QString& quantity = quantities().at(r);
        // Two cells stand ready for the heading and the unit, so the first pair appended below
        // lands in column kGridFirstPair.
        TableRow row{r, {QString(), QString()}};
        // A unit that is none of the offered ones shows no choice and stays stored.
        if (r == 1)
            row.cells[1] = values.value(QStringLiteral("zcir_unit"), option_lists::zcirUnits().first());
        else if (r == 2)
            row.cells[1] = values.value(QStringLiteral("ik_unit"), option_lists::ikUnits().first());
        // A position that is not editable stays empty even if the map holds a text for its key.
        for (const QString& pair : pairs())
            row.cells << (isEditable(quantity, pair) ? values.value(quantity + QLatin1Char('_') + pair) : QString());
        rows.push_back(std::move(row));
    }
    model_->setRows(std::move(rows));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new EditableTableView(model_, this);
    view_->setObjectName(QStringLiteral("ElectricalGrid"));
    // The row headings and units stay in sight while the values scroll sideways.
    view_->setFrozenColumns(kGridFirstPair);
    layout->addWidget(view_);
    // Connected after the rows are filled, so loading cannot come out as changed(). Row 1, column
    // 5 gives pairs().at(3), hence "zcir_l1_n". In column 1 only rows 1 and 2 are enabled, so a
    // row other than 1 means the Ik unit.
    connect(model_, &EditableTableModel::edited, this, [this](int row, int column, const QString& typed) {
        if (column == 1)
            Q_EMIT changed(row == 1 ? QStringLiteral("zcir_unit") : QStringLiteral("ik_unit"), typed);
        else if (column >= kGridFirstPair)
            Q_EMIT changed(quantities().at(row) + QLatin1Char('_') + pairs().at(column - kGridFirstPair), typed);
    });
}

QModelIndex ElectricalMeasurementsTable::indexOf(const QString& key) const
{
    // Unit keys go first: "zcir_unit" also starts with "zcir_", but "unit" is no pair and the loop
    // would find nothing.
    if (const int unitRow = gridRowOfUnit(key); unitRow >= 0)
        return model_->index(unitRow, 1);
    for (int r = 0; r < int(quantities().size()); ++r) {
        // The underscore belongs to the prefix; without it "i" would also match "ik_l1".
        const QString prefix = quantities().at(r) + QLatin1Char('_');
        if (!key.startsWith(prefix))
            continue;
        const QString pair = key.mid(prefix.size());
        const int column = int(pairs().indexOf(pair));
        if (column >= 0 && isEditable(quantities().at(r), pair))
            return model_->index(r, column + kGridFirstPair);
    }
    return {};
}

QString ElectricalMeasurementsTable::text(const QString& key) const
{
    // An unknown key and an empty cell both give an empty text; use indexOf() to tell them apart.
    const QModelIndex index = indexOf(key);
    return index.isValid() ? model_->cell(index.row(), index.column()) : QString();
}

} // namespace dovalek
