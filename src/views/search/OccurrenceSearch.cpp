#include "OccurrenceSearch.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct OccurrenceSearch::Job
{
    quint64 sequence;
    SharedText text;
    SearchPattern term;
    int from;
    QString replacement;
    std::chrono::milliseconds bound;
};

// What the worker and this object share; the worker holds it as long as it runs.
struct OccurrenceSearch::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Job> next;
    bool quit = false;
    std::atomic<quint64> latest{0};
    OccurrenceSearch *owner = nullptr; // under mutex; null once the owner is gone

    // Runs on the owner's thread; drops what a newer search made stale.
    template<typename Report> void post(quint64 sequence, Report report)
    {
        std::lock_guard lock(mutex);
        if (!owner) return;
        OccurrenceSearch *to = owner;
        // A posted call whose receiver is destroyed is dropped with it.
        QMetaObject::invokeMethod(to, [to, sequence, report] {
            if (sequence == to->sequence()) report(to);
        }, Qt::QueuedConnection);
    }
};

OccurrenceSearch::OccurrenceSearch(QObject *parent) : QObject(parent), m_state(std::make_shared<State>())
{
    m_state->owner = this;
    std::thread([state = m_state] { run(state); }).detach();
}

OccurrenceSearch::~OccurrenceSearch()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->owner = nullptr;
        m_state->quit = true;
        m_state->next.reset();
    }
    ++m_state->latest; // the running search stops at its matcher's next step
    m_state->wake.notify_one();
}

quint64 OccurrenceSearch::sequence() const { return m_state->latest; }

std::weak_ptr<const void> OccurrenceSearch::workerState() const { return m_state; }

quint64 OccurrenceSearch::start(const SharedText &text, const SearchPattern &term, int from,
                                const QString &replacement)
{
    const quint64 sequence = ++m_state->latest;
    m_running = true;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->next = Job{sequence, text, term, from, replacement, bound};
    }
    m_state->wake.notify_one();
    return sequence;
}

void OccurrenceSearch::cancel()
{
    ++m_state->latest;
    m_running = false;
    std::lock_guard lock(m_state->mutex);
    m_state->next.reset();
}

void OccurrenceSearch::run(const std::shared_ptr<State> &state)
{
    for (;;) {
        std::optional<Job> job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&state] { return state->quit || state->next; });
            if (state->quit) return;
            job.swap(state->next);
        }
        work(*state, *job);
    }
}

void OccurrenceSearch::work(State &state, const Job &job)
{
    const quint64 sequence = job.sequence;
    SearchPattern::Bounds bounds;
    bounds.cancelled = [&state, sequence] { return state.latest.load(std::memory_order_relaxed) != sequence; };
    bounds.deadline = QDeadlineTimer(job.bound);
    const QString text = job.text.toString(); // let go when the search ends
    SearchPattern::End end = SearchPattern::End::Complete;
    SearchPattern::Match first = job.term.find(text, job.from, bounds, &end);
    if (!first && end == SearchPattern::End::Complete) first = job.term.find(text, 0, bounds, &end);
    if (end == SearchPattern::End::Cancelled) return;
    if (end == SearchPattern::End::Complete)
        state.post(sequence, [sequence, first](OccurrenceSearch *to) { emit to->firstFound(sequence, first.begin, first.end); });
    // A first match that was too costly to find leaves nothing to find the rest with.
    SearchPattern::All all = end == SearchPattern::End::Complete ? job.term.findAll(text, bounds, job.replacement)
                                                                 : SearchPattern::All{end};
    if (all.end == SearchPattern::End::Cancelled) return;
    const OccurrenceList list = OccurrenceList::of(job.text, job.term, std::move(all), job.replacement);
    state.post(sequence, [sequence, list](OccurrenceSearch *to) {
        to->m_running = false;
        emit to->finished(sequence, list);
    });
}
