#include "app/widgets/photo_slot.h"

#include "app/l10n/app_localizations.h"
#include "app/platform/photo_picker.h"
#include "app/platform/widgets/file_drop.h"
#include "app/services/photo_service.h"
#include "app/ui/error_text.h"
#include "app/ui/icons.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

// The rounded box that shows the photo or the drop zone.
class PhotoSlot::Box : public QWidget {
public:
    explicit Box(PhotoSlot* owner)
        : QWidget(owner)
        , owner_(owner)
    {
        setObjectName(QStringLiteral("PhotoBox"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setHeight(int height)
    {
        height_ = height;
        updateShape();
    }
    void setRatio(std::optional<double> ratio)
    {
        ratio_ = ratio && *ratio > 0 ? ratio : std::nullopt;
        updateShape();
    }
    void setFit(Fit fit)
    {
        fit_ = fit;
        cache_ = {};
        update();
    }
    void setPhoto(const QString& path)
    {
        if (path != path_)
            cache_ = {};
        path_ = path;
        update();
    }

    bool hasHeightForWidth() const override { return ratio_.has_value(); }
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
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            owner_->pick();
    }

    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const bool dragging = owner_->isDragging();
        const qreal border = dragging ? 2.5 : 1.0;
        const QRectF r = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        QPainterPath shape;
        shape.addRoundedRect(r, 12, 12);
        QColor background = dragging ? c.primaryContainer : c.surfaceContainer;
        p.fillPath(shape, background);

        if (!dragging && !path_.isEmpty()) {
            const QPixmap& photo = scaledPhoto();
            if (!photo.isNull()) {
                p.save();
                p.setClipPath(shape);
                const QSizeF size = photo.deviceIndependentSize();
                p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), photo);
                p.restore();
            }
        } else {
            const QColor ink = dragging ? c.primary : c.onSurfaceVariant;
            const IconKind icon = dragging ? IconKind::Download : IconKind::AddPhoto;
            const QString text = dragging ? QStringLiteral("Sleep hier om toe te voegen") : owner_->label_->text();
            const int iconSize = std::min(40, std::max(24, height() / 4));
            QFont f = font();
            f.setPixelSize(13);
            const QFontMetrics m(f);
            const int total = iconSize + (text.isEmpty() ? 0 : 8 + m.height());
            const int top = (height() - total) / 2;
            p.drawPixmap(QPointF((width() - iconSize) / 2.0, top), Icons::pixmap(icon, ink, iconSize));
            if (!text.isEmpty()) {
                p.setFont(f);
                p.setPen(ink);
                p.drawText(QRect(8, top + iconSize + 8, width() - 16, m.height()), Qt::AlignCenter,
                           m.elidedText(text, Qt::ElideRight, width() - 16));
            }
        }
        p.setPen(QPen(dragging ? c.primary : c.outlineVariant, border));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }

private:
    void updateShape()
    {
        if (ratio_)
            setFixedHeight(heightForWidth(std::max(1, width())));
        else
            setFixedHeight(height_);
        updateGeometry();
    }

    // Decoded at the box's size, so hundreds of full-size photos stay cheap.
    const QPixmap& scaledPhoto()
    {
        const qreal dpr = devicePixelRatioF();
        const QSize target = size() * dpr;
        if (!cache_.isNull() && cacheFor_ == target)
            return cache_;
        cacheFor_ = target;
        QImageReader reader(path_);
        reader.setAutoTransform(true);
        QSize source = reader.size();
        if (source.isValid()) {
            const bool oriented = reader.transformation() & QImageIOHandler::TransformationRotate90;
            if (oriented)
                source.transpose();
            QSize scaled = source.scaled(target, fit_ == Fit::Cover ? Qt::KeepAspectRatioByExpanding
                                                                    : Qt::KeepAspectRatio);
            if (oriented)
                scaled.transpose();
            reader.setScaledSize(scaled);
        }
        const QImage image = reader.read();
        cache_ = QPixmap::fromImage(image);
        cache_.setDevicePixelRatio(dpr);
        return cache_;
    }

    PhotoSlot* owner_;
    QString path_;
    int height_ = 200;
    std::optional<double> ratio_;
    Fit fit_ = Fit::Cover;
    QPixmap cache_;
    QSize cacheFor_;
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
    label_->setVisible(!label.isEmpty());
    box_ = new Box(this);
    box_->setToolTip(QStringLiteral("Galerij"));
    layout->addWidget(label_);
    layout->addWidget(box_);

    remove_ = new QToolButton(box_);
    remove_->setObjectName(QStringLiteral("PhotoRemove"));
    remove_->setIcon(Icons::icon(IconKind::Delete, Qt::white, 18));
    remove_->setIconSize(QSize(18, 18));
    remove_->setFixedSize(32, 32);
    remove_->setCursor(Qt::PointingHandCursor);
    remove_->hide();
    connect(remove_, &QToolButton::clicked, this, [this] {
        if (onRemove_)
            onRemove_();
    });
    box_->installEventFilter(this);

    auto onDrop = [this](const QStringList& paths) { handleDrop(paths); };
    auto onHover = [this](bool on) { setDragging(on); };
    if (FileDrop::isInstalled())
        FileDrop::instance().attach(box_, onDrop, onHover);
    else
        QtFileDrop().attach(box_, onDrop, onHover);
}

