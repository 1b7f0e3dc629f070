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

TokenizerHalf::TokenizerHalf(Job job) : m_job(std::move(job)) {}

TokenizerHalf::~TokenizerHalf()
{
    m_cancel = true;
    m_worker.stopAndWait(); // the job under way answers through this half
}

QVariant TokenizerHalf::call(const QString &function, const QVariantList &args)
{
    if (function != QLatin1String("getThreadTF")) {
        qCWarning(lcExtensions) << "tokenizer: unknown call" << function;
        return false;
    }
    bool numberOk = false;
    const qlonglong num = args.size() == 2 ? args[1].toLongLong(&numberOk) : -1;
    const std::optional<SharedText> text = args.isEmpty() ? std::nullopt : SharedText::fromVariant(args[0]);
    if (!numberOk || num < 0 || num > std::numeric_limits<quint32>::max() || !text) {
        qCWarning(lcExtensions) << "tokenizer: getThreadTF wants (text, num), got" << args;
        return false;
    }
    m_worker.submit([this, request = *text, num = quint32(num)](const LatestRequestWorker::Run &) { answer(request, num); });
    return true;
}

void TokenizerHalf::answer(const SharedText &request, quint32 num)
{
    // The lexer reads one string: made here, beside the screen, and let go once read.
    QString text = request.toString();
    const std::optional<QString> payload = m_job(text, num, m_cancel);
    LargeMemory::emptyIfLastHeld(text);
    if (payload && !m_cancel) emit status(QStringLiteral("CHANGE"), *payload);
}

void registerTokenizerHalf()
{
    ExtensionRegistry::instance().add(QString::fromLatin1(BuildSettings::tokenizerId),
                                      [] { return std::make_unique<TokenizerHalf>(); });
}
