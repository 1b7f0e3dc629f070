#pragma once
#include "WholeFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What a document's file was when it was last read or written, so that a save can tell whether
// another program changed it since. The size, the time and the file's identity tell most
// changes; only when the file was modified so recently that a second write could have kept its
// time does the stamp keep a digest of the content too.
struct DiskStamp
{
    FileStatus status;
    QByteArray digest; // empty when the time alone tells

    bool isNull() const { return status.size < 0; }
    bool operator==(const DiskStamp &) const = default;

    // The stamp of bytes just read from, or written to, a file of that status.
    static DiskStamp of(const FileStatus &status, QByteArrayView bytes);

    // As kept with the saved tabs; a text that is not one reads as a null stamp.
    QString toText() const;
    static DiskStamp fromText(const QString &text);
};

// Whether the file at path is no longer what stamp says (gone counts as changed); a null stamp
// knows nothing, and never says so.
bool changedSince(const QString &path, const DiskStamp &stamp);
