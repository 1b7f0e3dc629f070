#pragma once
#include "platform/SharedText.h"
#include "text/syntax/SyntaxReport.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Reads versions of a document on a thread of its own and tells what it found. Each request
// carries a sequence number; only the newest counts: a request waiting is replaced by a newer
// one, a parse under way is cancelled by it, and an answer is told only while no newer request
// was made. Its own thread has room on its stack for the deepest nesting the parser takes.
class SyntaxWorker : public QObject
{
    Q_OBJECT
public:
    explicit SyntaxWorker(QObject *parent = nullptr);
    ~SyntaxWorker() override;

    // text is a version of the document that no one changes (a SharedText copy is one).
    void request(const SharedText &text, quint64 sequence);

signals:
    // On the thread the worker belongs to; lines are numbered.
    void checked(quint64 sequence, const SyntaxReport &report);

private:
    void run();

    struct Request
    {
        SharedText text;
        quint64 sequence = 0;
    };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_waiting;
    quint64 m_newest = 0;
    bool m_stopping = false;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};
