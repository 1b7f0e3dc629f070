/*
 * Builds the editor's texts from the translators installed at that moment, and swaps those
 * translators when a language is chosen. load copies each translation into a plain string, so
 * installTranslator has to run before it: strings already loaded keep their language.
 */
#include "EditorStrings.h"

#include "platform/Device.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {
// The context has to match the one in the translation files. Without a matching entry translate
// returns the source text, which is why English needs no file.
QString tr(const char *text) { return QCoreApplication::translate("Main_mobile", text); }
}

EditorStrings EditorStrings::load()
{
    EditorStrings s;
    s.title = QStringLiteral("Kordane");
    s.privacy = tr("Privacy Policy");
    s.closeAll = tr("All close");
    s.saveBeforeClosingTab = tr("Before close this tab, do you want to save the file ?");
    s.saveBeforeQuitting = tr("Before close the application, do you want to save the file ?");
    s.reopenQuestion = tr("Do you want to reopen the file ?");
    s.changedOnDisk = tr("The file was changed by another program since it was opened or saved here. Do you want to "
                       "overwrite it, or keep both by saving this text under another name ?");
    s.overwrite = tr("Overwrite");
    s.keepBoth = tr("Save as...");
    s.yes = tr("Yes");
    s.no = tr("No");
    s.on = tr("On");
    s.off = tr("Off");
    s.cancel = tr("Cancel");
    s.apply = tr("Apply");
    s.defaultLabel = tr("Default");
    s.colour = tr("Color");
    s.backgroundColour = tr("Background Color");
    s.black = tr("Black");
    s.white = tr("White");
    s.performanceHeading = tr("Syntax coloring performance :");
    s.customKeyboard = tr("Custom keyboard");
    s.nativeKeyboard = tr("Native keyboard");
    s.noResult = tr("No result");
    s.searchFieldEmpty = tr("Field \"search\" empty");
    s.replaceEnd = tr("Replace end");
    s.replace = tr("Replace");
    s.exitReplace = tr("Exit replace");
    s.line = tr("Line");
    s.goTo = tr("Go to");
    s.fieldEmpty = tr("Field empty");
    s.syntaxError = tr("Syntax Error");
    s.ok = tr("OK");
    s.accMenu = tr("Menu");
    s.accSearch = tr("Search");
    s.accUndo = tr("Undo");
    s.accRedo = tr("Redo");
    s.accSearchField = tr("Search field");
    s.accReplaceField = tr("Replacement field");
    s.accReplaceNext = tr("Replace next");
    s.accReplaceAll = tr("Replace all");
    s.accDocument = tr("Document");
    // Two labels reuse strings set above, so this has to come after them.
    s.menuLabels = {tr("New"), tr("Open"), tr("Save"), tr("Save as..."), s.replace, tr("Get lines"),
                    tr("Text color"), s.backgroundColour, tr("Autocompletion"), tr("Performance"), tr("Keyboard"),
                    tr("Close")};
    return s;
}

void installTranslator(const QString &language)
{
    // One translation file per feature unit: every one of the language is installed.
    static std::vector<std::unique_ptr<QTranslator>> installed;
    // The static list owns the translators between calls, so a second call leaves none of the
    // earlier language installed.
    for (const auto &translator : installed) QCoreApplication::removeTranslator(translator.get());
    installed.clear();
    // English is the source language; French is the only other, by the device's one rule.
    if (!Device::isFrenchLanguage(language)) return;
    const QString suffix = QStringLiteral("_fr.qm");
    const QDir folder(QStringLiteral(":/i18n"));
    // Sorted by name for a fixed order: Qt searches the translator installed last first, so a
    // later file wins where two translate the same text.
    for (const QString &name : folder.entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name)) {
        auto translator = std::make_unique<QTranslator>();
        // A file that fails to load is skipped and its translator freed; the others are still
        // installed.
        if (!translator->load(folder.filePath(name))) continue;
        QCoreApplication::installTranslator(translator.get());
        // Moving the pointer leaves the translator at its address, so the one Qt holds stays
        // valid.
        installed.push_back(std::move(translator));
    }
}
