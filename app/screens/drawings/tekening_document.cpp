/*
 * Keeps the selection in step with the pin list: replacing the pins or selecting an id first looks
 * the id up, and signals go out after the members are updated.
 */
#include "app/screens/drawings/tekening_document.h"

namespace dovalek {

TekeningDocument::TekeningDocument(Tekening tekening, QObject* parent)
    : QObject(parent)
    , tekening_(std::move(tekening))
{
}

void TekeningDocument::setPins(std::vector<TekeningPin> pins)
{
    pins_ = std::move(pins);
    Q_EMIT pinsReset();
    // Looked up in the new list, so a selected id that is still present stays selected.
    if (selected_ && !pin(*selected_)) {
        selected_.reset();
        Q_EMIT selectionChanged(selected_);
    }
}

const TekeningPin* TekeningDocument::pin(std::int64_t id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &pins_[std::size_t(i)];
}

int TekeningDocument::indexOf(std::int64_t id) const
{
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        if (pins_[i].id == id)
            return int(i);
    }
    return -1;
}

void TekeningDocument::select(std::optional<std::int64_t> id)
{
    if (id && !pin(*id))
        id.reset();
    if (id == selected_)
        return;
    // Moving from pin 3 to pin 5 emits changed(3), changed(5), selectionChanged(5).
    const std::optional<std::int64_t> before = selected_;
    selected_ = id;
    if (before)
        Q_EMIT changed(*before);
    if (selected_)
        Q_EMIT changed(*selected_);
    Q_EMIT selectionChanged(selected_);
}

void TekeningDocument::toggle(std::int64_t id)
{
    select(selected_ == id ? std::nullopt : std::optional<std::int64_t>(id));
}

} // namespace dovalek
