#include "ViewStateStore.h"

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

// The file and the order of its writes, shared by the store and its captures.
class ViewStateStore::File
{
public:
    explicit File(const QString &path) : m_path(path) {}
    QString path() const { return m_path; }

    // Without the lock: a write holds it while the file goes to disk, and a capture on the
    // user-interface thread must not wait for that.
    quint64 nextNumber() { return m_taken.fetch_add(1) + 1; }

    std::optional<QString> write(quint64 number, const QVariantMap &properties)
    {
        if (superseded(number)) return std::nullopt;
        // Encoded outside the lock: that is the long part, and the user-interface thread may
        // be waiting to write or to clear.
        const auto bytes = StateCodec::encode(properties);
        if (!bytes) {
            qCWarning(lcViewState) << "The view state is nested too deeply to be saved";
            return QStringLiteral("too deeply nested");
        }
        const QMutexLocker lock(&m_mutex);
        if (number <= m_written || number <= m_cleared) return std::nullopt;
        // The same state again (a capture after a change that left it as it was): the file has it.
        if (!m_writtenBytes.isEmpty() && *bytes == m_writtenBytes && QFileInfo::exists(m_path)) {
            m_written = number;
            return std::nullopt;
        }
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (auto failure = writeWholeFile(m_path, *bytes)) {
            qCWarning(lcViewState) << "The view state could not be saved to" << m_path << ":" << *failure;
            return failure;
        }
        m_written = number;
        m_writtenBytes = *bytes;
        return std::nullopt;
    }

    void remove()
    {
        const QMutexLocker lock(&m_mutex);
        m_cleared = m_taken.load();
        m_writtenBytes.clear();
        // What is no regular file is no state of ours: left as it is.
        if (QFileInfo(m_path).isFile() && !QFile::remove(m_path))
            qCWarning(lcViewState) << "The saved view state" << m_path << "could not be removed";
    }

private:
    bool superseded(quint64 number)
    {
        const QMutexLocker lock(&m_mutex);
        return number <= m_written || number <= m_cleared;
    }

    const QString m_path;
    QMutex m_mutex;
    std::atomic<quint64> m_taken = 0; // the number of the newest capture
    quint64 m_written = 0;            // the capture the file holds
    quint64 m_cleared = 0;            // the newest capture taken before the last clear
    QByteArray m_writtenBytes;
};

ViewStateStore::ViewStateStore(const QString &filePath) : m_filePath(filePath), m_file(std::make_shared<File>(filePath))
{
}

std::optional<QString> ViewStateStore::Capture::write() const
{
    return m_file ? m_file->write(m_number, m_properties) : std::nullopt;
}

ViewStateStore::Capture ViewStateStore::capture() const
{
    Capture capture;
    capture.m_file = m_file;
    capture.m_number = m_file->nextNumber();
    capture.m_properties = m_properties;
    return capture;
}

QString ViewStateStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/viewState.kds";
}

bool ViewStateStore::load()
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

void ViewStateStore::keepUnreadableFile()
{
    // Moved aside rather than overwritten by the next save: it may be a newer version's state.
    const QString base = m_filePath + ".unreadable-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + '-' + QString::number(n);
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
