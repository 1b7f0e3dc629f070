/*
 * Joins the configured host and a fixed path into the privacy page's address, and matches consent
 * errors by their opening words.
 */
#include "PrivacyPage.h"

#include "BuildSettings.h"

QUrl privacyPageUrl(bool french)
{
    QString host = QString::fromUtf8(BuildSettings::privacyHost);
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return QUrl(host + QStringLiteral("/privacy_policy/Kordane/") + (french ? QStringLiteral("fr/") : QString()));
}

bool opensPrivacyPage(const QString &errorText) { return errorText.startsWith(privacyFormNotRequired); }
