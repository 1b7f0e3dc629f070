#include "BrowserStrings.h"

#include <QCoreApplication>

namespace {
QString tr(const char *text, const char *which = nullptr)
{
    return QCoreApplication::translate("FolderListView", text, which);
}

BrowserStrings common()
{
    BrowserStrings s;
    s.langRetEdit = tr("Return to the text editor");
    s.langActu = tr("Refresh");
    s.langRootDir = tr("Root folder");
    s.langClos = tr("Close");
    s.langErreur = tr("An error has occurred.");
    s.langCancel = tr("Cancel");
    s.langOk = tr("OK");
    s.langExistePlus = tr("The directory no longer exists");
    s.langUnreadable = tr("This folder cannot be read.");
    s.accUp = tr("Parent folder");
    s.accMenu = tr("Menu");
    s.accCurrentDir = tr("Current folder");
    s.accListing = tr("Folder contents");
    return s;
}
}

BrowserStrings BrowserStrings::open()
{
    BrowserStrings s = common();
    s.langTitre = tr("Open");
    return s;
}

BrowserStrings BrowserStrings::saveAs()
{
    BrowserStrings s = common();
    s.langTitre = tr("Save as...");
    s.langEnr = tr("Save");
    s.langDoss = tr("New folder");
    s.langPast = tr("Paste");
    s.langFichName = tr("Filename");
    s.langInpVid = tr("Please enter a file name");
    s.langRemp = tr("The file already exists, do you want to replace ?");
    s.langCouper = tr("Cut");
    s.langCopier = tr("Copy");
    s.langSuppr = tr("Delete");
    s.langRenom = tr("Rename", "long-press menu row");
    s.langNouvDoss = tr("Create a new folder");
    s.langRenomHead = tr("Rename", "heading of the rename dialog");
    s.langSupprHead = tr("Delete the");
    s.langCouperHead = tr("You will move the");
    s.langReplHead = tr("You will replace the");
    s.langFichier = tr("file");
    s.langDossier = tr("folder");
    s.langExiste = tr("The directory already exists");
    s.langDocumentGone = tr("The document to save is no longer open.");
    s.langOutside = tr("The name must stay inside the folder shown.");
    // The same words in every language.
    s.langMemeDoss = QStringLiteral("You are in the same directory");
    return s;
}

QString BrowserStrings::prompt(const QString &head, const QString &kind, const QString &name)
{
    if (name.isEmpty()) return tr("%1 %2?").arg(head, kind);
    return tr("%1 %2 \"%3\"?").arg(head, kind, name);
}
