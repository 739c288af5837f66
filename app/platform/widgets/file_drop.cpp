/*
 * Makes a widget take dropped local files through an event filter installed on it. Enter, move and
 * drop events each collect the local paths and put them to the same test, so the cursor promises
 * only what the drop will do. A refused event returns false and goes on to the normal handling.
 * Hover is reported on entering, leaving and dropping, and the drop handler runs last.
 */
#include "app/platform/widgets/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QUrl>
#include <QWidget>

namespace dovalek {

namespace {

// Web addresses are skipped, and a drag without URLs gives an empty list, which takes() refuses.
QStringList localFiles(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

// Lives as a child of its target, so it goes when the target goes.
class DropFilter final : public QObject {
public:
    DropFilter(QWidget* target, FileDrop::DropHandler onDrop, std::function<void(bool)> onHover,
               FileDrop::AcceptTest accepts)
        : QObject(target)
        , onDrop_(std::move(onDrop))
        , onHover_(std::move(onHover))
        , accepts_(std::move(accepts))
    {
        // Qt sends drag events only to widgets that accept drops; without this the filter would
        // see none.
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            if (takes(localFiles(e->mimeData()))) {
                e->acceptProposedAction();
                hover(true);
                return true;
            }
            return false;
        }
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (takes(localFiles(e->mimeData()))) {
                e->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::DragLeave: hover(false); return false;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const QStringList paths = localFiles(e->mimeData());
            // No leave event follows a drop, so the hover state ends here, for a refused drop as
            // well.
            hover(false);
            if (!takes(paths)) {
                e->ignore();
                return false;
            }
            e->acceptProposedAction();
            onDrop_(paths);
            return true;
        }
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    // The empty list is refused before the optional test runs, so accepts_ is never called without
    // paths.
    bool takes(const QStringList& paths) const { return !paths.isEmpty() && (!accepts_ || accepts_(paths)); }
    void hover(bool on)
    {
        if (onHover_)
            onHover_(on);
    }

    FileDrop::DropHandler onDrop_;
    std::function<void(bool)> onHover_;
    FileDrop::AcceptTest accepts_;
};

} // namespace

void QtFileDrop::attach(QWidget* target, DropHandler onDrop, std::function<void(bool)> onHover, AcceptTest accepts)
{
    new DropFilter(target, std::move(onDrop), std::move(onHover), std::move(accepts));
}

} // namespace dovalek
