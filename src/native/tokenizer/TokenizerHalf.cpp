/*
 * Hands tokenizing requests from the caller's thread to one worker thread. call checks the
 * arguments and stores the request in m_pending under m_mutex; work takes it out, runs m_job
 * without the lock and emits the payload. m_cancel is raised only by the destructor, so a newer
 * request replaces a waiting one but never interrupts the job under way.
 */
#include "native/tokenizer/TokenizerHalf.h"

#include "BuildSettings.h"
#include "native/tokenizer/TokenPayload.h"
#include "platform/LargeMemory.h"

#include <limits>

TokenizerHalf::TokenizerHalf()
    : TokenizerHalf([](const QString &text, quint32 num, const std::atomic<bool> &cancel) {
          return tokenizeToPayload(text, num, &cancel);
      })
{
}

// The thread starts inside this initializer and uses the other members at once, so m_worker has to
// stay the last member declared.
TokenizerHalf::TokenizerHalf(Job job) : m_job(std::move(job)), m_worker([this] { work(); }) {}

TokenizerHalf::~TokenizerHalf()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Lets a running job end early; m_stopping alone is seen only between jobs, and join would
    // wait for the whole text.
    m_cancel = true;
    m_wake.notify_all();
    m_worker.join();
}

QVariant TokenizerHalf::call(const QString &function, const QVariantList &args)
{
    if (function != QLatin1String("getThreadTF")) {
        qCWarning(lcExtensions) << "tokenizer: unknown call" << function;
        return false;
    }
    bool numberOk = false;
    // With a wrong argument count numberOk stays false, so the check below rejects the call.
    const qlonglong num = args.size() == 2 ? args[1].toLongLong(&numberOk) : -1;
    const std::optional<SharedText> text = args.isEmpty() ? std::nullopt : SharedText::fromVariant(args[0]);
    if (!numberOk || num < 0 || num > std::numeric_limits<quint32>::max() || !text) {
        qCWarning(lcExtensions) << "tokenizer: getThreadTF wants (text, num), got" << args;
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_pending = Request{*text, quint32(num)}; // drops an older request still waiting
    }
    m_wake.notify_one();
    return true;
}

void TokenizerHalf::work()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            // The condition also catches a request stored while the job was running, when nobody
            // was waiting for the notification.
            m_wake.wait(lock, [this] { return m_stopping || m_pending; });
            if (m_stopping) return;
            request = std::move(*m_pending);
            m_pending.reset();
        }
        // The lexer reads one string: made here, beside the screen, and let go once read.
        QString text = request.text.toString();
        const std::optional<QString> payload = m_job(text, request.num, m_cancel);
        LargeMemory::emptyIfLastHeld(text);
        if (payload && !m_cancel) emit status(QStringLiteral("CHANGE"), *payload);
    }
}

void registerTokenizerHalf()
{
    ExtensionRegistry::instance().add(QString::fromLatin1(BuildSettings::tokenizerId),
                                      [] { return std::make_unique<TokenizerHalf>(); });
}
