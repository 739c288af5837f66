/*
 * Shows a photo or a drop zone and turns a picked or dropped file into a copy whose path goes out
 * with photoChosen. pick and handleDrop both end in startCopy, which checks and copies on the pool
 * while PendingCopy settles who owns the new file. The slot keeps the flags for dragging, copying
 * and decoding, and refresh turns them into the state of the box, the remove button and the
 * spinner. The box works out what to show from those flags and the thumbnail cache when it paints,
 * and reports a change in decoding back through updateDecoding.
 */
#include "app/widgets/photo_slot.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/file_check.h"
#include "app/platform/photo_picker.h"
#include "app/platform/photo_service.h"
#include "app/platform/widgets/file_drop.h"
#include "app/ui/async_job.h"
#include "app/ui/icons.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"
#include "app/utils/app_exception.h"
#include "app/utils/error_text.h"
#include "app/widgets/file_check_text.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

namespace dovalek {

// A copy on its way from the pool to the slot. Whoever comes last, the job or
// the slot, removes a copy that never reached a caller.
struct PhotoSlot::PendingCopy {
    // Guards the fields below, which the pool job and the slot both touch.
    std::mutex mutex;
    bool finished = false;
    bool abandoned = false;
    // Set just before photoChosen goes out. From then on the file belongs to the receiver and
    // abandon leaves it alone.
    bool delivered = false;
    QString copy;

