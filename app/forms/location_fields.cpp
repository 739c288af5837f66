/*
 * Builds three location rows in which one index, the level, ties together a row, its category, its
 * pick list and its record member in bind(). The lists come from readOptions() and reach the
 * picker through setOptions(). A pick then runs from the row's button through pick() to the picked
 * signal, on which bind() edits and saves the record.
 */
#include "app/forms/location_fields.h"

#include "app/db/database_service.h"
#include "app/widgets/location_picker_dialog.h"
#include "app/widgets/location_row.h"

#include <QVBoxLayout>

namespace dovalek {

const std::array<QString, 3>& LocationFields::categories()
{
    // Built on the first call, which C++ lets only one thread do, so readOptions() on the queue's
    // thread and bind() can share it.
    static const std::array<QString, 3> list = {QStringLiteral("location"), QStringLiteral("location_a"),
                                                QStringLiteral("location_b")};
    return list;
}

LocationFields::Options LocationFields::readOptions(DatabaseService& db)
{
    Options options;
    for (std::size_t i = 0; i < categories().size(); ++i) {
        for (const Standard& s : db.getStandards(categories()[i]))
            options[i] << s.value;
    }
    return options;
}

LocationFields::LocationFields(const std::array<QString, 3>& labels, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LocationFields"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The spacing of the form column, so the rows stand as its other fields.
    layout->setSpacing(12);
    for (int level = 0; level < 3; ++level) {
        auto* row = new LocationRow(labels[std::size_t(level)], this);
        rows_[std::size_t(level)] = row;
        layout->addWidget(row);
        connect(row, &LocationRow::pickRequested, this, [this, level] { pick(level); });
    }
}

QString LocationFields::text(int level) const
{
    return row(level)->text();
}

void LocationFields::setOptions(Options options)
{
    options_ = std::move(options);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setPickEnabled(!options_[i].isEmpty());
}

void LocationFields::pick(int level)
{
    const std::optional<QString> chosen = LocationPickerDialog::pick(this, options_[std::size_t(level)]);
    // Without a value the row keeps its text and picked is not emitted, so bind() stores nothing.
    if (!chosen)
        return;
    rows_[std::size_t(level)]->setText(*chosen);
    Q_EMIT picked(level, *chosen);
}

} // namespace dovalek
