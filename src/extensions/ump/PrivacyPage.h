#pragma once
#include <QString>
#include <QUrl>

// How the consent service says that there is no privacy form to show; the privacy page stands in for it.
inline const QString privacyFormNotRequired = QStringLiteral("Privacy options form is not required.");

// The privacy policy page on the configured host, in French or in English.
QUrl privacyPageUrl(bool french);
// Whether a consent error means the user should be sent to the privacy page.
bool opensPrivacyPage(const QString &errorText);
