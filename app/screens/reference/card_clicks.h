#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>

class QListView;

namespace dovalek {

class CardRowDelegate;

// The clicks on a list of cards with row buttons: a button reports its key,
// a click anywhere else on the card reports `rowKey`. The view's own clicked
// signal fires for button clicks too, so it cannot tell the two apart. The
// buttons answer the keyboard as a register's do (RowKeys): Tab reaches them,
// Return or Space presses one, Delete presses the row's "delete" button.
class CardClicks : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardClicks)
public:
    CardClicks(QListView* list, CardRowDelegate* delegate, QString rowKey);

Q_SIGNALS:
    void clicked(std::int64_t id, const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The card's id under `pos` when the point lies outside its buttons.
    std::optional<std::int64_t> rowAt(QPoint pos) const;

    QListView* list_;
    QObject* viewport_;
    CardRowDelegate* delegate_;
    QString rowKey_;
    std::optional<std::int64_t> pressed_;
};

} // namespace dovalek
