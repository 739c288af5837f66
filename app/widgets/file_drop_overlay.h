#pragma once

#include <QStringList>
#include <QWidget>

namespace dovalek {

// Lets files be dropped onto `target` (through the platform's FileDrop) and
// covers it with a light tint, an upload icon and "Laat het bestand los om te
// importeren" while files are dragged over it.
class FileDropOverlay : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileDropOverlay)
public:
    explicit FileDropOverlay(QWidget* target);

    bool isHovering() const { return isVisible(); }
    // What the platform calls while a drag with files enters or leaves.
    void setHovering(bool hovering);
    // What the platform calls on a drop: the cover goes and `dropped` reports the paths.
    void drop(const QStringList& paths);

Q_SIGNALS:
    void dropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* target_;
};

} // namespace dovalek
