#pragma once

#include <QMargins>
#include <QScrollArea>

class QVBoxLayout;

namespace dovalek {

// The body of a page that scrolls one column: a frameless scroll area whose
// column takes the full width up to `maxWidth` and is centred beyond it.
class ScrollColumn : public QScrollArea {
    Q_OBJECT
public:
    ScrollColumn(const QMargins& margins, int spacing, int maxWidth = QWIDGETSIZE_MAX, QWidget* parent = nullptr);

    QWidget* column() const { return column_; }
    QVBoxLayout* columnLayout() const { return layout_; }

private:
    QWidget* column_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace dovalek
