#pragma once
#include <QSettings>
#include <QString>
#include <QVariant>
#include <optional>

// The persistent key-value store "memoPositions". Values are typed on reading: a key that was
// never written, or holds something that is not of the asked type, reads as absent, so the
// caller's default applies. Writes stay in memory until flush().
class SettingsStore
{
public:
    explicit SettingsStore(const QString &filePath);
    static QString defaultPath();

    bool contains(const QString &key) const;
    std::optional<QString> text(const QString &key) const;
    std::optional<qint32> integer(const QString &key) const;
    std::optional<quint32> unsignedValue(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<quint32> colour(const QString &key) const; // 0xRRGGBB

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    bool flush(); // writes to storage at once; false when the write failed

private:
    QSettings m_settings;
};
