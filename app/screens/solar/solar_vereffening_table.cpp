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

constexpr int kGroup = 62;
constexpr int kDescription = 300;
constexpr int kPick = 32;
constexpr int kConductor = 80;
constexpr int kRlow = 80;
constexpr int kRound = 36;
constexpr int kGap = 4;
constexpr int kRowHeight = 36;

QComboBox* combo(const QStringList& items, const QString& value, const QString& name, int width)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setProperty("compact", true);
    box->addItems(items);
    // A stored text that is none of the options shows no choice and stays stored.
    box->setCurrentIndex(int(items.indexOf(value)));
    box->setFixedSize(width, kRowHeight);
    return box;
}

QToolButton* roundButton(IconKind icon, const QColor& colour, const QString& name, const QString& tip)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setIcon(Icons::icon(icon, colour, 20));
    b->setToolTip(tip);
    b->setFixedSize(kRound, kRound);
    return b;
}

QLabel* heading(const QString& text, int width, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text);
    label->setProperty("tableHeading", true);
    label->setFixedWidth(width);
    label->setAlignment(align);
    return label;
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("SolarVereffeningScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    body_ = new QVBoxLayout(inner);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(kGap);
    scroll->setWidget(inner);
    layout->addWidget(scroll);
    rebuild();
}

void SolarVereffeningTable::setRows(std::vector<SolarVereffening> rows)
{
    rows_ = std::move(rows);
    rebuild();
}

QWidget* SolarVereffeningTable::rowWidget(std::int64_t id) const
{
    for (QWidget* w : findChildren<QWidget*>(QStringLiteral("SolarVereffeningRow"))) {
        if (w->property("vereffeningId").toLongLong() == id)
            return w;
    }
    return nullptr;
}

