#pragma once
#include <QString>
#include <QStringList>

// Every text of the editor view, chosen once when the view initialises. The English texts are
// the sources; the translator installed for the device language supplies the others.
struct EditorStrings
{
    QString langTitre;
    QString langPrivacy, langTFerm, langTab, langApp, langReopen;
    QString langChanged, langOverwrite, langKeepBoth;
    QString langOui, langNon, langOn, langOff, langCancel, langVal, langDef;
    QString langColo, langNouvDef, langBlac, langWhit, langPerf, langKBC, langKBN;
    QString langNoResult, langNoRech, langNoReplTou, langRepl, langReplEx;
    QString langLigne, langOuiLign, langInpVid, langErrSyntax;
    QString langOk;
    // Accessible names of the icon-only controls, and of the document's text area.
    QString accMenu, accSearch, accUndo, accRedo, accSearchField, accReplaceField, accReplaceNext, accReplaceAll;
    QString accDocument;
    QStringList menuLabels; // rows New .. Close

    static EditorStrings load();
};

// Installs the translations of a language code: for French ("fr", "fr_FR", "fr-CA"...) one file
// per feature unit, each named "<unit>_fr.qm"; none for any other language (English, the source).
void installTranslator(const QString &language);
