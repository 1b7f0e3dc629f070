// A burst of open-with requests: N documents handed to the running editor at once, as N later
// starts of the program do. Measures the time from the requests to the last document shown in
// its tab with its text, with the real document storage and tokenizer.
#include "app/Main.h"
#include "extensions/saf/DocumentLegacy.h"
#include "native/saf/DocumentFiles.h"
#include "native/saf/SafHalf.h"
#include "native/tokenizer/TokenizerHalf.h"
#include "views/Main_mobile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
// Until every tab holds a view whose creation is complete.
bool allShown(Main &main, int tabs)
{
    if (main.tabHost().count() != tabs) return false;
    const EditorView *last = main.activeEditor();
    return last && last->isCreationComplete();
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerTokenizerHalf();
    ExtensionRegistry::instance().add(DocumentLegacy::extensionId, [] { return std::make_unique<SafHalf>(nullptr); });
    QTemporaryDir dir;
    const int burst = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    QStringList addresses;
    for (int i = 0; i < burst; ++i) {
        const QString path = dir.filePath(QString("f%1.js").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        for (int line = 0; line < 40; ++line) file.write(QString("const v%1 = %2; // f%3\n").arg(line).arg(line * i).arg(i).toUtf8());
        addresses << DocumentFiles::addressOf(path);
    }
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
        const MainPaths paths{dir.filePath(QString("memo%1.ini").arg(run)), dir.filePath(QString("state%1").arg(run))};
        Main main(paths);
        main.resize(480, 854);
        main.show();
        main.start();
        while (!main.activeEditor() || !main.activeEditor()->isCreationComplete()) QCoreApplication::processEvents();
        main.tabsState().markTouched(); // the first tab holds typing: every document opens a tab of its own
        QElapsedTimer timer;
        timer.start();
        for (const QString &address : addresses) main.lifecycle().invoke({address});
        while (!allShown(main, burst + 1)) QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%d open-with requests until the last tab is shown: median %.0f ms, %.2f ms per request "
                "(min %.0f, max %.0f ms)\n",
                burst, times[1], times[1] / burst, times[0], times[2]);
    return 0;
}
