#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace dovalek {

// One running program per user data folder, so that two windows never work on
// one database. The first start holds a lock file in the folder and listens
// on a local socket named after it; a later start asks that program to bring
// its window to the front and ends. The running program answers whether it is
// busy ending (saving before its window closes), so that the later start can
// say so. A lock left by a program that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)
public:
    enum class Claim {
        First, // this start holds the folder
        HandedOver, // the running program was asked for its window
        Busy, // the running program answered that it is busy ending
        AlreadyRunning, // a running program holds the folder but could not be reached
    };

    explicit SingleInstance(QString dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder's lock, or hands this start over to the program that
    // holds it. Throws AppException when the folder cannot be locked at all.
    Claim claim();

    // Asked whenever a later start knocks: true while this program is busy ending.
    void setBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }

    static QString lockFilePath(const QString& dataFolder);
    static QString serverName(const QString& dataFolder);

Q_SIGNALS:
    // A later start on the same folder asked for the window.
    void activationRequested();

private:
    void listen_();
    void acceptConnections_();

    QString folder_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    std::function<bool()> busy_;
};

} // namespace dovalek
