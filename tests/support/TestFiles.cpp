/*
 * Rewrites files for tests and sets their modification times with utimensat, leaving the access
 * time as it is.
 */
#include "TestFiles.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

namespace {
bool setTimes(const QString &path, const timespec &modified)
{
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}
}

bool rewriteKeepingTime(const QString &path, const QByteArray &bytes)
{
    // The old time is read before the write, because the write itself would replace it.
    struct stat before = {};
    if (::stat(QFile::encodeName(path).constData(), &before) != 0) return false;
    return writeTestFile(path, bytes) && setTimes(path, before.st_mtim);
}

bool setModifiedFromNow(const QString &path, qint64 seconds)
{
    return setTimes(path, {std::time(nullptr) + seconds, 0});
}