    // On the pool, once the copy exists; false when nobody waits for it any more.
    bool finish(const QString& path)
    {
        // Test and handover share one lock, so one side alone removes an unwanted file: if the
        // slot went first, false tells the job to delete it; if the job was first, abandon finds
        // the path here.
        const std::lock_guard lock(mutex);
        if (abandoned)
            return false;
        finished = true;
        copy = path;
        return true;
    }
    void abandon()
    {
        // The path is taken out under the lock and the file removed after it, so the job never
        // waits for the disk.
        QString orphan;
        {
            const std::lock_guard lock(mutex);
            abandoned = true;
            if (finished && !delivered)
                orphan = copy;
        }
        if (!orphan.isEmpty())
            QFile::remove(orphan);
    }
};

// The rounded box that shows the photo or the drop zone.
class PhotoSlot::Box : public QWidget {
public:
    explicit Box(PhotoSlot* owner)
        : QWidget(owner)
        , owner_(owner)
    {
        setObjectName(QStringLiteral("PhotoBox"));
        setCursor(Qt::PointingHandCursor);
        // A stop of Tab like the fields around it: Space or Return picks a
        // photo, and the theme rings it when the keyboard reached it.
        setFocusPolicy(Qt::StrongFocus);
        setProperty("keyboardRing", true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ThumbnailCache& cache = ThumbnailCache::instance();
        // Both outcomes lead to the same slot, because display asks the cache again and tells a
        // photo from a failure there.
        connect(&cache, &ThumbnailCache::ready, this, &Box::photoArrived);
        connect(&cache, &ThumbnailCache::failed, this, &Box::photoArrived);
    }

    void setHeight(int height)
    {
        // Kept even while a ratio rules the shape, so it applies again once the ratio is cleared.
        height_ = height;
        updateShape();
    }
    void setRatio(std::optional<double> ratio)
    {
        // A ratio of zero or less counts as none, since heightForWidth divides by it.
        ratio_ = ratio && *ratio > 0 ? ratio : std::nullopt;
        updateShape();
    }
    void setFit(Fit fit)
    {
        // The fit is part of what the cache is asked for, so the repaint may have to wait for
        // another decode of the same photo.
        fit_ = fit;
        update();
    }
    void setPhoto(const QString& path)
    {
        path_ = path;
        update();
    }

    // What the box shows now; asking starts the decode of a photo not yet at hand.
    Display display(QPixmap* photo = nullptr) const
    {
        // The order decides: a drag over the slot shows even during a copy, and a copy hides the
        // old photo until it ends.
        if (owner_->isDragging())
            return Display::Dragging;
        if (owner_->isCopying())
            return Display::Copying;
        if (path_.isEmpty())
            return Display::DropZone;
        ThumbnailCache& cache = ThumbnailCache::instance();
        // The cache is asked in device pixels: a box of 320 by 200 at a scale of 1.5 asks for 480
        // by 300.
        const QSize target = deviceSize();
        const QPixmap pixmap = cache.get(path_, target, aspectMode());
        if (!pixmap.isNull()) {
            if (photo)
                *photo = pixmap;
            return Display::Photo;
        }
        // A null pixmap means either not ready or not decodable. The failure is looked up with the
        // same path, size and mode as the request, so it speaks of this very picture.
        return cache.hasFailed(path_, target, aspectMode()) ? Display::CannotShow : Display::Decoding;
    }

    bool hasHeightForWidth() const override { return ratio_.has_value(); }
    // With a ratio of 1.6 a width of 320 gives a height of 200; fractions are cut off.
    int heightForWidth(int width) const override { return ratio_ ? int(width / *ratio_) : height_; }
    QSize sizeHint() const override { return {320, ratio_ ? int(320 / *ratio_) : height_}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // A ratio box follows its width; Qt's layouts only ask heightForWidth of top-level layouts.
        if (ratio_ && height() != heightForWidth(width()))
            setFixedHeight(heightForWidth(width()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that is dragged off the box and released outside picks nothing, as with a
        // button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            owner_->pick();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // Enter on the number pad arrives with the keypad modifier, so that one is masked out;
        // other modifiers leave the key alone. Repeats are skipped so that a held key does not
        // open the picker again and again.
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            owner_->pick();
            return;
        }
        // The base class ignores other keys, which lets them travel on to the parent widget.
        QWidget::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        // The focus ring is drawn in paintEvent, so gaining or losing focus needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPixmap photo;
        // This is where a new photo is first asked for: setPhotoPath only stores the path and
        // requests a repaint, so it starts no decode by itself.
        const Display shown = display(&photo);
        // What the box paints is what the slot says it is doing (its busy
        // sign, its buttons): told once this paint is over.
        if ((shown == Display::Decoding) != owner_->isDecoding())
            QMetaObject::invokeMethod(owner_, &PhotoSlot::updateDecoding, Qt::QueuedConnection);
        const bool dragging = shown == Display::Dragging;
        const qreal border = dragging ? 2.5 : 1.0;
        // Inset by half the pen, so that the whole stroke lies inside the widget; a 2.5 px border
        // moves in by 1.25.
        const QRectF r = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        QPainterPath shape;
        shape.addRoundedRect(r, 12, 12);
        p.fillPath(shape, dragging ? c.primaryContainer : c.surfaceContainer);

        const AppLocalizations l10n = AppLocalizations::of(this);
        switch (shown) {
        case Display::Photo: {
            // The cache gives the photo at about the box's size; small images are
            // scaled up here, as they always were.
            const QSizeF box = size();
            // For a square photo in a box of 320 by 200, Cover draws 320 by 320 starting at y =
            // -60 and Contain draws 200 by 200 starting at x = 60.
            const QSizeF drawn = photo.deviceIndependentSize().scaled(
                box, fit_ == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
            // The clip rounds the corners of the photo and cuts what Cover lets stick out.
            // Restoring drops it again before the border and the ring are drawn.
            p.save();
            p.setClipPath(shape);
            p.drawPixmap(QRectF(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn),
                         photo, QRectF(photo.rect()));
            p.restore();
            break;
        }
        case Display::Dragging: drawNotice(p, IconKind::Download, l10n.photoSlotDropHere(), c.primary); break;
        case Display::DropZone: drawNotice(p, IconKind::AddPhoto, owner_->label_->text(), c.onSurfaceVariant); break;
        case Display::CannotShow:
            drawNotice(p, IconKind::Warning, l10n.photoSlotCannotShow(), c.onSurfaceVariant);
            break;
        case Display::Copying: // the spinner above the box says it
        case Display::Decoding: // a moment only; the photo follows
            break;
        }
        p.setPen(QPen(dragging ? c.primary : c.outlineVariant, border));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        // Drawn last, over photo and border, and only when the box has the focus and the focusRing
        // property is set as well.
        if (hasFocus() && property("focusRing").toBool()) {
            QPainterPath ring;
            ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
            p.setPen(QPen(c.primary, 2));
            p.drawPath(ring);
        }
    }

private:
    QSize deviceSize() const
    {
        const qreal dpr = devicePixelRatioF();
        return QSize(qRound(width() * dpr), qRound(height() * dpr));
    }
    Qt::AspectRatioMode aspectMode() const
    {
        return fit_ == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
    }

    void photoArrived(const QString& path)
    {
        // The cache is shared, so its signals also tell of photos in other slots. For its own path
        // a box that was decoding updates the slot at once, without waiting for the next paint.
        if (path == path_) {
            update();
            if (owner_->isDecoding())
                owner_->updateDecoding();
        }
    }

    // An icon with a line of text under it, centred.
    void drawNotice(QPainter& p, IconKind icon, const QString& text, const QColor& ink) const
    {
        // A quarter of the height, held between 24 and 40: a box of 200 gets 40, one of 120 gets
        // 30, one of 60 gets 24.
        const int iconSize = std::min(40, std::max(24, height() / 4));
        QFont f = font();
        f.setPixelSize(13);
        const QFontMetrics m(f);
        // Icon, gap and text are centred as one block: 40 + 8 + 16 = 64 in a box of 200 starts at
        // 68. Without a text the icon is centred alone.
        const int total = iconSize + (text.isEmpty() ? 0 : 8 + m.height());
        const int top = (height() - total) / 2;
        p.drawPixmap(QPointF((width() - iconSize) / 2.0, top), Icons::pixmap(icon, ink, iconSize));
        if (text.isEmpty())
            return;
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRect(8, top + iconSize + 8, width() - 16, m.height()), Qt::AlignCenter,
                   m.elidedText(text, Qt::ElideRight, width() - 16));
    }

    void updateShape()
    {
        // Uses the width of the moment; resizeEvent corrects the height when a layout gives the
        // box another width.
        if (ratio_)
            setFixedHeight(heightForWidth(std::max(1, width())));
        else
            setFixedHeight(height_);
        updateGeometry();
    }

    PhotoSlot* owner_;
    QString path_;
    int height_ = 200;
    std::optional<double> ratio_;
    Fit fit_ = Fit::Cover;
};

PhotoSlot::PhotoSlot(const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PhotoSlot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    label_ = new QLabel(label, this);
    label_->setObjectName(QStringLiteral("PhotoLabel"));
    label_->setProperty("photoLabel", true);
    label_->setVisible(!label.isEmpty());
    box_ = new Box(this);
    box_->setToolTip(AppLocalizations::of(this).photoSlotGallery());
    layout->addWidget(label_);
    layout->addWidget(box_);

    // The button and the spinner are children of the box and lie in no layout, so eventFilter and
    // resizeEvent place them by hand.
    remove_ = new QToolButton(box_);
    remove_->setObjectName(QStringLiteral("PhotoRemove"));
    remove_->setProperty("photoRemove", true);
    remove_->setIcon(Icons::icon(IconKind::Delete, FieldTheme::onPhotoScrim(), 18));
    remove_->setIconSize(QSize(18, 18));
    remove_->setFixedSize(32, 32);
    remove_->setCursor(Qt::PointingHandCursor);
    remove_->hide();
    connect(remove_, &QToolButton::clicked, this, &PhotoSlot::removeRequested);

    spinner_ = new Spinner(32, box_);
    spinner_->setObjectName(QStringLiteral("PhotoBusy"));
    spinner_->hide();
    // The box can change its height while the slot keeps its size, so its own resize events are
    // watched too.
    box_->installEventFilter(this);

    auto onDrop = [this](const QStringList& paths) { handleDrop(paths); };
    auto onHover = [this](bool on) { setDragging(on); };
    // Only images land here; a workbook dropped on the slot goes to the page.
    auto accepts = [](const QStringList& paths) { return firstImage(paths).has_value(); };
    if (FileDrop::isInstalled())
        FileDrop::instance().attach(box_, onDrop, onHover, accepts);
    else
        QtFileDrop().attach(box_, onDrop, onHover, accepts);
}

PhotoSlot::~PhotoSlot()
{
    // pending_ stays set after a copy has ended, which does no harm: a delivered copy is left
    // alone, and a refused file never reached finish. A copy still under way is marked so that the
    // job removes it.
    if (pending_)
        pending_->abandon();
}

void PhotoSlot::setPhotoPath(const std::optional<QString>& path)
{
    // A path whose file is missing is kept and still returned by photoPath, while the box shows
    // the drop zone.
    photoPath_ = path;
    refresh();
}

bool PhotoSlot::hasPhoto() const
{
    // Looks at the disk on each call. refresh goes through here, so a file deleted meanwhile is
    // noticed at the next refresh and not before.
    return photoPath_ && !photoPath_->isEmpty() && QFileInfo(*photoPath_).isFile();
}

void PhotoSlot::setLabel(const QString& label)
{
    label_->setText(label);
    label_->setVisible(!label.isEmpty());
    // The drop zone paints the text of the label itself, so the box has to follow a new one.
    box_->update();
}

void PhotoSlot::setRemovable(bool removable)
{
    removable_ = removable;
    refresh();
}

void PhotoSlot::setBoxHeight(int height)
{
    box_->setHeight(height);
}

void PhotoSlot::setAspectRatio(std::optional<double> ratio)
{
    box_->setRatio(ratio);
}

void PhotoSlot::setFit(Fit fit)
{
    box_->setFit(fit);
}

PhotoSlot::Display PhotoSlot::display() const
{
    return box_->display();
}

std::optional<QString> PhotoSlot::firstImage(const QStringList& paths)
{
    static const QStringList extensions = {QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("webp"),
                                           QStringLiteral("heic"), QStringLiteral("heif")};
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        // Only the part after the last dot counts, in any case: "scan.v2.JPG" passes as jpg, a
        // name without a dot is skipped. The content is judged later, by the check in startCopy.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && extensions.contains(name.mid(dot + 1).toLower()))
            return path;
    }
    return std::nullopt;
}

void PhotoSlot::handleDrop(const QStringList& paths)
{
    // The hover ends with the drop, also when no image is among the files and nothing else
    // happens.
    setDragging(false);
    const std::optional<QString> image = firstImage(paths);
    if (image)
        startCopy(*image);
}

void PhotoSlot::pick()
{
    // startCopy would turn the file down during a copy, so the user is not asked for one.
    if (copying_)
        return;
    // The desktop has no camera, so the picker goes straight to the file dialog;
    // where a camera exists, the user chooses the source first.
    PhotoSource source = PhotoSource::Gallery;
    if (PhotoPicker::isInstalled() && PhotoPicker::instance().hasCamera()) {
        const AppLocalizations l10n = AppLocalizations::of(this);
        QMenu sheet(this);
        QAction* camera = sheet.addAction(Icons::icon(IconKind::Camera), l10n.photoSlotCamera());
        sheet.addAction(Icons::icon(IconKind::Image), l10n.photoSlotGallery());
        QAction* chosen = sheet.exec(box_->mapToGlobal(box_->rect().center()));
        // Closing the menu without a choice leaves the slot as it was.
        if (!chosen)
            return;
        source = chosen == camera ? PhotoSource::Camera : PhotoSource::Gallery;
    }
    // The picker is a dialog and stays on the UI thread; only the copy moves off it.
    std::optional<QString> picked;
    // An exception from the picker becomes a message to the user instead of leaving an event
    // handler.
    try {
        PhotoPickerSettings settings;
        settings.title = AppLocalizations::of(this).fileDialogPhotoTitle();
        picked = PhotoPicker::instance().pickImage(source, settings);
    } catch (const std::exception& e) {
        showFailure(errorText(e));
        return;
    }
    // No value means no file was chosen; the present photo stays.
    if (picked)
        startCopy(*picked);
}

void PhotoSlot::startCopy(const QString& source)
{
    // A drop comes here without the test in pick. One copy at a time also means pending_ is not
    // replaced while its file may still need removing.
    if (copying_)
        return;
    copying_ = true;
    refresh();
    // Shared by the slot and the job, because either may end first. The job captures this and the
    // source path by value and never the slot, which may be gone while the pool works.
    auto pending = std::make_shared<PendingCopy>();
    pending_ = pending;
    struct Copied {
        FileCheck::Outcome check;
        QString copy;
    };
    // A picked file is copied by the same rule as a dropped one: into the photos folder "0".
    runAsync(
        this,
        [source, pending] {
            Copied result;
            result.check = FileCheck::check(source, FileCheck::Kind::Photo);
            // A refused file returns before anything is copied, so there is nothing to clean up.
            if (!result.check.accepted())
                return result;
            result.copy = PhotoService::instance().importDroppedFile(source, result.check.extension);
            // False means the slot was destroyed while the file was being copied; the copy has no
            // owner then and goes at once.
            if (!pending->finish(result.copy)) {
                QFile::remove(result.copy);
                result.copy.clear();
            }
            return result;
        },
        [this, source, pending](const Copied& result) {
            // Cleared before anything is reported, so a receiver of photoChosen can start the next
            // copy straight away.
            copying_ = false;
            refresh();
            const AppLocalizations l10n = AppLocalizations::of(this);
            if (!result.check.accepted()) {
                // The slot keeps its photo; the user learns why the new one did not arrive.
                SnackMessenger::post(
                    this, SnackMessage::failure(fileCheckMessage(l10n, source, result.check, FileCheck::Kind::Photo)));
                return;
            }
            {
                // Marked before the signal, so a receiver that destroys the slot does not lose the
                // file to abandon. The lock has to end before the signal, as abandon takes the
                // same mutex and would block on it.
                const std::lock_guard lock(pending->mutex);
                pending->delivered = true;
            }
            // A damaged photo that was accepted is still delivered; the message only tells the
            // user about it.
            if (result.check.damaged)
                SnackMessenger::post(
                    this, SnackMessage(fileCheckMessage(l10n, source, result.check, FileCheck::Kind::Photo)));
            // The slot still shows its old photo here. The new one appears when the receiver
            // passes a path to setPhotoPath.
            Q_EMIT photoChosen(result.copy);
        },
        [this](const QString& error) {
            // Frees the slot for another try; the photo it had is untouched.
            copying_ = false;
            refresh();
            showFailure(error);
        });
}

void PhotoSlot::showFailure(const QString& error)
{
    SnackMessenger::post(this, SnackMessage::failure(AppLocalizations::of(this).photoSlotFailed() + error));
}

void PhotoSlot::setDragging(bool dragging)
{
    dragging_ = dragging;
    refresh();
}

void PhotoSlot::refresh()
{
    // The flags become visible here and nowhere else, so whoever changes one must call this. A
    // drag or a copy hides the remove button, while decoding only disables it.
    const bool shown = hasPhoto();
    box_->setPhoto(shown ? *photoPath_ : QString());
    remove_->setVisible(shown && removable_ && !dragging_ && !copying_);
    remove_->setEnabled(!decoding_);
    spinner_->setVisible(copying_ || decoding_);
    box_->update();
}

void PhotoSlot::updateDecoding()
{
    // Asked only once the box was painted at its size, so the decode asked
    // for is the one it shows.
    const bool decoding = box_->isVisible() && box_->display() == Display::Decoding;
    // Ends the round of paint, updateDecoding, refresh and paint again, and keeps decodingChanged
    // to real changes. A hidden box counts as not decoding.
    if (decoding == decoding_)
        return;
    decoding_ = decoding;
    // The button and the spinner are brought up to date before listeners hear of the change.
    refresh();
    Q_EMIT decodingChanged(decoding);
}

bool PhotoSlot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::Resize) {
        // Top right with 8 px to spare: in a box 320 wide the 32 px button stands at x = 280.
        remove_->move(box_->width() - remove_->width() - 8, 8);
        spinner_->move((box_->width() - spinner_->width()) / 2, (box_->height() - spinner_->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}

void PhotoSlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The same placement as in eventFilter, for when the slot itself is resized; keep the two
    // alike.
    remove_->move(box_->width() - remove_->width() - 8, 8);
    spinner_->move((box_->width() - spinner_->width()) / 2, (box_->height() - spinner_->height()) / 2);
}

} // namespace dovalek
