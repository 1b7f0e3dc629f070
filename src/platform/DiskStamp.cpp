/*
 * Records a file's status when it is read or written and later tells whether the file has changed.
 * Stamps can pass through saved text between the two. The check compares the status first and
 * reads the content only when that matches and the stamp holds a digest.
 */
#include "DiskStamp.h"

#include <QCryptographicHash>
#include <QStringList>

#include <ctime>

namespace {

// Coarser than any file system's clock (FAT's is two seconds): a write within this time of the
// last one may have left the same modification time.
constexpr qint64 sameTimeWindowNs = qint64(2'000'000'000) + 1;
constexpr auto digestKind = QCryptographicHash::Blake2b_160; // the fastest of Qt's here
// Starts every stored stamp. Change it along with the fields or the digest kind, or stamps saved
// earlier would be misread.
const QString format = QStringLiteral("1");

qint64 nowNs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QByteArray digestOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, digestKind);
}

} // namespace

DiskStamp DiskStamp::of(const FileStatus &status, QByteArrayView bytes)
{
    // A file modified at 10.0 s and stamped at 11.5 s gets a digest; stamped at 13 s it does not.
    // A modification time in the future gets one too.
    const bool timeMayHide = status.modifiedNs > nowNs() - sameTimeWindowNs;
    return {status, timeMayHide ? digestOf(bytes) : QByteArray()};
}

QString DiskStamp::toText() const
{
    if (isNull()) return {};
    return QStringList{format, QString::number(status.size), QString::number(status.modifiedNs),
                       QString::number(status.device), QString::number(status.inode), QString::fromLatin1(digest.toHex())}
        .join(QLatin1Char(' '));
}

DiskStamp DiskStamp::fromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    // An empty digest still counts: the text then ends in a space, and the split yields an empty
    // sixth part.
    if (parts.size() != 6 || parts[0] != format) return {};
    bool ok[4] = {};
    DiskStamp stamp{{parts[1].toLongLong(&ok[0]), parts[2].toLongLong(&ok[1]), parts[3].toULongLong(&ok[2]),
                     parts[4].toULongLong(&ok[3])},
                    QByteArray::fromHex(parts[5].toLatin1())};
    for (const bool read : ok)
        if (!read) return {};
    if (stamp.status.size < 0) return {};
    return stamp;
}

bool changedSince(const QString &path, const DiskStamp &stamp)
{
    if (stamp.isNull()) return false;
    const std::optional<FileStatus> now = fileStatus(path);
    if (!now || *now != stamp.status) return true;
    if (stamp.digest.isEmpty()) return false;
    // The status matches, so only the content can show a change; a failed read counts as one.
    const WholeFileRead read = readWholeFile(path, stamp.status.size);
    return read.outcome != WholeFileRead::Read || digestOf(read.bytes) != stamp.digest;
}
