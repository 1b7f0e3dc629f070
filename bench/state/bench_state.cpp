// Saving and restoring the open tabs, and the undo history's own steps, on the largest state a
// user is likely to keep: three tabs, each a 1 MB JavaScript text with a full history of 101
// entries that differ by small edits.
//
// The texts come from the corpus of bench/tokenizer/fetch-corpus.sh when it is there, otherwise
// they are generated.

#include "platform/state/ViewStateStore.h"
#include "views/undo/UndoHistory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr qsizetype textLength = 1 << 20;
constexpr int tabCount = 3;

QString generatedText(quint32 seed)
{
    QRandomGenerator random(seed);
    static const QStringList words{"value", "index", "count", "node", "items", "result", "options", "element"};
    QString text;
    for (int n = 0; text.size() < textLength; ++n) {
        const QString name = words.at(random.bounded(words.size())) + QString::number(n);
        text += QStringLiteral("// Keeps %1 in step with its source.\rfunction %1(a, b) {\r"
                               "  const s = \"%2\" + a;\r  if (b > %3) return s.length * 0x%4;\r"
                               "  return `${s}:${b}`;\r}\r")
                    .arg(name)
                    .arg(random.bounded(100000))
                    .arg(random.bounded(1000))
                    .arg(random.bounded(0xFFFF), 0, 16);
    }
    return text.left(textLength);
}

QString corpusText(const QString &name)
{
    QFile file(QStringLiteral(KORDANE_BENCH_CORPUS) + '/' + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace("\r\n", "\n").replace('\n', '\r'); // as the text area holds line breaks
    return text.size() >= textLength ? text.left(textLength) : QString();
}

QString tabText(int tab)
{
    static const char *const names[] = {"three.module.js", "echarts.js", "typescript.js"};
    const QString text = corpusText(names[tab]);
    return text.isEmpty() ? generatedText(quint32(tab + 1)) : text;
}

// A small edit at one place: a few characters typed, deleted or overwritten.
QString edited(const QString &text, QRandomGenerator &random)
{
    QString result = text;
    const int at = random.bounded(int(text.size()) - 64);
    switch (random.bounded(3)) {
    case 0: result.insert(at, QStringLiteral("tmp%1 = 0;").arg(random.bounded(1000)).left(random.bounded(1, 12))); break;
    case 1: result.remove(at, random.bounded(1, 20)); break;
    default: result.replace(at, 4, QStringLiteral("next")); break;
    }
    return result;
}

struct Tab
{
    UndoHistory history;
    QString are;
};

// Fills the history as a user would: a press, then typing, 100 times; the last text is
// recorded when the text area loses the focus.
Tab editedTab(int index)
{
    QRandomGenerator random(quint32(100 + index));
    Tab tab;
    QString text = tabText(index);
    for (int i = 0; i < UndoHistory::maxPosition; ++i) {
        tab.history.pressEnded({text, 0, 0});
        text = edited(text, random);
        tab.history.recordChange({false, 0});
    }
    tab.history.recordFocusLoss({text, 0, 0});
    tab.are = QString(text.constData(), text.size()); // the text area's own copy
    return tab;
}

const std::vector<Tab> &tabs()
{
    static const std::vector<Tab> all = [] {
        std::vector<Tab> made;
        for (int i = 0; i < tabCount; ++i) made.push_back(editedTab(i));
        return made;
    }();
    return all;
}

// What the tab host exports: per tab its stack of views, the editor view's data its snapshot.
QVariantMap exportedState()
{
    QVariantList exported;
    for (const Tab &tab : tabs()) {
        QVariantMap data{{"fileEnr", "monFichier.js"}, {"save", false}, {"pos", 3}, {"uri", QString()},
                         {"are", tab.are}};
        tab.history.writeSnapshot(data);
        const QVariantList source{QVariantMap{{"kind", "Main_mobile"}, {"data", data}}};
        exported << QVariantMap{{"source", source}, {"length", 1}};
    }
    return {{"tabs", exported}};
}

QString statePath()
{
    static QTemporaryDir dir;
    return dir.filePath("viewState.kds");
}

void saveState(benchmark::State &state)
{
    tabs();
    for (auto _ : state) {
        ViewStateStore store(statePath());
        store.setProperty("navigatorState", exportedState());
        if (!store.save()) state.SkipWithError("save failed");
    }
    state.counters["file_MB"] = double(QFileInfo(statePath()).size()) / (1 << 20);
    state.SetLabel(corpusText("three.module.js").isEmpty() ? "generated texts" : "corpus texts");
}

void restoreState(benchmark::State &state)
{
    if (!QFile::exists(statePath())) {
        ViewStateStore store(statePath());
        store.setProperty("navigatorState", exportedState());
        store.save();
    }
    for (auto _ : state) {
        QVariant tree;
        {
            ViewStateStore store(statePath());
            const auto start = std::chrono::steady_clock::now();
            if (!store.load()) state.SkipWithError("load failed");
            tree = store.property("navigatorState");
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(tree);
        // Freeing the 600 MB tree is not part of restoring it.
    }
}

// A history at its position limit, whose next text differs from the current one at its end, so
// that deciding whether it differs reads the whole text.
struct FullHistory
{
    UndoHistory history;
    QString texts[2];
    FullHistory()
    {
        texts[0] = tabText(0);
        texts[1] = texts[0];
        texts[1][texts[1].size() - 1] = '#';
        for (int i = 0; i <= UndoHistory::maxPosition; ++i) history.recordCompletion(texts[i % 2]);
    }
};

void recordOnChange(benchmark::State &state)
{
    FullHistory full;
    int i = 0;
    for (auto _ : state) {
        full.history.pressEnded({full.texts[i++ % 2], 5, 5});
        benchmark::DoNotOptimize(full.history.recordChange({false, 0}));
    }
}

void recordOnFocusOut(benchmark::State &state)
{
    FullHistory full;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(full.history.recordFocusLoss({full.texts[i++ % 2], 5, 5}));
}

void undoOrRedoStep(benchmark::State &state)
{
    FullHistory full;
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? full.history.undo({}) : full.history.redo({}));
        back = !back;
    }
}

} // namespace

BENCHMARK(saveState)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(restoreState)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(recordOnChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(recordOnFocusOut)->Unit(benchmark::kMicrosecond);
BENCHMARK(undoOrRedoStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
