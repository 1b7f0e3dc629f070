// Typing with the editing options and completion on huge documents, through a real editor view
// on the offscreen platform: each key press to its repaint (the typing rules, the change, the
// completion update, the colouring request, the paint; not the colouring's own slices, measured
// by bench_colouring), the first key after the open, a caret move with the bracket mark, and the
// rules alone on the same texts. Documents: 20 MB of code on many lines and 5 MB of code on
// one line; `bench_editing 200` adds 200 MB on many lines.
#include "BuildSettings.h"
#include "EditorLookup.h"
#include "FakeHost.h"
#include "native/tokenizer/TokenPayload.h"
#include "platform/FrameTicker.h"
#include "platform/LargeMemory.h"
#include "views/completion/AutoCompletion.h"
#include "views/editing/EditingKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// Nested blocks, calls, strings and comments holding brackets, a regex, template text.
const QString manyLines = QStringLiteral("function f%1(a, b) {\r"
                                         "    const s = \"(not [code]\" + '{';\r"
                                         "    if (a[0] > b) { // a } in a comment\r"
                                         "        return g(a, [b, { k: `t(${a})` }], /[)(]+/.test(b));\r"
                                         "    }\r"
                                         "    /* ] */ return (a + b) * 2;\r"
                                         "}\r");
// The same code as a minifier leaves it: one line, few blanks.
const QString oneLine = QStringLiteral("function f%1(a,b){const s=\"(not [code]\"+'{';if(a[0]>b){/* a } */"
                                       "return g(a,[b,{k:`t(${a})`}],/[)(]+/.test(b));}return (a + b) * 2;}");

QString repeated(const QString &unit, qsizetype size)
{
    QString text;
    text.reserve(size + unit.size() + 16);
    for (int i = 0; text.size() < size; ++i) text += unit.arg(i);
    return text;
}

struct Times
{
    double median = 0;
    double max = 0;
};
Times summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

