#pragma once
#include <QFileInfo>
#include <QString>
#include <QVector>
#include <optional>

// One row of a browser's listing: the entry, whether it is a folder, its name.
struct ListingRow
{
    QFileInfo item;
    bool isFolder = false;
    QString name;
};

// What a browser shows of a folder, apart from any widget.
namespace FolderListing {

// Every entry of the folder, hidden ones and every kind included, folders first, then names
// without regard to case. A folder that does not exist is listed as the home folder; one that
// cannot be read (or searched) lists nothing, and readable, when given, says so.
QVector<ListingRow> list(const QString &folder, bool *readable = nullptr);
void sort(QVector<ListingRow> &rows);
// The up button is shown for a folder other than the top one, once the top one is known.
bool upButtonVisible(const QString &nativePath, const QString &topFolder);
// Where the browsers start: the stored folder resolved against the first root, or the home
// folder when none is stored. A document's address stored there (as earlier runs did) stands for
// the document's folder; any other address for none. firstRoot receives the native path of the
// first root.
QString startFolder(const std::optional<QString> &stored, QString *firstRoot);
// The folder one level up (the folder itself at the root).
QString parentOf(const QString &folder);

}
