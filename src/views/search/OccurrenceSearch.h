#pragma once
#include "views/search/SearchReplace.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Builds occurrence lists on a worker thread, so that a huge document or a costly regular
// expression never stalls the screen. Each search gets a version of the text (shared, never
// modified, read whole on the worker) and a sequence number; a newer search cancels the running one, and only the newest
// search's results are reported, on the thread that owns this object.
class OccurrenceSearch : public QObject
{
    Q_OBJECT
public:
    explicit OccurrenceSearch(QObject *parent = nullptr);
    ~OccurrenceSearch() override;

    // Starts a search; the first match at or after from (or, after the last one, the first of
    // the text) is reported before the whole list.
    quint64 start(const SharedText &text, const SearchPattern &term, int from);
    // Nothing more is reported of the running search.
    void cancel();
    quint64 sequence() const { return m_latest; }
    bool isRunning() const { return m_running; }

    // A search still running after this long is cancelled as too costly.
    std::chrono::milliseconds bound{10000};

signals:
    void firstFound(quint64 sequence, int begin, int end); // begin = -1: no match at all
    void finished(quint64 sequence, const OccurrenceList &list);
    void tooCostly(quint64 sequence);

private:
    struct Job
    {
        quint64 sequence;
        SharedText text;
        SearchPattern term;
        int from;
        std::chrono::milliseconds bound;
    };
    void run();
    void work(const Job &job);
    // Runs on this object's thread; drops what a newer search made stale.
    template<typename Report> void post(quint64 sequence, Report report);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_next;
    bool m_quit = false;
    std::atomic<quint64> m_latest{0};
    bool m_running = false; // on this object's thread: a search whose list is not reported yet
    std::thread m_thread;
};
