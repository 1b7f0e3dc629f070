// The tabs' journal on the largest saved state (three tabs, each 1 MB with 101 history entries),
// through the real application object: the capture on the user-interface thread, the write on
// the worker, and ten seconds of typing with the journal at work.
#include "app/Main.h"
#include "EditorLookup.h"
#include "views/Main_mobile.h"
#include "LargeState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures
{
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(ns / 1e6); }
    void print(const char *what)
    {
        std::sort(ms.begin(), ms.end());
        std::printf("%s: median %.2f ms, 90%% %.2f ms, max %.2f ms (%zu runs)\n", what, ms[ms.size() / 2],
                    ms[ms.size() * 9 / 10], ms.back(), ms.size());
    }
};

void typeKey(QWidget *target, QChar character)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QString(character));
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const largeState::SavedFolder folder;
    if (!folder.saved) return 1;
    const MainPaths &paths = folder.paths;
    Main main(paths);
    main.resize(480, 854);
    main.show();
    main.start();
    // Every tab shown once, so that each has a live view whose snapshot the capture takes.
    for (int tab : {0, 1, 2, 0}) {
        main.tabHost().setSelectedIndex(tab);
        while (!main.activeEditor() || !main.activeEditor()->isCreationComplete()) QCoreApplication::processEvents();
    }
    TextArea *area = textAreaOf(main.activeEditor());
    area->setFocus();

    // What the journal's capture does, timed apart from the rest.
    Figures capture, write;
    for (int run = 0; run < 201; ++run) {
        typeKey(area, 'c');
        QElapsedTimer timer;
        timer.start();
        main.viewState().setProperty("navigatorState", main.tabHost().exportState(ViewNavigator::ViewData::Live));
        const ViewStateStore::Capture taken = main.viewState().capture();
        capture.add(timer.nsecsElapsed());
        if (run % 20 == 0) {
            timer.start();
            if (taken.write()) return 1;
            write.add(timer.nsecsElapsed());
        }
    }
    capture.print("capture on the user-interface thread");
    write.print("write on the worker (encode, compress, write, sync)");
    std::printf("state file: %.2f MB\n", QFileInfo(paths.viewState).size() / 1e6);

    // Ten seconds of typing, a key every 25 ms, with the journal writing as it does in use. What
    // the steps above left queued is handled first.
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    Figures keys, gaps;
    int writes = 0;
    QDateTime lastWrite = QFileInfo(paths.viewState).lastModified();
    QElapsedTimer clock;
    clock.start();
    qint64 previous = -1;
    QTimer typing;
    typing.setTimerType(Qt::PreciseTimer);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // How much later than its 25 ms this key came: the time the event loop was held.
        if (previous >= 0) gaps.add(std::max<qint64>(0, now - previous - 25'000'000));
        previous = now;
        QElapsedTimer key;
        key.start();
        typeKey(area, 'k');
        keys.add(key.nsecsElapsed());
        const QDateTime modified = QFileInfo(paths.viewState).lastModified();
        if (modified != lastWrite) ++writes, lastWrite = modified;
        if (clock.elapsed() >= 10'000) app.quit();
    });
    typing.start(25);
    app.exec();
    keys.print("keystroke handled");
    gaps.print("keystroke later than its 25 ms");
    std::printf("journal writes seen during the typing: %d\n", writes);
    return 0;
}
