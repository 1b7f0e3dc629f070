#include "EditorStrings.h"

#include "platform/Device.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("Main_mobile", text); }
}

EditorStrings EditorStrings::load()
{
    EditorStrings s;
    s.langTitre = QStringLiteral("Kordane");
    s.langPrivacy = tr("Privacy Policy");
    s.langTFerm = tr("All close");
    s.langTab = tr("Before close this tab, do you want to save the file ?");
    s.langApp = tr("Before close the application, do you want to save the file ?");
    s.langReopen = tr("Do you want to reopen the file ?");
    s.langChanged = tr("The file was changed by another program since it was opened or saved here. Do you want to "
                       "overwrite it, or keep both by saving this text under another name ?");
    s.langOverwrite = tr("Overwrite");
    s.langKeepBoth = tr("Save as...");
    s.langOui = tr("Yes");
    s.langNon = tr("No");
    s.langOn = tr("On");
    s.langOff = tr("Off");
    s.langCancel = tr("Cancel");
    s.langVal = tr("Apply");
    s.langDef = tr("Default");
    s.langColo = tr("Color");
    s.langNouvDef = tr("Background Color");
    s.langBlac = tr("Black");
    s.langWhit = tr("White");
    s.langPerf = tr("Syntax coloring performance :");
    s.langKBC = tr("Custom keyboard");
    s.langKBN = tr("Native keyboard");
    s.langNoResult = tr("No result");
    s.langNoRech = tr("Field \"search\" empty");
    s.langNoReplTou = tr("Replace end");
    s.langRepl = tr("Replace");
    s.langReplEx = tr("Exit replace");
    s.langLigne = tr("Line");
    s.langOuiLign = tr("Go to");
    s.langInpVid = tr("Field empty");
    s.langErrSyntax = tr("Syntax Error");
    s.langOk = tr("OK");
    s.accMenu = tr("Menu");
    s.accSearch = tr("Search");
    s.accUndo = tr("Undo");
    s.accRedo = tr("Redo");
    s.accSearchField = tr("Search field");
    s.accReplaceField = tr("Replacement field");
    s.accReplaceNext = tr("Replace next");
    s.accReplaceAll = tr("Replace all");
    s.accDocument = tr("Document");
    s.menuLabels = {tr("New"), tr("Open"), tr("Save"), tr("Save as..."), s.langRepl, tr("Get lines"),
                    tr("Text color"), s.langNouvDef, tr("Autocompletion"), tr("Performance"), tr("Keyboard"),
                    tr("Close")};
    return s;
}

void installTranslator(const QString &language)
{
    // One translation file per feature unit: every one of the language is installed.
    static std::vector<std::unique_ptr<QTranslator>> installed;
    for (const auto &translator : installed) QCoreApplication::removeTranslator(translator.get());
    installed.clear();
    // English is the source language; French is the only other, by the device's one rule.
    if (!Device::isFrenchLanguage(language)) return;
    const QString suffix = QStringLiteral("_fr.qm");
    const QDir folder(QStringLiteral(":/i18n"));
    for (const QString &name : folder.entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name)) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(folder.filePath(name))) continue;
        QCoreApplication::installTranslator(translator.get());
        installed.push_back(std::move(translator));
    }
}
