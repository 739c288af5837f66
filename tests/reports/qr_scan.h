#pragma once

#include <QImage>
#include <QStringList>

namespace dovalek::test {

// The texts of the QR codes a scanner finds in an image, in the order found.
QStringList scanQrCodes(const QImage& image);

} // namespace dovalek::test
