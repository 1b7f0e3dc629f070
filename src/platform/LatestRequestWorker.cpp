#include "platform/LatestRequestWorker.h"

#include <QMetaObject>
#include <condition_variable>
#include <mutex>
#include <utility>

// What the worker and its thread share; the thread holds it as long as it runs.
struct LatestRequestWorker::State
{
    std::mutex mutex;
    std::condition_variable wake;
    Job next;                   // under mutex; the newest job when set
    bool stopping = false;      // under mutex
    QObject *receiver = nullptr; // under mutex; null once the worker is gone
    std::atomic<quint64> latest{0}; // written under mutex
};

void LatestRequestWorker::Run::post(std::function<void()> result) const
{
    const std::lock_guard lock(m_state->mutex);
    if (!m_state->receiver || stale()) return;
    // A posted call whose receiver is destroyed is dropped with it.
    QMetaObject::invokeMethod(
        m_state->receiver,
        [state = m_state, sequence = m_sequence, result = std::move(result)] {
            if (state->latest == sequence) result(); // a newer job was submitted while it travelled
        },
        Qt::QueuedConnection);
}

LatestRequestWorker::LatestRequestWorker() : m_state(std::make_shared<State>()) { m_state->receiver = &m_receiver; }

LatestRequestWorker::~LatestRequestWorker()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->receiver = nullptr;
    }
    supersede(true);
    if (m_thread.joinable()) m_thread.detach();
}

quint64 LatestRequestWorker::submit(Job job)
{
    quint64 sequence = 0;
    {
        const std::lock_guard lock(m_state->mutex);
        sequence = ++m_state->latest;
        std::swap(m_state->next, job); // job now holds the older one: let go outside the lock
    }
    m_state->wake.notify_one();
    if (!m_thread.joinable()) m_thread = std::thread([state = m_state] { serve(state); }); // once stopped, it ends at once
    return sequence;
}

void LatestRequestWorker::cancel() { supersede(false); }

void LatestRequestWorker::stopAndWait()
{
    supersede(true);
    if (m_thread.joinable()) m_thread.join();
}

quint64 LatestRequestWorker::latest() const { return m_state->latest; }

void LatestRequestWorker::supersede(bool stop)
{
    Job dropped; // what it holds may be large: let go outside the lock
    {
        const std::lock_guard lock(m_state->mutex);
        ++m_state->latest;
        dropped = std::exchange(m_state->next, nullptr);
        if (stop) m_state->stopping = true;
    }
    m_state->wake.notify_one();
}

void LatestRequestWorker::serve(const std::shared_ptr<State> &state)
{
    for (;;) {
        Job job;
        quint64 sequence = 0;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&state] { return state->stopping || state->next; });
            if (state->stopping) return;
            job = std::exchange(state->next, nullptr);
            sequence = state->latest; // the waiting job is always the newest
        }
        job(Run(state, state->latest, sequence));
    } // the job and what it holds are let go here, beside the screen
}
