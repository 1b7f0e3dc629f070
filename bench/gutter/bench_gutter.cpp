// One frame of the text area with and without the line numbers, through the real text area on
// the offscreen platform: the difference is the numbers' share of a frame. Then one zoom step
// (Ctrl++ or Ctrl+-) up to the end of the next paint.
#include "components/textedit/TextArea.h"
#include "platform/LargeMemory.h"

#include "HugeDocuments.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace HugeDocuments;

namespace {

struct Times
{
    // Both figures are in milliseconds.
    double median = 0;
    double max = 0;
};

// Times each call of run on its own and sorts the results: 51 runs give times[25] as the median
// and the last element as the maximum. An even count would give the upper of the two middle
// values. runs must be at least 1, since an empty vector has no element to read.
Times timed(int runs, const std::function<void(int)> &run)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        run(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// The caller owns the area. The wait for exposure comes before the text is set, so a window that
// never appears ends the program here instead of yielding figures for paints that did not happen.
std::unique_ptr<TextArea> shownArea(const QString &text)
{
    auto area = std::make_unique<TextArea>();
    area->resize(480, 740);
    area->show();
    if (!QTest::qWaitForWindowExposed(area.get())) qFatal("the window was never shown");
    area->setText(text);
    area->setFocus();
    return area;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LargeMemory::returnBlocksWhenFreed(); // as the program does
    QApplication app(argc, argv);
    const qsizetype MB = 1'000'000;

    {
        // The enclosing block destroys this area and its 20 MB text before the zoom measurements
        // begin.
        auto area = shownArea(manyLines(20 * MB, u'\r'));
        const int length = int(area->text().size());
        std::printf("20 MB, %d lines: one frame (median / max of 51)\n\n", area->lineCount());
        std::printf("| caret at | without numbers | with numbers | numbers' share (median) |\n|---|---|---|---|\n");
        for (const auto &[name, position] : {std::pair{"start", 0}, {"middle", length / 2}, {"end", length}}) {
            area->selectRange(position, position);
            const auto frame = [&](bool numbers) {
                area->setLineNumbers(numbers);
                area->viewport()->repaint(); // lays the screen out once
                // repaint() paints before it returns, whereas update() would only queue the paint
                // and leave it outside the timing.
                return timed(51, [&](int) { area->viewport()->repaint(); });
            };
            const Times without = frame(false);
            const Times with = frame(true);
            std::printf("| %s | %.3f / %.3f ms | %.3f / %.3f ms | %.3f ms |\n", name, without.median, without.max,
                        with.median, with.max, with.median - without.median);
        }
    }
    std::printf("\none zoom step to the next paint, 1 MB (median / max of 21)\n\n");
    std::printf("| document | without numbers | with numbers |\n|---|---|---|\n");
    // std::function gives the two lambdas one type, and each document is built only when its turn
    // comes.
    for (const auto &[name, make] : {std::pair<const char *, std::function<QString()>>{"many lines", [&] {
                                         return manyLines(MB, u'\r');
                                     }},
                                     {"one line", [&] { return oneLine(MB); }}}) {
        auto area = shownArea(make());
        area->selectRange(int(area->text().size() / 2), int(area->text().size() / 2));
        const auto steps = [&](bool numbers) {
            area->setLineNumbers(numbers);
            // An untimed paint, so that switching the numbers on or off is not charged to the
            // first zoom step.
            area->viewport()->repaint();
            return timed(21, [&](int i) {
                // Even runs press Ctrl++ and odd runs Ctrl+-, so the zoom goes back and forth
                // instead of moving 21 steps one way.
                QTest::keyClick(area.get(), i % 2 ? Qt::Key_Minus : Qt::Key_Plus, Qt::ControlModifier);
                area->viewport()->repaint();
            });
        };
        const Times without = steps(false);
        const Times with = steps(true);
        std::printf("| %s | %.2f / %.2f ms | %.2f / %.2f ms |\n", name, without.median, without.max, with.median,
                    with.max);
    }
    return 0;
}
