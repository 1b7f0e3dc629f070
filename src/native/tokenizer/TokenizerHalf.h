#pragma once
#include "platform/ExtensionContext.h"
#include "platform/LatestRequestWorker.h"
#include "platform/SharedText.h"

#include <atomic>
#include <functional>
#include <optional>

// The tokenizer extension's native half. "getThreadTF" (text, num) returns at once; its worker
// thread tokenizes and answers with status "CHANGE" and the payload. A third argument, the
// number of the answer the asker holds (0: none), lets it answer only what changed since its
// last answer (see AnswerChain); without one the answer is whole. Requests that arrive while
// it works wait in a single slot: a newer one replaces an older one, since only the latest answer
// is painted. The request under way is not stopped by a newer one: while the user types on, its
// answer is what gets painted. Destroying the half cancels the work under way and waits for it.
class TokenizerHalf : public NativeHalf
{
public:
    // Turns a text, its number and the answer the asker holds into the answer payload; nothing
    // if cancel was raised. Jobs run one at a time, in the order of the requests they answer.
    using Job = std::function<std::optional<QString>(const SharedText &text, quint32 num, quint32 held,
                                                     const std::atomic<bool> &cancel)>;

    TokenizerHalf();
    explicit TokenizerHalf(Job job);
    ~TokenizerHalf() override;

    // Returns true when the request was taken, false (with a warning) for a malformed call.
    QVariant call(const QString &function, const QVariantList &args) override;

private:
    // On the worker: request shares the caller's text, so the UI thread never copies it.
    void answer(const SharedText &request, quint32 num, quint32 held);

    Job m_job;
    std::atomic<bool> m_cancel{false};
    LatestRequestWorker m_worker;
};

// Registers the tokenizer half under the build's tokenizer identifier.
void registerTokenizerHalf();
