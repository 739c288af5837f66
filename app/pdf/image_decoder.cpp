#include "app/pdf/image_decoder.h"

#include "app/utils/app_exception.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <memory>

namespace dovalek {

namespace {

struct Reader {
    QBuffer buffer;
    QImageReader reader;

    explicit Reader(const ImageSource& source)
    {
        if (source.bytes) {
            buffer.setData(*source.bytes);
            buffer.open(QIODevice::ReadOnly);
            reader.setDevice(&buffer);
        } else {
            reader.setFileName(source.path);
        }
        reader.setAutoTransform(true);
    }
};

QString describe(const ImageSource& source)
{
    return source.bytes ? QStringLiteral("afbeelding") : QFileInfo(source.path).fileName();
}

bool swapsAxes(QImageIOHandler::Transformations t)
{
    return t.testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

ImageSource ImageDecoder::fromBytes(const QByteArray& bytes)
{
    return ImageSource{std::make_shared<const QByteArray>(bytes), QString()};
}

ImageSource ImageDecoder::fromFile(const QString& path)
{
    return ImageSource{nullptr, path};
}

QSize ImageDecoder::probe(const ImageSource& source)
{
    Reader r(source);
    QSize size = r.reader.size();
    if (!size.isValid() || size.isEmpty()) {
        // Some formats tell their size only after decoding.
        const QImage image = r.reader.read();
        if (image.isNull())
            throw AppException(QStringLiteral("Afbeelding %1 kan niet worden gelezen: %2")
                                   .arg(describe(source), r.reader.errorString()));
        return image.size();
    }
    if (swapsAxes(r.reader.transformation()))
        size.transpose();
    return size;
}

QImage ImageDecoder::decode(const ImageSource& source, const QSize& wanted)
{
    Reader r(source);
    QSize stored = r.reader.size();
    const bool swap = swapsAxes(r.reader.transformation());
    if (stored.isValid() && !stored.isEmpty() && wanted.isValid() && !wanted.isEmpty()) {
        QSize upright = swap ? stored.transposed() : stored;
        if (upright.width() > wanted.width() || upright.height() > wanted.height()) {
            QSize scaled = upright.scaled(wanted, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            // The scaled size applies to the stored image, before it is turned upright.
            r.reader.setScaledSize(swap ? scaled.transposed() : scaled);
        }
    }
    QImage image = r.reader.read();
    if (image.isNull())
        throw AppException(QStringLiteral("Afbeelding %1 kan niet worden gelezen: %2")
                               .arg(describe(source), r.reader.errorString()));
    return image;
}

} // namespace dovalek
