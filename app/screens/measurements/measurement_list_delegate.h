#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

namespace dovalek {

class MeasurementListModel;

// Paints the rows of a MeasurementListModel as cards: a group row is the head
// of its card (icon, description, L/P line, chevron and menu), its readings and
// the "add" row form the card's body. Clicks are reported by what they hit.
class MeasurementListDelegate : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeasurementListDelegate)
public:
    enum class Hit { None, GroupToggle, GroupMenu, Reading, Duplicate, Delete, AddReading };

    explicit MeasurementListDelegate(MeasurementListModel* model, QObject* parent = nullptr);

    // The free space left and right of the cards.
    void setSideMargin(int margin) { side_ = margin; }
    // Whether the group of `index` is shown open (its card then continues below).
    void setOpenTest(std::function<bool(const QModelIndex&)> isOpen) { isOpen_ = std::move(isOpen); }
    // The part of a row that the keyboard stands on, ringed; None for the others.
    void setKeyStopTest(std::function<Hit(const QModelIndex&)> keyStop) { keyStop_ = std::move(keyStop); }

    // What a click at `pos` in a row with rectangle `rowRect` hits.
    Hit hitTest(const QModelIndex& index, const QRect& rowRect, const QPoint& pos) const;
    // The rectangle of a row's button (menu, duplicate, delete), for tests.
    QRect buttonRect(const QModelIndex& index, const QRect& rowRect, Hit button) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void clicked(const QModelIndex& index, dovalek::MeasurementListDelegate::Hit hit, const QPoint& globalPos);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QRect cardRect(const QRect& rowRect, const QModelIndex& index) const;
    bool isLastChild(const QModelIndex& index) const;

    MeasurementListModel* model_;
    std::function<bool(const QModelIndex&)> isOpen_;
    std::function<Hit(const QModelIndex&)> keyStop_;
    int side_ = 16;
    QIcon electrical_;
    QIcon more_;
    QIcon copy_;
    QIcon delete_;
    QIcon add_;
    QIcon open_;
    QIcon closed_;
};

} // namespace dovalek
