#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The persistent key-value store "memoPositions", an INI file. Values are kept as texts and typed
// on reading: a key that was never written, or holds something that is not of the asked type,
// reads as absent, so the caller's default applies. Writes stay in memory until flush(), which
// replaces the whole file atomically.
//
// A file that is not a regular file (a FIFO, a device, a link to one) or is larger than any
// settings this program writes is neither read nor replaced: the run uses the defaults, keeps its
// changes in memory, and refusal() says why.
class SettingsStore
{
public:
    explicit SettingsStore(const QString &filePath);
    static QString defaultPath();
    // Settings hold a few short keys; a larger file is none of ours.
    static constexpr qint64 maxFileBytes = 1 << 20;

    // Why the file is not used, or "" when it is.
    QString refusal() const { return m_refusal; }

    bool contains(const QString &key) const;
    std::optional<QString> text(const QString &key) const;
    std::optional<qint32> integer(const QString &key) const;
    std::optional<quint32> unsignedValue(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<quint32> colour(const QString &key) const; // 0xRRGGBB

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    bool flush(); // writes to storage at once; false when the write failed or the file is refused

    // The file's content for the given values, as Qt's INI reader reads it back.
    static QByteArray iniFile(const QVariantMap &values);

private:
    QString m_filePath;
    QVariantMap m_values; // key -> text
    QString m_refusal;
    bool m_changed = false;
};
