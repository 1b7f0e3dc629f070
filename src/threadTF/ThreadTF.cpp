#include "threadTF/ThreadTF.h"

#include "BuildSettings.h"
#include "platform/EventServices.h"
#include "platform/ExtensionContext.h"
#include "platform/LargeMemory.h"

#include <stdexcept>

bool ThreadTF::s_permit = false;
std::unique_ptr<ThreadTF> ThreadTF::_instance;

ColourClient::~ColourClient() { ThreadTF::forget(this); }

ThreadTF *ThreadTF::open()
{
    if (!_instance) {
        struct Permit
        {
            Permit() { s_permit = true; }
            ~Permit() { s_permit = false; }
        } permit;
        _instance = std::make_unique<ThreadTF>();
    }
    return _instance.get();
}

ThreadTF::ThreadTF()
{
    if (!s_permit) throw std::logic_error("Error! Class can't be instantiated");
    extContext = ExtensionContext::createExtensionContext(QString::fromLatin1(BuildSettings::tokenizerId));
    QObject::connect(extContext.get(), &ExtensionContext::status, extContext.get(),
                     [this](const QString &code, const QString &text) { onStatus(code, text); });
}

ThreadTF::~ThreadTF() = default;

std::optional<ContentType> ThreadTF::url(const SharedText &text, ColourClient *clip, quint32 num)
{
    _clip = clip;
    // The text goes as a SharedText: neither this request nor the next keystroke copies it.
    const QVariant result = extContext->call(QStringLiteral("getThreadTF"), {QVariant::fromValue(text), num});
    if (result.metaType() == QMetaType::fromType<ContentType>()) return result.value<ContentType>();
    return std::nullopt;
}

void ThreadTF::forget(ColourClient *client)
{
    if (_instance && _instance->_clip == client) _instance->_clip = nullptr;
}

void ThreadTF::onStatus(const QString &code, const QString &text)
{
    // An answer may be hundreds of megabytes: the message that carries it is gone once the
    // handling below is over, and this copy is then let go last, beside the screen.
    callLater(extContext.get(), [kept = text]() mutable { LargeMemory::releaseAside(std::move(kept)); });
    if (code == QLatin1String("LOG")) qCDebug(lcExtensions) << "tokenizer:" << text;
    if (code != QLatin1String("CHANGE") || !_clip) return;
    // A failure while an answer is handled must not reach the extension nor stop later requests.
    try {
        _clip->receiveAnswer(text);
    } catch (...) {
    }
}
