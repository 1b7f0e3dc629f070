#include "threadTF/ThreadTF.h"

#include "BuildSettings.h"
#include "platform/EventServices.h"
#include "platform/ExtensionContext.h"
#include "platform/LargeMemory.h"
#include "threadTF/AnswerVariables.h"

#include <algorithm>
#include <stdexcept>

bool ThreadTF::s_permit = false;
std::unique_ptr<ThreadTF> ThreadTF::s_instance;

ColourClient::~ColourClient() { ThreadTF::forget(this); }

ThreadTF *ThreadTF::open()
{
    if (!s_instance) {
        struct Permit
        {
            Permit() { s_permit = true; }
            ~Permit() { s_permit = false; }
        } permit;
        s_instance = std::make_unique<ThreadTF>();
    }
    return s_instance.get();
}

ThreadTF::ThreadTF()
{
    if (!s_permit) throw std::logic_error("Error! Class can't be instantiated");
    m_extension = ExtensionContext::create(QString::fromLatin1(BuildSettings::tokenizerId));
    QObject::connect(m_extension.get(), &ExtensionContext::status, m_extension.get(),
                     [this](const QString &code, const QString &text) { onStatus(code, text); });
}

ThreadTF::~ThreadTF() = default;

std::optional<ContentType> ThreadTF::sendRequest(const SharedText &text, ColourClient *client, quint32 request,
                                                 quint32 held)
{
    if (client) m_pending[request] = client;
    // The text goes as a SharedText: neither this request nor the next keystroke copies it.
    QVariantList args{QVariant::fromValue(text), request};
    if (held != 0) args.append(held);
    const QVariant result = m_extension->call(QStringLiteral("getThreadTF"), args);
    if (result.metaType() == QMetaType::fromType<ContentType>()) return result.value<ContentType>();
    return std::nullopt;
}

void ThreadTF::forget(ColourClient *client)
{
    if (!s_instance) return;
    std::erase_if(s_instance->m_pending, [client](const auto &entry) { return entry.second == client; });
    std::erase(s_instance->m_givenWay, client);
}

void ThreadTF::onStatus(const QString &code, const QString &text)
{
    // An answer may be hundreds of megabytes: the message that carries it is gone once the
    // handling below is over, and this copy is then let go last, beside the screen.
    callLater(m_extension.get(), [kept = text]() mutable { LargeMemory::releaseAside(std::move(kept)); });
    if (code == QLatin1String("LOG")) qCDebug(lcExtensions) << "tokenizer:" << text;
    if (code != QLatin1String("CHANGE")) return;
    const auto variables = AnswerDecoder::leadingVariables(text);
    const auto request = variables ? AnswerDecoder::readRequestNumber(variables->requestNumber) : std::nullopt;
    const auto sender = request ? m_pending.find(*request) : m_pending.end();
    if (sender == m_pending.end()) return;
    ColourClient *client = sender->second;
    for (auto it = m_pending.begin(); it != sender; ++it) {
        ColourClient *waiting = it->second;
        const auto isWaiting = [waiting](const auto &entry) { return entry.second == waiting; };
        const bool asksLater = std::any_of(std::next(sender), m_pending.end(), isWaiting);
        if (waiting != client && !asksLater && std::find(m_givenWay.begin(), m_givenWay.end(), waiting) == m_givenWay.end())
            m_givenWay.push_back(waiting);
    }
    m_pending.erase(m_pending.begin(), std::next(sender));
    // A failure while an answer is handled must not reach the extension nor stop later requests.
    const auto guarded = [](const auto &handle) {
        try {
            handle();
        } catch (...) {
        }
    };
    guarded([&] { client->receiveAnswer(text); });
    // Each one taken out first: asking again, or being destroyed meanwhile, changes the list.
    while (!m_givenWay.empty()) {
        ColourClient *waiting = m_givenWay.front();
        m_givenWay.erase(m_givenWay.begin());
        guarded([waiting] { waiting->requestGivenWay(); });
    }
}
