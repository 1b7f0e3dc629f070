#pragma once
#include "extensions/ads/AdsEvent.h"

#include <QObject>
#include <QString>

// Where the banner's events are sent once it has been shown.
class AdsEventSource : public QObject
{
    Q_OBJECT
signals:
    void adsEvent(const AdsEvent &event);
};

// The program's door to the advertising extension: one banner for the whole run, so all of it is static.
// Nothing reaches the extension before the first show, except statusBarHeight.
class Banner
{
public:
    static inline const QString extensionId = QStringLiteral("com.google.ads");

    // Shows (or shows again) the banner, its top edge top pixels down the screen.
    static void show(const QString &unitId, quint32 top = 0, bool nonPersonalized = false);
    static void resize(quint32 top = 0);
    // true takes the banner off the screen, false puts it back.
    static void hide(bool hidden);
    static void reload(bool nonPersonalized = false);
    static int statusBarHeight();
    // Closes the extension and forgets everything, as if the banner had never been shown.
    static void dispose();

    static bool consentStatusNonPersonalized();
    // None until the first show.
    static AdsEventSource *extension();
};
