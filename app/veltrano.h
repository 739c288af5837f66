#pragma once

#include "app/ui/busy_overlay.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

namespace dovalek {

class DbQueue;
class Navigator;
class Page;
class SnackMessenger;

// The root of every page: holds the current language, the window's page stack
// and its messages.
class Veltrano : public QWidget {
    Q_OBJECT
public:
    static QString applicationTitle() { return QStringLiteral("Dovalek"); }
    static QStringList supportedLocales() { return {QStringLiteral("nl"), QStringLiteral("en")}; }

    explicit Veltrano(QWidget* parent = nullptr);
    // Every page still makes its last save, and the window waits for it.
    ~Veltrano() override;

    QString locale() const;
    // Switches the language of every page, dialog and control, and of Qt's own
    // standard texts. Never stored: each start is Dutch.
    void setLocale(const QString& locale);
    // Finds the root application above `context` and switches its language;
    // does nothing when `context` has none above it.
    static void setLocale(QWidget* context, const QString& locale);

    // Makes `page` the root of the page stack (the root owns it).
    void setHomePage(Page* page);
    Page* homePage() const;
    Navigator* navigator() const { return navigator_; }
    SnackMessenger* messenger() const { return messenger_; }
    DbQueue* queue() const { return queue_; }

    // The desktop's session manager asks to commit data before a logout.
    // Every pending save runs and is waited for; the desktop waits for the
    // answer, so the event loop runs meanwhile (the window paints, the busy
    // overlay holds input back). When something is not stored the leave
    // question is asked, top first, if `allowsInteraction` grants it. False
    // when the logout should be cancelled: the user stayed, a retried save
    // failed again, or nobody could be asked.
    bool commitData(const std::function<bool()>& allowsInteraction);
    // The session ends (SIGTERM): nothing is asked and no document is waited
    // for. Every pending save starts, waits for a lock end by `saveBy`, and the
    // window closes once the queue is idle, at the latest at `closeBy`.
    void endSession(std::chrono::steady_clock::time_point saveBy, std::chrono::steady_clock::time_point closeBy);
    // The window's close, the session's end or a commit request is under way.
    bool isEnding() const;

Q_SIGNALS:
    void localeChanged(const QString& locale);

protected:
    // The host window hands its close on. While a document is being made the
    // user chooses: wait (the window closes when it is ready) or stop.
    void closeEvent(QCloseEvent* event) override;

private:
    void documentFinished();
    // Runs the event loop until the queue is idle, at most until `until`.
    void settleQueue(std::chrono::steady_clock::time_point until);

    bool closeWhenDocumentsDone_ = false;
    bool ending_ = false;
    bool committing_ = false;
    BusyOverlay::Handle endOverlay_;
    Navigator* navigator_ = nullptr;
    SnackMessenger* messenger_ = nullptr;
    DbQueue* queue_ = nullptr;
};

} // namespace dovalek
