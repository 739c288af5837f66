#pragma once

#include <QString>
#include <QWidget>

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

    // For the end of a session (logout, shutdown): every editor writes what
    // waits for its debounce, and the queue finishes it. Blocks until then.
    void flushPendingSaves();

Q_SIGNALS:
    void localeChanged(const QString& locale);

protected:
    // The host window hands its close on. While a document is being made the
    // user chooses: wait (the window closes when it is ready) or stop.
    void closeEvent(QCloseEvent* event) override;

private:
    void documentFinished();

    bool closeWhenDocumentsDone_ = false;
    Navigator* navigator_ = nullptr;
    SnackMessenger* messenger_ = nullptr;
    DbQueue* queue_ = nullptr;
};

} // namespace dovalek
