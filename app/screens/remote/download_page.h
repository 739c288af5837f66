#pragma once

#include "app/ui/busy_overlay.h"
#include "app/ui/data_page.h"

#include <QStringList>

#include <cstdint>

class QLabel;
class QToolButton;

namespace dovalek {

class SectionHeader;
class TextField;

// Takes one report of the remote inspection system over into the inspection:
// asks the connection data, logs in, lets the inspector pick one of the
// owner's reports and applies it in one transaction. Shows the record file of
// the last download and the photo log of the last run.
class DownloadPage : public DataPage {
    Q_OBJECT
public:
    // The record file's text; empty when there is none or it cannot be read.
    static QString readRecordFile(std::int64_t inspectionId);

    explicit DownloadPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    QToolButton* importButton() const { return import_; }
    TextField* recordField() const { return record_; }
    QLabel* photoLog() const { return log_; }
    bool isRunning() const { return running_; }

    // The whole download run, started by the app-bar button.
    void startRun();
    // The photo log of the last run; hidden when empty.
    void showLog(const QStringList& lines);

    void reload() override;
    void retranslate() override;

Q_SIGNALS:
    // A run has ended, however it ended.
    void runEnded();

private:
    struct Run;
    void search(std::shared_ptr<Run> run);
    void pick(std::shared_ptr<Run> run);
    void fetch(std::shared_ptr<Run> run);
    void fail(const QString& message);
    void endRun(bool announce = true);

    std::int64_t inspectionId_;
    QToolButton* import_ = nullptr;
    SectionHeader* section_ = nullptr;
    TextField* record_ = nullptr;
    QLabel* logHeading_ = nullptr;
    QLabel* log_ = nullptr;
    BusyOverlay::Handle busy_;
    bool running_ = false;
};

} // namespace dovalek
