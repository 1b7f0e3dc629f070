// A folder of 20 000 entries (1 000 folders, 19 000 files) listed and shown as a browser shows it:
// read and sorted, then handed to the list, which makes and paints the rows in view. And a folder
// of 2 000 files moved within one file system (a rename, whatever its size) against copied.
// Run with QT_QPA_PLATFORM=offscreen.

#include "components/ListingIconRow.h"
#include "views/browsers/FileOperations.h"
#include "views/browsers/FolderListing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Fills the folder on the first call and hands back the same one afterwards, so both listing
// benchmarks read the same entries and pay for making them outside their timed loops.
QTemporaryDir &bigFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int i = 0; i < 20000; ++i) {
            // 7919 shares no factor with 20000, so the numbers do not repeat and the entries are
            // made out of numeric order: i = 1 gives Entry-7919.js, i = 3 gives 23757 % 20000, so
            // Entry-3757.js, and i = 20 gives the folder Entry-18380.
            const QString name = dir.filePath(QStringLiteral("Entry-%1%2").arg(i * 7919 % 20000).arg(i % 20 ? ".js" : ""));
            if (i % 20 == 0) QDir().mkdir(name);
            else QFile(name).open(QIODevice::WriteOnly);
        }
        return true;
    }();
    Q_UNUSED(made);
    return dir;
}

class NameRow : public ListingIconRow
{
public:
    explicit NameRow(const QVector<ListingRow> &rows) : m_rows(rows) {}

protected:
    QString labelAt(int index) const override { return m_rows[index].name; }
    QIcon iconAt(int) const override { return {}; }

private:
    // A reference, not a copy: BM_ListAndShow assigns a new listing to the vector and rows already
    // made read it from there.
    const QVector<ListingRow> &m_rows;
};

void BM_ListFolder(benchmark::State &state)
{
    const QString folder = bigFolder().path();
    for (auto _ : state) benchmark::DoNotOptimize(FolderListing::list(folder));
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_ListAndShow(benchmark::State &state)
{
    const QString folder = bigFolder().path();
    // Declared before the list, so that it is destroyed after the list and the rows that refer to
    // it.
    QVector<ListingRow> rows;
    RowList list;
    list.resize(480, 700);
    list.setFactory([&rows] { return new NameRow(rows); });
    list.show();
    for (auto _ : state) {
        rows = FolderListing::list(folder);
        list.setCount(int(rows.size()));
        // repaint() paints before it returns; update() would queue the painting, and no event loop
        // runs here to carry it out within the timing.
        list.viewport()->repaint();
    }
}
BENCHMARK(BM_ListAndShow)->Unit(benchmark::kMillisecond);

QString filledFolder(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath("moved");
    QDir().mkpath(folder);
    const QByteArray content(4096, 'x');
    for (int i = 0; i < 2000; ++i) {
        QFile file(folder + QStringLiteral("/f%1.js").arg(i));
        if (file.open(QIODevice::WriteOnly)) file.write(content);
    }
    QDir().mkdir(dir.filePath("a"));
    QDir().mkdir(dir.filePath("b"));
    return folder;
}

void BM_MoveFolder(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = filledFolder(dir);
    // This first move, untimed, puts the folder in a; from then on each pass moves it to the other
    // side, so no pass needs a reset.
    FileOperations::paste(folder, dir.filePath("a"), false, false);
    bool inA = true;
    for (auto _ : state) {
        FileOperations::paste(dir.filePath(inA ? "a/moved" : "b/moved"), dir.filePath(inA ? "b" : "a"), false, false);
        inA = !inA;
    }
}
BENCHMARK(BM_MoveFolder)->Unit(benchmark::kMicrosecond);

void BM_CopyFolder(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = filledFolder(dir);
    for (auto _ : state) {
        FileOperations::paste(folder, dir.filePath("a"), true, false);
        // The copy is deleted with the clock stopped, so that the next pass again pastes into a
        // folder that holds no earlier copy.
        state.PauseTiming();
        FileOperations::remove(dir.filePath("a/moved"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyFolder)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
