#include "app/single_instance.h"

#include "app/utils/app_exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace dovalek {

namespace {

// Long enough for a running program busy with its start to answer.
constexpr int kAnswerMs = 3000;

// What the running program answers a later start.
constexpr char kAnswerBusy[] = "busy";

QString canonicalFolder(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

SingleInstance::SingleInstance(QString dataFolder, QObject* parent)
    : QObject(parent)
    , folder_(canonicalFolder(dataFolder))
    , lock_(lockFilePath(folder_))
{
    // Never stale by age: only a lock whose program has died is taken over.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFilePath(const QString& dataFolder)
{
    return QDir(canonicalFolder(dataFolder)).filePath(QStringLiteral("veltrano.lock"));
}

QString SingleInstance::serverName(const QString& dataFolder)
{
    // A hash keeps the name short enough for a socket path, whatever the folder.
    const QByteArray hash =
        QCryptographicHash::hash(canonicalFolder(dataFolder).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("veltrano-") + QString::fromLatin1(hash.left(32));
}

SingleInstance::Claim SingleInstance::claim()
{
    if (lock_.isLocked())
        return Claim::First;
    QDir().mkpath(folder_);
    if (lock_.tryLock(0)) {
        listen_();
        return Claim::First;
    }
    if (lock_.error() != QLockFile::LockFailedError)
        throw AppException(QStringLiteral("De gegevensmap %1 kan niet worden vergrendeld").arg(folder_));

    QLocalSocket socket;
    socket.connectToServer(serverName(folder_));
    if (!socket.waitForConnected(kAnswerMs))
        return Claim::AlreadyRunning;
    socket.write("activate\n");
    const bool sent = socket.waitForBytesWritten(kAnswerMs);
    // The answer comes at once from a program whose event loop runs; one
    // that sends none (gone meanwhile, or stuck) was still asked.
    QByteArray answer = socket.readAll();
    while (!answer.contains('\n') && socket.waitForReadyRead(kAnswerMs))
        answer += socket.readAll();
    socket.disconnectFromServer();
    if (answer.trimmed() == kAnswerBusy)
        return Claim::Busy;
    return sent || !answer.isEmpty() ? Claim::HandedOver : Claim::AlreadyRunning;
}

void SingleInstance::listen_()
{
    const QString name = serverName(folder_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket of that name is left over from a program
    // that died.
    QLocalServer::removeServer(name);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections_);
    // Without the socket a later start still finds the lock and says so; the
    // program runs on.
    server_->listen(name);
}

void SingleInstance::acceptConnections_()
{
    const bool busy = busy_ && busy_();
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(busy ? QByteArray(kAnswerBusy) + '\n' : QByteArrayLiteral("ok\n"));
        // The later start hangs up once it has read the answer; closing first
        // could cut off its knock, and with it the answer.
        QTimer::singleShot(kAnswerMs, socket, [socket] { socket->disconnectFromServer(); });
    }
    Q_EMIT activationRequested();
}

} // namespace dovalek
