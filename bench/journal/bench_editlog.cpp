// The edit log beside today's whole writes, in one run, on documents of 1, 20 and 200 MB (or the
// sizes given in MB as arguments): a key at a time, each key its own batch as when typing a key
// every 0.1 s, the state as the journal captures it (the text, its selection, the history with
// the entry a focus loss would record). For each way: the bytes written per key, the CPU time of
// the process per key, and the resident memory per byte of the document; for the log, a full
// write at its bound is included. Then the start: loading the state alone, and the state with a
// log of 10 000 records.
#include "HugeDocuments.h"
#include "ProcessUsage.h"
#include "platform/LargeMemory.h"
#include "platform/SharedText.h"
#include "platform/state/EditLog.h"
#include "platform/state/ViewStateStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// One tab as the journal captures it while the user types.
struct Typing
{
    SharedText before; // the text when the burst began: the history's entry
    SharedText text;
    int caret = 0;

    QVariantMap state() const
    {
        const QVariantList history{QVariantMap{{"txt", QVariant::fromValue(before)}, {"deb", 0}, {"fin", 0}},
                                   QVariantMap{{"txt", QVariant::fromValue(text)}, {"deb", caret}, {"fin", caret}}};
        const QVariantMap data{{"fileEnr", "big.js"}, {"save", false},   {"pos", 0.0},         {"uri", ""},
                               {"lineBreak", "\n"},   {"encoding", "UTF-8"}, {"are", QVariant::fromValue(text)},
                               {"deb", caret},        {"fin", caret},   {"undoPos", 1},       {"undoArray", history},
                               {"btPrev", true},      {"btNext", false}};
        const QVariantMap stack{{"source", QVariantList{QVariantMap{{"kind", "Main_mobile"}, {"data", data}}}}, {"length", 1}};
        return {{"tabs", QVariantList{stack}}, {"selectedIndex", 0}, {"numFich", 1u}};
    }
    void key()
    {
        text.replace(caret, 0, u"k");
        ++caret;
    }
};

struct Figures
{
    int keys = 0;
    double bytesPerKey = 0;
    double cpuMsPerKey = 0;
    double residentPerByte = 0;
};

// Types keys into the document, handing each capture to write (the log or the whole file).
template<typename Write>
Figures type(const QString &document, int keys, Write write)
{
    QTemporaryDir dir;
    ViewStateStore store(dir.filePath("viewState.kds"));
    Typing typing{document, document, int(document.size() / 2)};
    store.setProperty(ViewStateStore::loggedProperty, typing.state());
    if (store.capture({1}).write()) std::printf("the first write failed\n");
    const qint64 bytes = ProcessUsage::bytesWritten();
    const double cpu = ProcessUsage::cpuSeconds();
    double resident = 0;
    for (int i = 0; i < keys; ++i) {
        typing.key();
        store.setProperty(ViewStateStore::loggedProperty, typing.state());
        if (auto failure = write(store.capture({1}))) std::printf("a write failed: %s\n", qPrintable(*failure));
        if (i % 64 == 0) resident = std::max(resident, HugeDocuments::residentMB());
    }
    return {keys, double(ProcessUsage::bytesWritten() - bytes) / keys, (ProcessUsage::cpuSeconds() - cpu) * 1e3 / keys,
            resident * 1e6 / double(document.size())};
}

void print(const char *how, qsizetype megabytes, const Figures &figures)
{
    std::printf("%4lld MB  %-24s %6d keys  %10.0f bytes/key  %8.2f ms CPU/key  %5.2f resident bytes per byte\n",
                (long long)megabytes, how, figures.keys, figures.bytesPerKey, figures.cpuMsPerKey, figures.residentPerByte);
}

// The start: the state alone, and the state with a log of records after it.
void start(const QString &document, qsizetype megabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("viewState.kds");
    ViewStateStore store(path);
    Typing typing{document, document, int(document.size() / 2)};
    store.setProperty(ViewStateStore::loggedProperty, typing.state());
    store.capture({1}).write();
    const QByteArray state = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString stateOnly = dir.filePath("alone.kds");
    QFile::copy(path, stateOnly);
    // 10 000 records: the text, the selection and the history of each key.
    int records = 0;
    while (records < EditLog::boundRecords - 3) {
        typing.key();
        store.setProperty(ViewStateStore::loggedProperty, typing.state());
        store.capture({1}).log();
        records += 3;
    }
    const auto timeLoad = [](const QString &file) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            ViewStateStore loading(file);
            QElapsedTimer timer;
            timer.start();
            loading.load();
            best = std::min(best, timer.nsecsElapsed() / 1e6);
        }
        return best;
    };
    const double alone = timeLoad(stateOnly), withLog = timeLoad(path);
    ViewStateStore check(path);
    check.load();
    std::printf("%4lld MB  start: state alone %.1f ms, with a log of %d records %.1f ms (%.1f ms more; log %.2f MB)\n",
                (long long)megabytes, alone, check.replayedRecords(), withLog, withLog - alone,
                QFileInfo(store.logPath()).size() / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LargeMemory::returnBlocksWhenFreed(); // as the program does
    QList<qsizetype> sizes;
    for (int i = 1; i < argc; ++i) sizes << QByteArray(argv[i]).toLongLong();
    if (sizes.isEmpty()) sizes = {1, 20, 200};
    for (const qsizetype megabytes : sizes) {
        const QString document = HugeDocuments::manyLines(megabytes * 1'000'000, u'\r');
        // Past the log's bound once: a key is three records.
        print("edit log", megabytes, type(document, EditLog::boundRecords / 3 + 200, [](const ViewStateStore::Capture &c) {
                  return c.log();
              }));
        print("whole file at each key", megabytes, type(document, megabytes >= 100 ? 5 : 40, [](const ViewStateStore::Capture &c) {
                  return c.write();
              }));
        start(document, megabytes);
    }
    return 0;
}
