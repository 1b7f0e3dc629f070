#pragma once
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// A thread of its own that runs the newest of the jobs it is given, for work where only the
// latest request matters (colouring, search, counting a document's words). A job submitted while
// another waits takes its place: the older one never starts. The job under way can ask whether
// it has gone stale (a newer job, a cancel, the worker's end) to stop early, and what it delivers
// reaches the thread that made the worker only while it is still the newest.
//
// Destroying the worker never waits: the job under way is stale from then on and ends on its own
// thread, which goes with it; a job must therefore own what it reads. Whoever needs the job ended
// first (it touches its owner) calls stopAndWait().
class LatestRequestWorker
{
    struct State;

public:
    // What a running job sees of its worker.
    class Run
    {
    public:
        quint64 sequence() const { return m_sequence; }
        // A newer job was submitted, or the worker was cancelled, stopped or destroyed. Cheap
        // enough to be asked at every step of a matcher.
        bool stale() const { return m_latest.load(std::memory_order_relaxed) != m_sequence; }
        // Runs result on the thread that made the worker, unless this job is stale by the time it
        // gets there; a stale result is let go here, beside the screen. Deliveries of one job
        // arrive in the order they were made.
        template<typename Result> void deliver(Result result) const
        {
            auto held = std::make_shared<Result>(std::move(result));
            post([held] { (*held)(); });
        }

    private:
        friend class LatestRequestWorker;
        Run(const std::shared_ptr<State> &state, const std::atomic<quint64> &latest, quint64 sequence)
            : m_state(state), m_latest(latest), m_sequence(sequence)
        {
        }
        void post(std::function<void()> result) const;

        const std::shared_ptr<State> &m_state;
        const std::atomic<quint64> &m_latest;
        quint64 m_sequence;
    };
    using Job = std::function<void(const Run &run)>;

    LatestRequestWorker();
    ~LatestRequestWorker();
    LatestRequestWorker(const LatestRequestWorker &) = delete;
    LatestRequestWorker &operator=(const LatestRequestWorker &) = delete;

    // Makes job the newest; returns its sequence number, higher than any before. The thread
    // starts with the first job.
    quint64 submit(Job job);
    // Drops the job waiting and makes the one under way stale; nothing of either is delivered.
    void cancel();
    // Cancels, then returns once the job under way has returned; later jobs never run.
    void stopAndWait();
    // The sequence of the newest job, or of the last cancel.
    quint64 latest() const;
    // Alive while the worker or its thread is.
    std::weak_ptr<const void> threadState() const { return m_state; }

private:
    static void serve(const std::shared_ptr<State> &state);
    // Drops the waiting job and makes the one under way stale; with stop, the thread ends after it.
    void supersede(bool stop);

    QObject m_receiver; // on the thread that made the worker; the deliveries not run yet go with it
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
