#pragma once
#include <QString>

// Entries that are not regular files, made in a scratch folder, for reads and writes that must
// refuse them. Device nodes are copies of /dev/null and /dev/zero made there, so that a fault
// replaces only the copy; making them needs root, as mounting does.
enum class OddFile { Fifo, LinkToFifo, DanglingLink, Folder, NullDevice, LinkToNullDevice, ZeroDevice, LinkToUrandom };

// Makes the entry at path; links lead to scratch/"other".
bool makeOddFile(OddFile entry, const QString &path, const QString &scratch);

// What an entry is, links not followed, and what it leads to: "file", "fifo", "folder", "device",
// "link to file", "link to nothing", ... or "none".
QString kindOf(const QString &path);

// A regular file of the given size that takes no room on the disk.
bool makeSparseFile(const QString &path, qint64 size);
