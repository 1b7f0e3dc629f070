/*
 * Runs the store on real files in a temporary folder and judges it by what a newly made store
 * loads from them. logState and writeState set the state, capture it with key 1 for its single
 * tab, and log it or write it whole; both return an error text, so an empty optional means
 * success. Kills are played by putting back earlier file contents, damage by changing bytes, and a
 * full disk by a limit on file size. The state file and the log beside it are the only link
 * between stores, and they are cleared before each test.
 */
#include "EditLogFixture.h"
#include "platform/state/ViewStateStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace editLogFixture;

// The view-state store with its edit log on disk: what a restart reads after each step, after
// a kill at each point of a full write, and after the faults a disk can have.
class TestLoggedStore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Set again by init before each test; the log's path is this one with ".log" added.
    QString m_file;

    // A file that cannot be opened reads as empty, so tests that expect a file to be gone ask
    // QFile::exists instead.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed check in a helper returns from the helper only: the failure is recorded, but the
    // calling test goes on.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // The caret follows the end of the text, so a change of length gives two records, one for the
    // text and one for the selection.
    static QVariantMap tabsOf(const QString &text)
    {
        Editor editor;
        editor.text = text;
        editor.deb = editor.fin = int(text.size());
        return tabs({editor.stack()});
    }
    // The text of the first tab a new store loads from file.
    static QString loadedText(const QString &file, ViewStateStore *loaded = nullptr)
    {
        // With a store passed in, that one does the loading, so the caller can ask it for its
        // replay problem or log on with it; own is then never loaded. Loading is not just reading:
        // it can cut the log or move it aside, so a second load may find other files than the
        // first.
        ViewStateStore own(file);
        ViewStateStore &store = loaded ? *loaded : own;
        if (!store.load()) return "<unreadable>";
        const QVariantList stacks = store.property("navigatorState").toMap().value("tabs").toList();
        if (stacks.isEmpty()) return "<none>";
        return plain(stacks.first().toMap()["source"].toList().first().toMap()["data"].toMap()["are"]).toString();
    }
    static std::optional<QString> logState(ViewStateStore &store, const QString &text)
    {
        // The key 1 stays the same from call to call and from store to store, so the tab counts as
        // the same one and its change can be told in records.
        store.setProperty("navigatorState", tabsOf(text));
        return store.capture({1}).log();
    }
    static std::optional<QString> writeState(ViewStateStore &store, const QString &text)
    {
        store.setProperty("navigatorState", tabsOf(text));
        return store.capture({1}).write();
    }
    // Runs step with writes limited to limit bytes per file, as a disk that fills up.
    template<typename Step>
    static auto withFileSizeLimit(rlim_t limit, Step step)
    {
        // A write past the limit raises SIGXFSZ, which by default ends the process; ignored, it
        // makes the write fail with an error instead. So the signal is ignored before the limit is
        // set and handled as before only after the limit is lifted. Only the soft limit is
        // lowered, as a process may raise that again up to the hard one. The limit binds the whole
        // process, so step should do nothing but the write under test.
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        small.rlim_cur = limit;
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        auto result = step();
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        return result;
    }

