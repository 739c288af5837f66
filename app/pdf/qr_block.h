#pragma once

#include "app/pdf/block.h"
#include "app/pdf/box_block.h"

#include <QColor>
#include <QString>

#include <vector>

namespace dovalek {

enum class QrErrorCorrection { Low, Medium };

// A QR code of a text, drawn as vector squares in a square of the given size,
// with `quietModules` light modules around the code inside that square. The
// error correction is exactly the one asked for: a lower level gives a short
// address larger modules.
class QrBlock : public Block {
public:
    // Throws AppException when the text is too long for a QR code.
    QrBlock(const QString& text, double size, HAlign align = HAlign::Left, QColor color = Qt::black,
            QrErrorCorrection level = QrErrorCorrection::Medium, int quietModules = 0);

    int moduleCount() const { return modules_; }
    bool isDark(int x, int y) const { return dark_[size_t(y) * size_t(modules_) + size_t(x)]; }

    double height(TextMeasurer&, double) override { return size_; }
    double naturalWidth(TextMeasurer&) override { return size_; }
    void paint(Canvas& canvas, const QRectF& rect) override;

private:
    double size_;
    HAlign align_;
    QColor color_;
    int modules_ = 0;
    std::vector<bool> dark_;
};

} // namespace dovalek
