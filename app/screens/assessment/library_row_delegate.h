#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

namespace dovalek {

// Paints the findings library's rows from their RegisterItems: a group header
// (negative id: the group in bold, the number of entries shown, an add
// button) or an entry (a dot in the qualification's colour, the description,
// up to two grey lines of text, edit and delete buttons). The buttons are hit
// tested here too, so a thousand rows cost no widgets.
class LibraryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibraryRowDelegate)
public:
    enum class Button { None, Add, Edit, Delete };

    explicit LibraryRowDelegate(QObject* parent = nullptr);

    static bool isHeader(std::int64_t id) { return id < 0; }
    QRect buttonRect(const QRect& rowRect, Button button) const;
    Button buttonAt(const QRect& rowRect, std::int64_t id, QPoint pos) const;
    QRect dotRect(const QRect& rowRect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QIcon add_;
    QIcon edit_;
    QIcon delete_;
};

} // namespace dovalek
