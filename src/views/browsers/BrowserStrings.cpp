/*
 * Builds the set of texts for each browser. Both sets start from the shared texts and add their
 * own title; the save-as set also fills in the texts for saving and managing files, which stay
 * empty in the other. Texts are looked up when a set is built, so a later change of language does
 * not reach it.
 */
#include "BrowserStrings.h"

#include <QCoreApplication>

namespace {
QString tr(const char *text, const char *which = nullptr)
{
    // Without a translation the English text itself comes back, so rewording a source detaches it
    // from its translations.
    return QCoreApplication::translate("FolderListView", text, which);
}

BrowserStrings common()
{
    BrowserStrings s;
    s.backToEditor = tr("Return to the text editor");
    s.refresh = tr("Refresh");
    s.rootFolder = tr("Root folder");
    s.close = tr("Close");
    s.error = tr("An error has occurred.");
    s.cancel = tr("Cancel");
    s.ok = tr("OK");
    s.folderGone = tr("The directory no longer exists");
    s.unreadable = tr("This folder cannot be read.");
    s.upButtonName = tr("Parent folder");
    s.menuName = tr("Menu");
    s.currentFolderDescription = tr("Current folder");
    s.listingName = tr("Folder contents");
    return s;
}
}

BrowserStrings BrowserStrings::open()
{
    BrowserStrings s = common();
    s.title = tr("Open");
    return s;
}

BrowserStrings BrowserStrings::saveAs()
{
    BrowserStrings s = common();
    s.title = tr("Save as...");
    s.save = tr("Save");
    s.newFolder = tr("New folder");
    s.paste = tr("Paste");
    s.fileName = tr("Filename");
    s.fileNameEmpty = tr("Please enter a file name");
    s.replaceQuestion = tr("The file already exists, do you want to replace ?");
    s.cut = tr("Cut");
    s.copy = tr("Copy");
    s.remove = tr("Delete");
    // The second argument keeps this apart from the heading with the same English word, so the two
    // can be translated differently.
    s.rename = tr("Rename", "long-press menu row");
    s.createFolder = tr("Create a new folder");
    s.renameHeading = tr("Rename", "heading of the rename dialog");
    // The heads ending in "the" are completed by prompt() with a kind word.
    s.removeHeading = tr("Delete the");
    s.moveHeading = tr("You will move the");
    s.replaceHeading = tr("You will replace the");
    s.fileWord = tr("file");
    s.folderWord = tr("folder");
    s.folderExists = tr("The directory already exists");
    s.documentGone = tr("The document to save is no longer open.");
    s.outsideFolder = tr("The name must stay inside the folder shown.");
    // The same words in every language.
    s.sameFolder = QStringLiteral("You are in the same directory");
    return s;
}

QString BrowserStrings::prompt(const QString &head, const QString &kind, const QString &name)
{
    // "Delete the" and "file" give "Delete the file?". The arguments are filled in together, so a
    // name containing "%1" is kept as it is.
    if (name.isEmpty()) return tr("%1 %2?").arg(head, kind);
    return tr("%1 %2 \"%3\"?").arg(head, kind, name);
}
