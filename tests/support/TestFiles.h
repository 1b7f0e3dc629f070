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
