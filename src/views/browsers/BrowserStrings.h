#pragma once
#include <QString>

// Every text of the two browsers, chosen once when a browser view initialises. The English texts
// are the sources; the translator of the device language supplies the others.
struct BrowserStrings
{
    QString title; // the browser's own title
    QString backToEditor, refresh, rootFolder, close;
    QString save, newFolder, paste, fileName, fileNameEmpty, error, replaceQuestion, cancel, ok;
    QString cut, copy, remove, rename;
    QString createFolder, renameHeading, removeHeading, moveHeading, replaceHeading;
    QString fileWord, folderWord;
    QString folderExists, folderGone, sameFolder;
    QString documentGone, outsideFolder, unreadable;
    QString upButtonName, menuName, currentFolderDescription, listingName; // what a screen reader says

    static BrowserStrings open();
    static BrowserStrings saveAs();

    // A prompt about an entry: its head, the kind word, and the name when there is one.
    static QString prompt(const QString &head, const QString &kind, const QString &name = {});
};
