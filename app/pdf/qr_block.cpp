#include "app/pdf/qr_block.h"

#include "app/pdf/canvas.h"
#include "app/utils/app_exception.h"

#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <stdexcept>

namespace dovalek {

QrBlock::QrBlock(const QString& text, double size, HAlign align, QColor color)
    : size_(size), align_(align), color_(color)
{
    try {
        const QByteArray utf8 = text.toUtf8();
        const auto code = qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
        modules_ = code.getSize();
        dark_.resize(size_t(modules_) * size_t(modules_));
        for (int y = 0; y < modules_; ++y)
            for (int x = 0; x < modules_; ++x)
                dark_[size_t(y) * size_t(modules_) + size_t(x)] = code.getModule(x, y);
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
