#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

namespace dovalek {

// The program's top-level window. Its content (the root application) is made
// by a factory when the window is created; it is shown once that content has
// been laid out, and closing it ends the program. A close goes to the content
// first, which may keep the window open.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    using ContentFactory = std::function<std::unique_ptr<QWidget>()>;

    explicit HostWindow(ContentFactory makeContent);
    ~HostWindow() override;

    // Sets the title and frame (96-DPI units, scaled for the nearest screen)
    // and makes the content. Returns false, with errorString() set, when the
    // content cannot be made.
    bool createNativeWindow(const QString& title, QPoint origin, QSize size);
    void setExitOnClose(bool exitOnClose);
    QString errorString() const { return error_; }
    // After a failed createNativeWindow: another running program holds the
    // user's data, and whether it was asked to bring its window up.
    bool alreadyRunning() const { return alreadyRunning_; }
    bool handedOver() const { return handedOver_; }

    // For the start-up benchmark: report and close after the first painted frame.
    void setQuitAfterFirstFrame(bool quit) { quitAfterFirstFrame_ = quit; }

Q_SIGNALS:
    void firstFramePainted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    // The content may refuse the close (a document is still being made).
    void closeEvent(QCloseEvent* event) override;

private:
    ContentFactory makeContent_;
    QString error_;
    bool alreadyRunning_ = false;
    bool handedOver_ = false;
    // The outer frame in physical pixels, placed on the native window.
    QRect physicalFrame_;
    bool framePlaced_ = false;
    bool painted_ = false;
    bool quitAfterFirstFrame_ = false;
};

} // namespace dovalek
