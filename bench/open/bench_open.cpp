// Huge documents through the whole editor on the offscreen platform, with the real tokenizer:
// from the open request to the first paint of the text, the longest stall of the event loop
// from then until the colouring is under way, one key press in the middle to its repaint, the
// resident memory per byte of document, a start from a saved state holding the same text, and closing
// its tab.
#include "app/Main.h"
#include "EditorLookup.h"
#include "native/ads/AdsHalf.h"
#include "native/saf/SafHalf.h"
#include "native/tokenizer/TokenizerHalf.h"
#include "native/ump/UmpHalf.h"
#include "platform/LargeMemory.h"
#include "views/Main_mobile.h"

#include "HugeDocuments.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdio>

using namespace HugeDocuments;

namespace {

// The longest time between two turns of the event loop since the last reset.
class StallProbe : public QObject
{
public:
    StallProbe()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
        m_clock.start();
    }
    void reset()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
    }
    double longestMs()
    {
        tick();
        return double(m_longest) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Waits for the next paint of widget, then for the turn of the loop after it.
double msToPaint(QWidget *widget, const QElapsedTimer &since)
{
    struct Filter : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) painted = true;
            return false;
        }
    } filter;
    widget->installEventFilter(&filter);
    while (!filter.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    widget->removeEventFilter(&filter);
    return double(since.nsecsElapsed()) / 1e6;
}

void runFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The files of folder to become those of folder from.
void copyFiles(const QString &from, const QString &to)
{
    for (const QString &name : QDir(to).entryList(QDir::Files)) QFile::remove(to + '/' + name);
    for (const QString &name : QDir(from).entryList(QDir::Files)) QFile::copy(from + '/' + name, to + '/' + name);
}

struct Row
{
    double firstPaint, stall, keyMedian, keyMax, typingStall, bytesPerByte, editedBytesPerByte, restorePaint,
        restoreStall, closeStall;
};

Main_mobile *waitForEditor(Main &main)
{
    while (!main.activeEditor() || !main.activeEditor()->isCreationComplete()) QCoreApplication::processEvents();
    return qobject_cast<Main_mobile *>(main.activeEditor());
}

Row measure(const QString &path, qsizetype length, int settleMs)
{
    Row row{};
    QTemporaryDir dir, saved;
    const MainPaths paths{dir.filePath("memoPositions.ini"), dir.filePath("viewState.kds")};
    StallProbe probe;
    {
        Main main(paths);
        main.resize(480, 854);
        main.show();
        main.start();
        waitForEditor(main);
        runFor(300);
        const double base = residentMB();

        QElapsedTimer timer;
        timer.start();
        main.lifecycle().invoke({QUrl::fromLocalFile(path).toString()});
        EditorView *view = main.activeEditor();
        while (!(view = main.activeEditor()) || textAreaOf(view)->text().size() != length)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        row.firstPaint = msToPaint(textAreaOf(view)->viewport(), timer);
        probe.reset();
        runFor(settleMs);
        row.stall = probe.longestMs();
        row.bytesPerByte = (residentMB() - base) * 1e6 / double(length);

        textAreaOf(view)->setFocus();
        textAreaOf(view)->selectRange(int(length / 2), int(length / 2));
        runFor(100);
        std::vector<double> times;
        probe.reset();
        for (int i = 0; i < 21; ++i) {
            timer.restart();
            QTest::keyClick(textAreaOf(view), i % 2 ? Qt::Key_Backspace : Qt::Key_A);
            textAreaOf(view)->viewport()->repaint();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            runFor(120); // typing at about eight keys a second
        }
        runFor(settleMs);
        row.typingStall = probe.longestMs();
        row.editedBytesPerByte = (residentMB() - base) * 1e6 / double(length);
        std::sort(times.begin(), times.end());
        row.keyMedian = times[times.size() / 2];
        row.keyMax = times.back();
        main.lifecycle().setActive(false); // going to the background saves the tabs
        QCoreApplication::processEvents();
        copyFiles(dir.path(), saved.path()); // closing saves the tabs again, without the document
        probe.reset();
        main.removeDocumentTab(main.tabHost().selectedIndex());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // as the event loop would
        runFor(settleMs / 2);
        row.closeStall = probe.longestMs();
    }
    // A start with the tabs saved above.
    copyFiles(saved.path(), dir.path());
    {
        QElapsedTimer timer;
        timer.start();
        Main main(paths);
        main.resize(480, 854);
        main.show();
        main.start();
        Main_mobile *view = waitForEditor(main);
        if (textAreaOf(view)->text().size() < length - 1) std::printf("(the saved state did not hold the text)\n");
        row.restorePaint = msToPaint(textAreaOf(view)->viewport(), timer);
        probe.reset();
        runFor(settleMs);
        row.restoreStall = probe.longestMs();
    }
    return row;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LargeMemory::returnBlocksWhenFreed(); // as the program does
    QApplication app(argc, argv);
    registerTokenizerHalf();
    registerSafHalf();
    registerUmpHalf();
    registerAdsHalf([] { return QApplication::activeWindow(); });
    const qsizetype MB = 1'000'000;
    struct Case
    {
        const char *name;
        std::function<QString()> make;
        int settleMs;
    };
    std::vector<Case> cases{
        {"1 MB one line", [&] { return oneLine(MB); }, 2000},
        {"5 MB minified one line", [&] { return minified(5 * MB, false); }, 4000},
        {"10 MB one line", [&] { return minified(10 * MB, true); }, 6000},
        {"20 MB many lines", [&] { return manyLines(20 * MB, u'\n'); }, 8000},
    };
    if (app.arguments().contains("--large")) cases.push_back({"200 MB many lines", [&] { return manyLines(200 * MB, u'\n'); }, 30000});
    QTemporaryDir files;
    std::printf("| document | open to first paint | longest stall after | key press median / max | longest stall while "
                "typing | resident bytes per byte | after typing | saved-state start to first paint | longest stall after | longest stall closing it |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    const int only = int(app.arguments().indexOf("--only"));
    for (const Case &c : cases) {
        if (only > 0 && !QString(c.name).startsWith(app.arguments().value(only + 1))) continue;
        const QString path = files.filePath("doc.js");
        qsizetype length = 0;
        {
            const QString text = c.make();
            length = text.size();
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) return 1;
        }
        const Row r = measure(path, length, c.settleMs);
        std::printf("| %s | %.0f ms | %.0f ms | %.1f / %.1f ms | %.0f ms | %.2f | %.2f | %.0f ms | %.0f ms | %.0f ms |\n", c.name,
                    r.firstPaint, r.stall, r.keyMedian, r.keyMax, r.typingStall, r.bytesPerByte, r.editedBytesPerByte,
                    r.restorePaint, r.restoreStall, r.closeStall);
        std::fflush(stdout);
    }
    return 0;
}