double since(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

bool isWordCharacter(QChar c) { return CompletionOffers::isWordCharacter(c); }

// The first position at or after from where the units around it satisfy fits(before, after).
int findFrom(const SharedText &text, qsizetype from, const std::function<bool(QChar, QChar)> &fits)
{
    qsizetype at = std::max<qsizetype>(from, 1);
    while (at < text.size() && !fits(text[at - 1], text[at])) ++at;
    return int(at);
}

class Bench
{
public:
    explicit Bench(FakeHost &host) : m_host(host), m_view(host.addEditorTab())
    {
        for (const auto option : {EditingOptions::MatchBracket, EditingOptions::AutoIndent, EditingOptions::ClosePairs})
            EditingOptions::write(host.store, option, true);
        m_view->applyEditingOptions();
    }

    void run(const char *name, const QString &text, bool colour)
    {
        TextArea *are = textAreaOf(m_view);
        QElapsedTimer timer;
        timer.start();
        are->setText(text);
        are->setFocus();
        const double opened = since(timer);
        while (partOf<AutoCompletion>(m_view)->index->buildingWords()) QTest::qWait(5); // the words are counted beside the screen
        if (colour) {
            // The colouring's answer read and painted to its end, so that the mark is shown.
            partOf<EditorColouring>(m_view)->receiveAnswer(*tokenizeToPayload(text, partOf<EditorColouring>(m_view)->latestRequest()));
            while (FrameTicker::instance().hasListeners()) FrameTicker::instance().advance();
        }
        QCoreApplication::processEvents();
        std::printf("\n%s: %lld units, shown in %.0f ms, %zu document words%s\n", name, qlonglong(text.size()), opened,
                    partOf<AutoCompletion>(m_view)->index->words.counts().size(), colour ? "" : " (no colouring: no bracket mark)");
        std::printf("| measure | median | max |\n|---|---|---|\n");

        // The first key after the open, in the middle: the first edit far from the end of the text.
        are->selectRange(int(text.size() / 2), int(text.size() / 2));
        are->viewport()->repaint();
        row("first key after the open, to its repaint", {press([&] { QTest::keyClicks(are, QStringLiteral("q")); })});
        row("the Backspace after it, to its repaint", {press([&] { QTest::keyClick(are, Qt::Key_Backspace); })});

        std::mt19937 random(7);
        const auto spread = [&](int n, const std::function<int(qsizetype)> &at) {
            std::vector<int> positions;
            for (int i = 0; i < n; ++i) positions.push_back(at(qsizetype(random() % quint32(are->text().size() - 1024))));
            return positions;
        };

        // Caret moves beside brackets, the mark's partner search included, then the rule alone.
        const auto bracket = [](QChar before, QChar after) {
            return BracketMatcher::isOpener(before) || BracketMatcher::isCloser(before) || BracketMatcher::isOpener(after)
                || BracketMatcher::isCloser(after);
        };
        std::vector<double> move, match;
        int marked = 0;
        for (const int caret : spread(201, [&](qsizetype from) { return findFrom(are->text(), from, bracket); })) {
            timer.restart();
            are->selectRange(caret, caret);
            are->viewport()->repaint();
            move.push_back(since(timer));
            marked += partOf<EditingKeys>(m_view)->bracketMatch().found();
            timer.restart();
            const BracketMatch found = BracketMatcher::match(are->text(), caret, {});
            match.push_back(since(timer));
            Q_UNUSED(found);
        }
        row("caret move beside a bracket, with the mark, to its repaint", move);
        std::printf("(%d of %zu moves marked a bracket)\n", marked, move.size());
        row("bracket match alone, no spans", match);

        // Enter after an opener: auto-indent adds a level. On one line the moves go from the end
        // back, so that the line before the caret stays the long one.
        std::vector<int> openers = spread(41, [&](qsizetype from) {
            return findFrom(are->text(), from, [](QChar before, QChar) { return before == u'{'; });
        });
        std::sort(openers.begin(), openers.end(), std::greater<>());
        std::vector<double> enter, enterRule;
        TypedEdits rules;
        rules.autoIndent = rules.closePairs = true;
        for (const int caret : openers) {
            are->selectRange(caret, caret);
            are->viewport()->repaint();
            timer.restart();
            const PlannedEdit edit = rules.typed(are->text(), caret, caret, QStringLiteral("\r"));
            enterRule.push_back(since(timer));
            Q_UNUSED(edit);
            enter.push_back(press([&] { QTest::keyClick(are, Qt::Key_Return); }));
        }
        row("Enter with auto-indent, to its repaint", enter);
        row("auto-indent rule alone", enterRule);

        // "(" before a blank brings ")"; Backspace then removes both: the text is as it was.
        std::vector<double> open, back, openRule, backRule;
        const auto beforeBlank = [](QChar before, QChar after) { return after == u' ' && before != u' '; };
        for (const int caret : spread(41, [&](qsizetype from) { return findFrom(are->text(), from, beforeBlank); })) {
            are->selectRange(caret, caret);
            are->viewport()->repaint();
            timer.restart();
            const PlannedEdit edit = rules.typed(are->text(), caret, caret, QStringLiteral("("));
            openRule.push_back(since(timer));
            open.push_back(press([&] { QTest::keyClicks(are, QStringLiteral("(")); }));
            rules.applied(edit, int(are->text().size()));
            timer.restart();
            const auto removed = rules.backspace(are->text(), caret + 1, caret + 1);
            backRule.push_back(since(timer));
            Q_UNUSED(removed);
            back.push_back(press([&] { QTest::keyClick(are, Qt::Key_Backspace); }));
        }
        row("\"(\" bringing \")\", to its repaint", open);
        row("Backspace removing the pair, to its repaint", back);
        row("closing-pair rule alone for \"(\"", openRule);
        row("Backspace rule alone", backRule);

        // Letters typed after a blank: each key updates the offers, the document's words included.
        std::vector<double> letters, update;
        const auto gap = [](QChar before, QChar after) { return before == u' ' && !isWordCharacter(after); };
        for (const int caret : spread(21, [&](qsizetype from) { return findFrom(are->text(), from, gap); })) {
            are->selectRange(caret, caret);
            are->viewport()->repaint();
            for (const QChar letter : {u'f', u'u'}) letters.push_back(press([&] { QTest::keyClicks(are, QString(letter)); }));
            timer.restart();
            partOf<AutoCompletion>(m_view)->update();
            update.push_back(since(timer));
            for (int i = 0; i < 2; ++i) letters.push_back(press([&] { QTest::keyClick(are, Qt::Key_Backspace); }));
        }
        row("letter or Backspace with its completion update, to its repaint", letters);
        row("completion update alone after \"fu\"", update);
        std::fflush(stdout);
    }

    // A partner beyond reach, past balanced pairs only: the search stops at its bound, forward
    // and back, on a text of many chunks.
    static void boundedSearch()
    {
        const SharedText pairs = repeated(QStringLiteral("f%1(a[0], {k: b}); "), 2 * BracketMatcher::scanLimit);
        std::vector<double> times;
        QElapsedTimer timer;
        for (const bool forward : {true, false}) {
            SharedText far = pairs;
            far.replace(forward ? 0 : far.size(), 0, forward ? u"{" : u"}");
            for (int i = 0; i < 11; ++i) {
                timer.start();
                const BracketMatch found = BracketMatcher::match(far, forward ? 1 : int(far.size()), {});
                times.push_back(since(timer));
                Q_ASSERT(found.found() && !found.matched());
            }
        }
        std::printf("| measure | median | max |\n|---|---|---|\n");
        row("bracket match alone, partner beyond reach (1 M units read)", times);
    }

private:
    // One key press: the key, the deferred work it leaves, the repaint.
    double press(const std::function<void()> &key)
    {
        QElapsedTimer timer;
        timer.start();
        key();
        QCoreApplication::processEvents();
        textAreaOf(m_view)->viewport()->repaint();
        return since(timer);
    }
    static void row(const char *what, const std::vector<double> &times)
    {
        const Times t = summary(times);
        std::printf("| %s | %.3f ms | %.3f ms |\n", what, t.median, t.max);
    }

    FakeHost &m_host;
    Main_mobile *m_view;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LargeMemory::returnBlocksWhenFreed();
    QApplication app(argc, argv);
    ScriptedHalf::install(BuildSettings::tokenizerId);
    // Frames tick only when told: the colouring requested by each key is not painted meanwhile.
    FrameTicker::instance().setDriven(true);
    const qsizetype MB = 1'000'000;
    const bool huge = argc > 1 && QByteArray(argv[1]) == "200";

    auto host = FakeHost::start();
    Bench::boundedSearch();
    Bench bench(*host);
    bench.run("20 MB on many lines", repeated(manyLines, 20 * MB), true);
    bench.run("5 MB on one line", repeated(oneLine, 5 * MB), true);
    if (huge) bench.run("200 MB on many lines", repeated(manyLines, 200 * MB), false);
    return 0;
}
