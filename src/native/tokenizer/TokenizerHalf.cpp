/*
 * Checks each call's arguments on the calling thread, then hands the request to a worker that runs
 * the job and emits its payload as a status. The default job keeps one AnswerChain across
 * requests, which is what makes deltas possible. m_cancel is shared with the running job and
 * raised only on destruction.
 */
#include "native/tokenizer/TokenizerHalf.h"

#include "BuildSettings.h"
#include "native/tokenizer/TokenPayload.h"

#include <limits>

// std::function needs a copyable callable and AnswerChain holds a unique_ptr, hence the
// shared_ptr: copies of the job use the same chain.
TokenizerHalf::TokenizerHalf()
    : TokenizerHalf([chain = std::make_shared<AnswerChain>()](const SharedText &text, quint32 num, quint32 held,
                                                              const std::atomic<bool> &cancel) {
          return chain->answer(text, num, held, &cancel);
      })
{
}

TokenizerHalf::TokenizerHalf(Job job) : m_job(std::move(job)) {}

TokenizerHalf::~TokenizerHalf()
{
    // Raised before the wait, so the job can end early instead of running to its end.
    m_cancel = true;
    m_worker.stopAndWait(); // the job under way answers through this half
}

QVariant TokenizerHalf::call(const QString &function, const QVariantList &args)
{
    if (function != QLatin1String("getThreadTF")) {
        qCWarning(lcExtensions) << "tokenizer: unknown call" << function;
        return false;
    }
    const auto number = [&](qsizetype at) -> std::optional<quint32> {
        bool ok = false;
        const qlonglong value = at < args.size() ? args[at].toLongLong(&ok) : 0;
        // Rejects values out of range instead of letting them wrap: 4294967296 would turn into 0,
        // which as held means none.
        if (!ok || value < 0 || value > std::numeric_limits<quint32>::max()) return std::nullopt;
        return quint32(value);
    };
    const std::optional<quint32> num = number(1);
    // A missing third argument counts as 0, while one that is present but malformed fails the
    // call.
    const std::optional<quint32> held = args.size() == 3 ? number(2) : std::optional<quint32>(0);
    const std::optional<SharedText> text = args.isEmpty() ? std::nullopt : SharedText::fromVariant(args[0]);
    if (args.size() < 2 || args.size() > 3 || !num || !held || !text) {
        qCWarning(lcExtensions) << "tokenizer: getThreadTF wants (text, num[, held]), got" << args;
        return false;
    }
    m_worker.submit([this, request = *text, num = *num, held = *held](const LatestRequestWorker::Run &) {
        answer(request, num, held);
    });
    return true;
}

void TokenizerHalf::answer(const SharedText &request, quint32 num, quint32 held)
{
    const std::optional<QString> payload = m_job(request, num, held, m_cancel);
    // Checks m_cancel again, as it may be raised after the job has produced its payload.
    if (payload && !m_cancel) emit status(QStringLiteral("CHANGE"), *payload);
}

void registerTokenizerHalf()
{
    ExtensionRegistry::instance().add(QString::fromLatin1(BuildSettings::tokenizerId),
                                      [] { return std::make_unique<TokenizerHalf>(); });
}
