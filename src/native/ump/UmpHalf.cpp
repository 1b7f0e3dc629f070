/*
 * Answers the consent calls by function name with a fixed status each: success with an empty text,
 * or an error carrying a small JSON object. It keeps no state between calls, and an unknown name
 * emits nothing.
 */
#include "UmpHalf.h"

#include "extensions/ump/PrivacyPage.h"
#include "extensions/ump/UserMessagingPlatform.h"
#include "platform/ExtensionContext.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
class UmpHalf : public NativeHalf
{
public:
    QVariant call(const QString &function, const QVariantList &) override
    {
        // Statuses reach the program after the call returns, as the real service's would.
        if (function == QLatin1String("userMessagingPlatform"))
            emit status(QStringLiteral("SUCCESS"), QString());
        else if (function == QLatin1String("umpShowPrivacyOptionsForm"))
            emit status(QStringLiteral("ERROR"), formNotRequired());
        // The return value is an invalid QVariant for every function; the outcome travels only in
        // the status.
        return {};
    }

private:
    static QString formNotRequired()
    {
        const QJsonObject error{{QStringLiteral("message"),
                                 privacyFormNotRequired + QStringLiteral(" No consent form applies on this device.")}};
        // The text is a compact JSON object with the single key "message".
        return QString::fromUtf8(QJsonDocument(error).toJson(QJsonDocument::Compact));
    }
};
}

void registerUmpHalf()
{
    ExtensionRegistry::instance().add(UserMessagingPlatform::extensionId,
                                      [] { return std::unique_ptr<NativeHalf>(new UmpHalf); });
}
