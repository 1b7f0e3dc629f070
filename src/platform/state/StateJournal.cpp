/*
 * Gathers bursts of changes into single captures and passes them as writes to a worker thread.
 * changed() arms the timer, its timeout takes a capture, and start() hands the write on; the
 * result comes back through finished(), which starts a capture that had to wait. The journal's
 * fields have no lock: they rely on timeouts and results arriving on the caller's thread.
 */
#include "StateJournal.h"

StateJournal::StateJournal(Capture capture, Timer &timer, Worker &worker, std::function<void(const QString &)> failed)
    : m_capture(std::move(capture)), m_timer(timer), m_worker(worker), m_failed(std::move(failed))
{
}

void StateJournal::changed()
{
    // Not restarted by later changes: while the user types on, the state is still written
    // every delay, never more than that behind.
    if (!m_timer.isActive()) m_timer.start([this] { takeCapture(); });
}

void StateJournal::writeNow(Write write)
{
    m_timer.stop();
    m_waiting.reset();
    start(std::move(write));
}

void StateJournal::drop()
{
    m_timer.stop();
    m_waiting.reset();
}

void StateJournal::takeCapture()
{
    std::optional<Write> write = m_capture();
    if (!write) return;
    if (m_inFlight) m_waiting = std::move(write);
    else start(std::move(*write));
}

void StateJournal::start(Write write)
{
    ++m_inFlight;
    m_worker.run(std::move(write), [this](const std::optional<QString> &failure) { finished(failure); });
}

void StateJournal::finished(const std::optional<QString> &failure)
{
    --m_inFlight;
    if (failure && !m_failing) m_failed(*failure);
    m_failing = failure.has_value();
    // writeNow() does not wait for a write under way, so the count can reach 2; the waiting
    // capture then starts after the second result, not the first.
    if (m_waiting && m_inFlight == 0) {
        Write next = std::move(*m_waiting);
        // A moved-from optional still holds a value: without the reset, the emptied function would
        // count as waiting.
        m_waiting.reset();
        start(std::move(next));
    }
}

JournalTimer::JournalTimer()
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_timeout) m_timeout();
    });
}

void JournalTimer::start(std::function<void()> timeout)
{
    m_timeout = std::move(timeout);
    m_timer.start();
}

JournalThread::JournalThread()
{
    m_thread.setObjectName(QStringLiteral("journal"));
    m_runner.moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
}

JournalThread::~JournalThread()
{
    // The writes are queued in order: an empty one after them returns once they are done.
    QMetaObject::invokeMethod(&m_runner, [] {}, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void JournalThread::run(StateJournal::Write write, std::function<void(std::optional<QString>)> done)
{
    QObject *replies = &m_replies;
    QMetaObject::invokeMethod(&m_runner, [write = std::move(write), done = std::move(done), replies] {
        std::optional<QString> failure = write();
        // Queued to the thread that m_replies lives in, whose event loop must run for done to be
        // called.
        QMetaObject::invokeMethod(replies, [done, failure] { done(failure); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}
