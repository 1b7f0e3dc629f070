#pragma once
#include <QString>
#include <optional>

// The file and folder management of the save-as browser, apart from any widget. Every name
// typed by the user is resolved as a path relative to the current folder. Symbolic links are
// never followed: a link is moved, copied and deleted as the link itself.
namespace FileOperations {

enum class Outcome {
    Done,
    Exists,     // the name is taken
    Gone,       // the entry is no longer there
    SameFolder, // a paste into the folder that holds the entry
    Outside,    // the typed name leads above the current folder, or elsewhere
    Failed,     // anything else; nothing outside the named entries was touched
};

// The typed name as a path relative to folder: the folder itself or a path below it. A name that
// leads anywhere else ("../x", an absolute path elsewhere) gives none.
std::optional<QString> resolve(const QString &folder, const QString &typed);
// Whether anything, a dangling link included, has this path.
bool exists(const QString &path);
bool isFolder(const QString &path); // a folder itself, not a link to one

Outcome makeFolder(const QString &folder, const QString &typed);
// Moves the entry to the typed name, never over an existing entry.
Outcome rename(const QString &entry, const QString &folder, const QString &typed);
// Deletes a file, a link, or a folder with everything in it.
Outcome remove(const QString &entry);

// Where a paste of entry into folder would go: Done when the name is free, Exists when it is
// taken (the user is asked), SameFolder or Failed (gone, or a folder into itself) otherwise.
Outcome checkPaste(const QString &entry, const QString &folder);
// Places the entry in folder under its own name, moved or copied. With replace, an entry of
// that name is replaced, but only once the new one is complete; a copy that fails on the way
// (a full disk) is removed again.
Outcome paste(const QString &entry, const QString &folder, bool copy, bool replace);

}
