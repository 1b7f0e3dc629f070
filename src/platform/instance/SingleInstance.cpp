#include "SingleInstance.h"

#include "platform/instance/InstanceRequest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(instanceLog, "kordane.instance")

// How often a start waiting for its turn looks at the lock again.
constexpr int lockPollMilliseconds = 5;

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

// What one incoming connection has sent so far.
struct Incoming
{
    QByteArray received;
    bool answered = false;
};

// Reads what the peer has sent; once a whole request is there, queues it to the owner's
// thread, then answers.
void readRequest(QLocalSocket *socket, SingleInstance *owner, Incoming &incoming)
{
    if (incoming.answered) return;
    incoming.received += socket->read(InstanceRequest::maxMessageSize + 1 - incoming.received.size());
    const InstanceRequest::Decoded message = InstanceRequest::decode(incoming.received);
    switch (message.status) {
    case InstanceRequest::Decoded::Status::Incomplete:
        return;
    case InstanceRequest::Decoded::Status::Malformed:
        qCDebug(instanceLog) << "dropped a malformed request";
        drop(socket);
        return;
    case InstanceRequest::Decoded::Status::Complete:
        incoming.answered = true;
        // Queued before the answer: a start that was answered has its documents in line.
        QMetaObject::invokeMethod(owner, [owner, addresses = message.addresses] { owner->deliver(addresses); },
                                  Qt::QueuedConnection);
        socket->write(InstanceRequest::acknowledgement());
        socket->flush();
        socket->disconnectFromServer();
        return;
    }
}

// Runs on the serving thread: reads one request and answers it.
void serve(QLocalSocket *socket, SingleInstance *owner)
{
    socket->setReadBufferSize(InstanceRequest::maxMessageSize);
    // A peer gets one deadline for everything, so that a slow trickle cannot hold it open either.
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, socket, [socket] { drop(socket); });
    deadline->start(owner->peerTimeout());

    auto incoming = std::make_shared<Incoming>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket,
                     [socket, owner, incoming] { readRequest(socket, owner, *incoming); });
    // A connection that waited in the server's queue may have read its bytes already: they
    // would not announce themselves again.
    if (socket->bytesAvailable() > 0) readRequest(socket, owner, *incoming);
}

void acceptPendingConnections(QLocalServer *server, SingleInstance *owner)
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that gave up while the connection waited in the queue.
        if (socket->state() != QLocalSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        // The socket's permissions already keep others out; this holds even if the file's do not.
        if (!SingleInstance::peerRunsAs(socket->socketDescriptor(), ::getuid())) {
            qCWarning(instanceLog) << "refused a connection from another user";
            drop(socket);
            continue;
        }
        serve(socket, owner);
    }
}

} // namespace

SingleInstance::SingleInstance(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath)
{
}

SingleInstance::~SingleInstance()
{
    // The server goes with its thread; a request being read is answered first.
    if (m_serving) {
        m_serving->quit();
        m_serving->wait();
    }
}

QString SingleInstance::defaultSocketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/kordane-%1").arg(::getuid());
}

SingleInstance::Outcome SingleInstance::start(const QStringList &commandLineFiles)
{
    // Resolved here, against this process's folder: the running instance's may differ.
    const QStringList addresses = InstanceRequest::addressesOf(commandLineFiles, QDir::currentPath());

    // One starting process at a time decides between handing over and listening, so none removes
    // the socket of another that has just begun to listen.
    QLockFile decision(m_socketPath + QStringLiteral(".lock"));
    if (!takeTurn(decision)) {
        if (decision.error() == QLockFile::LockFailedError) {
            m_error = QStringLiteral("another start of the program holds %1").arg(decision.fileName());
            return Outcome::NoAnswer;
        }
        m_error = QStringLiteral("cannot create %1").arg(decision.fileName());
        return Outcome::CannotListen;
    }

    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (socket.waitForConnected(m_peerTimeout)) return handOver(socket, addresses);
    const auto error = socket.error();
    if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError) {
        m_error = QStringLiteral("cannot reach the running instance at %1: %2").arg(m_socketPath, socket.errorString());
        return Outcome::NoAnswer;
    }
    // Nobody listens: a socket file still there was left by an instance that died.
    QLocalServer::removeServer(m_socketPath);
    return listen() ? Outcome::Listening : Outcome::CannotListen;
}

