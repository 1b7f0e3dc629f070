#pragma once
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <sys/types.h>

class QLocalSocket;
class QLockFile;
class QThread;

// One running editor per user. A later start hands the documents of its command line to the
// running instance over a local socket that only the same user can reach, then exits. The
// running instance serves the socket on a thread of its own from the moment it listens, so that
// a start is answered as soon as its request is queued, however busy the user interface is and
// however far its own start-up has come; the requests reach the receivers as signals on the
// thread of this object, in the order they came, once acceptRequests() was called.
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
    ~SingleInstance() override;

    // "kordane-<uid>" in the user's runtime folder.
    static QString defaultSocketPath();

    // Blocks while other starts ahead of this one hand over (for as long as they keep doing so),
    // then for at most a few peer timeouts: meant for start-up, before the window exists.
    Outcome start(const QStringList &commandLineFiles);
    // The receivers of the signals are ready: the requests held until now are delivered first.
    void acceptRequests();
    // On this object's thread: a request taken by the serving thread.
    void deliver(const QStringList &addresses);
    QString errorString() const { return m_error; }

    // How long a peer may take to send its request, or to acknowledge ours.
    void setPeerTimeout(int milliseconds) { m_peerTimeout = milliseconds; }
    int peerTimeout() const { return m_peerTimeout; }

    // Whether the process at the other end of a connected local socket runs as uid.
    static bool peerRunsAs(qintptr socketDescriptor, uid_t uid);

signals:
    void raiseRequested();
    void requestReceived(const QStringList &addresses);

private:
    bool takeTurn(QLockFile &decision);
    Outcome handOver(QLocalSocket &socket, const QStringList &addresses);
    bool listen();

    QString m_socketPath;
    std::unique_ptr<QThread> m_serving; // owns the server once this process listens
    QList<QStringList> m_held;          // requests taken before acceptRequests()
    bool m_accepting = false;
    QString m_error;
    std::atomic<int> m_peerTimeout = 5000;
};
