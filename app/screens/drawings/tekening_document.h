#pragma once

#include "app/models/tekening.h"
#include "app/models/tekening_pin.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

namespace dovalek {

// The pins of one drawing and the selected pin, held by its id: a reload or a
// delete never leaves it pointing at another pin or past the list's end.
class TekeningDocument : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TekeningDocument)
public:
    explicit TekeningDocument(Tekening tekening, QObject* parent = nullptr);

    const Tekening& tekening() const { return tekening_; }
    const std::vector<TekeningPin>& pins() const { return pins_; }
    // Replaces the pins; a selected pin that is gone is no longer selected.
    void setPins(std::vector<TekeningPin> pins);
    const TekeningPin* pin(std::int64_t id) const;
    int indexOf(std::int64_t id) const;

    std::optional<std::int64_t> selectedId() const { return selected_; }
    void select(std::optional<std::int64_t> id);
    // A tap on a pin in navigation mode: selects it, or clears the selection when it was selected.
    void toggle(std::int64_t id);

Q_SIGNALS:
    // One pin changed how it looks (its selection).
    void changed(std::int64_t id);
    // The whole list was replaced.
    void pinsReset();
    void selectionChanged(std::optional<std::int64_t> id);

private:
    Tekening tekening_;
    std::vector<TekeningPin> pins_;
    std::optional<std::int64_t> selected_;
};

} // namespace dovalek
