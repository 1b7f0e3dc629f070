#pragma once
#include <QMetaType>
#include <QString>

// The declared result of a colouring request. The editor never reads it; it exists so that a
// half that does return one gets it back to the caller.
class ContentType
{
public:
    explicit ContentType(const QString &contentType = {}) : m_contentType(contentType) {}
    const QString &contentType() const { return m_contentType; }

private:
    QString m_contentType;
};

Q_DECLARE_METATYPE(ContentType)
