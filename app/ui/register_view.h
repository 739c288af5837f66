#pragma once

#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QModelIndex;

namespace dovalek {

class CardDelegate;
class RegisterModel;
class RegisterProxy;
class RowKeys;

// The list of a register: cards in a QListView over a search and sort proxy,
// and an empty text. Every action names the record's id, never a row, since
// the rows move with searches, sorts and reloads.
//
// Opening a row only highlights it and reports `opened`; where the record's
// editor goes (a page of its own, or the pane of a MasterDetailLayout when
// wide) is the page's choice.
class RegisterView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegisterView)
public:
    explicit RegisterView(QWidget* parent = nullptr);
    ~RegisterView() override;

    RegisterModel* model() const { return model_; }
    RegisterProxy* proxy() const { return proxy_; }
    QListView* listView() const { return list_; }
    CardDelegate* delegate() const { return delegate_; }
    // A delegate that paints its rows in its own way (the view takes it); the
    // handle and the trailing button are still hit-tested through it.
    void setDelegate(CardDelegate* delegate);

    // Shown instead of the list when the register holds nothing, and when a
    // search hides every row.
    void setEmptyText(const QString& text);
    void setNoResultsText(const QString& text);

    std::optional<std::int64_t> currentId() const { return currentId_; }
    // Does what a click on the record's row does (a record just added).
    void open(std::int64_t id);

    // Rows get a check box and a click toggles it; leaving the mode clears it.
    void setSelectionMode(bool on);
    bool inSelectionMode() const { return selecting_; }
    // The checked records in the model's order.
    std::vector<std::int64_t> selectedIds() const;
    // Replaces the checked records (select all, deselect all, a long press).
    void setSelectedIds(const std::vector<std::int64_t>& ids);

    // Rows can be dragged by their handle while no sort or search is active.
    void setReorderable(bool on);
    // Keeps the handle's room at the end of each card while the rows cannot
    // be dragged (outside selection mode), so nothing moves when they can.
    void setHandleSpaceKept(bool on);
    // Stores a new order after a drag, on the window's database queue; when
    // it fails, the failure is shown and the previous order comes back.
    void setOrderSaver(std::function<void(const std::vector<std::int64_t>& ids)> save);

    void setRowMenuEnabled(bool on);
    // Each row is a Tab stop of its own (a checklist's lines): Tab goes on
    // through the row's buttons to the next row, and leaves the list after
    // the last row's; Backtab comes back the same way.
    void setRowsAreTabStops(bool on);
    // The key of the row button that holds the keyboard's ring; empty while
    // the ring stands on the row itself.
    QString focusedPart() const;
    // A press held for longPressMs, or a right-click, on a row outside
    // selection mode reports longPressed instead of a click.
    static constexpr int longPressMs = 500;
    void setLongPressEnabled(bool on) { longPress_ = on; }
    // Forgets the opened record (its row is no longer highlighted).
    void clearCurrent();
    // Where a row dragged from `from` lands when let go in the gap `slot`
    // (0 above the first row, n below the last), counted before its removal.
    static int landingRow(int from, int slot) { return from < slot ? slot - 1 : slot; }
    // Free space the list can scroll to below its last row (a floating button's room).
    void setBottomClearance(int pixels);
    void scrollToId(std::int64_t id);

Q_SIGNALS:
    void opened(std::int64_t id);
    void menuRequested(std::int64_t id, QPoint globalPos);
    void selectionChanged(int count);
    void reordered(std::vector<std::int64_t> ids);
    // Once per finished drag that changed the order: model rows before and after.
    void rowMoved(int from, int to);
    void longPressed(std::int64_t id);
    // Storing a dragged order failed (the old order is back).
    void orderSaveFailed(const QString& error);
    // A click on a row outside its handle and trailing button, at `pos` in the
    // list's viewport, just before it opens or toggles the row.
    void rowClicked(std::int64_t id, QPoint pos);
    // The Delete key on a row that has no delete button of its own (its
    // "more" menu holds the delete).
    void deleteRequested(std::int64_t id);

protected:
    // A register whose rows carry more parts paints them with its own delegate.
    void setCardDelegate(CardDelegate* delegate);
    // A click or Enter on a row outside selection mode, before it opens: true
    // when a subclass handled it (a tile that opens or closes).
    virtual bool handleActivation(std::int64_t /*id*/) { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Press { None, Row, Menu, Handle };

    bool viewportMouse(QEvent* event);
    void openRowMenu(const QModelIndex& index);
    void activate(const QModelIndex& index);
    void toggle(std::int64_t id);
    void markCurrentRow();
    void afterProxyChanged();
    void updateEmptyState();
    void updateDelegate();
    void afterRowsChanged();
    void updateDrop(QPoint pos);
    void autoScroll();
    void finishDrag();
    void saveOrder(std::vector<std::int64_t> before, std::vector<std::int64_t> after);
    void restoreOrder(const std::vector<std::int64_t>& order);
    void thumbnailReady(const QString& path);
    QModelIndex proxyIndexOf(std::int64_t id) const;
    std::int64_t idAt(const QModelIndex& index) const;

    RegisterModel* model_ = nullptr;
    RegisterProxy* proxy_ = nullptr;
    CardDelegate* delegate_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QWidget* dropLine_ = nullptr;
    std::optional<std::int64_t> currentId_;
    // The keys of the rows' buttons and of their menus.
    RowKeys* rowKeys_ = nullptr;
    QString emptyText_;
    QString noResultsText_;

    bool selecting_ = false;
    QSet<std::int64_t> checked_;
    bool reorderable_ = false;
    bool handleSpaceKept_ = false;
    bool rowMenu_ = false;
    std::function<void(const std::vector<std::int64_t>&)> orderSaver_;

    Press press_ = Press::None;
    std::int64_t pressId_ = 0;
    // The row at the top of the list while its items are replaced.
    std::optional<std::int64_t> anchorId_;
    QPoint pressPos_;
    QPoint lastPos_;
    bool dragging_ = false;
    int dropRow_ = -1;
    QTimer scrollTimer_;
    QTimer longPressTimer_;
    bool longPress_ = false;

    // Which rows show a photo, rebuilt after the items changed.
    QHash<QString, std::vector<std::int64_t>> thumbnailIds_;
    bool thumbnailsStale_ = true;
};

} // namespace dovalek
