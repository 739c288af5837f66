#include "app/platform/image_loading.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dovalek {

namespace {

// Headroom under the limit for the decoder's own rounding of a scaled size.
constexpr double kImageLoadingHeadroom = 0.95;

} // namespace

qint64 ImageLoading::pixelBudget()
{
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0)
        return std::numeric_limits<int>::max();
    return qint64(double(megabytes) * 1024 * 1024 / 4 * kImageLoadingHeadroom);
}

bool ImageLoading::scalesWhileDecoding(const QByteArray& format)
{
    const QByteArray f = format.toLower();
    return f == "jpeg" || f == "jpg" || f == "png";
}

qint64 ImageLoading::maxStoredPixels(const QByteArray& format, qint64 admitted)
{
    return scalesWhileDecoding(format) ? admitted : std::min(admitted, pixelBudget());
}

QSize ImageLoading::decodeSize(QSize upright, QSize box, Qt::AspectRatioMode mode)
{
    if (!upright.isValid() || upright.isEmpty())
        return upright;
    QSize size = upright;
    if (box.isValid() && !box.isEmpty()) {
        const QSize fitted = upright.scaled(box, mode);
        if (fitted.width() < upright.width())
            size = fitted;
    }
    // A JPEG decoder reads at the next eighth of the stored size at or above
    // the size asked for and scales from there: that step must fit as well.
    const double pixels = double(upright.width()) * upright.height();
    const double asked = double(size.width()) / upright.width();
    const double step = std::min(1.0, std::ceil(asked * 8 - 1e-9) / 8);
    const double budget = double(pixelBudget());
    if (pixels * step * step > budget) {
        const double factor = std::max(1.0, std::floor(std::sqrt(budget / pixels) * 8)) / 8;
        if (factor < asked)
            size = QSize(int(upright.width() * factor), int(upright.height() * factor));
    }
    return size.expandedTo(QSize(1, 1));
}

QImage ImageLoading::read(QImageReader& reader, QSize box, Qt::AspectRatioMode mode, QString* error)
{
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // The reader tells the stored size; a rotated photo swaps its sides,
        // and the scaled size applies to the stored image.
        const bool swap = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize upright = swap ? stored.transposed() : stored;
        const QSize wanted = decodeSize(upright, box, mode);
        if (wanted != upright)
            reader.setScaledSize(swap ? wanted.transposed() : wanted);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return image;
    }
    // A format that tells its size only once decoded is brought to the box here.
    if (!stored.isValid() && box.isValid() && !box.isEmpty()) {
        const QSize wanted = decodeSize(image.size(), box, mode);
        if (wanted != image.size())
            image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

QImage ImageLoading::read(const QString& path, QSize box, Qt::AspectRatioMode mode, QString* error)
{
    QImageReader reader(path);
    return read(reader, box, mode, error);
}

} // namespace dovalek
