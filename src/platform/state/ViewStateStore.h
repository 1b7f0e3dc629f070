#pragma once
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

// The persistent store of the views' state: named properties holding value trees (maps, lists,
// texts, Booleans, numbers, null), kept in one file of our own format (StateCodec) that is
// always replaced whole and atomically. A file that cannot be read is moved aside, never
// overwritten, so a newer version's or a damaged state is not lost.
//
// The file may also be written away from the user-interface thread, from a capture: a numbered
// copy of the properties (their texts shared, not copied). Captures are numbered in the order
// they are taken, and one taken before the last one written, or before the store was cleared,
// is dropped instead of written: whatever order the writes end in, the file holds the newest
// state, and nothing comes back after a clear.
class ViewStateStore
{
    class File;

public:
    class Capture
    {
    public:
        // Encodes and writes the copy, on any thread; the reason when it failed. Dropping a
        // superseded copy is no failure.
        std::optional<QString> write() const;

    private:
        friend class ViewStateStore;
        std::shared_ptr<File> m_file;
        quint64 m_number = 0;
        QVariantMap m_properties;
    };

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
    // A copy of every property as they are now, to be written later.
    Capture capture() const;

    // Drops every property and removes the file (when it is a regular file); no capture taken
    // before is written after.
    void clear();

private:
    void keepUnreadableFile();

    QString m_filePath;
    QVariantMap m_properties;
    std::shared_ptr<File> m_file;
};
