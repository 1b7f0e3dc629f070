/*
 * Runs a search on a worker and reports it in two steps: firstFound with the match to show first,
 * then finished with the whole list. start copies its input into a Job, and work carries that
 * through both steps. Both signals bear the run's sequence number, so a receiver can match them to
 * the search it started.
 */
#include "OccurrenceSearch.h"

// Held by value, so the search does not depend on what the caller or the object changes meanwhile.
struct OccurrenceSearch::Job
{
    SharedText text;
    SearchPattern term;
    int from;
    QString replacement;
    std::chrono::milliseconds bound;
};

OccurrenceSearch::OccurrenceSearch(QObject *parent) : QObject(parent) {}

// The worker leaves the running search to stop at its matcher's next step: nothing waits for it.
OccurrenceSearch::~OccurrenceSearch() = default;

quint64 OccurrenceSearch::start(const SharedText &text, const SearchPattern &term, int from,
                                const QString &replacement)
{
    m_running = true;
    return m_worker.submit([job = Job{text, term, from, replacement, bound}, this](const LatestRequestWorker::Run &run) {
        work(run, job, this);
    });
}

void OccurrenceSearch::cancel()
{
    m_worker.cancel();
    m_running = false;
}

void OccurrenceSearch::work(const LatestRequestWorker::Run &run, const Job &job, OccurrenceSearch *to)
{
    const quint64 sequence = run.sequence();
    SearchPattern::Bounds bounds;
    bounds.cancelled = [&run] { return run.stale(); };
    // One deadline covers both finds and findAll together, not each of them.
    bounds.deadline = QDeadlineTimer(job.bound);
    const QString text = job.text.toString(); // let go when the search ends
    SearchPattern::End end = SearchPattern::End::Complete;
    SearchPattern::Match first = job.term.find(text, job.from, bounds, &end);
    // Wraps round to the start: from 500, with the one match at 120, only this second pass finds
    // it. A pass that was cut short is not repeated.
    if (!first && end == SearchPattern::End::Complete) first = job.term.find(text, 0, bounds, &end);
    if (end == SearchPattern::End::Cancelled) return;
    if (end == SearchPattern::End::Complete)
        run.deliver([to, sequence, first] { emit to->firstFound(sequence, first.begin, first.end); });
    // A first match that was too costly to find leaves nothing to find the rest with.
    SearchPattern::All all = end == SearchPattern::End::Complete ? job.term.findAll(text, bounds, job.replacement)
                                                                 : SearchPattern::All{end, {}, {}};
    // m_running is left alone: cancel has cleared it already, and a newer start needs it set.
    if (all.end == SearchPattern::End::Cancelled) return;
    const OccurrenceList list = OccurrenceList::of(job.text, job.term, std::move(all), job.replacement);
    run.deliver([to, sequence, list] {
        to->m_running = false;
        emit to->finished(sequence, list);
    });
}
