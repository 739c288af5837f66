#pragma once

#include "app/forms/form_binder.h"

#include <QStringList>
#include <QWidget>

#include <array>

namespace dovalek {

class DatabaseService;
class LocationRow;

// The three location rows of a record (location, location_a, location_b),
// each with its picker over the standards of its category. One binder line
// binds them; a picked value is stored at once, as a chosen photo is.
//
//   locations_ = form_->addField(new LocationFields({t.swLocation(), t.swLocationA(), t.swLocationB()}));
//   locations_->bind(binder_);
//   ...
//   locations_->setOptions(data.locations);   // after a load
class LocationFields : public QWidget {
    Q_OBJECT
public:
    using Options = std::array<QStringList, 3>;

    // The standards categories of the three rows, in order.
    static const std::array<QString, 3>& categories();
    // The pick lists of the three rows as stored (on the queue's thread).
    static Options readOptions(DatabaseService& db);

    // The labels stay as given (they are Dutch in both languages).
    explicit LocationFields(const std::array<QString, 3>& labels, QWidget* parent = nullptr);

    LocationRow* row(int level) const { return rows_.at(std::size_t(level)); }
    QString text(int level) const;
    // A row's pick button works only when its list has entries.
    void setOptions(Options options);
    const Options& options() const { return options_; }

    // Binds the three rows to the record's location members and stores a
    // picked value at once.
    template <typename R>
    void bind(FormBinder<R>& binder)
    {
        static const std::array<QString R::*, 3> members = {&R::location, &R::locationA, &R::locationB};
        for (std::size_t level = 0; level < members.size(); ++level)
            binder.location(rows_[level], categories()[level], members[level]);
        connect(this, &LocationFields::picked, &binder, [&binder](int level, const QString& value) {
            binder.edit(members[std::size_t(level)], value);
            binder.save();
        });
    }

    // Opens the picker of a row, as its button does.
    void pick(int level);

Q_SIGNALS:
    // A value was chosen in a row's picker and shows in the row.
    void picked(int level, const QString& value);

private:
    std::array<LocationRow*, 3> rows_{};
    Options options_;
};

} // namespace dovalek
