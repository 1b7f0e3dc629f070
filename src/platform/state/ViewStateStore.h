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
//
// Beside the file, an edit log (EditLog) holds what changed in the saved tabs (the property
// "navigatorState") since the file was written: a capture is logged as the records that turn the
// last one logged into it, and the file is written whole again only when the log has grown past
// its bound or when asked. Loading replays the log onto the file's state.
class ViewStateStore
{
    class File;

public:
    static inline const QString loggedProperty = QStringLiteral("navigatorState");

    class Capture
    {
    public:
        // Encodes and writes the copy as the whole file, on any thread, and starts the log anew;
        // the reason when it failed. Dropping a superseded copy is no failure.
        std::optional<QString> write() const;
        // Appends to the log what changed since the last capture logged or written, made durable
        // before it returns; writes the whole file instead when the log cannot say it or is past
        // its bound.
        std::optional<QString> log() const;

    private:
        friend class ViewStateStore;
        std::shared_ptr<File> m_file;
        quint64 m_number = 0;
        QVariantMap m_properties;
        QList<quint64> m_tabKeys;
    };

    // What loading found in the log that it could not replay.
    struct ReplayProblem
    {
        QString reason;
        QString keptAs; // the file holding what was not replayed; empty when it could not be kept
    };

    explicit ViewStateStore(const QString &filePath);
    static QString defaultPath();

    QString filePath() const { return m_filePath; }
    QString logPath() const { return m_filePath + QStringLiteral(".log"); }

    // Reads the file into the store. True when it was read or there is none yet; false when it
    // is unreadable: the store is then empty and the file has been renamed beside itself, unless
    // it is no regular file at all (a device, a FIFO), which is left where it is.
    // The log beside it is replayed onto the saved tabs; what of it cannot be is moved aside.
    bool load();
    const std::optional<ReplayProblem> &replayProblem() const { return m_replayProblem; }
    int replayedRecords() const { return m_replayedRecords; }
    // The keys that follow the loaded tabs into later captures (one per saved stack; 0 for one
    // that was not brought back), so that the first capture logs only what changed.
    void setLoadedTabKeys(const QList<quint64> &keys);

    QVariant property(const QString &name) const { return m_properties.value(name); }
    void setProperty(const QString &name, const QVariant &value) { m_properties.insert(name, value); }

    // Writes every property; false when the file could not be written, the previous one intact.
    bool save();
    // A copy of every property as they are now, to be written later; tabKeys tell the saved
    // tabs apart (one per stack of the logged property's "tabs", unique and not 0).
    Capture capture(const QList<quint64> &tabKeys = {}) const;

    // Drops every property and removes the file and its log (when they are regular files); no
    // capture taken before is written after.
    void clear();

private:
    bool loadFile();
    void keepUnreadableFile();
    void replayLog();

    QString m_filePath;
    QVariantMap m_properties;
    std::shared_ptr<File> m_file;
    std::optional<ReplayProblem> m_replayProblem;
    int m_replayedRecords = 0;
};
