#include "extensions/saf/DocumentLegacy.h"

#include "platform/Device.h"
#include "platform/ExtensionContext.h"
#include "platform/TextEncoding.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>

namespace {

struct BridgeState
{
    std::unique_ptr<ExtensionContext> context;
    std::unique_ptr<DocumentEventSource> source;
    std::optional<bool> onIPhone; // asked once, on the first operation
};

BridgeState &state()
{
    static BridgeState bridge;
    return bridge;
}

constexpr bool displayGallery = false; // the program never offers the gallery in its picker
const QString utf8 = QStringLiteral("UTF-8");

// The arguments of a write, with the encoding last when it is not UTF-8 (the extension's default).
QVariantList withEncoding(QVariantList args, const QString &encoding)
{
    if (!encoding.isEmpty() && encoding != utf8) args.append(encoding);
    return args;
}

std::optional<QJsonObject> jsonObject(const QString &text)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

std::optional<QString> stringMember(const QJsonObject &object, const char *key)
{
    const auto value = object.value(QLatin1String(key));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> boolMember(const QJsonObject &object, const char *key)
{
    const auto value = object.value(QLatin1String(key));
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<int> intMember(const QJsonObject &object, const char *key)
{
    const auto value = object.value(QLatin1String(key));
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > std::numeric_limits<int>::max()) return std::nullopt;
    return int(number);
}

std::optional<DocumentEvent> readAnswer(const QString &text)
{
    const auto object = jsonObject(text);
    if (!object) return std::nullopt;
    const auto uri = stringMember(*object, "uri");
    const auto isBase64 = boolMember(*object, "isBase64");
    const auto index = intMember(*object, "index");
    const auto length = intMember(*object, "length");
    if (!uri || !isBase64 || !index || !length) return std::nullopt;

    DocumentEvent event{.uri = *uri, .index = *index, .length = *length};
    if (!*isBase64) {
        const auto content = stringMember(*object, "content");
        if (!content) return std::nullopt;
        event.type = DocumentEvent::READ;
        event.content = *content;
        event.encoding = stringMember(*object, "encoding").value_or(QString());
        return event;
    }
    // The bytes travel apart from the message: the extension hands them over on request.
    const QVariant bytes = state().context->call(QStringLiteral("documentBA"));
    if (bytes.typeId() != QMetaType::QByteArray) return std::nullopt;
    event.type = DocumentEvent::READ_BYTES;
    event.bytes = bytes.toByteArray();
    return event;
}

std::optional<DocumentEvent> deleteAnswer(const QString &text)
{
    const auto object = jsonObject(text);
    if (!object) return std::nullopt;
    const auto uri = stringMember(*object, "uri");
    const auto index = intMember(*object, "index");
    const auto length = intMember(*object, "length");
    if (!uri || !index || !length) return std::nullopt;
    return DocumentEvent{.type = DocumentEvent::DELETE, .uri = *uri, .index = *index, .length = *length};
}

// An answer about a local file; one without a path tells nothing and is dropped.
std::optional<DocumentEvent> fileAnswer(const QString &type, const QString &path, bool isImport)
{
    if (path.isEmpty()) return std::nullopt;
    return DocumentEvent{.type = type, .file = path, .isImport = isImport};
}

std::optional<DocumentEvent> eventFor(const QString &code, const QString &text)
{
    if (code == QLatin1String("readDocument")) return readAnswer(text);
    if (code == QLatin1String("deleteDocument")) return deleteAnswer(text);
    if (code == QLatin1String("editDocument")) {
        // A write answered without an address would leave the tab without one: dropped.
        if (text.isEmpty()) return std::nullopt;
        return DocumentEvent{.type = DocumentEvent::EDIT, .uri = text};
    }
    if (code == QLatin1String("SUCCESS_IMPORT")) return fileAnswer(DocumentEvent::READ, text, true);
    if (code == QLatin1String("SUCCESS_EXPORT")) return fileAnswer(DocumentEvent::EDIT, text, false);
    if (code == QLatin1String("CANCEL"))
        return DocumentEvent{.type = DocumentEvent::CANCEL, .isImport = text == QLatin1String("true")};
    return std::nullopt;
}

// A message that cannot be understood, or a listener that fails on it, costs that message
// only: the bridge goes on serving the next one.
void handleStatus(const QString &code, const QString &text)
{
    try {
        if (code == QLatin1String("info") || code == QLatin1String("LOG")) {
            qCDebug(lcExtensions).noquote() << text;
        } else if (code == QLatin1String("ERROR")) {
            const auto object = jsonObject(text);
            const auto message = object ? stringMember(*object, "message") : std::nullopt;
            const auto windows1252 = object ? stringMember(*object, "windows1252Uri") : std::nullopt;
            if (message && windows1252) emit DocumentLegacy::extension()->windows1252Offered(*message, *windows1252);
            else if (message) emit DocumentLegacy::extension()->ioError(*message);
        } else if (const auto event = eventFor(code, text)) {
            emit DocumentLegacy::extension()->documentEvent(*event);
        }
    } catch (const std::exception &failure) {
        qCWarning(lcExtensions) << "document storage answer" << code << "dropped:" << failure.what();
    } catch (...) {
        qCWarning(lcExtensions) << "document storage answer" << code << "dropped";
    }
}

// The extension, opened on first use; nothing on an iPhone, where it does not exist.
ExtensionContext *openedExtension()
{
    auto &bridge = state();
    if (!bridge.onIPhone) bridge.onIPhone = Device::current().isIPhone();
    if (*bridge.onIPhone) return nullptr;
    if (!bridge.context) {
        bridge.context = ExtensionContext::create(QString::fromLatin1(DocumentLegacy::extensionId));
        QObject::connect(bridge.context.get(), &ExtensionContext::status, bridge.context.get(), &handleStatus);
    }
    return bridge.context.get();
}

template <typename T>
DocumentResult<T> refused()
{
    return DocumentResult<T>::failure(QString::fromLatin1(DocumentLegacy::refusedOnIOS));
}

// A call whose answer comes later as a status message.
DocumentResult<> request(const char *function, const QVariantList &args)
{
    auto *context = openedExtension();
    if (!context) return refused<std::monostate>();
    context->call(QString::fromLatin1(function), args);
    return {};
}

DocumentResult<bool> yesOrNo(const char *function, const QVariantList &args)
{
    auto *context = openedExtension();
    if (!context) return refused<bool>();
    return {context->call(QString::fromLatin1(function), args).toBool()};
}

// A text answer where "nothing" is a fair answer (an address that cannot be described).
DocumentResult<QString> text(const char *function, const QVariantList &args)
{
    auto *context = openedExtension();
    if (!context) return refused<QString>();
    return {context->call(QString::fromLatin1(function), args).toString()};
}

// A text answer that must be there: without it the operation did not happen, and an empty
// text must not pass for an empty document.
DocumentResult<QString> requiredText(const char *function, const QVariantList &args, const QString &failure)
{
    auto *context = openedExtension();
    if (!context) return refused<QString>();
    const QVariant answer = context->call(QString::fromLatin1(function), args);
    if (answer.typeId() != QMetaType::QString) return DocumentResult<QString>::failure(failure);
    return {answer.toString()};
}

} // namespace

DocumentEventSource *DocumentLegacy::extension()
{
    auto &bridge = state();
    if (!bridge.source) bridge.source = std::make_unique<DocumentEventSource>();
    return bridge.source.get();
}

// Flags, in the order the extension reads them, are spelt out at each call:
// bytes, content, persist, asynchronous, displayGallery, directory, multiple.
DocumentResult<> DocumentLegacy::read(const QString &mimeType, bool persist, const QString &uri)
{
    return request("readDocument", {mimeType, /*bytes*/ false, /*content*/ true, persist, uri,
                                    /*asynchronous*/ false, displayGallery, /*directory*/ false,
                                    /*multiple*/ false});
}

DocumentResult<QString> DocumentLegacy::readFromUri(const QString &uri, QString *encoding, bool asWindows1252)
{
    QVariantList args{uri, /*bytes*/ false, /*asynchronous*/ false};
    if (asWindows1252) args.append(TextEncoding::name(TextEncoding::Encoding::Windows1252));
    auto read = requiredText("readDocumentFromUri", args, QStringLiteral("The document could not be read."));
    if (encoding && !read.failed()) {
        // Asked apart, as the bytes of a read are: the text's answer stays a text.
        const QVariant name = state().context->call(QStringLiteral("documentEncoding"));
        *encoding = name.typeId() == QMetaType::QString && !name.toString().isEmpty() ? name.toString() : utf8;
    }
    return read;
}

DocumentResult<> DocumentLegacy::create(const QString &title, const QString &content, const QString &mimeType,
                                        bool persist, const QString &uri, const QString &encoding)
{
    return request("createDocument", withEncoding({title, content, /*bytes*/ false, mimeType, /*directory*/ false,
                                                   persist, uri, /*asynchronous*/ false},
                                                  encoding));
}

DocumentResult<> DocumentLegacy::edit(const QString &content, const QString &mimeType, bool persist,
                                      const QString &uri, const QString &encoding)
{
    return request("editDocument",
                   withEncoding({content, /*bytes*/ false, mimeType, persist, uri, /*asynchronous*/ false}, encoding));
}

DocumentResult<QString> DocumentLegacy::editFromUri(const QString &uri, const QString &content, const QString &encoding)
{
    return requiredText("editDocumentFromUri",
                        withEncoding({uri, content, /*bytes*/ false, /*asynchronous*/ false}, encoding),
                        QStringLiteral("The document could not be written."));
}

DocumentResult<bool> DocumentLegacy::exists(const QString &uri)
{
    return yesOrNo("documentExist", {uri});
}

DocumentResult<bool> DocumentLegacy::isPersistableUri(const QString &uri)
{
    return yesOrNo("isPersistableUri", {uri});
}

DocumentResult<QString> DocumentLegacy::getMimeTypeFromUri(const QString &uri)
{
    return text("getMimeTypeFromUri", {uri});
}

DocumentResult<QString> DocumentLegacy::name(const QString &uri)
{
    return text("documentGetName", {uri, QStringLiteral("name")});
}

DocumentResult<QString> DocumentLegacy::stamp(const QString &uri)
{
    return text("documentStamp", {uri});
}

DocumentResult<bool> DocumentLegacy::changedSince(const QString &uri, const QString &stamp)
{
    if (stamp.isEmpty()) return {false};
    return yesOrNo("documentChangedSince", {uri, stamp});
}

void DocumentLegacy::dispose()
{
    auto &bridge = state();
    if (bridge.context) bridge.context->dispose();
    bridge.context.reset();
    bridge.source.reset();
    bridge.onIPhone.reset();
}
