#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The persistent store of the views' state: named properties holding value trees (maps, lists,
// texts, Booleans, numbers, null), kept in one file of our own format (StateCodec) that is
// always replaced whole and atomically. A file that cannot be read is moved aside, never
// overwritten, so a newer version's or a damaged state is not lost.
class ViewStateStore
{
public:
    explicit ViewStateStore(const QString &filePath);
    static QString defaultPath();

    QString filePath() const { return m_filePath; }

    // Reads the file into the store. True when it was read or there is none yet; false when it
    // is unreadable: the store is then empty and the file has been renamed beside itself, unless
    // it is no regular file at all (a device, a FIFO), which is left where it is.
    bool load();

    QVariant property(const QString &name) const { return m_properties.value(name); }
    void setProperty(const QString &name, const QVariant &value) { m_properties.insert(name, value); }

    // Writes every property; false when the file could not be written, the previous one intact.
    bool save();

    // Drops every property and removes the file (when it is a regular file).
    void clear();

private:
    void keepUnreadableFile();

    QString m_filePath;
    QVariantMap m_properties;
};
