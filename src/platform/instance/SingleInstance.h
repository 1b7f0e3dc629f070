#pragma once
#include <QObject>
#include <QStringList>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

// One running editor per user. A later start hands the documents of its command line to the
// running instance over a local socket that only the same user can reach, then exits; the
// running instance turns what it receives into signals on its own thread.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Listening,    // this process is now the running instance
        HandedOver,   // the running instance took the request: this process is done
        NoAnswer,     // something holds the socket but did not take the request
        CannotListen, // nobody answered and the socket could not be made
    };

    explicit SingleInstance(const QString &socketPath = defaultSocketPath(), QObject *parent = nullptr);

    // "kordane-<uid>" in the user's runtime folder.
    static QString defaultSocketPath();

    // Blocks for at most a few peer timeouts: meant for start-up, before the window exists.
    Outcome start(const QStringList &commandLineFiles);
    // Connections wait in the socket's queue until the receiver of the signals is ready.
    void acceptRequests();
    QString errorString() const { return m_error; }

    // How long a peer may take to send its request, or to acknowledge ours.
    void setPeerTimeout(int milliseconds) { m_peerTimeout = milliseconds; }

    // Whether the process at the other end of a connected local socket runs as uid.
    static bool peerRunsAs(qintptr socketDescriptor, uid_t uid);

signals:
    void raiseRequested();
    void requestReceived(const QStringList &addresses);

private:
    Outcome handOver(QLocalSocket &socket, const QStringList &addresses);
    bool listen();
    void acceptPendingConnections();
    void serve(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
    QString m_error;
    int m_peerTimeout = 5000;
};
