#pragma once
// The largest saved state a user is likely to keep: three tabs, each a 1 MB JavaScript text with
// 101 history entries that differ by small edits. The texts come from the corpus when it is there.
#include "app/Main.h"
#include "platform/state/ViewStateStore.h"
#include "views/Main_mobile.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

namespace largeState {
inline QString megabyteOfScript(int variant)
{
    const QStringList candidates{"three.module.js", "echarts.js", "typescript.js"};
    QFile file(QStringLiteral(KORDANE_BENCH_CORPUS "/") + candidates.value(variant));
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    if (text.isEmpty())
        for (int i = 0; text.size() < 1'000'000; ++i)
            text += QStringLiteral("function f%1(a, b) { return a * %1 + b; } // line %1\r").arg(i + variant);
    text.truncate(1'000'000);
    return text.replace("\r\n", "\r").replace('\n', '\r');
}

inline QVariantMap editorTab(int variant)
{
    QString text = megabyteOfScript(variant);
    QVariantList history;
    for (int i = 0; i < 101; ++i) {
        text.insert(i * 9973 % text.size(), QStringLiteral("x%1").arg(i));
        history << QVariantMap{{"txt", text}, {"deb", i}, {"fin", i}};
    }
    const QVariantMap snapshot{{"fileEnr", QString("big%1.js").arg(variant)}, {"save", false}, {"pos", 3.0},
                               {"uri", ""},       {"are", text},
                               {"undoPos", 100},  {"undoArray", history},
                               {"btPrev", true},  {"btNext", false}};
    const QVariantList source{QVariantMap{{"kind", Main_mobile::viewKind}, {"data", snapshot}}};
    return {{"source", source}, {"length", 1}};
}
// Writes the three tabs as the saved state at path.
inline bool saveLargeState(const QString &path)
{
    ViewStateStore store(path);
    store.setProperty("navigatorState", QVariantMap{{"tabs", QVariantList{editorTab(0), editorTab(1), editorTab(2)}}});
    return store.save();
}
// A private folder with the state saved in it, and the paths the application object takes.
struct SavedFolder
{
    QTemporaryDir dir;
    MainPaths paths{dir.filePath("memoPositions.ini"), dir.filePath("viewState.kds")};
    bool saved = saveLargeState(paths.viewState);
};
} // namespace largeState
