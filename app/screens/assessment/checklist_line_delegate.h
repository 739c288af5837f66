#pragma once

#include "app/ui/card_delegate.h"

#include <QIcon>

#include <functional>
#include <optional>

namespace dovalek {

// Paints the lines of a checklist page as cards: the line as ChecklistItem
// paints it, a red bin in the trailing button's place, then the drag handle.
// The item's title is the label and its subtitle the answer.
class ChecklistLineDelegate : public CardDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChecklistLineDelegate)
public:
    explicit ChecklistLineDelegate(QObject* parent = nullptr);

    // Where the ChecklistItem part of a row lies.
    QRect lineRect(const QRect& rowRect) const;
    // The answer under `pos` of the row at `rowRect`, if any.
    std::optional<QString> answerAt(const QRect& rowRect, QPoint pos) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QIcon handle_;
    QIcon bin_;
};

} // namespace dovalek
