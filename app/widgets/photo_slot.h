#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QToolButton;

namespace dovalek {

class Spinner;

// The photo slot of the edit pages: shows the photo a record refers to, or an
// empty drop zone, and gets a new photo from an image file picked or dropped
// onto it. The photo service copies the file off the UI thread (the slot shows
// a busy state meanwhile) and `photoChosen` carries the copy's path; the
// caller stores it and sets it back with setPhotoPath. The slot stores nothing
// itself; a copy that no caller received (the slot went while it was made)
// is removed again. A file is checked before it is copied: one that is no
// photo, or too large, is refused with a message naming it. The photo is drawn from the thumbnail cache at the box's
// size, so a page of many slots never decodes on the UI thread.
class PhotoSlot : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Cover, Contain };
    // What the box shows.
    enum class Display { DropZone, Dragging, Copying, Decoding, Photo, CannotShow };

    explicit PhotoSlot(const QString& label, QWidget* parent = nullptr);
    ~PhotoSlot() override;

    // Never emits.
    void setPhotoPath(const std::optional<QString>& path);
    std::optional<QString> photoPath() const { return photoPath_; }
    // True when the path is set and a file exists there.
    bool hasPhoto() const;
    void setLabel(const QString& label);
    // A removable slot shows a remove button on an existing photo; it emits
    // removeRequested and leaves the rest to the caller.
    void setRemovable(bool removable);
    void setBoxHeight(int height);
    // Width to height; when set the box keeps this shape and the height is unused.
    void setAspectRatio(std::optional<double> ratio);
    void setFit(Fit fit);

    // The first of the dropped files that is an image, by its extension.
    static std::optional<QString> firstImage(const QStringList& paths);
    // What a drop does: copies the first image and hands on the copy's path.
    void handleDrop(const QStringList& paths);
    // What a click does: lets the user pick an image file, then copies it.
    void pick();
    bool isDragging() const { return dragging_; }
    bool isCopying() const { return copying_; }
    // True while the photo shown is still being decoded: the slot shows its
    // busy sign and its remove button waits (a large photo takes seconds).
    bool isDecoding() const { return decoding_; }
    Display display() const;
    QToolButton* removeButton() const { return remove_; }

Q_SIGNALS:
    void photoChosen(const QString& storedPath);
    void removeRequested();
    // The photo began or finished decoding; what acts on it waits meanwhile.
    void decodingChanged(bool decoding);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Box;
    struct PendingCopy;
    void setDragging(bool dragging);
    void refresh();
    void updateDecoding();
    void startCopy(const QString& source);
    void showFailure(const QString& error);

    QLabel* label_ = nullptr;
    Box* box_ = nullptr;
    QToolButton* remove_ = nullptr;
    Spinner* spinner_ = nullptr;
    std::optional<QString> photoPath_;
    bool removable_ = false;
    bool dragging_ = false;
    bool copying_ = false;
    bool decoding_ = false;
    std::shared_ptr<PendingCopy> pending_;
};

} // namespace dovalek
