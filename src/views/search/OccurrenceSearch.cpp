/*
 * Searches a text on one worker thread and reports back through the event loop of the object's own
 * thread. Both start and cancel raise m_latest, and a search whose sequence no longer matches it
 * stops and has its queued reports dropped. Only one job can wait in m_next, so a newer start
 * replaces one not yet begun.
 */
#include "OccurrenceSearch.h"

#include <QDeadlineTimer>

OccurrenceSearch::OccurrenceSearch(QObject *parent) : QObject(parent), m_thread([this] { run(); }) {}

OccurrenceSearch::~OccurrenceSearch()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_next.reset();
    }
    ++m_latest; // the running search stops at its next match
    m_wake.notify_one();
    // The worker uses this object's members, so it must have ended before they are destroyed.
    m_thread.join();
}

quint64 OccurrenceSearch::start(const SharedText &text, const SearchPattern &term, int from)
{
    const quint64 sequence = ++m_latest;
    m_running = true;
    {
        std::lock_guard lock(m_mutex);
        m_next = Job{sequence, text, term, from, bound};
    }
    m_wake.notify_one();
    return sequence;
}

void OccurrenceSearch::cancel()
{
    ++m_latest;
    m_running = false;
    std::lock_guard lock(m_mutex);
    m_next.reset();
}

void OccurrenceSearch::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_next; });
            if (m_quit) return;
            // Moved out under the lock but searched without it, so that start and cancel need not
            // wait for a running search.
            job = std::move(*m_next);
            m_next.reset();
        }
        work(job);
    }
}

template<typename Report> void OccurrenceSearch::post(quint64 sequence, Report report)
{
    QMetaObject::invokeMethod(this, [this, sequence, report] {
        // Tested on delivery too: a start or cancel may have come after the report was queued.
        if (sequence == m_latest) report();
    }, Qt::QueuedConnection);
}

void OccurrenceSearch::work(const Job &job)
{
    const quint64 sequence = job.sequence;
    QDeadlineTimer deadline(job.bound);
    const QString text = job.text.toString(); // let go when the search ends
    SearchPattern::Match first = job.term.find(text, job.from);
    // Nothing from the given position on: the search wraps round to the beginning.
    if (!first) first = job.term.find(text, 0);
    if (m_latest != sequence) return;
    post(sequence, [this, sequence, first] { emit firstFound(sequence, first.begin, first.end); });
    bool late = false;
    const SearchPattern::All all = job.term.findAll(text, [&] {
        // Kept apart from the stop answer, because running late is reported while being superseded
        // ends silently.
        late = deadline.hasExpired();
        return m_latest != sequence || late;
    });
    if (all.end == SearchPattern::All::TooCostly || late) {
        post(sequence, [this, sequence] {
            m_running = false;
            emit tooCostly(sequence);
        });
        return;
    }
    if (all.end != SearchPattern::All::Complete) return;
    const OccurrenceList list = OccurrenceList::of(job.text, job.term, all.matches);
    post(sequence, [this, sequence, list] {
        m_running = false;
        emit finished(sequence, list);
    });
}
