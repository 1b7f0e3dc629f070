/*
 * Tests SingleInstance over real local sockets: the first start listens, later ones hand over
 * their documents and end, and peers that send something else are dropped. The socket path, in a
 * folder made anew for each test, is all that the instances share. The listening instance lives on
 * the test's thread, whose event loop must run for its signals to arrive, and the other starts run
 * on threads of their own. Requests are reported only after acceptRequests().
 */
#include "platform/instance/InstanceRequest.h"
#include "platform/instance/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Outcome = SingleInstance::Outcome;

namespace {

// A starting program blocks while it hands over, so the second instance runs on a thread of its
// own while this one serves as the running instance's user-interface thread does.
Outcome startElsewhere(const QString &socketPath, const QStringList &files, int peerTimeout = 5000)
{
    // Starts as a value that no caller expects, so a sender that never ran shows up as a failure.
    Outcome outcome = Outcome::CannotListen;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        SingleInstance second(socketPath);
        second.setPeerTimeout(peerTimeout);
        outcome = second.start(files);
    }));
    QEventLoop loop;
    // The loop belongs to this thread and finished() is emitted on the sender's, so the quit is
    // queued. A sender that ends before exec() begins therefore still ends the loop.
    QObject::connect(sender.get(), &QThread::finished, &loop, &QEventLoop::quit);
    sender->start();
    loop.exec();
    // finished() is emitted shortly before the thread is really over. wait() closes that gap, so
    // that outcome is read after its last write and the QThread is not destroyed while running.
    sender->wait();
    return outcome;
}

// Builds the 10 bytes before a request's body: four letters, a 2-byte version and a 4-byte size,
// big-endian as QDataStream writes by default. header(20) ends in 00 01 00 00 00 14. The size is
// only declared, so a test can promise more or less than it sends.
QByteArray header(quint32 declaredBodySize, quint16 version = 1)
{
    QByteArray bytes("KRDN");
    // Append keeps the four letters already in the array; the stream would otherwise write over
    // them.
    QDataStream out(&bytes, QIODevice::Append);
    out << version << declaredBodySize;
    return bytes;
}

