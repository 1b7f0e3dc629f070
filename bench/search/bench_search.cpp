// Search and replace on the largest document a phone user is likely to search: 1 MB of
// JavaScript in which the term occurs 20 000 times, one line in two; and on 200 MB of it, where
// the list is built on the worker.
//
// Every step compares the text it is handed with the one its list was built in; the texts here
// are separate copies, so that comparison costs what it costs when the text area's text is new.

#include "components/textedit/TextArea.h"
#include "views/lines/LineRange.h"
#include "views/search/OccurrenceSearch.h"
#include "views/search/SearchReplace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype textLength = 1 << 20;
constexpr int occurrences = 20000;
const QString term = QStringLiteral("needle");

// Lines of plain code, every second one ending with the term, 20 000 times in 1 MB.
const QString &document()
{
    static const QString text = [] {
        QString result;
        result.reserve(textLength);
        const qsizetype chunk = textLength / occurrences; // one occurrence per chunk
        for (int n = 0; n < occurrences; ++n) {
            QString piece = QStringLiteral("let v%1 = a + b;\r  call(v%1); // ").arg(n);
            piece += QString(chunk - piece.size() - term.size() - 1, QLatin1Char('x'));
            result += piece + term + QLatin1Char('\r');
        }
        return result;
    }();
    return text;
}

// A copy that shares nothing with document().
QString freshCopy() { return QString(document().constData(), document().size()); }

void buildOccurrenceList(benchmark::State &state)
{
    const QString text = freshCopy();
    for (auto _ : state) {
        const OccurrenceList list = OccurrenceList::build(text, term);
        benchmark::DoNotOptimize(list.count());
        if (list.count() != occurrences) state.SkipWithError("wrong count");
    }
}
BENCHMARK(buildOccurrenceList)->Unit(benchmark::kMillisecond);

// One Enter in the search field once the list is built: the staleness check of the whole text
// and the step to the next occurrence.
void enterStep(benchmark::State &state)
{
    SearchReplace search;
    search.searchFieldChanged(document(), term);
    const QString current = freshCopy();
    const int caret = int(document().size() / 2);
    for (auto _ : state) {
        const SearchReplace::Step step = search.findNext(current, term, caret);
        benchmark::DoNotOptimize(step.begin);
    }
}
BENCHMARK(enterStep)->Unit(benchmark::kMicrosecond);

// The first Enter after an edit: the list is built again from the caret. The edit turns the
// last character into another one and back.
void enterAfterAnEdit(benchmark::State &state)
{
    SearchReplace search;
    const QString texts[2] = {freshCopy(), freshCopy().replace(document().size() - 1, 1, QLatin1Char(' '))};
    const int caret = int(document().size() / 2);
    int edits = 0;
    for (auto _ : state) {
        search.textEdited();
        const SearchReplace::Step step = search.findNext(texts[++edits % 2], term, caret);
        benchmark::DoNotOptimize(step.begin);
    }
}
BENCHMARK(enterAfterAnEdit)->Unit(benchmark::kMillisecond);