void PhotoSlot::setPhotoPath(const std::optional<QString>& path)
{
    photoPath_ = path;
    refresh();
}

bool PhotoSlot::hasPhoto() const
{
    return photoPath_ && !photoPath_->isEmpty() && QFileInfo(*photoPath_).isFile();
}

void PhotoSlot::setLabel(const QString& label)
{
    label_->setText(label);
    label_->setVisible(!label.isEmpty());
    box_->update();
}

void PhotoSlot::setOnRemove(std::function<void()> onRemove)
{
    onRemove_ = std::move(onRemove);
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

std::optional<QString> PhotoSlot::firstImage(const QStringList& paths)
{
    static const QStringList extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp"),
                                           QStringLiteral("heic"), QStringLiteral("heif")};
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && extensions.contains(name.mid(dot + 1).toLower()))
            return path;
    }
    return std::nullopt;
}

void PhotoSlot::handleDrop(const QStringList& paths)
{
    setDragging(false);
    const std::optional<QString> image = firstImage(paths);
    if (!image)
        return;
    deliver([path = *image] { return PhotoService::instance().importDroppedFile(path); });
}

void PhotoSlot::pick()
{
    // The desktop has no camera, so the picker goes straight to the file dialog;
    // where a camera exists, the user chooses the source first.
    bool camera = false;
    if (PhotoPicker::isInstalled() && PhotoPicker::instance().hasCamera()) {
        QMenu sheet(this);
        QAction* takePhoto = sheet.addAction(Icons::icon(IconKind::Camera), QStringLiteral("Camera"));
        QAction* gallery = sheet.addAction(Icons::icon(IconKind::Image), QStringLiteral("Galerij"));
        QAction* chosen = sheet.exec(box_->mapToGlobal(box_->rect().center()));
        if (!chosen)
            return;
        camera = chosen == takePhoto;
        Q_UNUSED(gallery);
    }
    PhotoService& service = PhotoService::instance();
    try {
        const std::optional<QString> picked = camera ? service.takePhoto() : service.pickFromGallery();
        if (picked && onSelected_)
            onSelected_(*picked);
    } catch (const std::exception& e) {
        SnackMessenger::post(this, SnackMessage::failure(QStringLiteral("Fout: ") + errorText(e)));
    }
}

void PhotoSlot::deliver(const std::function<QString()>& makeCopy)
{
    try {
        const QString copy = makeCopy();
        if (onSelected_)
            onSelected_(copy);
    } catch (const std::exception& e) {
        // The slot keeps its photo; the user learns why the new one did not arrive.
        SnackMessenger::post(this, SnackMessage::failure(QStringLiteral("Fout: ") + errorText(e)));
    }
}

void PhotoSlot::setDragging(bool dragging)
{
    dragging_ = dragging;
    refresh();
}

void PhotoSlot::refresh()
{
    const bool shown = hasPhoto();
    box_->setPhoto(shown ? *photoPath_ : QString());
    remove_->setVisible(shown && onRemove_ && !dragging_);
    box_->update();
}

bool PhotoSlot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::Resize)
        remove_->move(box_->width() - remove_->width() - 8, 8);
    return QWidget::eventFilter(watched, event);
}

void PhotoSlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    remove_->move(box_->width() - remove_->width() - 8, 8);
}

} // namespace dovalek
