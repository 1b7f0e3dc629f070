#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Whole-file reads and writes that a full disk, a device node, a FIFO or a huge file cannot turn
// into a cut file, a hang or a crash. Every whole-file write of the program goes through
// writeWholeFile.

// What the system tells of a file, enough to see that it was replaced or written since.
struct FileStatus
{
    qint64 size = -1;
    qint64 modifiedNs = 0; // since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileStatus &) const = default;
};
// The status of the file a path leads to; none when there is none.
std::optional<FileStatus> fileStatus(const QString &path);

// Writes bytes as the file's whole content, atomically: unless every byte was written and synced,
// the old file stays as it was. A link is written through only when it leads to a regular file;
// anything else that is not a regular file is left alone. The reason when it failed; when it
// succeeded, written (if given) takes the status of the file now in place.
std::optional<QString> writeWholeFile(const QString &path, QByteArrayView bytes, FileStatus *written = nullptr);

struct WholeFileRead
{
    enum Outcome { Read, Missing, NotRegular, TooLarge, Failed };
    Outcome outcome = Failed;
    QByteArray bytes;  // the content when read
    QString reason;    // the system's reason when failed
    FileStatus status; // when read: as it was before the first byte was read
};

// Reads a regular file of at most maxSize bytes. Anything else (a device, a FIFO, a folder) is
// refused before it is opened, so nothing blocks, and no more than maxSize bytes are ever taken in,
// even from a file that grows while it is read.
WholeFileRead readWholeFile(const QString &path, qint64 maxSize);
