#include "host/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace orlix::host {

namespace {

// What a later start sends; anything else on the socket is ignored.
constexpr char showRequest[] = "show\n";
constexpr qint64 requestLimit = 64;

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
    , _socketPath(QDir(folder).filePath(QStringLiteral("orlix.socket")))
    , _lock(QDir(folder).filePath(QStringLiteral("orlix.lock")))
{
    // A lock is never taken over for its age, only when its owner is gone.
    _lock.setStaleLockTime(0);
    connect(&_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance()
{
    _server.close();
}

QString SingleInstance::defaultFolder()
{
    // The runtime folder is the user's alone (mode 0700); Qt makes one when the session has none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    return folder;
}

bool SingleInstance::claim()
{
    if (!_lock.tryLock(0))
        return false;
    // The lock is ours, so a socket left there belongs to a copy that was killed.
    QLocalServer::removeServer(_socketPath);
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    _server.listen(_socketPath); // without it later starts cannot reach us, but still end
    return true;
}

bool SingleInstance::askRunningCopyToShow(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy hangs up once it has read the request.
    return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(timeoutMs);
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray request = socket->read(requestLimit);
            if (request.startsWith(QByteArray(showRequest)))
                Q_EMIT showRequested();
            socket->disconnectFromServer();
        });
    }
}

} // namespace orlix::host
