#include "ViewStateStore.h"

#include "EditLog.h"
#include "StateCodec.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <atomic>

namespace {
Q_LOGGING_CATEGORY(lcViewState, "kordane.state")
}

// The file, its log and the order of their writes, shared by the store and its captures.
class ViewStateStore::File
{
public:
    explicit File(const QString &path) : m_path(path), m_log(path + QStringLiteral(".log")) {}
    QString path() const { return m_path; }

    // Without the lock: a write holds it while the file goes to disk, and a capture on the
    // user-interface thread must not wait for that.
    quint64 nextNumber() { return m_taken.fetch_add(1) + 1; }

    // After loading: the log goes on from where it was found; logged, the tabs loaded.
    void resume(const EditLog::Base &base, const EditLog::Replay &replay, const QVariantMap &properties)
    {
        const QMutexLocker lock(&m_mutex);
        m_log.resume(base, replay);
        m_logged = properties;
        m_loggedKeys = QList<quint64>(properties.value(loggedProperty).toMap().value("tabs").toList().size(), 0);
    }

    void setLoadedTabKeys(const QList<quint64> &keys)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_logged && keys.size() == m_loggedKeys.size()) m_loggedKeys = keys;
    }

    std::optional<QString> log(quint64 number, const QVariantMap &properties, const QList<quint64> &keys)
    {
        std::optional<std::vector<EditRecord::Record>> records;
        {
            const QMutexLocker lock(&m_mutex);
            if (number <= m_written || number <= m_cleared) return std::nullopt;
            records = loggable(properties, keys);
            if (records && !m_log.pastBound()) return append(number, *records, properties, keys);
        }
        const auto failure = write(number, properties, keys);
        if (!failure || !records) return failure;
        // The whole file cannot be written (a read-only folder, a full disk): the log may still
        // take the change, and nothing is lost.
        const QMutexLocker lock(&m_mutex);
        if (number <= m_written || number <= m_cleared) return std::nullopt;
        if (append(number, *records, properties, keys)) return failure;
        qCWarning(lcViewState) << "The edit log" << m_log.path() << "goes on past its bound";
        return std::nullopt;
    }

    std::optional<QString> write(quint64 number, const QVariantMap &properties, const QList<quint64> &keys)
    {
        EditLog::Base base;
        {
            // The capture just logged may be written whole too.
            const QMutexLocker lock(&m_mutex);
            if (number < m_written || number <= m_cleared) return std::nullopt;
            base = EditLog::nextBase(m_log.base(), m_log.lastSequence());
        }
        // Encoded outside the lock: that is the long part, and the user-interface thread may
        // be waiting to write or to clear.
        QVariantMap withBase = properties;
        withBase.insert(baseKey, EditLog::baseProperty(base));
        const auto bytes = StateCodec::encode(withBase);
        if (!bytes) {
            qCWarning(lcViewState) << "The view state is nested too deeply to be saved";
            return QStringLiteral("too deeply nested");
        }
        const QMutexLocker lock(&m_mutex);
        if (number < m_written || number <= m_cleared) return std::nullopt;
        // Another write took the log on meanwhile, from a newer capture: that one holds this one.
        if (m_log.lastSequence() != base.sequence || m_log.base().generation != base.previousGeneration) return std::nullopt;
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (auto failure = writeWholeFile(m_path, *bytes)) {
            qCWarning(lcViewState) << "The view state could not be saved to" << m_path << ":" << *failure;
            return failure;
        }
        // From here the file holds everything: a crash before the new log is in place leaves the
        // old one, which the file's base tells to replay for nothing.
        m_written = number;
        m_logged = properties;
        m_loggedKeys = keys;
        m_log.restart(base);
        if (auto failure = m_log.start()) {
            // The next append tries again; the file holds the state meanwhile.
            qCWarning(lcViewState) << "The edit log" << m_log.path() << "could not be started:" << *failure;
            return failure;
        }
        return std::nullopt;
    }

    void remove()
    {
        const QMutexLocker lock(&m_mutex);
        m_cleared = m_taken.load();
        m_logged.reset();
        m_log.forget();
        // The log first: a log without its state is never replayed, a state without a log is whole.
        // What is no regular file is no state of ours: left as it is.
        for (const QString &path : {m_log.path(), m_path})
            if (QFileInfo(path).isFile() && !QFile::remove(path))
                qCWarning(lcViewState) << "The saved view state" << path << "could not be removed";
    }

    static inline const QString baseKey = QStringLiteral("editLog");

private:
    // The records that turn the last state logged into properties; nothing when only a full write
    // can hold the change. Under the lock.
    std::optional<std::vector<EditRecord::Record>> loggable(const QVariantMap &properties, const QList<quint64> &keys)
    {
        if (!m_logged || m_log.needsFullWrite() || properties.size() != 1 || !properties.contains(loggedProperty))
            return std::nullopt;
        return EditRecord::difference({m_logged->value(loggedProperty).toMap(), m_loggedKeys},
                                      {properties.value(loggedProperty).toMap(), keys});
    }

    // Under the lock.
    std::optional<QString> append(quint64 number, const std::vector<EditRecord::Record> &records,
                                  const QVariantMap &properties, const QList<quint64> &keys)
    {
        if (auto failure = m_log.append(records)) {
            qCWarning(lcViewState) << "The edit log" << m_log.path() << "could not be written:" << *failure;
            return failure;
        }
        m_written = number;
        m_logged = properties;
        m_loggedKeys = keys;
        return std::nullopt;
    }

    const QString m_path;
    QMutex m_mutex;
    std::atomic<quint64> m_taken = 0; // the number of the newest capture
    quint64 m_written = 0;            // the capture the file and its log hold
    quint64 m_cleared = 0;            // the newest capture taken before the last clear
    EditLog::Writer m_log;
    std::optional<QVariantMap> m_logged; // the properties the file and its log hold, when known
    QList<quint64> m_loggedKeys;
};

