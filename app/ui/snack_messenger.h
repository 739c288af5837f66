#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace dovalek {

// One message at the bottom of the window.
struct SnackMessage {
    static constexpr std::chrono::milliseconds standard{4000};
    static constexpr std::chrono::milliseconds short1s{1000};
    static constexpr std::chrono::milliseconds short2s{2000};

    SnackMessage(QString message = {})
        : text(std::move(message))
    {
    }
    static SnackMessage failure(QString message)
    {
        SnackMessage m(std::move(message));
        m.error = true;
        return m;
    }

    QString text;
    // How long it stays; nothing means until the user dismisses it.
    std::optional<std::chrono::milliseconds> duration = standard;
    QString actionLabel;
    std::function<void()> onAction;
    bool error = false;
    // A message that stays until dismissed belongs to the page that raised it
    // (Page::showSnack sets it): it ends when that page is left, so its action
    // never outlives the page that would carry it out.
    QPointer<QWidget> owner;
    bool owned = false;
};

// The messages of one main window: a queue shown one at a time at the bottom
// centre. It belongs to the window, not to a page, so a message outlives the
// page that raised it, and it stays on screen while a modal dialog is open.
class SnackMessenger : public QWidget {
    Q_OBJECT
public:
    // Place it as a direct child of the main window's content.
    explicit SnackMessenger(QWidget* window);

    // The messenger of the window that shows `widget`; nullptr when none.
    static SnackMessenger* of(const QWidget* widget);
    // Shows through the messenger of `context`'s window; logs when there is none.
    static void post(const QWidget* context, const SnackMessage& message);

    void show(const SnackMessage& message);
    void dismiss();
    bool isShowing() const { return current_.has_value(); }
    QString currentText() const { return current_ ? current_->text : QString(); }
    int queued() const { return int(queue_.size()); }

Q_SIGNALS:
    void messageShown(const QString& text);
    // The bar came, went or moved: what stands at the window's bottom makes room.
    void placed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showNext();
    void place();
    void watchOwner();

    std::deque<SnackMessage> queue_;
    std::optional<SnackMessage> current_;
    QTimer timer_;
    QPointer<QWidget> watchedOwner_;
    QLabel* label_ = nullptr;
    QPushButton* action_ = nullptr;
    QToolButton* close_ = nullptr;
};

} // namespace dovalek