// What a crashed instance leaves: a socket file that nobody listens on any more.
bool leaveStaleSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // A name as long as sun_path is refused too, since the closing null needs a byte. The
    // structure was zeroed, so that null is already in place after the copy.
    if (name.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() creates the socket file, and closing the descriptor does not remove it. That leaves a
    // file to which connections are refused.
    const bool bound = ::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                       && ::listen(descriptor, 1) == 0;
    ::close(descriptor);
    return bound;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_socketPath;

private slots:
    void init()
    {
        // Runs before each test and each data row. Assigning the new folder destroys the previous
        // QTemporaryDir, which deletes its folder with any socket or lock file left there.
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        // The short name matters: the whole path has to fit in sun_path, which holds only about a
        // hundred bytes.
        m_socketPath = m_folder->filePath("s");
    }

    void firstStartListensOnAPrivateSocket()
    {
        SingleInstance first(m_socketPath);
        QCOMPARE(first.start({}), Outcome::Listening);
        const QFileInfo socket(m_socketPath);
        QVERIFY(socket.exists());
        QCOMPARE(socket.ownerId(), ::getuid());
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                            | QFile::WriteOther | QFile::ExeOther;
        // Only the bits for group and others are looked at; the owner's may be set in whatever way
        // listening needs.
        QCOMPARE(socket.permissions() & others, QFile::Permissions());
    }

    void secondStartHandsOverItsDocuments_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("one document") << QStringList{"file:///home/ana/app.js"};
        QTest::newRow("several, with spaces and accents")
            << QStringList{"file:///tmp/a%20b.js", "file:///tmp/%C3%A9t%C3%A9.js", "file:///tmp/c.js"};
        // An address that names no file has to arrive unchanged, as the comparison is with the
        // very list that was sent.
        QTest::newRow("own scheme") << QStringList{"kordaneuri://"};
        QTest::newRow("no document: only brought to the front") << QStringList{};
    }

    void secondStartHandsOverItsDocuments()
    {
        QFETCH(QStringList, files);
        SingleInstance first(m_socketPath);
        QCOMPARE(first.start({}), Outcome::Listening);
        first.acceptRequests();
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        QSignalSpy received(&first, &SingleInstance::requestReceived);

        QCOMPARE(startElsewhere(m_socketPath, files), Outcome::HandedOver);
        // The answer leaves before the signals, so they may still be on their way.
        QTRY_COMPARE(raised.count(), 1);
        // Checked without waiting again, so requestReceived must have been emitted by the time
        // raiseRequested is seen. A start without documents raises the window but reports no
        // request.
        QCOMPARE(received.count(), files.isEmpty() ? 0 : 1);
        if (!files.isEmpty()) QCOMPARE(received[0][0].toStringList(), files);

        // The running instance keeps serving.
        QCOMPARE(startElsewhere(m_socketPath, {"file:///next.js"}), Outcome::HandedOver);
        // The spies keep counting from the first hand-over, so the second one brings the total to
        // 2.
        QTRY_COMPARE(raised.count(), 2);
        QCOMPARE(received.last()[0].toStringList(), QStringList{"file:///next.js"});
    }

    // The receivers may keep the thread busy, or end the program: the answer must be out first.
    void answerIsOutBeforeTheReceiversRun()
    {
        SingleInstance first(m_socketPath);
        QCOMPARE(first.start({}), Outcome::Listening);
        first.acceptRequests();

        Outcome outcome = Outcome::CannotListen;
        std::unique_ptr<QThread> sender(QThread::create([&] {
            SingleInstance second(m_socketPath);
            outcome = second.start({"file:///a.js"});
        }));
        bool senderFinishedMeanwhile = false;
        // Runs inside the signal and blocks this thread until the sender ends. If the answer were
        // sent only after the receivers returned, the sender could not get it while this waits.
        connect(&first, &SingleInstance::requestReceived, this,
                [&] { senderFinishedMeanwhile = sender->wait(QDeadlineTimer(20000)); });
        sender->start();
        QTRY_VERIFY_WITH_TIMEOUT(sender->isFinished(), 20000);
        QVERIFY(senderFinishedMeanwhile);
        // Rules out a sender that finished during the wait only because it had given up.
        QCOMPARE(outcome, Outcome::HandedOver);
    }

    // Many starts at once while the running instance's own thread is busy (here: blocked until
    // they are all done): each is answered as soon as its request is queued, and none is lost.
    void aBurstOfStartsIsAnsweredWhileTheInterfaceIsBusy()
    {
        SingleInstance first(m_socketPath);
        QCOMPARE(first.start({}), Outcome::Listening);
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::requestReceived);

        constexpr int starts = 100;
        // Sized in advance and never resized, so each thread can write its own element while the
        // others write theirs. The threads capture i by value because the loop goes on changing
        // it.
        std::vector<Outcome> outcomes(starts, Outcome::CannotListen);
        std::vector<std::unique_ptr<QThread>> senders;
        for (int i = 0; i < starts; ++i) {
            senders.emplace_back(QThread::create([this, &outcomes, i] {
                SingleInstance other(m_socketPath);
                outcomes[size_t(i)] = other.start({QString("file:///burst/f%1.js").arg(i)});
            }));
        }
        for (const auto &sender : senders) sender->start();
        // wait() blocks without handling events, so a start can finish here only if it is answered
        // without this thread's event loop.
        for (const auto &sender : senders) QVERIFY(sender->wait());
        QCOMPARE(std::count(outcomes.begin(), outcomes.end(), Outcome::HandedOver), starts);

        // Delivered once this thread serves again, each request once.
        QTRY_COMPARE(received.count(), starts);
        QSet<QString> files;
        for (const QList<QVariant> &request : received) files.insert(request[0].toStringList().value(0));
        // The count alone would not show a request delivered twice in place of a lost one; then
        // only 99 different names would be left.
        QCOMPARE(files.size(), starts);
    }

    // Starts at the same moment: the first listens, and the others hand over while it is still
    // building its window, its thread handling events all along. Each of their documents arrives.
    void startsAtTheSameMomentEachDeliverTheirDocument_data()
    {
        QTest::addColumn<int>("starts");
        QTest::newRow("2") << 2;
        QTest::newRow("5") << 5;
        QTest::newRow("8") << 8;
    }
    void startsAtTheSameMomentEachDeliverTheirDocument()
    {
        QFETCH(int, starts);
        SingleInstance first(m_socketPath);
        QSignalSpy received(&first, &SingleInstance::requestReceived);
        // The first start keeps its own document: f0 is never sent through the socket, and the end
        // of the test checks that it is not reported.
        QCOMPARE(first.start({"file:///race/f0.js"}), Outcome::Listening);
        std::vector<Outcome> outcomes(size_t(starts - 1), Outcome::CannotListen);
        std::vector<std::unique_ptr<QThread>> others;
        // Counts from 1 because f0 belongs to the first start. With 5 starts the others send f1 to
        // f4 and write elements 0 to 3.
        for (int i = 1; i < starts; ++i) {
            others.emplace_back(QThread::create([this, &outcomes, i] {
                SingleInstance other(m_socketPath);
                outcomes[size_t(i - 1)] = other.start({QString("file:///race/f%1.js").arg(i)});
            }));
        }
        for (const auto &other : others) other->start();

        // Start-up goes on, events and all, until every other start is done.
        const auto allDone = [&others] {
            return std::all_of(others.begin(), others.end(), [](const auto &other) { return other->isFinished(); });
        };
        // Events are handled during this wait, so a request reported too early would reach the spy
        // and fail the check for 0 below.
        QTRY_VERIFY_WITH_TIMEOUT(allDone(), 20000);
        QCOMPARE(std::count(outcomes.begin(), outcomes.end(), Outcome::HandedOver), starts - 1);
        QCOMPARE(received.count(), 0); // held until the editor is ready for them

        first.acceptRequests();
        // The requests queued before acceptRequests() must now all come out, without any new
        // connection to set them off.
        QTRY_COMPARE(received.count(), starts - 1);
        QSet<QString> files;
        for (const QList<QVariant> &request : received) files.insert(request[0].toStringList().value(0));
        QCOMPARE(files.size(), starts - 1);
        QVERIFY(!files.contains("file:///race/f0.js"));
    }

    // A start that finds the decision held, with no progress, gives up after a few peer timeouts.
    void aStuckHolderOfTheDecisionIsGivenUpOn()
    {
        // Takes the lock file beside the socket, by which starts decide who listens. The start
        // must end with NoAnswer and not listen without the lock, hence the check that no socket
        // file appeared.
        QLockFile held(m_socketPath + ".lock");
        QVERIFY(held.tryLock(0));
        QCOMPARE(startElsewhere(m_socketPath, {"file:///a.js"}, 20), Outcome::NoAnswer);
        QVERIFY(!QFileInfo::exists(m_socketPath));
    }

    void relativePathsAreResolvedBeforeTheyLeave()
    {
        SingleInstance first(m_socketPath);
        QCOMPARE(first.start({}), Outcome::Listening);
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::requestReceived);

        QVERIFY(QDir(m_folder->path()).mkpath("work/src"));
        // The current folder belongs to the whole process, so the sender's thread sees the change
        // as well. It is set back before the outcome is checked, because a failing check leaves
        // the function and later tests would run in the wrong folder.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_folder->filePath("work")));
        // From the folder work, src/a.js becomes work/src/a.js and ../b.js lands beside work.
        // Neither file exists, so resolving must not depend on finding them.
        const Outcome outcome = startElsewhere(m_socketPath, {"src/a.js", "../b.js"});
        QVERIFY(QDir::setCurrent(previous));

        QCOMPARE(outcome, Outcome::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        const QString folder = QFileInfo(m_folder->path()).absoluteFilePath();
        QCOMPARE(received[0][0].toStringList(),
                 (QStringList{QUrl::fromLocalFile(folder + "/work/src/a.js").toString(QUrl::FullyEncoded),
                              QUrl::fromLocalFile(folder + "/b.js").toString(QUrl::FullyEncoded)}));
    }

    void badPeerIsDroppedAndTheNextOneServed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("silent") << QByteArray();
        // The length is given because the text begins with a null byte, where a constructor
        // without a length would stop and make an empty array.
        QTest::newRow("garbage") << QByteArray("\x00\xff garbage \x01\x02", 14);
        // Only the four letters differ: the version and size of a normal header follow them.
        QTest::newRow("wrong magic") << QByteArray("KRDX") + header(0).mid(4);
        // The declared size of 8 matches the 8 bytes sent, so this peer is not dropped for a wrong
        // length.
        QTest::newRow("unknown version") << header(8, 9) + QByteArray(8, '\0');
        // Declares 4294967295 bytes and sends none of them.
        QTest::newRow("huge declared size") << header(0xFFFFFFFFu);
        QTest::newRow("oversized, and sent") << header(2 * InstanceRequest::maxMessageSize)
                                                     + QByteArray(2 * InstanceRequest::maxMessageSize, 'a');
        // 7 of the 10 header bytes: the letters, the version and the first byte of the size.
        QTest::newRow("truncated header") << header(20).left(7);
        QTest::newRow("truncated body") << InstanceRequest::encode({"file:///a.js"}).chopped(3);
        // A complete request is refused as a whole when more bytes follow it; the document in it
        // must not be reported.
        QTest::newRow("bytes after the request") << InstanceRequest::encode({"file:///a.js"}) + "more";
    }

    void badPeerIsDroppedAndTheNextOneServed()
    {
        QFETCH(QByteArray, bytes);
        SingleInstance first(m_socketPath);
        QCOMPARE(first.start({}), Outcome::Listening);
        first.acceptRequests();
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        QSignalSpy received(&first, &SingleInstance::requestReceived);

        // Short, so that the silent and truncated peers are given up quickly.
        first.setPeerTimeout(50);
        QLocalSocket peer;
        peer.connectToServer(m_socketPath);
        QVERIFY(peer.waitForConnected());
        QSignalSpy closed(&peer, &QLocalSocket::disconnected);
        peer.write(bytes);
        QVERIFY(closed.wait());
        // An answer here would tell a sender that its documents had been taken over, and it would
        // end without opening them.
        QVERIFY(peer.readAll().isEmpty()); // never acknowledged
        QCOMPARE(raised.count(), 0);
        QCOMPARE(received.count(), 0);

        // Back to a long timeout, as 50 ms could also cut off the good start on a busy machine.
        first.setPeerTimeout(5000);
        QCOMPARE(startElsewhere(m_socketPath, {"file:///good.js"}), Outcome::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received[0][0].toStringList(), QStringList{"file:///good.js"});
    }

    void silentPeerDoesNotHoldUpOthers()
    {
        SingleInstance first(m_socketPath);
        QCOMPARE(first.start({}), Outcome::Listening);
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::requestReceived);

        QLocalSocket silent;
        silent.connectToServer(m_socketPath);
        QVERIFY(silent.waitForConnected());
        // Promises a body of 100 bytes that never comes, so the running instance is left waiting
        // for this peer.
        silent.write(header(100));
        QVERIFY(silent.waitForBytesWritten());

        QCOMPARE(startElsewhere(m_socketPath, {"file:///meanwhile.js"}), Outcome::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        // The silent peer is still connected, so the other start was served beside it and not
        // after it had been dropped.
        QCOMPARE(silent.state(), QLocalSocket::ConnectedState);
    }

    void staleSocketFileIsReplaced()
    {
        QVERIFY(leaveStaleSocket(m_socketPath));
        QVERIFY(QFileInfo::exists(m_socketPath));

        SingleInstance first(m_socketPath);
        // Binding to a path that already exists fails, so start() can listen here only by getting
        // rid of the old file first.
        QCOMPARE(first.start({}), Outcome::Listening);
        first.acceptRequests();
        QSignalSpy received(&first, &SingleInstance::requestReceived);
        QCOMPARE(startElsewhere(m_socketPath, {"file:///after-crash.js"}), Outcome::HandedOver);
        QTRY_COMPARE(received.count(), 1);
    }

    // Something that listens on the socket but never answers is not replaced: the start gives up.
    void unansweringInstanceIsNotReplaced()
    {
        QLocalServer mute;
        // Unlike the stale file, this socket accepts a connection, and nothing ever reads from it.
        // That is what tells a busy instance from a crashed one, so the file and its listener must
        // both be left alone.
        QVERIFY(mute.listen(m_socketPath));
        QCOMPARE(startElsewhere(m_socketPath, {"file:///a.js"}, 50), Outcome::NoAnswer);
        QVERIFY(QFileInfo::exists(m_socketPath));
        QVERIFY(mute.isListening());
    }

    void placeWhereNothingCanListenIsReported_data()
    {
        QTest::addColumn<QString>("folderToMake");
        QTest::addColumn<QString>("socketName");
        // The two rows block the path in different ways: in this one a folder already has the
        // socket's name, in the next the folder that should hold the socket does not exist.
        QTest::newRow("folder in the way of the socket") << "s" << "s";
        QTest::newRow("missing folder") << "" << "missing/s";
    }

    void placeWhereNothingCanListenIsReported()
    {
        QFETCH(QString, folderToMake);
        QFETCH(QString, socketName);
        if (!folderToMake.isEmpty()) QVERIFY(QDir(m_folder->path()).mkdir(folderToMake));
        SingleInstance first(m_folder->filePath(socketName));
        QCOMPARE(first.start({}), Outcome::CannotListen);
        QVERIFY(!first.errorString().isEmpty());
    }

    void peerRunsAs_data()
    {
        QTest::addColumn<bool>("ownUser");
        QTest::newRow("own user accepted") << true;
        QTest::newRow("another user refused") << false;
    }

    void peerRunsAs()
    {
        QFETCH(bool, ownUser);
        int ends[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        // Both ends of the pair belong to this process, so asking for the next user id stands for
        // a foreign peer without needing a second account.
        const uid_t uid = ownUser ? ::getuid() : ::getuid() + 1;
        QCOMPARE(SingleInstance::peerRunsAs(ends[0], uid), ownUser);
        QCOMPARE(SingleInstance::peerRunsAs(ends[1], uid), ownUser);
        ::close(ends[0]);
        ::close(ends[1]);
    }

    // A pipe has no peer to ask about and -1 is no descriptor. Both make the lookup fail, and a
    // failed lookup must count as a refusal.
    void peerOfSomethingThatIsNoSocketIsRefused()
    {
        int pipeEnds[2];
        QCOMPARE(::pipe(pipeEnds), 0);
        QVERIFY(!SingleInstance::peerRunsAs(pipeEnds[0], ::getuid()));
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        QVERIFY(!SingleInstance::peerRunsAs(-1, ::getuid()));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
