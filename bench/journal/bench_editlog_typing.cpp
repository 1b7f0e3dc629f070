// The real program typing into one document of N MB (the argument; 20 by default), a key every
// 100 ms for ten seconds, with the edit log at work: per key, the bytes written and the CPU time
// of the whole process (every thread, painting and colouring included) and of the journal's thread
// alone; the resident memory per byte of the document; how late a key came at worst (the screen's
// thread held); then trips to the background: how long the screen's thread takes, and how long the
// full write takes after it.
#include "EditorLookup.h"
#include "HugeDocuments.h"
#include "ProcessUsage.h"
#include "app/Main.h"
#include "native/tokenizer/TokenizerHalf.h"
#include "platform/LargeMemory.h"
#include "views/EditorView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

void typeKey(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// Runs an event loop for ms milliseconds, waiting as the program's own loop does: a loop that
// spins would add its own processor time to the figures.
void settleFor(int ms)
{
    QEventLoop settle;
    QTimer::singleShot(ms, Qt::PreciseTimer, &settle, &QEventLoop::quit);
    settle.exec();
}

ino_t inodeOf(const QString &path)
{
    struct stat status{};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

bool saveDocument(const QString &path, const QString &text)
{
    const QVariantMap data{{"fileEnr", "big.js"}, {"save", true}, {"uri", ""}, {"are", text},
                           {"undoPos", -1},       {"undoArray", QVariantList()}, {"btPrev", false}, {"btNext", false}};
    const QVariantList source{QVariantMap{{"kind", EditorView::viewKind}, {"data", data}}};
    ViewStateStore store(path);
    store.setProperty("navigatorState", QVariantMap{{"tabs", QVariantList{QVariantMap{{"source", source}, {"length", 1}}}}});
    return store.save();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LargeMemory::returnBlocksWhenFreed(); // as the program does
    QApplication app(argc, argv);
    registerTokenizerHalf(); // colouring at every key, as in the program
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 20;
    QTemporaryDir dir;
    const MainPaths paths{dir.filePath("memoPositions.ini"), dir.filePath("viewState.kds")};
    if (!saveDocument(paths.viewState, HugeDocuments::manyLines(megabytes * 1'000'000, u'\r'))) return 1;
    Main main(paths);
    main.resize(480, 854);
    main.show();
    main.start();
    while (!main.activeEditor() || !main.activeEditor()->isCreationComplete()) QCoreApplication::processEvents();
    TextArea *area = textAreaOf(main.activeEditor());
    area->setFocus();
    area->selectRange(int(area->text().size() / 2), int(area->text().size() / 2));
    // What the open set going (the colours, the syntax check, the first capture of the state) ends
    // before the typing starts: the figures are those of the keys alone.
    for (double before = ProcessUsage::cpuSeconds(), waited = 0; waited < 60; waited += 0.5) {
        settleFor(500);
        const double now = ProcessUsage::cpuSeconds();
        if (now - before < 0.025) break; // under 5 % of a core
        before = now;
    }

    int keys = 0;
    double resident = 0;
    qint64 latest = 0, previous = -1;
    const qint64 bytes = ProcessUsage::bytesWritten();
    const double cpu = ProcessUsage::cpuSeconds();
    const double journalCpu = ProcessUsage::threadCpuSeconds("journal");
    QElapsedTimer clock;
    clock.start();
    QEventLoop typingDone;
    QTimer typing;
    typing.setTimerType(Qt::PreciseTimer);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (previous >= 0) latest = std::max(latest, now - previous - 100'000'000);
        previous = now;
        typeKey(area);
        ++keys;
        resident = std::max(resident, HugeDocuments::residentMB());
        if (clock.elapsed() >= 10'000) typingDone.quit();
    });
    typing.start(100);
    // Not the application's loop: quitting it would take the program to the background.
    typingDone.exec();
    typing.stop();
    // The last batch reaches the disk.
    settleFor(300);
    const double cpuPerKey = (ProcessUsage::cpuSeconds() - cpu) * 1e3 / keys;
    const double journalCpuPerKey = (ProcessUsage::threadCpuSeconds("journal") - journalCpu) * 1e3 / keys;
    const double bytesPerKey = double(ProcessUsage::bytesWritten() - bytes) / keys;

    // Trips to the background, a key typed before each but the first: the longest the screen's thread
    // takes, and the longest the full write takes after it (a write replaces the file: a new inode).
    double screenWorst = 0, wholeWorst = 0;
    const int trips = 5;
    for (int i = 0; i < trips; ++i) {
        if (i > 0) {
            main.lifecycle().setActive(true);
            typeKey(area);
            settleFor(300);
        }
        const ino_t before = inodeOf(paths.viewState);
        QElapsedTimer trip;
        trip.start();
        main.lifecycle().setActive(false);
        const double screen = trip.nsecsElapsed() / 1e6;
        while (inodeOf(paths.viewState) == before && trip.elapsed() < 60'000) QCoreApplication::processEvents();
        screenWorst = std::max(screenWorst, screen);
        wholeWorst = std::max(wholeWorst, trip.nsecsElapsed() / 1e6 - screen);
    }

    std::printf("%lld MB: %d keys, %.0f bytes/key, %.2f ms CPU/key (whole process), %.2f ms of it on the journal's "
                "thread, resident %.2f bytes per byte, a key at most %.1f ms late; %d trips to the background: at most "
                "%.1f ms on the screen's thread, the state written whole at most %.0f ms later on the journal's\n",
                (long long)megabytes, keys, bytesPerKey, cpuPerKey, journalCpuPerKey, resident * 1e6 / double(megabytes * 1'000'000),
                latest / 1e6, trips, screenWorst, wholeWorst);
    return 0;
}
