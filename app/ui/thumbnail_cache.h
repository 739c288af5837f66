#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>

#include <list>

class QThreadPool;

namespace dovalek {

// The photos of lists and photo slots, decoded once at the size they are shown
// and kept in memory (least recently used first out, bounded in bytes). A
// decode never runs on the UI thread: a miss starts one in the background and
// answers "not yet"; `ready` tells the views when it has arrived. A file that
// changed on disk (size or time) is decoded again.
class ThumbnailCache : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailCache)
public:
    static ThumbnailCache& instance();

    // The photo scaled to fit `size` (device pixels, aspect kept), when it is
    // at hand; a null pixmap otherwise, and a decode is started. A path that
    // cannot be read stays null and `failed` tells so once. With
    // Qt::KeepAspectRatioByExpanding the photo covers `size` instead (a slot
    // that crops its photo). Never larger than the photo itself.
    QPixmap get(const QString& path, QSize size, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);
    // Whether the path was tried and could not be decoded.
    bool hasFailed(const QString& path, QSize size, Qt::AspectRatioMode mode = Qt::KeepAspectRatio) const;
    // Forgets the path at every size (a file replaced under the same name).
    void invalidate(const QString& path);
    void clear();

    // Bytes of decoded pixels kept at most; the default holds a few hundred
    // list thumbnails and the photo slots of an editor.
    void setCostLimit(qint64 bytes);
    qint64 cost() const { return cost_; }
    // Blocks until every decode started so far has finished (tests, benchmarks).
    void waitForDecodes();

Q_SIGNALS:
    void ready(const QString& path);
    void failed(const QString& path);

private:
    explicit ThumbnailCache(QObject* parent = nullptr);
    ~ThumbnailCache() override;

    struct Entry {
        QPixmap pixmap;
        qint64 cost = 0;
        std::list<QString>::iterator use;
    };
    QString keyOf(const QString& path, QSize size, Qt::AspectRatioMode mode) const;
    void store(const QString& key, const QString& path, const QImage& image);
    void trim();

    QThreadPool* pool_ = nullptr;
    QHash<QString, Entry> entries_;
    std::list<QString> uses_; // most recent first
    QSet<QString> pending_;
    QSet<QString> failed_;
    qint64 cost_ = 0;
    qint64 limit_ = 96LL * 1024 * 1024;
};

} // namespace dovalek
