#pragma once
#include <QMetaType>
#include <QString>
#include <optional>

// What the advertising extension reports about the banner, in the program's own terms.
struct AdsEvent
{
    static inline const QString CLICK = QStringLiteral("click");
    static inline const QString CLOSE = QStringLiteral("close");
    static inline const QString CLOSING = QStringLiteral("closing");
    static inline const QString FAILED = QStringLiteral("failed");
    static inline const QString LEFT_APP = QStringLiteral("leftApp");
    static inline const QString LOAD = QStringLiteral("load");
    static inline const QString OPEN = QStringLiteral("open");

    QString type;
    int errorCode = 0; // the network's error code, for FAILED only

    // The event for a status message of the extension; none for an unknown code or a FAILED
    // whose text is not an integer.
    static std::optional<AdsEvent> fromStatus(const QString &code, const QString &text);
};

Q_DECLARE_METATYPE(AdsEvent)
