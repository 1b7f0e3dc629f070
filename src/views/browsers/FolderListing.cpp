#include "FolderListing.h"

#include <QDir>
#include <QDirIterator>
#include <QUrl>
#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace FolderListing {

QVector<ListingRow> list(const QString &folder, bool *readable)
{
    const QString shown = QFileInfo(folder).isDir() ? folder : QDir::homePath();
    QVector<ListingRow> rows;
    // Without both, the entries cannot be told apart from an empty folder.
    const bool canRead = ::faccessat(AT_FDCWD, QFile::encodeName(shown).constData(), R_OK | X_OK, AT_EACCESS) == 0;
    if (readable) *readable = canRead;
    if (!canRead) return rows;
    // No sorting or filtering by the iterator: the rows are sorted once, by our own rule.
    QDirIterator entries(shown, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo item = entries.fileInfo();
        rows.append({item, item.isDir(), item.fileName()});
    }
    sort(rows);
    return rows;
}

void sort(QVector<ListingRow> &rows)
{
    std::sort(rows.begin(), rows.end(), [](const ListingRow &a, const ListingRow &b) {
        if (a.isFolder != b.isFolder) return a.isFolder; // folders first
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names equal apart from case still get one order, so a refresh never reshuffles them.
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
}

bool upButtonVisible(const QString &nativePath, const QString &topFolder)
{
    return !nativePath.isEmpty() && !topFolder.isEmpty() && nativePath != topFolder;
}

QString startFolder(const std::optional<QString> &stored, QString *firstRoot)
{
    const QFileInfoList roots = QDir::drives();
    const QString root = roots.isEmpty() ? QDir::rootPath() : roots.first().absoluteFilePath();
    *firstRoot = QDir::toNativeSeparators(root);
    if (!stored) return QDir::homePath();
    const QUrl address(*stored);
    if (address.isLocalFile()) return QFileInfo(QDir::cleanPath(address.toLocalFile())).absolutePath();
    // A scheme of one letter would be a drive.
    if (address.scheme().size() > 1) return QDir::homePath();
    return QDir::cleanPath(QDir(root).absoluteFilePath(*stored));
}

QString parentOf(const QString &folder)
{
    // By name alone: the folder may have gone since it was listed.
    return QFileInfo(QDir::cleanPath(folder)).absolutePath();
}

}
