#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {

const char LockFileName[] = "tessarin.lock";
const QByteArray ShowRequest = QByteArrayLiteral("show\n");
constexpr int ConnectWaitMs = 2000;
constexpr int HandOverAttempts = 10;
constexpr unsigned long HandOverPauseMs = 200;

} // namespace

SingleInstance::SingleInstance(const QString& programDir, QObject* parent)
    : QObject(parent)
    , m_programDir(programDir)
    , m_lock(QDir(programDir).filePath(QString::fromLatin1(LockFileName)))
{
    // Only a lock whose process has gone is stale, however old it is.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockPath() const
{
    return QDir(m_programDir).filePath(QString::fromLatin1(LockFileName));
}

QString SingleInstance::serverName() const
{
    // The socket lives in the user's runtime folder (owner-only) under a
    // name made from the directory, so copies in other directories and other
    // users' copies never meet. A socket path is short: the name is a digest.
    const QByteArray dir = QFileInfo(m_programDir).absoluteFilePath().toUtf8();
    const QString id = QString::fromLatin1(QCryptographicHash::hash(dir, QCryptographicHash::Sha256).toHex().left(24));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tessarin-%1-%2").arg(uint(::getuid())).arg(id));
}

SingleInstance::Claim SingleInstance::claim()
{
    if (m_lock.tryLock(0)) {
        QFile::setPermissions(lockPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        listen();
        return Claim::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // No lock can be written here (a read-only directory): nothing
        // guards against a second copy, and nothing stops this one.
        listen();
        return Claim::First;
    }
    // The running copy listens a moment after it took the lock.
    for (int attempt = 0; attempt < HandOverAttempts; ++attempt) {
        if (handOver())
            return Claim::Handed;
        QThread::msleep(HandOverPauseMs);
    }
    return Claim::Unknown;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName();
    // A socket left by a copy that died; the lock says none runs now.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            auto answer = [this, peer] {
                if (!peer->canReadLine())
                    return;
                const QByteArray line = peer->readLine(64);
                peer->disconnectFromServer();
                if (line == ShowRequest)
                    Q_EMIT activationRequested();
            };
            connect(peer, &QLocalSocket::readyRead, this, answer);
            answer();
        }
    });
    return true;
}

bool SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(ConnectWaitMs))
        return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(ConnectWaitMs))
        return false;
    socket.disconnectFromServer();
    return true;
}