ViewStateStore::ViewStateStore(const QString &filePath) : m_filePath(filePath), m_file(std::make_shared<File>(filePath))
{
}

std::optional<QString> ViewStateStore::Capture::write() const
{
    return m_file ? m_file->write(m_number, m_properties, m_tabKeys) : std::nullopt;
}

std::optional<QString> ViewStateStore::Capture::log() const
{
    return m_file ? m_file->log(m_number, m_properties, m_tabKeys) : std::nullopt;
}

ViewStateStore::Capture ViewStateStore::capture(const QList<quint64> &tabKeys) const
{
    Capture capture;
    capture.m_file = m_file;
    capture.m_number = m_file->nextNumber();
    capture.m_properties = m_properties;
    capture.m_tabKeys = tabKeys;
    return capture;
}

void ViewStateStore::setLoadedTabKeys(const QList<quint64> &keys) { m_file->setLoadedTabKeys(keys); }

QString ViewStateStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/viewState.kds";
}

bool ViewStateStore::load()
{
    const bool read = loadFile();
    replayLog();
    return read;
}

bool ViewStateStore::loadFile()
{
    m_properties.clear();
    const WholeFileRead file = readWholeFile(m_filePath, StateCodec::maxFileBytes);
    QString error;
    switch (file.outcome) {
    case WholeFileRead::Missing: return true;
    case WholeFileRead::NotRegular:
        // A device, a FIFO or a folder is no state of ours: it is neither read nor moved, and
        // saving will not replace it either.
        qCWarning(lcViewState) << "The saved view state" << m_filePath << "is not a regular file; it was not read";
        return false;
    case WholeFileRead::TooLarge: error = QStringLiteral("the file is larger than any state this program writes"); break;
    case WholeFileRead::Failed: error = file.reason; break;
    case WholeFileRead::Read:
        if (auto root = StateCodec::decode(file.bytes, &error)) {
            m_properties = std::move(*root);
            return true;
        }
        break;
    }
    qCWarning(lcViewState) << "The saved view state" << m_filePath << "cannot be read:" << error;
    keepUnreadableFile();
    return false;
}

// The name of a file kept aside beside path: the first of path.suffix-<time>[-n] that is free.
static QString asideName(const QString &path, const QString &suffix)
{
    const QString base = path + '.' + suffix + '-' + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + '-' + QString::number(n);
    return target;
}

void ViewStateStore::replayLog()
{
    m_replayProblem.reset();
    m_replayedRecords = 0;
    const EditLog::Base base = EditLog::baseFromProperty(m_properties.take(File::baseKey));
    const WholeFileRead file = readWholeFile(logPath(), StateCodec::maxFileBytes);
    QByteArray log;
    if (file.outcome == WholeFileRead::Read) log = file.bytes;
    else if (file.outcome != WholeFileRead::Missing)
        m_replayProblem = ReplayProblem{file.outcome == WholeFileRead::Failed ? file.reason : QStringLiteral("not a regular file")};

    QVariantMap tabs = m_properties.value(loggedProperty).toMap();
    const EditLog::Replay replay = EditLog::replay(tabs, log, base);
    m_replayedRecords = replay.applied;
    if (replay.applied > 0) m_properties.insert(loggedProperty, tabs);
    switch (replay.outcome) {
    case EditLog::Replay::Replayed: break;
    case EditLog::Replay::OtherState: m_replayProblem = ReplayProblem{QStringLiteral("the edit log belongs to another saved state")}; break;
    case EditLog::Replay::BadRecord: m_replayProblem = ReplayProblem{QStringLiteral("a record of the edit log is damaged")}; break;
    case EditLog::Replay::NotApplying:
        m_replayProblem = ReplayProblem{QStringLiteral("a record of the edit log does not fit the saved tabs")};
        break;
    }
    if (m_replayProblem && !log.isEmpty()) {
        // What was not replayed is kept for inspection, as a log of its own, and the log keeps
        // only what was: the next start replays the same, and says nothing more.
        const QString aside = asideName(logPath(), QStringLiteral("unreplayed"));
        QByteArray rest = log.sliced(replay.goodLength);
        if (replay.goodLength > 0) rest.prepend(log.first(EditLog::headerSize));
        if (!writeWholeFile(aside, rest)) m_replayProblem->keptAs = aside;
        if (replay.goodLength == 0) QFile::remove(logPath());
        else if (QFile cut(logPath()); !cut.resize(replay.goodLength))
            qCWarning(lcViewState) << "The edit log" << logPath() << "could not be cut back";
        qCWarning(lcViewState) << "The edit log" << logPath() << "was replayed in part:" << m_replayProblem->reason
                               << "; the rest is kept as" << m_replayProblem->keptAs;
    }
    m_file->resume(base, replay, m_properties);
}

void ViewStateStore::keepUnreadableFile()
{
    // Moved aside rather than overwritten by the next save: it may be a newer version's state.
    const QString target = asideName(m_filePath, QStringLiteral("unreadable"));
    if (QFile::rename(m_filePath, target))
        qCWarning(lcViewState) << "It is kept as" << target;
    else
        qCWarning(lcViewState) << "It could not be moved aside to" << target;
}

bool ViewStateStore::save() { return !capture().write(); }

void ViewStateStore::clear()
{
    m_properties.clear();
    m_file->remove();
}
