#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace dovalek {

// Covers the whole window with a spinner while long work runs: all input to the
// window is held back, the event loop keeps running. The owner closes it
// through the handle that show() gives; closing twice is harmless, and a handle
// that goes out of scope closes its overlay.
class BusyOverlay : public QWidget {
    Q_OBJECT
public:
    class Handle {
    public:
        Handle() = default;
        explicit Handle(BusyOverlay* overlay)
            : overlay_(overlay)
        {
        }
        Handle(Handle&& other) noexcept
            : overlay_(other.overlay_)
        {
            other.overlay_ = nullptr;
        }
        Handle& operator=(Handle&& other) noexcept;
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle() { close(); }

        void close();
        bool isOpen() const { return !overlay_.isNull(); }

    private:
        QPointer<BusyOverlay> overlay_;
    };

    // Over the window that shows `context`; `text` under the spinner is optional.
    static Handle show(QWidget* context, const QString& text = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BusyOverlay(QWidget* window, const QString& text);
    ~BusyOverlay() override;
    bool isInWindow(QObject* object) const;
    void giveFocusBack();

    QLabel* text_ = nullptr;
    QPointer<QWidget> focusBefore_;
};

} // namespace dovalek
