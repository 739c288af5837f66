#pragma once

#include <QVariant>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace dovalek {

// A vertical list whose rows the user reorders by dragging their handle; a
// press anywhere else on a row stays a plain click. The new order is reported
// once the row is let go.
class ReorderableList : public QWidget {
    Q_OBJECT
public:
    explicit ReorderableList(QWidget* parent = nullptr);

    // Adds a row (the list owns it) with the record id it stands for.
    void addRow(QWidget* content, const QVariant& id);
    void clear();
    int count() const { return int(rows_.size()); }
    QVariantList order() const;
    QWidget* handle(int index) const;
    QWidget* rowAt(int index) const;
    void setBottomClearance(int pixels);

Q_SIGNALS:
    // The user moved a row; `ids` is the new order.
    void reordered(const QVariantList& ids);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* frame;
        QWidget* handle;
        QVariant id;
    };
    int indexOfHandle(QObject* handle) const;
    void moveRow(int from, int to);

    QVBoxLayout* layout_ = nullptr;
    std::vector<Row> rows_;
    int dragging_ = -1;
    bool moved_ = false;
};

} // namespace dovalek
