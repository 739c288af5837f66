#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QKeyEvent;
class QListView;
class QModelIndex;

namespace dovalek {

class CardDelegate;

// The keys of a list of cards whose rows carry buttons, which are painted and
// so no widgets of their own: Tab and Right move the ring from the row to
// each of its buttons in turn, Left and Shift+Tab back; Tab past the last
// button leaves the list, and Shift+Tab from the next control comes back to
// that button. Return or Space presses the ringed button, the Menu key and
// Shift+F10 open the row's menu, and Delete presses the row's button keyed
// "delete". A pressed button answers as a click on it does (the delegate's
// pressPart); the row's menu and a Delete on a row without a delete button
// are the owner's.
class RowKeys : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowKeys)
public:
    // Watches `list`, whose rows `delegate` paints; the list owns it.
    RowKeys(QListView* list, CardDelegate* delegate);

    // Another delegate paints the rows; the ring goes back to the row.
    void setDelegate(CardDelegate* delegate);
    // Each row is a Tab stop of its own: Tab goes on from a row's last button
    // to the next row, and Shift+Tab from a row to the last button of the one above.
    void setRowsAreTabStops(bool on) { rowsTabStops_ = on; }
    // The row's menu (its "more" button, the Menu key); without one those keys pass.
    void setMenuHandler(std::function<void(const QModelIndex& index)> open) { openMenu_ = std::move(open); }
    // Delete on a row without a delete button; without one the key passes.
    void setDeleteHandler(std::function<void(const QModelIndex& index)> remove) { remove_ = std::move(remove); }
    // While false Delete passes (a selection mode answers it otherwise).
    void setDeleteTest(std::function<bool()> allowed) { deleteAllowed_ = std::move(allowed); }

    // The key of the ringed button; empty while the ring stands on the row.
    QString focusedPart() const { return partKey_; }
    void setFocusedPart(const QString& key);
    // The buttons of the row at `index` that the keyboard reaches, in order.
    QStringList partsOf(const QModelIndex& index) const;
    // Does what a click on the row's button `key` does.
    void pressPart(const QModelIndex& index, const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool rowKey(const QKeyEvent* key);
    // Makes `row` current, with the ring on the row or on its last button.
    void moveToRow(int row, bool atLastButton);
    bool openMenu(const QModelIndex& index);

    QListView* list_;
    CardDelegate* delegate_;
    QString partKey_;
    bool rowsTabStops_ = false;
    std::function<void(const QModelIndex&)> openMenu_;
    std::function<void(const QModelIndex&)> remove_;
    std::function<bool()> deleteAllowed_;
};

} // namespace dovalek
