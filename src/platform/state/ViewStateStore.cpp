#include "ViewStateStore.h"

#include "StateCodec.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {
Q_LOGGING_CATEGORY(lcViewState, "kordane.state")
}

ViewStateStore::ViewStateStore(const QString &filePath) : m_filePath(filePath) {}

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

bool ViewStateStore::save()
{
    const auto bytes = StateCodec::encode(m_properties);
    if (!bytes) {
        qCWarning(lcViewState) << "The view state is nested too deeply to be saved";
        return false;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const auto failure = writeWholeFile(m_filePath, *bytes);
    if (!failure) return true;
    qCWarning(lcViewState) << "The view state could not be saved to" << m_filePath << ":" << *failure;
    return false;
}

void ViewStateStore::clear()
{
    m_properties.clear();
    // What is no regular file is no state of ours: left as it is.
    if (QFileInfo(m_filePath).isFile() && !QFile::remove(m_filePath))
        qCWarning(lcViewState) << "The saved view state" << m_filePath << "could not be removed";
}
