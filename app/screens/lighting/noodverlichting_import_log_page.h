#pragma once

#include "app/ui/page.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class FileMakerService;

// The live log of a remote import of an inspection's emergency lighting. The
// run starts once the page is shown: the credentials first, then the search,
// the question, the photos and the replacement of the fittings. The page only
// shows what the run reports; leaving it lets the run go on.
class NoodverlichtingImportLogPage : public Page {
    Q_OBJECT
public:
    using ClientFactory =
        std::function<std::unique_ptr<FileMakerService>(const QString& server, const QString& database)>;

    // `onImported` runs after the new fittings are committed (also when this
    // page has gone meanwhile); the register hands over its reload.
    explicit NoodverlichtingImportLogPage(std::int64_t inspectionId, std::function<void()> onImported = {},
                                          QWidget* parent = nullptr);

    // For tests: how the run makes its client (a client that trusts a test
    // server's certificate); nothing restores the real one.
    static void setClientFactory(ClientFactory factory);

    bool isRunning() const { return running_; }
    bool isCancelled() const { return cancelled_; }
    int importedCount() const { return imported_; }
    QStringList logLines() const { return lines_; }
    QPlainTextEdit* logView() const { return log_; }
    QPushButton* closeButton() const { return close_; }

    void appendLine(const QString& line);
    void copyLog();
    void retranslate() override;

Q_SIGNALS:
    // The run has ended (the button reads "Sluiten").
    void runEnded();

private:
    void startRun();
    void endRun(int imported);
    void updateState();

    std::int64_t inspectionId_;
    std::function<void()> onImported_;
    QToolButton* copyButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QStackedWidget* panel_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QLabel* cancelledLabel_ = nullptr;
    QPushButton* close_ = nullptr;
    QStringList lines_;
    bool running_ = true;
    bool cancelled_ = false;
    int imported_ = 0;
};

} // namespace dovalek
