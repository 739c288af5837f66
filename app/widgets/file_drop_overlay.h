#pragma once

#include <QStringList>
#include <QWidget>

namespace dovalek {

class AppLocalizations;

// Lets files be dropped onto `target` (through the platform's FileDrop) and
// covers it with a light tint, an upload icon and a line of text while files
// are dragged over it: "Laat het bestand los om te importeren" in both
// languages unless the page gives a text of its own.
class FileDropOverlay : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileDropOverlay)
public:
    explicit FileDropOverlay(QWidget* target);

    // The line under the icon, read in the current language when painted.
    void setText(QString (AppLocalizations::*text)() const) { text_ = text; }
    QString text() const;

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
    QString (AppLocalizations::*text_)() const = nullptr;
};

} // namespace dovalek
