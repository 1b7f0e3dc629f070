#pragma once
#include <QObject>
#include <QThread>
#include <QTimer>
#include <functional>
#include <optional>

// Keeps the saved state current while the program is in the foreground, so that a crash or a
// kill loses at most the last moment of work. Told of every change, it takes a capture a short
// delay after the first change of a burst (on the user-interface thread: it only copies what
// is there) and hands it to a worker, which logs what changed and makes it durable. At most one
// write is in flight; a capture taken meanwhile waits, and a newer one replaces it: the changes
// that came meanwhile go to disk together.
class StateJournal
{
public:
    // Writes what a capture copied; the reason when it failed.
    using Write = std::function<std::optional<QString>()>;
    // Copies the state as it is now; nothing when there is nothing to keep.
    using Capture = std::function<std::optional<Write>()>;

    class Timer
    {
    public:
        virtual ~Timer() = default;
        virtual void start(std::function<void()> timeout) = 0;
        virtual void stop() = 0;
        virtual bool isActive() const = 0;
    };
    class Worker
    {
    public:
        virtual ~Worker() = default;
        // Runs write away from the caller's thread; done gets its result back on the caller's thread.
        virtual void run(Write write, std::function<void(std::optional<QString>)> done) = 0;
    };

    // failed is told the reason of the first failed write after a good one (or after the start).
    StateJournal(Capture capture, Timer &timer, Worker &worker, std::function<void(const QString &)> failed);

    // Something the saved state holds may have changed.
    void changed();
    // Hands write to the worker now, ahead of the delay and behind the write under way (the
    // worker keeps their order); it replaces what waits.
    void writeNow(Write write);
    // The state was written or cleared by other means: what waits is dropped, unwritten.
    void drop();

    bool isWriting() const { return m_inFlight > 0; }
    bool hasWaiting() const { return m_waiting.has_value(); }

private:
    void takeCapture();
    void start(Write write);
    void finished(const std::optional<QString> &failure);

    Capture m_capture;
    Timer &m_timer;
    Worker &m_worker;
    std::function<void(const QString &)> m_failed;
    std::optional<Write> m_waiting;
    int m_inFlight = 0;
    bool m_failing = false;
};

// The receiver of the change signals a journal listens to: once it is gone, they reach the
// journal no more.
class JournalListener : public QObject
{
    Q_OBJECT
public:
    explicit JournalListener(StateJournal &journal) : m_journal(journal) {}

public slots:
    void changed() { m_journal.changed(); }

private:
    StateJournal &m_journal;
};

// The journal's delay as a one-shot timer of the event loop.
class JournalTimer : public StateJournal::Timer
{
public:
    // With the write and its sync, a change is on disk within 100 ms.
    static constexpr int delayMs = 50;
    JournalTimer();
    void start(std::function<void()> timeout) override;
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_timeout;
};

// One thread of its own that runs the writes in order. Destroyed, it finishes every write handed
// to it (the state written at the last trip to the background among them) and drops the
// answers not yet delivered.
class JournalThread : public StateJournal::Worker
{
public:
    JournalThread();
    ~JournalThread() override;
    void run(StateJournal::Write write, std::function<void(std::optional<QString>)> done) override;

private:
    QThread m_thread;
    QObject m_runner;  // lives in m_thread
    QObject m_replies; // lives in the caller's thread
};
