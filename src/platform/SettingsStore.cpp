#include "SettingsStore.h"

#include <QStandardPaths>

SettingsStore::SettingsStore(const QString &filePath) : m_settings(filePath, QSettings::IniFormat) {}

QString SettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/memoPositions.ini";
}

bool SettingsStore::contains(const QString &key) const { return m_settings.contains(key); }

std::optional<QString> SettingsStore::text(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (!value.isValid() || !value.canConvert<QString>()) return std::nullopt;
    return value.toString();
}

std::optional<qint32> SettingsStore::integer(const QString &key) const
{
    bool ok = false;
    const auto value = text(key).value_or(QString()).toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<quint32> SettingsStore::unsignedValue(const QString &key) const
{
    bool ok = false;
    const auto value = text(key).value_or(QString()).toUInt(&ok);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

std::optional<bool> SettingsStore::boolean(const QString &key) const
{
    const auto value = text(key);
    if (value == QLatin1String("true")) return true;
    if (value == QLatin1String("false")) return false;
    return std::nullopt;
}

std::optional<quint32> SettingsStore::colour(const QString &key) const
{
    const auto value = unsignedValue(key);
    if (!value || *value > 0xFFFFFF) return std::nullopt;
    return value;
}

void SettingsStore::setValue(const QString &key, const QVariant &value) { m_settings.setValue(key, value); }
void SettingsStore::remove(const QString &key) { m_settings.remove(key); }

bool SettingsStore::flush()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
