/*
 * Turns a status message of the advertising extension into an event by looking its code up in a
 * fixed table; the message text is read only for a failure.
 */
#include "AdsEvent.h"

#include <QHash>

std::optional<AdsEvent> AdsEvent::fromStatus(const QString &code, const QString &text)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("CLICK"), CLICK},       {QStringLiteral("CLOSE"), CLOSE},
        {QStringLiteral("CLOSING"), CLOSING},   {QStringLiteral("FAILED"), FAILED},
        {QStringLiteral("LEFT_APP"), LEFT_APP}, {QStringLiteral("LOAD"), LOAD},
        {QStringLiteral("OPEN"), OPEN},
    };
    const auto found = types.constFind(code);
    if (found == types.constEnd()) return std::nullopt;

    AdsEvent event{*found};
    if (event.type == FAILED) {
        // toInt returns 0 when it fails, which could pass for a real error code, so success is
        // tracked apart.
        bool ok = false;
        event.errorCode = text.trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    return event;
}
