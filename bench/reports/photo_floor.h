#pragma once

// What printing photos costs at the least: each file read whole, decoded once
// by Qt's JPEG reader at the scaled size (libjpeg scales in its DCT) and
// encoded again as a quality-85 JPEG, as a PDF writer must. The reports are
// measured against it on the same photos in the same run.

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>

namespace dovalek::bench {

inline void printPhotoOnce(const QString& path, const QSize& wanted, std::atomic<qint64>& encodedBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QBuffer in;
    in.setData(file.readAll());
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.width() > wanted.width() || stored.height() > wanted.height())
        reader.setScaledSize(stored.scaled(wanted, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG", 85);
    encodedBytes += jpeg.size();
}

// Seconds for all of `paths`, on one thread or on every core (threads 0).
inline double photoFloorSeconds(const QStringList& paths, const QSize& wanted, int threads)
{
    std::atomic<qint64> bytes = 0;
    QElapsedTimer timer;
    timer.start();
    if (threads == 1) {
        for (const QString& path : paths)
            printPhotoOnce(path, wanted, bytes);
    } else {
        QtConcurrent::blockingMap(paths, [&](const QString& path) { printPhotoOnce(path, wanted, bytes); });
    }
    return timer.elapsed() / 1000.0;
}

} // namespace dovalek::bench
