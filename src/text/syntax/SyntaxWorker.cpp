#include "text/syntax/SyntaxWorker.h"
#include "text/syntax/SyntaxCheck.h"

#include <QMetaObject>

SyntaxWorker::SyntaxWorker(QObject *parent) : QObject(parent), m_thread([this] { run(); })
{
    qRegisterMetaType<SyntaxReport>();
}

SyntaxWorker::~SyntaxWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_cancel = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SyntaxWorker::request(const SharedText &text, quint64 sequence)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = Request{text, sequence};
        m_newest = sequence;
        m_cancel = true; // the parse under way, if any, is of an older version
    }
    m_wake.notify_one();
}

void SyntaxWorker::run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_waiting; });
            if (m_stopping) return;
            request = std::move(*m_waiting);
            m_waiting.reset();
            m_cancel = false;
        }
        const QString text = request.text.toString();
        std::optional<SyntaxReport> report = SyntaxCheck::check(text, false, &m_cancel);
        if (!report) continue;
        SyntaxCheck::numberLines(text, *report);
        const std::lock_guard lock(m_mutex);
        if (request.sequence != m_newest || m_stopping) continue;
        QMetaObject::invokeMethod(
            this,
            [this, sequence = request.sequence, found = std::move(*report)] {
                {
                    const std::lock_guard lock(m_mutex);
                    if (sequence != m_newest) return; // asked again while the answer travelled
                }
                emit checked(sequence, found);
            },
            Qt::QueuedConnection);
    }
}
