// Open to first paint, one key press to its repaint and resident memory, through the real text
// area on the offscreen platform. A key press is timed as the editor lives it: the whole text
// coloured as a finished painting leaves it, the colouring request of the last edit still holding
// the text, and every fourth press the undo history keeping a version of its own. The first key
// after the open is timed on its own: it is the first edit far from the end of the text. The presses are timed again with a screen reader listening, which reads
// the row, the word and the box at the caret after each move, as readers do.
#include "components/textedit/TextArea.h"
#include "components/textedit/TextAreaAccessible.h"
#include "platform/LargeMemory.h"

#include "HugeDocuments.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace HugeDocuments;

namespace {

struct Figures
{
    double openMs = 0;
    double firstKeyMs = 0; // the first key press after the open, in the middle of the text
    double keyMedianMs = 0;
    double keyMaxMs = 0;
    double readerKeyMedianMs = 0; // with a screen reader listening
    double readerKeyMaxMs = 0;
    double bytesPerByte = 0;
    double colourBytesPerCharacter = 0; // what colouring the whole text adds
    double editedBytesPerByte = 0; // after the key presses, with versions kept as the undo history keeps them
    double undoMs = 0;             // an older version shown again, as undo shows it
};

// Tokens of five characters in three colours, every eight characters, given a slice at a time.
void colourAll(TextColours &colours, int length)
{
    QTextCharFormat formats[3];
    formats[0].setForeground(QColor(0x5D7DFC));
    formats[1].setForeground(QColor(0xFFA400));
    formats[2].setForeground(QColor(0x3CB371));
    std::vector<ColourField::Run> runs;
    for (int at = 0; at < length; at += 8) {
        runs.push_back({at, at + 5, &formats[(at / 8) % 3]});
        if (runs.size() == 100'000 || at + 8 >= length) {
            colours.applyFormats(runs);
            runs.clear();
        }
    }
}

Figures measure(const std::function<QString()> &make, int presses)
{
    Figures figures;
    const double before = residentMB();
    const qsizetype size = [&] {
        auto area = std::make_unique<TextArea>();
        area->resize(480, 740);
        area->show();
        if (!QTest::qWaitForWindowExposed(area.get())) qFatal("the window was never shown");
        QString text = make();
        const qsizetype length = text.size();
        QElapsedTimer timer;
        timer.start();
        area->setText(text);
        text.clear();
        area->viewport()->repaint();
        figures.openMs = double(timer.nsecsElapsed()) / 1e6;
        figures.bytesPerByte = (residentMB() - before) * 1e6 / double(length);
        const double uncoloured = residentMB();
        colourAll(area->colours(), int(length));
        figures.colourBytesPerCharacter = (residentMB() - uncoloured) * 1e6 / double(length);

        area->setFocus();
        area->selectRange(int(length / 2), int(length / 2));
        area->viewport()->repaint();
        SharedText held; // what the colouring request of the last key press holds
        std::vector<SharedText> versions;
        const auto pressKeys = [&] {
            std::vector<double> times; // sorted, but for the first press
            double first = 0;
            for (int i = 0; i < presses; ++i) {
                timer.restart();
                QTest::keyClick(area.get(), i % 2 ? Qt::Key_Backspace : Qt::Key_A);
                area->viewport()->repaint();
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
                held = area->text();
                if (i % 4 == 0) versions.push_back(held);
            }
            first = times.front();
            std::sort(times.begin(), times.end());
            return std::pair(first, times);
        };
        const auto [firstKey, times] = pressKeys();
        figures.firstKeyMs = firstKey;
        figures.keyMedianMs = times[times.size() / 2];
        figures.keyMaxMs = times.back();
        figures.editedBytesPerByte = (residentMB() - before) * 1e6 / double(length);

        QAccessibleTextInterface *reader = QAccessible::queryAccessibleInterface(area.get())->textInterface();
        QString spoken;
        TextAreaAccessible::listenInstead([&](QAccessibleEvent *event) {
            if (event->type() != QAccessible::TextCaretMoved) return;
            int start = 0;
            int end = 0;
            spoken = reader->textAtOffset(-2, QAccessible::LineBoundary, &start, &end);
            spoken += reader->textAtOffset(-2, QAccessible::WordBoundary, &start, &end);
            spoken += QString::number(reader->characterRect(reader->cursorPosition()).x());
        });
        const std::vector<double> readerTimes = pressKeys().second;
        TextAreaAccessible::listenInstead({});
        figures.readerKeyMedianMs = readerTimes[readerTimes.size() / 2];
        figures.readerKeyMaxMs = readerTimes.back();
        timer.restart();
        area->setText(versions.front());
        area->selectRange(int(length / 2), int(length / 2));
        area->viewport()->repaint();
        figures.undoMs = double(timer.nsecsElapsed()) / 1e6;
        return length;
    }();
    Q_UNUSED(size);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LargeMemory::returnBlocksWhenFreed(); // as the program does
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype MB = 1'000'000;

    if (const int at = int(args.indexOf("--check-keystroke-ms")); at > 0) {
        const double bound = args.value(at + 1).toDouble();
        const Figures figures = measure([&] { return oneLine(MB); }, 21);
        std::printf("key press on a 1 MB line: median %.2f ms (bound %.0f ms)\n", figures.keyMedianMs, bound);
        return figures.keyMedianMs <= bound ? 0 : 1;
    }

    struct Case
    {
        const char *name;
        std::function<QString()> make;
    };
    std::vector<Case> cases{
        {"1 MB one line", [&] { return oneLine(MB); }},
        {"1 MB many lines", [&] { return manyLines(MB, u'\r'); }},
        {"5 MB minified one line", [&] { return minified(5 * MB, false); }},
        {"5 MB one line with blanks", [&] { return minified(5 * MB, true); }},
        {"20 MB many lines", [&] { return manyLines(20 * MB, u'\r'); }},
    };
    if (args.contains("--large")) cases.push_back({"200 MB many lines", [&] { return manyLines(200 * MB, u'\r'); }});
    std::printf("| document | open to first paint | first key press | key press median | key press max | with a screen "
                "reader: median | max | resident bytes per byte | colours' bytes per character | after 41 key presses and 11 versions kept | undo to the "
                "first version |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Case &c : cases) {
        const Figures f = measure(c.make, 41);
        std::printf("| %s | %.1f ms | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.2f | %.2f | %.2f | %.1f ms |\n",
                    c.name, f.openMs, f.firstKeyMs, f.keyMedianMs, f.keyMaxMs, f.readerKeyMedianMs, f.readerKeyMaxMs,
                    f.bytesPerByte, f.colourBytesPerCharacter, f.editedBytesPerByte, f.undoMs);
        std::fflush(stdout);
    }
    return 0;
}
