#include "host/host_window.h"

#include "app/utils/already_running_exception.h"
#include "host/window_geometry.h"
#include "host/x11_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#include "host/windows/system_theme.h"
#include "host/windows/window_frame.h"
#endif

namespace dovalek {

HostWindow::HostWindow(ContentFactory makeContent)
    : makeContent_(std::move(makeContent))
{
    setWindowIcon(QIcon(QStringLiteral(":/host/veltrano.png")));
}

HostWindow::~HostWindow() = default;

bool HostWindow::createNativeWindow(const QString& title, QPoint origin, QSize size)
{
    setWindowTitle(title);

    // The screen is chosen by the unscaled origin. Qt positions windows in
    // device-independent pixels, so the scaled physical frame is divided back
    // by the screen's pixel ratio; the truncation of the scaling stays.
    QScreen* screen = QGuiApplication::screenAt(origin);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QRect physical = scaleFrameForDpi(origin, size, 96.0 * ratio);
    const QRect logical(int(physical.x() / ratio), int(physical.y() / ratio), int(physical.width() / ratio),
                        int(physical.height() / ratio));

    try {
        std::unique_ptr<QWidget> content = makeContent_();
        if (!content) {
            error_ = QStringLiteral("The window content could not be made.");
            return false;
        }
        content->installEventFilter(this);
        setCentralWidget(content.release());
    } catch (const AlreadyRunningException& e) {
        alreadyRunning_ = true;
        handedOver_ = e.handedOver();
        error_ = e.message();
        return false;
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
        return false;
    }

    move(logical.topLeft());
    resize(logical.size());
    // Logical units cannot name the physical origin at a fractional scale,
    // and resize() sets the inner size where the frame's is meant: the
    // native window is placed at the physical frame itself.
    physicalFrame_ = physical;
#ifdef Q_OS_WIN
    const auto window = reinterpret_cast<HWND>(winId());
    const dovalek::PhysicalFrame frame = veltrano_win32::ScaledFrameAt({origin.x(), origin.y()},
                                                                       {size.width(), size.height()});
    physicalFrame_ = QRect(frame.x, frame.y, frame.width, frame.height);
    veltrano_win32::PlaceWindowFrame(window, frame);
    ApplySystemTheme(window);
#else
    // On X11 the window manager frames the window once it is mapped.
    winId();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
#endif
    // Shown from the event loop, after the posted layout requests of the
    // content have been handled, so the first frame is a finished one.
    QTimer::singleShot(0, this, &QWidget::showNormal);
    return true;
}

void HostWindow::setExitOnClose(bool exitOnClose)
{
    QGuiApplication::setQuitOnLastWindowClosed(exitOnClose);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!framePlaced_ && event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        framePlaced_ = true;
        placeX11Frame(windowHandle(), physicalFrame_);
    }
    if (!painted_ && event->type() == QEvent::Paint && watched == centralWidget()) {
        painted_ = true;
        // Report after this paint has been delivered.
        QTimer::singleShot(0, this, [this] {
            Q_EMIT firstFramePainted();
            if (quitAfterFirstFrame_)
                close();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    if (QWidget* content = centralWidget()) {
        QCloseEvent asked;
        QCoreApplication::sendEvent(content, &asked);
        if (!asked.isAccepted()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

bool HostWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
#ifdef Q_OS_WIN
    auto* msg = static_cast<MSG*>(message);
    if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
        ApplySystemTheme(msg->hwnd);
#endif
    return QMainWindow::nativeEvent(eventType, message, result);
}

} // namespace dovalek
