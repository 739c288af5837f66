#pragma once

#include "app/ui/register_item.h"

#include <QAbstractListModel>
#include <QHash>

#include <cstdint>
#include <vector>

namespace dovalek {

// The rows of a register in the order its records are stored. It never
// reorders by itself: only moveItem changes the order, so what the user sees
// is what the database holds.
class RegisterModel : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegisterModel)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        BadgeRole,
        BadgeColourRole,
        OverlineRole,
        TitleRole,
        SubtitleRole,
        ChipRole,
        ChipColourRole,
        AsideRole,
        ThumbnailRole,
        MarkedRole,
        // The whole RegisterItem, for the delegate.
        ItemRole,
    };

    explicit RegisterModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row (a reset). Ids are expected to be unique.
    void setItems(std::vector<RegisterItem> items);
    // Replaces the row of `id` with one dataChanged for that row only; an
    // unknown id or an unchanged item does nothing.
    void updateItem(std::int64_t id, const RegisterItem& item);
    void removeItem(std::int64_t id);
    // The row at `from` ends up at row `to`; the rows between shift by one.
    void moveItem(int from, int to);

    std::vector<std::int64_t> ids() const;
    int rowOf(std::int64_t id) const;
    const RegisterItem& item(int row) const { return items_.at(std::size_t(row)); }
    const std::vector<RegisterItem>& items() const { return items_; }

private:
    void reindex(int first, int last);

    std::vector<RegisterItem> items_;
    QHash<std::int64_t, int> rows_;
};

} // namespace dovalek
