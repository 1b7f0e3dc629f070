#pragma once
#include <QMetaType>
#include <QObject>
#include <QString>
#include <memory>

class ExtensionContext;

// A non-error answer of the consent service.
struct UserMessagingPlatformEvent
{
    static inline const QString INFO = QStringLiteral("info");
    static inline const QString SUCCESS = QStringLiteral("success");

    QString type;
    QString message; // null when the answer carries none
};

Q_DECLARE_METATYPE(UserMessagingPlatformEvent)

// The program's door to the consent service. Each object opens its own context, so its answers
// reach the handlers connected to it, whichever view made the request.
class UserMessagingPlatform : public QObject
{
    Q_OBJECT
public:
    static inline const QString extensionId = QStringLiteral("com.ump");
    static constexpr int DEBUG_GEOGRAPHY_DISABLED = 0;
    static constexpr int DEBUG_GEOGRAPHY_EEA = 1;
    static constexpr int DEBUG_GEOGRAPHY_NOT_EEA = 2;

    explicit UserMessagingPlatform(QObject *parent = nullptr);
    ~UserMessagingPlatform() override;

    // A null deviceHashedId is sent as none.
    void requestConsent(const QString &deviceHashedId = QString(), int debugGeography = DEBUG_GEOGRAPHY_DISABLED);
    void showPrivacyOptionsForm();
    void reset();
    // Stops listening and closes the context; later calls reach nothing.
    void dispose();

signals:
    void umpEvent(const UserMessagingPlatformEvent &event);
    // The message of an "ERROR" answer.
    void ioError(const QString &text);

private:
    void onStatus(const QString &code, const QString &text);
    void call(const QString &function, const QVariantList &args = {});

    std::unique_ptr<ExtensionContext> m_context;
};
