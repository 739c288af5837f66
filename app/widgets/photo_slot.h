#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace dovalek {

// The photo slot of the edit pages: shows the photo a record refers to, or an
// empty drop zone, and gets a new photo from an image file picked or dropped
// onto it. The new file is a copy made by the photo service; its path goes to
// onPhotoSelected, and the caller stores it. The slot stores nothing itself.
class PhotoSlot : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Cover, Contain };

    explicit PhotoSlot(const QString& label, QWidget* parent = nullptr);

    void setPhotoPath(const std::optional<QString>& path);
    std::optional<QString> photoPath() const { return photoPath_; }
    // True when the path is set and a file exists there.
    bool hasPhoto() const;
    void setLabel(const QString& label);
    void setOnPhotoSelected(std::function<void(const QString&)> onSelected) { onSelected_ = std::move(onSelected); }
    // With an onRemove, a remove button shows on an existing photo.
    void setOnRemove(std::function<void()> onRemove);
    void setBoxHeight(int height);
    // Width to height; when set the box keeps this shape and the height is unused.
    void setAspectRatio(std::optional<double> ratio);
    void setFit(Fit fit);

    // The first of the dropped files that is an image, by its extension.
    static std::optional<QString> firstImage(const QStringList& paths);
    // What a drop does: copies the first image and hands on the copy's path.
    void handleDrop(const QStringList& paths);
    // What a click does: lets the user pick an image file.
    void pick();
    bool isDragging() const { return dragging_; }
    QToolButton* removeButton() const { return remove_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Box;
    void setDragging(bool dragging);
    void refresh();
    void deliver(const std::function<QString()>& makeCopy);

    QLabel* label_ = nullptr;
    Box* box_ = nullptr;
    QToolButton* remove_ = nullptr;
    std::optional<QString> photoPath_;
    std::function<void(const QString&)> onSelected_;
    std::function<void()> onRemove_;
    bool dragging_ = false;
};

} // namespace dovalek