private slots:
    // QtTest calls this before each test function. All tests share one folder, so a state, a log
    // or a log kept aside by an earlier test has to go first.
    void init()
    {
        m_file = m_dir.filePath("viewState.kds");
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files)) QFile::remove(m_dir.filePath(name));
    }

    void typingIsLoggedWhileTheStateStaysAsWritten()
    {
        ViewStateStore store(m_file);
        QVERIFY(!logState(store, QString(5000, 'a'))); // no state yet: written whole
        const QByteArray state = readFile(m_file);
        // The whole write has started a new log with a header and no records, which is the size
        // the growth below is measured from.
        const qint64 started = QFileInfo(store.logPath()).size();
        QCOMPARE(started, qint64(EditLog::headerSize));
        QString text(5000, 'a');
        // The letters go into the middle, so both ends of the text stay common. The 20 keys
        // together must stay under 20 * 120 = 2400 bytes, less than half the characters of a
        // single copy of the text.
        for (int i = 0; i < 20; ++i) {
            text.insert(2500, QChar('b'));
            QVERIFY(!logState(store, text));
        }
        QCOMPARE(readFile(m_file), state);
        // A key costs its records, not the text.
        QVERIFY(QFileInfo(store.logPath()).size() - started < 20 * 120);
        ViewStateStore loaded(m_file);
        QCOMPARE(loadedText(m_file, &loaded), text);
        QCOMPARE(loaded.replayedRecords(), 40); // the text and the selection, per key
        QVERIFY(!loaded.replayProblem());
        // Loaded, the store logs on from there.
        text += "c";
        QVERIFY(!logState(loaded, text));
        QCOMPARE(loadedText(m_file), text);
    }

    // A trip to the background logs the capture, then writes the state whole from it and starts
    // a new log: a kill at any point of it loses nothing.
    void aKillAtAnyPointOfAFullWriteLosesNothing()
    {
        ViewStateStore store(m_file);
        QVERIFY(!writeState(store, "one"));
        QVERIFY(!logState(store, "one two"));
        QVERIFY(!logState(store, "one two three"));
        // Both files are read before and after the full write, which gives the pieces for each
        // moment at which a kill could come.
        const QByteArray stateBefore = readFile(m_file), logBefore = readFile(store.logPath());
        QVERIFY(!writeState(store, "one two three"));
        const QByteArray stateAfter = readFile(m_file), logAfter = readFile(store.logPath());
        QVERIFY(stateAfter != stateBefore);
        QCOMPARE(logAfter.size(), EditLog::headerSize);

        const QString log = m_file + ".log";
        struct Point
        {
            const char *name;
            QByteArray state, log;
        };
        // In the second point the state already holds what the log's records say. They have to be
        // passed over by their numbers, as applying them again would not leave "one two three". In
        // the first point they are needed, and in the third there are none.
        for (const Point &point : {Point{"before the state is replaced", stateBefore, logBefore},
                                   Point{"after the state, before the new log", stateAfter, logBefore},
                                   Point{"after the new log", stateAfter, logAfter}}) {
            // Both files are written anew for each point, since the round before has logged a
            // further change into them.
            writeFile(m_file, point.state);
            writeFile(log, point.log);
            ViewStateStore loaded(m_file);
            QCOMPARE(loadedText(m_file, &loaded), QString("one two three"));
            QVERIFY2(!loaded.replayProblem(), point.name);
            // And the log goes on from each point.
            QVERIFY(!logState(loaded, "one two three four"));
            QCOMPARE(loadedText(m_file), QString("one two three four"));
        }
    }

    void aDamagedRecordIsKeptAsideAndToldOnce()
    {
        ViewStateStore store(m_file);
        QVERIFY(!writeState(store, "a"));
        QVERIFY(!logState(store, "ab"));
        // The end of the records for "ab". What the two later changes add starts here.
        const qint64 good = QFileInfo(store.logPath()).size();
        QVERIFY(!logState(store, "abc"));
        QVERIFY(!logState(store, "abcd"));
        QByteArray log = readFile(store.logPath());
        // Turns one bit inside the payload of the first record after good. Whole records follow
        // it, so this is damage and not a torn end.
        log[good + EditLog::frameHeaderSize + 2] = char(log[good + EditLog::frameHeaderSize + 2] ^ 0x01);
        writeFile(store.logPath(), log);

        ViewStateStore loaded(m_file);
        QCOMPARE(loadedText(m_file, &loaded), QString("ab"));
        QVERIFY(loaded.replayProblem());
        const QString aside = loaded.replayProblem()->keptAs;
        QVERIFY(aside.startsWith(store.logPath() + ".unreplayed-"));
        // The file kept aside is a copy of the header and then all bytes from the damaged record
        // on, the intact records behind it included. The log itself is cut back to good.
        QCOMPARE(readFile(aside), log.first(EditLog::headerSize) + log.sliced(good));
        QCOMPARE(QFileInfo(store.logPath()).size(), good);

        // The first load has already cut the log, so a second store finds a clean one: same text,
        // no problem to tell, and room to log on.
        ViewStateStore again(m_file);
        QCOMPARE(loadedText(m_file, &again), QString("ab"));
        QVERIFY(!again.replayProblem());
        QVERIFY(!logState(again, "ab!"));
        QCOMPARE(loadedText(m_file), QString("ab!"));
    }

    void aLogOfAnotherStateIsKeptAside()
    {
        ViewStateStore store(m_file);
        QVERIFY(!writeState(store, "mine"));
        QVERIFY(!logState(store, "mine, typed"));
        const QByteArray otherLog = readFile(store.logPath());
        // Two states on: the log of the state before the last one is still expected after a kill.
        QVERIFY(!writeState(store, "a later state"));
        // The same text written again still has to make a new state. Were this write skipped, the
        // log put back would be that of the state just before and would be accepted without a
        // problem.
        QVERIFY(!writeState(store, "a later state"));
        writeFile(store.logPath(), otherLog);

        ViewStateStore loaded(m_file);
        QCOMPARE(loadedText(m_file, &loaded), QString("a later state"));
        QVERIFY(loaded.replayProblem());
        QCOMPARE(readFile(loaded.replayProblem()->keptAs), otherLog);
        // The log is moved away whole, so the next change starts with no log file at its path.
        QVERIFY(!QFile::exists(store.logPath()));
        QVERIFY(!logState(loaded, "a later state, typed"));
        QCOMPARE(loadedText(m_file), QString("a later state, typed"));
    }

    void aLogWithoutItsStateIsKeptAside()
    {
        ViewStateStore store(m_file);
        QVERIFY(!writeState(store, "gone"));
        QVERIFY(!logState(store, "gone too"));
        QVERIFY(QFile::remove(m_file));
        ViewStateStore loaded(m_file);
        QCOMPARE(loadedText(m_file, &loaded), QString("<none>"));
        QVERIFY(loaded.replayProblem());
    }

    void aFullDiskInTheMiddleOfARecord()
    {
        ViewStateStore store(m_file);
        QVERIFY(!writeState(store, "kept"));
        QVERIFY(!logState(store, "kept, durable"));
        const qint64 size = QFileInfo(store.logPath()).size();
        // The limit leaves room for 10 bytes more, far less than the 500 letters need, so the
        // write breaks off inside the record.
        const auto failure = withFileSizeLimit(rlim_t(size + 10), [&] { return logState(store, "kept, durable" + QString(500, 'x')); });
        QVERIFY(failure);
        QCOMPARE(QFileInfo(store.logPath()).size(), size); // cut back to its records
        QCOMPARE(loadedText(m_file), QString("kept, durable"));
        // Room again: the next change brings what failed with it.
        QVERIFY(!logState(store, "kept, durable" + QString(500, 'x') + "!"));
        QCOMPARE(loadedText(m_file), "kept, durable" + QString(500, 'x') + "!");
    }

    void aFullDiskInTheMiddleOfAFullWrite()
    {
        ViewStateStore store(m_file);
        QVERIFY(!writeState(store, "kept"));
        QVERIFY(!logState(store, "kept, logged"));
        const QByteArray state = readFile(m_file), log = readFile(store.logPath());
        // 64 bytes are too few for the new state, so the write fails before anything is replaced.
        // Both files have to stay as they were, and the folder listing shows that no half-written
        // file is left beside them.
        QVERIFY(withFileSizeLimit(64, [&] { return writeState(store, "kept, logged" + QString(5000, 'y')); }));
        QCOMPARE(readFile(m_file), state);
        QCOMPARE(readFile(store.logPath()), log);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), (QStringList{"viewState.kds", "viewState.kds.log"}));
        QCOMPARE(loadedText(m_file), QString("kept, logged"));
        QVERIFY(!logState(store, "kept, logged, and more"));
        QCOMPARE(loadedText(m_file), QString("kept, logged, and more"));
    }

    void aReadOnlyFolderKeepsWhatWasWritten()
    {
        // Permissions do not bind the superuser: the test then runs as nobody, in a folder of its own.
        QTemporaryDir folder;
        // The folder is handed over while the process is still root, because afterwards it may no
        // longer change the owner.
        const bool root = geteuid() == 0;
        if (root && ::chown(QFile::encodeName(folder.path()).constData(), 65534, 65534) != 0) QSKIP("cannot hand the folder over");
        struct AsNobody
        {
            // True only if the process was root and the switch worked. The guard is declared after
            // the folder, so it is destroyed first: root is back before the folder is removed,
            // also when the test returns early.
            bool active;
            explicit AsNobody(bool root) : active(root && ::seteuid(65534) == 0) {}
            ~AsNobody()
            {
                if (active) (void)::seteuid(0);
            }
        } nobody(root);
        if (root && !nobody.active) QSKIP("cannot run as nobody");
        const QString file = folder.filePath("viewState.kds");
        ViewStateStore store(file);
        QVERIFY(!writeState(store, "kept"));
        // Without write permission on the folder no file in it can be created or renamed, but
        // files already there can still be written.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        // The log is a file of its own: it takes records still; the state cannot be replaced.
        const auto logged = logState(store, "kept, logged");
        const auto written = writeState(store, "kept, written");
        // Past its bound, the log goes on when the state cannot be written in its place.
        const QString large = "kept, logged" + QString(int(EditLog::boundBytes / 2) + 1000, 'z');
        // The z's alone take (boundBytes / 2 + 1000) * 2 bytes at two bytes a unit, about 2000
        // past the bound. So this call carries the log over it, and the next one meets a log that
        // is due to be folded into the state.
        const auto loggedLarge = logState(store, large);
        const auto loggedPastBound = logState(store, large + "!");
        // The results were only collected so far and are checked after this line. A check that
        // failed earlier would return with the folder still read-only, and its files could not be
        // removed.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!logged);
        QVERIFY(written);
        QVERIFY(!loggedLarge);
        QVERIFY(!loggedPastBound);
        QCOMPARE(loadedText(file), large + "!");
    }

    void aLogPastItsBoundIsFoldedIntoTheState()
    {
        ViewStateStore store(m_file);
        QVERIFY(!writeState(store, "small"));
        // At two bytes a unit the z's take about 2000 bytes more than the bound, so a single
        // record is enough to pass it.
        const QString large = "small" + QString(int(EditLog::boundBytes / 2) + 1000, 'z');
        QVERIFY(!logState(store, large));
        QVERIFY(QFileInfo(store.logPath()).size() > EditLog::boundBytes);
        // The record that passes the bound is still appended; it is the change after it that
        // writes the state whole and leaves a log of just a header.
        QVERIFY(!logState(store, large + "!"));
        QCOMPARE(QFileInfo(store.logPath()).size(), qint64(EditLog::headerSize));
        QCOMPARE(loadedText(m_file), large + "!");
    }

    void aClearRemovesTheLogToo()
    {
        ViewStateStore store(m_file);
        QVERIFY(!writeState(store, "a"));
        QVERIFY(!logState(store, "ab"));
        // This capture is taken before the clear and run after it, like one still waiting to be
        // written. It has to end without an error and bring back neither file.
        const ViewStateStore::Capture late = store.capture({1});
        store.clear();
        QVERIFY(!late.log());
        QVERIFY(!QFile::exists(m_file));
        QVERIFY(!QFile::exists(store.logPath()));
    }
};

QTEST_GUILESS_MAIN(TestLoggedStore)
#include "tst_loggedstore.moc"
