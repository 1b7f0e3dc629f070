#pragma once
#include "platform/ExtensionContext.h"
#include "platform/SharedText.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The tokenizer extension's native half. "getThreadTF" (text, num) returns at once; one
// long-lived worker thread tokenizes and answers with status "CHANGE" and the payload. Requests
// that arrive while it works wait in a single slot: a newer one replaces an older one, since
// only the latest answer is painted. Destroying the half cancels the work under way and joins
// the worker.
class TokenizerHalf : public NativeHalf
{
public:
    // Turns a text and its number into the answer payload; nothing if cancel was raised.
    using Job = std::function<std::optional<QString>(const QString &text, quint32 num, const std::atomic<bool> &cancel)>;

    TokenizerHalf();
    explicit TokenizerHalf(Job job);
    ~TokenizerHalf() override;

    // Returns true when the request was taken, false (with a warning) for a malformed call.
    QVariant call(const QString &function, const QVariantList &args) override;

private:
    struct Request
    {
        SharedText text; // shares the caller's text: no copy on the UI thread
        quint32 num = 0;
    };

    void work();

    Job m_job;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_pending;
    bool m_stopping = false;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
};

// Registers the tokenizer half under the build's tokenizer identifier.
void registerTokenizerHalf();
