#pragma once

#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace dovalek::test {

// Keeps the paths the pages hand to the share sheet.
class RecordingShareSheet : public ShareSheet {
public:
    explicit RecordingShareSheet(QStringList* shared)
        : shared_(shared)
    {
    }
    void share(QWidget*, const QString& filePath, const QStringList&) override { *shared_ << filePath; }

private:
    QStringList* shared_;
};

// An open-file dialog that picks `path`.
class ChosenFile : public FileDialogs {
public:
    explicit ChosenFile(QString path)
        : path_(std::move(path))
    {
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override { return path_; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }

private:
    QString path_;
};

// A drag of local files entering `widget` and dropped there, as the window
// delivers them: each goes up to the first widget that takes drops and accepts.
inline void dropFiles(QWidget* widget, const QStringList& paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

} // namespace dovalek::test
