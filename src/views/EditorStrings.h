#pragma once
#include <QString>
#include <QStringList>

// Every text of the editor view, chosen once when the view initialises. The English texts are
// the sources; the translator installed for the device language supplies the others.
struct EditorStrings
{
    QString title;
    QString privacy, closeAll, saveBeforeClosingTab, saveBeforeQuitting, reopenQuestion;
    QString changedOnDisk, overwrite, keepBoth;
    QString yes, no, on, off, cancel, apply, defaultLabel;
    QString colour, backgroundColour, black, white, performanceHeading, customKeyboard, nativeKeyboard;
    QString noResult, searchFieldEmpty, replaceEnd, replace, exitReplace;
    QString line, goTo, fieldEmpty, syntaxError;
    QString ok;
    // Accessible names of the icon-only controls, and of the document's text area.
    QString accMenu, accSearch, accUndo, accRedo, accSearchField, accReplaceField, accReplaceNext, accReplaceAll;
    QString accDocument;
    QStringList menuLabels; // rows New .. Close

    static EditorStrings load();
};

// Installs the translations of a language code: for French ("fr", "fr_FR", "fr-CA"...) one file
// per feature unit, each named "<unit>_fr.qm"; none for any other language (English, the source).
void installTranslator(const QString &language);
