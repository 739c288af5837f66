#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

#include <cstdint>

namespace dovalek {

// One row of the pin list: the numbered circle, the type, the description in
// at most two lines, an edit button and a red delete button. The selected row
// is tinted with its pin's colour. Painted, so hundreds of pins cost no widgets.
class PinListDelegate : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PinListDelegate)
public:
    static constexpr int kRowHeight = 56;

    explicit PinListDelegate(QObject* parent = nullptr);

    static QRect editRect(const QRect& row);
    static QRect deleteRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void clicked(std::int64_t id);
    void editRequested(std::int64_t id);
    void deleteRequested(std::int64_t id);

private:
    QIcon edit_;
    QIcon delete_;
};

} // namespace dovalek