// Replace all with its recording in the history (the text before and the text after). The
// second row's replacement holds the term: one pass all the same.
void replaceAll(benchmark::State &state)
{
    const QString replacement = state.range(0) ? term + QStringLiteral("Two") : QStringLiteral("pin");
    const QString text = freshCopy();
    for (auto _ : state) {
        SearchReplace search;
        UndoHistory history;
        const SearchReplace::Step step = search.replaceAll(text, term, replacement, history, SavedMark{true, 0});
        benchmark::DoNotOptimize(step.text.size());
        if (history.entries().size() != 2) state.SkipWithError("not recorded");
    }
}
BENCHMARK(replaceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Replace all with a regular expression whose replacement uses its groups, on the 1 MB document.
void replaceAllWithGroups(benchmark::State &state)
{
    const SearchPattern pattern(QStringLiteral("call\\((v)(\\d+)\\)"), {true, false, true});
    const QString text = freshCopy();
    for (auto _ : state) {
        SearchReplace search;
        UndoHistory history;
        const SearchReplace::Step step =
            search.replaceAll(text, pattern, QStringLiteral("use(\\2\\1)"), history, SavedMark{true, 0});
        benchmark::DoNotOptimize(step.text.size());
        if (!step.text.toString().contains(QStringLiteral("use(19999v)"))) state.SkipWithError("not replaced");
    }
}
BENCHMARK(replaceAllWithGroups)->Unit(benchmark::kMillisecond);

// Replace all on the screen's thread once the worker's list is there: what each match becomes
// was written where it was found, so this is one pass of copying.
void replaceAllOnceTheListIsReady(benchmark::State &state)
{
    const SearchPattern pattern(QStringLiteral("call\\((v)(\\d+)\\)"), {true, false, true});
    const QString text = freshCopy();
    const QString replacement = QStringLiteral("<\\0>");
    const OccurrenceList list = OccurrenceList::build(text, pattern, replacement);
    for (auto _ : state) {
        SearchReplace search;
        UndoHistory history;
        search.adopt(list);
        const SearchReplace::Step step = search.replaceAll(text, pattern, replacement, history, SavedMark{true, 0});
        benchmark::DoNotOptimize(step.text.size());
        if (!step.text.toString().contains(QStringLiteral("<call(v19999)>"))) state.SkipWithError("not replaced");
    }
}
BENCHMARK(replaceAllOnceTheListIsReady)->Unit(benchmark::kMillisecond);

// The go-to-line dialog: its heading and an entry near the end of the document.
void goToLine(benchmark::State &state)
{
    const QString text = freshCopy();
    const int caret = int(text.size()) - 10;
    for (auto _ : state) {
        const LineRange::Heading heading = LineRange::heading(text, caret, caret, QStringLiteral("Line"));
        const LineRange::Reading reading = LineRange::read(QStringLiteral("39990-39999"), text);
        benchmark::DoNotOptimize(heading.text.size());
        benchmark::DoNotOptimize(reading.end);
    }
}
BENCHMARK(goToLine)->Unit(benchmark::kMillisecond);

// One Enter as the editor view lives it on its text area: the step, the highlight applied at
// once and the match scrolled into view; with the repaint of the screen in the second row.
void enterOnTheTextArea(benchmark::State &state)
{
    TextArea area;
    area.resize(480, 760);
    area.show();
    area.setText(document());
    QTextCharFormat highlight;
    highlight.setForeground(QColor(0xFFFF00));
    SearchReplace search;
    search.searchFieldChanged(area.text().toString(), term);
    const int caret = int(document().size() / 2);
    for (auto _ : state) {
        const SearchReplace::Step step = search.findNext(area.text().toString(), term, caret);
        area.colours().applyFormat(step.begin, step.end, highlight);
        area.scrollToRange(step.begin, step.end);
        if (state.range(0)) area.viewport()->repaint();
    }
}
BENCHMARK(enterOnTheTextArea)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The options on the 1 MB document: whole word, ignoring case, and simple regular expressions.
void buildWithOptions(benchmark::State &state)
{
    static const std::vector<std::pair<QString, SearchOptions>> rows{
        {QStringLiteral("call"), {true, true, false}},
        {term, {false, false, false}},
        {QStringLiteral("needle"), {true, false, true}},
        {QStringLiteral("v\\d+ ="), {true, false, true}},
        {QStringLiteral("call\\((\\w+)\\)"), {false, true, true}},
        {QStringLiteral("(\\w+\\s?)+;"), {true, false, true}},
    };
    const auto &[pattern, options] = rows.at(state.range(0));
    const SearchPattern compiled(pattern, options);
    const QString text = freshCopy();
    int found = 0;
    for (auto _ : state) {
        const OccurrenceList list = OccurrenceList::build(text, compiled);
        found = list.count();
    }
    // Words before a semicolon backtrack through runs of words across lines: how far they get.
    if (found != occurrences && state.range(0) != 5) state.SkipWithError("wrong count");
    state.counters["found"] = found;
    state.SetLabel((pattern + (options.matchCase ? " case" : " nocase") + (options.wholeWord ? " word" : "")
                    + (options.regularExpression ? " regex" : "")).toStdString());
}
BENCHMARK(buildWithOptions)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// 200 MB: the 1 MB document 200 times over.
const QString &hugeDocument()
{
    static const QString text = document().repeated(200);
    return text;
}

// The first match after the caret in the middle, as the worker finds it before the whole list.
void hugeFirstMatchAfterTheCaret(benchmark::State &state)
{
    const SearchPattern pattern(term, {true, false, state.range(0) == 1});
    const QString &text = hugeDocument();
    const int caret = int(text.size() / 2) + 7;
    for (auto _ : state) {
        const SearchPattern::Match match = pattern.find(text, caret);
        benchmark::DoNotOptimize(match.begin);
        if (match.begin < caret) state.SkipWithError("not found");
    }
    state.SetLabel(state.range(0) ? "regex" : "plain");
}
BENCHMARK(hugeFirstMatchAfterTheCaret)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole count on the worker, from the hand-over to the list on the UI thread; the longest
// the UI thread spent in one pass of its event loop meanwhile is the stall counter (ms).
void hugeCountOnTheWorker(benchmark::State &state)
{
    const SearchPattern pattern(state.range(0) == 2 ? QStringLiteral("call") : term,
                                {true, state.range(0) == 2, state.range(0) == 1});
    const QString &text = hugeDocument();
    OccurrenceSearch worker;
    qint64 stall = 0;
    int found = 0;
    for (auto _ : state) {
        bool done = false;
        const auto connection = QObject::connect(&worker, &OccurrenceSearch::finished,
                                                 [&](quint64, const OccurrenceList &list) {
                                                     found = list.count();
                                                     done = true;
                                                 });
        QElapsedTimer pass;
        pass.start();
        worker.start(text, pattern, int(text.size() / 2));
        stall = std::max(stall, pass.elapsed());
        while (!done) {
            pass.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            stall = std::max(stall, pass.elapsed());
        }
        QObject::disconnect(connection);
    }
    if (found != 200 * occurrences) state.SkipWithError("wrong count");
    state.counters["stall_ms"] = double(stall);
    state.SetLabel(state.range(0) == 1 ? "regex" : state.range(0) == 2 ? "whole word" : "plain");
}
BENCHMARK(hugeCountOnTheWorker)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
