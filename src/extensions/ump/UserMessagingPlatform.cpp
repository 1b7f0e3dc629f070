/*
 * Turns consent requests into named calls on an extension context, and the context's status
 * answers into signals. Requests leave through one private method, which does nothing once the
 * context is closed; answers enter through one handler that sorts them by code and ignores codes
 * it doesn't know.
 */
#include "UserMessagingPlatform.h"

#include "platform/ExtensionContext.h"

#include <QJsonDocument>
#include <QJsonObject>

UserMessagingPlatform::UserMessagingPlatform(QObject *parent)
    : QObject(parent), m_context(ExtensionContext::create(extensionId))
{
    connect(m_context.get(), &ExtensionContext::status, this, &UserMessagingPlatform::onStatus);
}

UserMessagingPlatform::~UserMessagingPlatform() = default;

void UserMessagingPlatform::requestConsent(const QString &deviceHashedId, int debugGeography)
{
    // Only a null id becomes an empty variant; an empty but non-null string is still sent as a
    // string.
    const QVariant id = deviceHashedId.isNull() ? QVariant() : QVariant(deviceHashedId);
    call(QStringLiteral("userMessagingPlatform"), {id, debugGeography});
}

void UserMessagingPlatform::showPrivacyOptionsForm() { call(QStringLiteral("umpShowPrivacyOptionsForm")); }
void UserMessagingPlatform::reset() { call(QStringLiteral("umpReset")); }

void UserMessagingPlatform::dispose()
{
    if (!m_context) return;
    // Disconnected first, so that a status emitted while the context closes can't reach onStatus.
    m_context->disconnect(this);
    m_context->dispose();
    m_context.reset();
}

void UserMessagingPlatform::call(const QString &function, const QVariantList &args)
{
    if (m_context) m_context->call(function, args);
}

void UserMessagingPlatform::onStatus(const QString &code, const QString &text)
{
    if (code == QLatin1String("INFO")) {
        qCDebug(lcExtensions) << "consent:" << text;
        emit umpEvent({UserMessagingPlatformEvent::INFO, text});
    } else if (code == QLatin1String("SUCCESS")) {
        emit umpEvent({UserMessagingPlatformEvent::SUCCESS, QString()});
    } else if (code == QLatin1String("ERROR")) {
        // Text that isn't a JSON object gives an undefined value here, so it ends in the dropped
        // branch.
        const QJsonValue message = QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("message"));
        if (message.isString())
            emit ioError(message.toString());
        else
            qCDebug(lcExtensions) << "consent: malformed error dropped:" << text;
    }
}
