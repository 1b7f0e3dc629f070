#include "InstanceRequest.h"

#include <QDir>
#include <QStringDecoder>
#include <QUrl>
#include <QtEndian>

#include <optional>

namespace {

constexpr QByteArrayView magic("KRDN");

template<typename Number>
void appendNumber(QByteArray &bytes, Number value)
{
    const Number bigEndian = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&bigEndian), sizeof bigEndian);
}

// Walks a byte range; every read checks that the bytes are there.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_rest(bytes) {}

    qsizetype remaining() const { return m_rest.size(); }

    std::optional<QByteArrayView> take(qsizetype size)
    {
        if (size < 0 || size > m_rest.size()) return std::nullopt;
        const QByteArrayView taken = m_rest.first(size);
        m_rest = m_rest.sliced(size);
        return taken;
    }

    template<typename Number>
    std::optional<Number> number()
    {
        const auto bytes = take(sizeof(Number));
        if (!bytes) return std::nullopt;
        return qFromBigEndian<Number>(bytes->data());
    }

private:
    QByteArrayView m_rest;
};

std::optional<QString> utf8(QByteArrayView bytes)
{
    // Stateless and keeping a leading byte-order mark: each string decodes to exactly what was sent.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

std::optional<QStringList> decodeBody(QByteArrayView body)
{
    Reader reader(body);
    const auto count = reader.number<quint32>();
    // Each string costs at least its size field: a larger count cannot be honest.
    if (!count || *count > quint64(reader.remaining()) / sizeof(quint32)) return std::nullopt;
    QStringList addresses;
    addresses.reserve(*count);
    for (quint32 i = 0; i < *count; ++i) {
        const auto size = reader.number<quint32>();
        if (!size) return std::nullopt;
        const auto bytes = reader.take(qsizetype(*size));
        if (!bytes) return std::nullopt;
        auto text = utf8(*bytes);
        if (!text) return std::nullopt;
        addresses << *text;
    }
    if (reader.remaining() != 0) return std::nullopt;
    return addresses;
}

QString localAddress(const QString &path, const QDir &workingDirectory)
{
    const QString absolute = QDir::cleanPath(workingDirectory.absoluteFilePath(path));
    return QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded);
}

} // namespace

namespace InstanceRequest {

QByteArray encode(const QStringList &addresses)
{
    QByteArray body;
    appendNumber(body, quint32(addresses.size()));
    for (const QString &address : addresses) {
        const QByteArray bytes = address.toUtf8();
        appendNumber(body, quint32(bytes.size()));
        body += bytes;
        if (headerSize + body.size() > maxMessageSize) return {};
    }
    QByteArray message = magic.toByteArray();
    appendNumber(message, version);
    appendNumber(message, quint32(body.size()));
    return message + body;
}

Decoded decode(QByteArrayView bytes)
{
    const Decoded malformed{Decoded::Status::Malformed, {}};
    // A peer that does not start with the magic is dropped at once, not after the timeout.
    if (!magic.startsWith(bytes.first(qMin(bytes.size(), magic.size())))) return malformed;
    if (bytes.size() < headerSize) return {};

    Reader header(bytes.sliced(magic.size()));
    const auto messageVersion = header.number<quint16>();
    const auto bodySize = header.number<quint32>();
    if (messageVersion != version || *bodySize > quint32(maxMessageSize - headerSize)) return malformed;
    const qsizetype messageSize = headerSize + qsizetype(*bodySize);
    if (bytes.size() < messageSize) return {};
    // One request per connection: anything after it is not ours to guess at.
    if (bytes.size() > messageSize) return malformed;

    auto addresses = decodeBody(bytes.sliced(headerSize));
    if (!addresses) return malformed;
    return {Decoded::Status::Complete, *addresses};
}

QByteArray acknowledgement()
{
    QByteArray reply = magic.toByteArray();
    appendNumber(reply, version);
    reply += 'A';
    return reply;
}

QStringList addressesOf(const QStringList &arguments, const QString &workingDirectory)
{
    const QDir directory(workingDirectory);
    QStringList addresses;
    for (const QString &argument : arguments) {
        if (argument.isEmpty()) continue;
        const bool isAddress = argument.contains(QLatin1String("://")) || argument.startsWith(QLatin1String("file:"));
        if (!isAddress) {
            addresses << localAddress(argument, directory);
            continue;
        }
        const QUrl url(argument);
        // A file address is written the way the document storage writes it, so that it matches
        // the address a tab already holds.
        if (url.isLocalFile() && url.host().isEmpty() && !url.toLocalFile().isEmpty()) addresses << localAddress(url.toLocalFile(), directory);
        else addresses << argument;
    }
    return addresses;
}

} // namespace InstanceRequest
