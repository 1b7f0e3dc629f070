// Start-up with the largest saved state: three tabs, each a 1 MB JavaScript text with 101 history
// entries that differ by small edits. Measures the time from the application object's creation to
// the first editor view shown with its text (colouring excluded: no tokenizer is registered).
#include "app/Main.h"
#include "platform/Device.h"
#include "views/Main_mobile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
QString megabyteOfScript(int variant)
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

QVariantMap editorTab(int variant)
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
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const MainPaths paths{dir.filePath("memoPositions.ini"), dir.filePath("viewState.kds")};
    {
        ViewStateStore store(paths.viewState);
        store.setProperty("navigatorState", QVariantMap{{"tabs", QVariantList{editorTab(0), editorTab(1), editorTab(2)}}});
        if (!store.save()) return 1;
    }
    std::printf("state file: %.2f MB\n", QFileInfo(paths.viewState).size() / 1e6);
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        Main main(paths);
        main.resize(480, 854);
        main.show();
        main.start();
        while (!main.activeEditor() || !main.activeEditor()->isCreationComplete()) QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (main.tabHost().count() != 3 || main.activeEditor()->are->text().size() < 1'000'000) return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up until the first view is shown: median %.1f ms (min %.1f, max %.1f)\n", times[2], times[0],
                times[4]);
    return 0;
}
