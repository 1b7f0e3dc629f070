// Start-up with the largest saved state: three tabs, each a 1 MB JavaScript text with 101 history
// entries that differ by small edits. Measures the time from the application object's creation to
// the first editor view shown with its text (colouring excluded: no tokenizer is registered).
#include "app/Main.h"
#include "EditorLookup.h"
#include "platform/Device.h"
#include "views/Main_mobile.h"
#include "LargeState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const largeState::SavedFolder folder;
    if (!folder.saved) return 1;
    const MainPaths &paths = folder.paths;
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
        if (main.tabHost().count() != 3 || textAreaOf(main.activeEditor())->text().size() < 1'000'000) return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up until the first view is shown: median %.1f ms (min %.1f, max %.1f)\n", times[2], times[0],
                times[4]);
    return 0;
}
