/*
 * Encodes the text once, in the constructor, into a square grid of modules that includes the light
 * border; painting hands that grid to the canvas as one item. The caller fixes the size, so a
 * longer text gives smaller modules, not a larger square.
 */
#include "app/pdf/qr_block.h"

#include "app/pdf/canvas.h"
#include "app/utils/app_exception.h"

#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <stdexcept>

namespace dovalek {

QrBlock::QrBlock(const QString& text, double size, HAlign align, QColor color, QrErrorCorrection level,
                 int quietModules)
    : size_(size)
    , align_(align)
    , color_(color)
{
    try {
        const QByteArray utf8 = text.toUtf8();
        const auto ecc = level == QrErrorCorrection::Low ? qrcodegen::QrCode::Ecc::LOW : qrcodegen::QrCode::Ecc::MEDIUM;
        // Mask -1 lets the library choose the pattern; the last false keeps it from raising the
        // error correction by itself.
        const auto code = qrcodegen::QrCode::encodeSegments(qrcodegen::QrSegment::makeSegments(utf8.constData()), ecc,
                                                            qrcodegen::QrCode::MIN_VERSION,
                                                            qrcodegen::QrCode::MAX_VERSION, -1, false);
        const int n = code.getSize();
        modules_ = n + 2 * quietModules;
        // Everything starts light, so the border is never written: 21 modules with a border of 4
        // give 29 a side.
        dark_.assign(size_t(modules_) * size_t(modules_), false);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                dark_[size_t(y + quietModules) * size_t(modules_) + size_t(x + quietModules)] = code.getModule(x, y);
    } catch (const std::length_error&) {
        throw AppException(QStringLiteral("Tekst is te lang voor een QR-code"));
    }
}

void QrBlock::paint(Canvas& canvas, const QRectF& rect)
{
    double x = rect.left();
    if (align_ == HAlign::Center)
        x += (rect.width() - size_) / 2.0;
    else if (align_ == HAlign::Right)
        x += rect.width() - size_;
    canvas.add(QrItem{QRectF(x, rect.top(), size_, size_), modules_, dark_, color_});
}

} // namespace dovalek