void SolarVereffeningTable::rebuild()
{
    while (QLayoutItem* item = body_->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* l = item->layout())
            delete l;
        delete item;
    }
    const AppLocalizations t = AppLocalizations::of(this);
    const ThemeColors& c = Theme::colors();

    // Two heading lines: "Leiding" stands over its two columns.
    auto* head = new QWidget;
    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kGap);
    grid->setVerticalSpacing(2);
    grid->addWidget(heading(t.solarVereffeningGroup(), kGroup), 0, 0, 2, 1);
    grid->addWidget(heading(t.solarVereffeningDescription(), kDescription + kPick + kGap), 0, 1, 2, 1);
    auto* conductor = heading(t.solarVereffeningConductor(), 2 * kConductor + kGap, Qt::AlignCenter);
    QFont underlined = conductor->font();
    underlined.setUnderline(true);
    conductor->setFont(underlined);
    grid->addWidget(conductor, 0, 2, 1, 2);
    grid->addWidget(heading(t.solarVereffeningType(), kConductor, Qt::AlignCenter), 1, 2);
    grid->addWidget(heading(t.solarVereffeningSection(), kConductor, Qt::AlignCenter), 1, 3);
    grid->addWidget(heading(t.solarVereffeningRlow(), kRlow, Qt::AlignCenter), 0, 4, 2, 1);
    auto* add = roundButton(IconKind::Add, c.success, QStringLiteral("AddVereffeningButton"), t.solarVereffeningAdd());
    connect(add, &QToolButton::clicked, this, &SolarVereffeningTable::addRow);
    grid->addWidget(add, 0, 5, 2, 1);
    grid->setColumnStretch(6, 1);
    body_->addWidget(head);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    body_->addWidget(divider);

    if (rows_.empty()) {
        auto* empty = new QLabel(t.solarVereffeningEmpty());
        empty->setObjectName(QStringLiteral("SolarVereffeningEmpty"));
        empty->setProperty("muted", true);
        body_->addWidget(empty);
    }
    QStringList groups;
    for (std::size_t i = 1; i <= rows_.size(); ++i)
        groups << QString::number(i);
    for (const SolarVereffening& r : rows_) {
        const std::int64_t id = r.id.value_or(0);
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("SolarVereffeningRow"));
        line->setProperty("vereffeningId", QVariant::fromValue<qlonglong>(id));
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(kGap);
        auto* group = combo(groups, QString::number(r.volgnummer), QStringLiteral("volgnummer"), kGroup);
        connect(group, &QComboBox::activated, this, [this, id](int index) { moveRow(id, index + 1); });
        auto* description = new QLineEdit(r.omschrijving);
        description->setObjectName(QStringLiteral("omschrijving"));
        description->setProperty("compact", true);
        description->setFixedSize(kDescription, kRowHeight);
        connect(description, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { setText(id, &SolarVereffening::omschrijving, text); });
        auto* pick = roundButton(IconKind::ChevronDown, c.success, QStringLiteral("PickDescriptionButton"),
                                 t.solarPickDescription());
        pick->setFixedSize(kPick, kPick);
        connect(pick, &QToolButton::clicked, this, [this, id] { pickDescription(id); });
        auto* type = combo(conductorTypes, r.leidingType, QStringLiteral("leiding_type"), kConductor);
        connect(type, &QComboBox::activated, this, [this, id](int index) {
            setText(id, &SolarVereffening::leidingType, conductorTypes.value(index));
        });
        auto* section = combo(crossSections, r.leidingMm2, QStringLiteral("leiding_mm2"), kConductor);
        connect(section, &QComboBox::activated, this, [this, id](int index) {
            setText(id, &SolarVereffening::leidingMm2, crossSections.value(index));
        });
        auto* rlow = new QLineEdit(r.rlow);
        rlow->setObjectName(QStringLiteral("rlow"));
        rlow->setProperty("compact", true);
        rlow->setFixedSize(kRlow, kRowHeight);
        connect(rlow, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { setText(id, &SolarVereffening::rlow, text); });
        auto* copy = roundButton(IconKind::Copy, c.primary, QStringLiteral("DuplicateVereffeningButton"),
                                 t.solarDuplicateRow());
        connect(copy, &QToolButton::clicked, this, [this, id] { duplicateRow(id); });
        auto* remove = roundButton(IconKind::Delete, c.danger, QStringLiteral("DeleteVereffeningButton"), t.solarDelete());
        connect(remove, &QToolButton::clicked, this, [this, id] { deleteRow(id); });
        cells->addWidget(group);
        cells->addWidget(description);
        cells->addWidget(pick);
        cells->addWidget(type);
        cells->addWidget(section);
        cells->addWidget(rlow);
        cells->addSpacing(8 - kGap);
        cells->addWidget(copy);
        cells->addWidget(remove);
        cells->addStretch(1);
        body_->addWidget(line);
    }
    // Lines added to a table on screen would show only with the next event,
    // and until then the height below leaves them out.
    for (int i = 0; i < body_->count(); ++i) {
        if (QWidget* w = body_->itemAt(i)->widget())
            w->show();
    }
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("SolarVereffeningScroll"))) {
        scroll->widget()->adjustSize();
        // Tall enough for every row and a sideways scroll bar: only the page scrolls up and down.
        scroll->setFixedHeight(scroll->widget()->sizeHint().height() + 16);
    }
    Q_EMIT rebuilt();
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

void SolarVereffeningTable::addRow()
{
    SolarVereffening fresh;
    fresh.solarInstallationId = installationId_;
    fresh.volgnummer = std::int64_t(rows_.size()) + 1;
    QPointer<SolarVereffeningTable> self(this);
    write([fresh] { return DatabaseService::instance().insertSolarVereffening(fresh); },
          [self, fresh](std::int64_t id) mutable {
              if (!self)
                  return;
              fresh.id = id;
              self->rows_.push_back(fresh);
              self->rebuild();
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
    copy.volgnummer = std::int64_t(rows_.size()) + 1;
    QPointer<SolarVereffeningTable> self(this);
    write([copy] { return DatabaseService::instance().insertSolarVereffening(copy); },
          [self, copy](std::int64_t newId) mutable {
              if (!self)
                  return;
              copy.id = newId;
              self->rows_.push_back(copy);
              self->rebuild();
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
            self->rebuild();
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
            self->rebuild();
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
    if (QWidget* row = rowWidget(id)) {
        if (auto* field = row->findChild<QLineEdit*>(QStringLiteral("omschrijving")))
            field->setText(text);
    }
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
