#pragma once
#include <QString>

// Every text of the two browsers, chosen once when a browser view initialises. The English texts
// are the sources; the translator of the device language supplies the others.
struct BrowserStrings
{
    QString langTitre;   // the browser's own title
    QString langRetEdit, langActu, langRootDir, langClos;
    QString langEnr, langDoss, langPast, langFichName, langInpVid, langErreur, langRemp, langCancel, langOk;
    QString langCouper, langCopier, langSuppr, langRenom;
    QString langNouvDoss, langRenomHead, langSupprHead, langCouperHead, langReplHead;
    QString langFichier, langDossier;
    QString langExiste, langExistePlus, langMemeDoss;
    QString langDocumentGone, langOutside, langUnreadable;
    QString accUp, accMenu, accCurrentDir, accListing;

    static BrowserStrings open();
    static BrowserStrings saveAs();

    // A prompt about an entry: its head, the kind word, and the name when there is one.
    static QString prompt(const QString &head, const QString &kind, const QString &name = {});
};