bool SingleInstance::takeTurn(QLockFile &decision)
{
    // Each start holds the lock only while it hands over or begins to listen, so a long queue of
    // starts keeps moving: wait as long as the holder changes, and give up only on one that
    // holds it for a few peer timeouts.
    const auto patience = [this] { return std::chrono::milliseconds(3 * m_peerTimeout); };
    qint64 holder = -1;
    QDeadlineTimer stalled(patience());
    while (!decision.tryLock(0)) {
        if (decision.error() != QLockFile::LockFailedError) return false;
        qint64 pid = -1;
        QString host, application;
        if (decision.getLockInfo(&pid, &host, &application) && pid != holder) {
            holder = pid;
            stalled.setRemainingTime(patience());
        }
        if (stalled.hasExpired()) return false;
        QThread::msleep(lockPollMilliseconds);
    }
    return true;
}

SingleInstance::Outcome SingleInstance::handOver(QLocalSocket &socket, const QStringList &addresses)
{
    // Our file names go only to a process of our own user, and only its answer may end this one.
    if (!peerRunsAs(socket.socketDescriptor(), ::getuid())) {
        m_error = QStringLiteral("%1 is served by another user").arg(m_socketPath);
        return Outcome::NoAnswer;
    }
    const QByteArray message = InstanceRequest::encode(addresses);
    if (message.isEmpty()) {
        m_error = QStringLiteral("too many documents to hand to the running instance");
        return Outcome::NoAnswer;
    }
    const QDeadlineTimer deadline(m_peerTimeout);
    auto remaining = [&deadline] { return int(deadline.remainingTime()); };
    socket.write(message);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(remaining())) {}

    const QByteArray expected = InstanceRequest::acknowledgement();
    QByteArray reply;
    while (reply.size() < expected.size()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remaining())) break;
        reply += socket.read(expected.size() - reply.size());
    }
    if (reply != expected) {
        m_error = QStringLiteral("the running instance did not take the request");
        return Outcome::NoAnswer;
    }
    return Outcome::HandedOver;
}

bool SingleInstance::listen()
{
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        m_error = QStringLiteral("cannot listen on %1: %2").arg(m_socketPath, server->errorString());
        return false;
    }
    // Served from now on, while this thread goes on building the editor: a start at the same
    // moment is answered at once, and its request waits here for acceptRequests().
    m_serving.reset(new QThread);
    m_serving->setObjectName(QStringLiteral("kordane-instance"));
    QLocalServer *serving = server.release();
    serving->moveToThread(m_serving.get());
    connect(m_serving.get(), &QThread::finished, serving, &QObject::deleteLater);
    connect(serving, &QLocalServer::newConnection, serving, [serving, this] { acceptPendingConnections(serving, this); });
    connect(m_serving.get(), &QThread::started, serving, [serving, this] { acceptPendingConnections(serving, this); });
    m_serving->start();
    return true;
}

void SingleInstance::deliver(const QStringList &addresses)
{
    if (!m_accepting) {
        m_held << addresses;
        return;
    }
    emit raiseRequested();
    if (!addresses.isEmpty()) emit requestReceived(addresses);
}

void SingleInstance::acceptRequests()
{
    if (m_accepting) return;
    m_accepting = true;
    for (const QStringList &addresses : std::exchange(m_held, {})) deliver(addresses);
}

bool SingleInstance::peerRunsAs(qintptr socketDescriptor, uid_t uid)
{
    if (socketDescriptor < 0) return false;
#if defined(Q_OS_LINUX)
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials)
        return false;
    return credentials.uid == uid;
#else
    uid_t peerUid = 0;
    gid_t peerGid = 0;
    if (::getpeereid(int(socketDescriptor), &peerUid, &peerGid) != 0) return false;
    return peerUid == uid;
#endif
}
