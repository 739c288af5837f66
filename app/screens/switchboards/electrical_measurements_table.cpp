#include "app/screens/switchboards/electrical_measurements_table.h"

#include "app/l10n/app_localizations.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dovalek {

namespace {

// "l1" gives "L1", "pe" gives "Pe".
QString conductorName(const QString& key)
{
    if (key.isEmpty())
        return key;
    QString name = key;
    name[0] = name[0].toUpper();
    return name;
}

} // namespace

const QStringList& ElectricalMeasurementsTable::quantities()
{
    static const QStringList list = {QStringLiteral("un"), QStringLiteral("zcir"), QStringLiteral("ik"),
                                     QStringLiteral("i"), QStringLiteral("riso")};
    return list;
}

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

const QStringList& ElectricalMeasurementsTable::zcirUnits()
{
    static const QStringList list = {QStringLiteral("Ω"), QStringLiteral("mΩ"), QStringLiteral("kΩ")};
    return list;
}

const QStringList& ElectricalMeasurementsTable::ikUnits()
{
    static const QStringList list = {QStringLiteral("kA"), QStringLiteral("A")};
    return list;
}

ElectricalMeasurementsTable::ElectricalMeasurementsTable(const OrderedStringMap& values, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ElectricalMeasurementsTable"));
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("ElectricalGrid"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(2);
    layout->setVerticalSpacing(2);
    layout->setColumnMinimumWidth(0, labelWidth);
    for (int c = 1; c <= int(pairs().size()); ++c)
        layout->setColumnMinimumWidth(c, cellWidth);

    // Row 0: each first conductor over its columns; row 1: the second ones.
    // The lone "l1" column has a heading of its own; the pairs group by their first conductor.
    const auto groupOf = [](const QString& pair) {
        return pair.contains(QLatin1Char('_')) ? pair.section(QLatin1Char('_'), 0, 0) : pair + QLatin1Char('/');
    };
    for (int column = 1; column <= int(pairs().size());) {
        const QString group = groupOf(pairs().at(column - 1));
        int span = 1;
        while (column + span <= int(pairs().size()) && groupOf(pairs().at(column + span - 1)) == group)
            ++span;
        auto* head = new QLabel(conductorName(pairs().at(column - 1).section(QLatin1Char('_'), 0, 0)));
        head->setObjectName(QStringLiteral("GridHeader"));
        head->setAlignment(Qt::AlignCenter);
        layout->addWidget(head, 0, column, 1, span);
        column += span;
    }
    for (int c = 1; c <= int(pairs().size()); ++c) {
        auto* head = new QLabel(conductorName(pairs().at(c - 1).section(QLatin1Char('_'), 1, 1)));
        head->setObjectName(QStringLiteral("GridHeader"));
        head->setAlignment(Qt::AlignCenter);
        layout->addWidget(head, 1, c);
    }

    for (int r = 0; r < int(quantities().size()); ++r) {
        const QString& quantity = quantities().at(r);
        auto* labelCell = new QWidget;
        labelCell->setFixedWidth(labelWidth);
        auto* labelRow = new QHBoxLayout(labelCell);
        labelRow->setContentsMargins(0, 0, 4, 0);
        labelRow->setSpacing(2);
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("GridRowLabel"));
        rowLabels_[std::size_t(r)] = label;
        labelRow->addWidget(label);
        if (quantity == u"zcir") {
            zcirUnit_ = unitChoice(QStringLiteral("zcir_unit"), zcirUnits(), values);
            labelRow->addWidget(zcirUnit_);
        } else if (quantity == u"ik") {
            ikUnit_ = unitChoice(QStringLiteral("ik_unit"), ikUnits(), values);
            labelRow->addWidget(ikUnit_);
        }
        labelRow->addStretch(1);
        layout->addWidget(labelCell, r + 2, 0);

        for (int c = 1; c <= int(pairs().size()); ++c) {
            const QString& pair = pairs().at(c - 1);
            if (!isEditable(quantity, pair)) {
                auto* blank = new QFrame;
                blank->setObjectName(QStringLiteral("GridBlank"));
                blank->setFixedSize(cellWidth, 32);
                layout->addWidget(blank, r + 2, c);
                continue;
            }
            const QString key = quantity + QLatin1Char('_') + pair;
            auto* edit = new QLineEdit(values.value(key));
            edit->setObjectName(key);
            edit->setProperty("gridCell", true);
            edit->setAlignment(Qt::AlignCenter);
            edit->setFixedSize(cellWidth, 32);
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            cells_[key] = edit;
            layout->addWidget(edit, r + 2, c);
            connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) { Q_EMIT changed(key, text); });
        }
    }
    grid->adjustSize();
    setWidget(grid);
    setFixedHeight(grid->sizeHint().height() + 18);
    retranslate();
}

QComboBox* ElectricalMeasurementsTable::unitChoice(const QString& key, const QStringList& units,
                                                   const OrderedStringMap& values)
{
    auto* combo = new QComboBox;
    combo->setObjectName(key);
    combo->setProperty("gridUnit", true);
    combo->addItems(units);
    combo->setFixedWidth(58);
    // A unit that is none of the offered ones shows no choice and stays stored.
    combo->setCurrentIndex(int(units.indexOf(values.value(key, units.first()))));
    connect(combo, &QComboBox::activated, this, [this, key, combo](int index) {
        if (index >= 0)
            Q_EMIT changed(key, combo->itemText(index));
    });
    return combo;
}

QLineEdit* ElectricalMeasurementsTable::cell(const QString& key) const
{
    const auto it = cells_.find(key);
    return it == cells_.end() ? nullptr : it->second;
}

void ElectricalMeasurementsTable::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    const std::array<QString, 5> texts = {t.swGridUn(), t.swGridZcir(), t.swGridIk(), t.swGridI(), t.swGridRiso()};
    for (std::size_t i = 0; i < texts.size(); ++i)
        rowLabels_[i]->setText(texts[i]);
}

void ElectricalMeasurementsTable::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

} // namespace dovalek
