/*
 * Serves scaled photos from memory and decodes missing ones on a small thread pool. A miss in
 * get() marks the key as pending, a worker reads the image, and a queued call carries it back to
 * store(), which files it as an entry or a failure and emits the matching signal. entries_, uses_
 * and cost_ describe the same set of pixmaps and must change together.
 */
#include "app/ui/thumbnail_cache.h"

#include "app/platform/image_loading.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace dovalek {

namespace {

// Reads only as many pixels as the thumbnail needs: JPEG decoders scale while
// they decode, which makes a phone photo about ten times cheaper to show.
QImage decodeScaled(const QString& path, QSize box, Qt::AspectRatioMode mode)
{
    return ImageLoading::read(path, box, mode);
}

} // namespace

ThumbnailCache& ThumbnailCache::instance()
{
    static ThumbnailCache* cache = new ThumbnailCache; // lives as long as the process
    return *cache;
}

ThumbnailCache::ThumbnailCache(QObject* parent)
    : QObject(parent)
    , pool_(new QThreadPool(this))
{
    // Two decoders keep a scrolling list fed without taking the cores that a
    // report being written needs.
    pool_->setMaxThreadCount(2);
}

ThumbnailCache::~ThumbnailCache()
{
    pool_->waitForDone();
}

// The file's size and modification time are part of the key, so a changed file misses its old
// entry. A file a.jpg of 2048 bytes at 64 by 48 gives "a.jpg|64x48|2048|" and the time in
// milliseconds; a photo that covers its box has c in place of x.
QString ThumbnailCache::keyOf(const QString& path, QSize size, Qt::AspectRatioMode mode) const
{
    const QFileInfo info(path);
    const QLatin1Char by(mode == Qt::KeepAspectRatioByExpanding ? 'c' : 'x');
    return path + QLatin1Char('|') + QString::number(size.width()) + by + QString::number(size.height())
           + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
           + QString::number(info.lastModified().toMSecsSinceEpoch());
}

QPixmap ThumbnailCache::get(const QString& path, QSize size, Qt::AspectRatioMode mode)
{
    if (path.isEmpty() || size.isEmpty())
        return {};
    const QString key = keyOf(path, size, mode);
    if (auto it = entries_.find(key); it != entries_.end()) {
        // splice relinks the node without invalidating iterators, so it->use still points at this
        // key.
        uses_.splice(uses_.begin(), uses_, it->use);
        return it->pixmap;
    }
    if (failed_.contains(key) || pending_.contains(key))
        return {};
    pending_.insert(key);
    QPointer<ThumbnailCache> self(this);
    (void)QtConcurrent::run(pool_, [self, key, path, size, mode] {
        const QImage image = decodeScaled(path, size, mode);
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, key, path, image] {
                if (self)
                    self->store(key, path, image);
            },
            Qt::QueuedConnection);
    });
    return {};
}

bool ThumbnailCache::hasFailed(const QString& path, QSize size, Qt::AspectRatioMode mode) const
{
    return failed_.contains(keyOf(path, size, mode));
}

void ThumbnailCache::store(const QString& key, const QString& path, const QImage& image)
{
    if (!pending_.remove(key))
        return; // cleared meanwhile
    if (image.isNull()) {
        // A failed key is not tried again until the file changes on disk, or invalidate() or
        // clear() drops it.
        failed_.insert(key);
        Q_EMIT failed(path);
        return;
    }
    Entry entry;
    // QPixmap belongs to the GUI thread, so the worker hands over a QImage and the conversion
    // waits until here.
    entry.pixmap = QPixmap::fromImage(image);
    entry.cost = qint64(image.sizeInBytes());
    uses_.push_front(key);
    entry.use = uses_.begin();
    cost_ += entry.cost;
    entries_.insert(key, entry);
    trim();
    Q_EMIT ready(path);
}

void ThumbnailCache::trim()
{
    // The newest entry always stays, however large.
    while (cost_ > limit_ && uses_.size() > 1) {
        // With a limit of 96 and costs of 40, 40 and 30, the total of 110 falls to 70 after one
        // round.
        const QString oldest = uses_.back();
        uses_.pop_back();
        const auto it = entries_.find(oldest);
        cost_ -= it->cost;
        entries_.erase(it);
    }
}

void ThumbnailCache::invalidate(const QString& path)
{
    // The separator keeps photo.jp from also matching the keys of photo.jpg.
    const QString prefix = path + QLatin1Char('|');
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it.key().startsWith(prefix)) {
            cost_ -= it->cost;
            uses_.erase(it->use);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = failed_.begin(); it != failed_.end();)
        it = it->startsWith(prefix) ? failed_.erase(it) : std::next(it);
    for (auto it = pending_.begin(); it != pending_.end();)
        it = it->startsWith(prefix) ? pending_.erase(it) : std::next(it);
}

void ThumbnailCache::clear()
{
    entries_.clear();
    uses_.clear();
    // store() drops a result whose key is no longer pending, so a decode still running does not
    // bring its photo back by itself.
    pending_.clear();
    failed_.clear();
    cost_ = 0;
}

void ThumbnailCache::setCostLimit(qint64 bytes)
{
    limit_ = bytes;
    trim();
}

void ThumbnailCache::waitForDecodes()
{
    // A worker posts its result before it ends, so this wait has to come before the posted calls
    // are delivered.
    pool_->waitForDone();
    // The results are delivered as queued calls; hand them over now.
    QCoreApplication::sendPostedEvents(this);
}

} // namespace dovalek
