#pragma once

#include "app/remote/filemaker_service.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dovalek {

class NoodverlichtingImportLogPage;

// One run of the remote emergency-lighting import. It lives on the UI thread
// apart from its page, so that the run goes on when the page is left; its
// jobs run on the global pool and own the client, and the session ends off
// the UI thread however the run ends. It deletes itself when the run is over.
class NoodverlichtingImportRun : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoodverlichtingImportRun)
public:
    struct Login {
        QString server;
        QString database;
        QString idEigenaar;
        QString uuidObject;
        QString userName;
        QString password;
    };

    // `onImported` runs on the UI thread after the new fittings are committed.
    NoodverlichtingImportRun(NoodverlichtingImportLogPage* page, std::int64_t inspectionId, Login login,
                             std::unique_ptr<FileMakerService> client, std::function<void()> onImported);
    ~NoodverlichtingImportRun() override;

    void start();

Q_SIGNALS:
    // From the worker threads; queued to the page.
    void logLine(const QString& line);
    // The run is over; `imported` fittings were stored.
    void ended(int imported);

private:
    struct Session;
    void searched(bool proceed, int found);
    void confirm(int found);
    void applied(int imported);
    // Ends the session in a job of its own, then ends the run.
    void finishWithLogout(int imported);

    QPointer<NoodverlichtingImportLogPage> page_;
    std::int64_t inspectionId_;
    std::shared_ptr<Session> session_;
    std::function<void()> onImported_;
};

} // namespace dovalek
