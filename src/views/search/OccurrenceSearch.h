#pragma once
#include "platform/LatestRequestWorker.h"
#include "views/search/SearchReplace.h"

#include <QObject>
#include <chrono>
#include <memory>

// Builds occurrence lists on a worker thread, so that a huge document or a costly regular
// expression never stalls the screen. Each search gets a version of the text (shared, never
// modified, read whole on the worker) and a sequence number; a newer search cancels the running
// one from inside its matcher, and only the newest search's results are reported, on the thread
// that owns this object. The worker owns what it reads: destroying this object never waits for
// it, it stops at its next step and ends on its own.
class OccurrenceSearch : public QObject
{
    Q_OBJECT
public:
    explicit OccurrenceSearch(QObject *parent = nullptr);
    ~OccurrenceSearch() override;

    // Starts a search; the first match at or after from (or, after the last one, the first of
    // the text) is reported before the whole list. With a replacement that reads the groups,
    // the list holds what it becomes at each match.
    quint64 start(const SharedText &text, const SearchPattern &term, int from, const QString &replacement = {});
    // Nothing more is reported of the running search, which stops.
    void cancel();
    quint64 sequence() const { return m_worker.latest(); }
    bool isRunning() const { return m_running; }
    // Whether the worker thread is still there (it goes once this object is gone and it has stopped).
    std::weak_ptr<const void> workerState() const { return m_worker.threadState(); }

    // A search still running after this long is stopped as too costly; its list is then partial.
    std::chrono::milliseconds bound{10000};

signals:
    void firstFound(quint64 sequence, int begin, int end); // begin = -1: no match at all
    // The list of the newest search; not complete when the search was stopped part-way.
    void finished(quint64 sequence, const OccurrenceList &list);

private:
    struct Job;
    // On the worker, which may outlive this object: to is only reached through what run delivers.
    static void work(const LatestRequestWorker::Run &run, const Job &job, OccurrenceSearch *to);

    bool m_running = false; // on this object's thread: a search whose list is not reported yet
    LatestRequestWorker m_worker;
};
