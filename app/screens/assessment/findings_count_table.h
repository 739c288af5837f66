#pragma once

#include <QFrame>

#include <array>

class QLabel;

namespace dovalek {

// "Overzicht constateringen": a card with the six classification codes (in the
// order of Classification::codes()), the number of defects of each and their
// total, coloured like the report's findings badges.
class FindingsCountTable : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindingsCountTable)
public:
    explicit FindingsCountTable(QWidget* parent = nullptr);

    void setCounts(const std::array<int, 6>& counts);
    const std::array<int, 6>& counts() const { return counts_; }
    int total() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* title_ = nullptr;
    std::array<int, 6> counts_{};
};

} // namespace dovalek
