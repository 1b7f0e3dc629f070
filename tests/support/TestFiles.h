#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// Puts bytes in a file for a test, replacing what it held; false when the file cannot be written.
inline bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Another program's write that keeps the file's size and modification time (as a copy that
// preserves times does): only the content tells it.
bool rewriteKeepingTime(const QString &path, const QByteArray &bytes);
// Sets a file's modification time, in seconds from now (negative: in the past).
bool setModifiedFromNow(const QString &path, qint64 seconds);
