#pragma once

#include "app/ui/register_item.h"

#include <QSet>
#include <QSortFilterProxyModel>

#include <functional>
#include <vector>

namespace dovalek {

class RegisterModel;

// Search and the register's sort modes over a RegisterModel. Without a sort
// mode (-1) the rows keep the model's order, which is the only order the user
// can change by dragging: while a sort or a search is active, reordering is off.
class RegisterProxy : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegisterProxy)
public:
    struct SortMode {
        QString name;
        std::function<bool(const RegisterItem& left, const RegisterItem& right)> less;
    };

    explicit RegisterProxy(QObject* parent = nullptr);

    // The source must be a RegisterModel; the filter and the sort read its items.
    void setSourceModel(QAbstractItemModel* model) override;
    RegisterModel* registerModel() const { return model_; }

    // Rows whose title, subtitle, overline, badge, aside or chip contain the
    // text, ignoring case; an empty text shows every row.
    void setSearchText(const QString& text);
    QString searchText() const { return search_; }

    void setSortModes(std::vector<SortMode> modes);
    const std::vector<SortMode>& sortModes() const { return modes_; }
    // An index into sortModes(), or -1 for the model's order.
    void setSortMode(int mode);
    int sortMode() const { return mode_; }

    // The expandable tiles that show their child rows; the child rows of the
    // other tiles are hidden. Kept by id, so a reload keeps what was open.
    void setExpandedIds(const QSet<std::int64_t>& ids);
    const QSet<std::int64_t>& expandedIds() const { return expanded_; }

    bool reorderAllowed() const { return mode_ < 0 && search_.isEmpty(); }
    std::int64_t idAt(int row) const;

Q_SIGNALS:
    void reorderAllowedChanged(bool allowed);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void notifyReorder(bool wasAllowed);

    RegisterModel* model_ = nullptr;
    QString search_;
    std::vector<SortMode> modes_;
    int mode_ = -1;
    QSet<std::int64_t> expanded_;
};

} // namespace dovalek
