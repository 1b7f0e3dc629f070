// The editing options on a 20 MB document, through the real text area on the offscreen
// platform: a caret move with the bracket mark (the partner search over the tokenizer's spans,
// and the repaint), and an auto-indented Enter to its repaint. Run by hand: bench_editing.
#include "components/keyboard/TextArea.h"
#include "native/tokenizer/JsLexer.h"
#include "platform/LargeMemory.h"
#include "views/editing/BracketMatcher.h"
#include "views/editing/TypedEdits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

QString code(qsizetype size)
{
    // Nested blocks, calls, strings and comments holding brackets, a regex, template text.
    const QString unit = QStringLiteral(
        "function f%1(a, b) {\r"
        "    const s = \"(not [code]\" + '{';\r"
        "    if (a[0] > b) { // a } in a comment\r"
        "        return g(a, [b, { k: `t(${a})` }], /[)(]+/.test(b));\r"
        "    }\r"
        "    /* ] */ return (a + b) * 2;\r"
        "}\r");
    QString text;
    text.reserve(size + unit.size() + 16);
    for (int i = 0; text.size() < size; ++i) text += unit.arg(i);
    return text;
}

struct Spans
{
    std::vector<ColourRange> strings, comments;
    explicit Spans(const QString &text)
    {
        TokenRanges ranges;
        JsLexer::tokenize(text, ranges);
        for (const TokenRange &r : ranges[TokenCategory::String]) strings.push_back({qint32(r.begin), qint32(r.end)});
        for (const TokenRange &r : ranges[TokenCategory::Comment]) comments.push_back({qint32(r.begin), qint32(r.end)});
    }
};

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LargeMemory::returnBlocksWhenFreed();
    QApplication app(argc, argv);
    const qsizetype MB = 1'000'000;

    QString text = code(20 * MB);
    const Spans spans(text);
    const std::vector<BracketMatcher::Spans> notCode{spans.strings, spans.comments};

    // Caret positions beside brackets, all over the document.
    std::vector<int> carets;
    std::mt19937 random(7);
    while (carets.size() < 400) {
        int at = int(random() % quint32(text.size()));
        while (at < text.size() && !BracketMatcher::isOpener(text[at]) && !BracketMatcher::isCloser(text[at])) ++at;
        carets.push_back(at);
    }

    auto area = std::make_unique<TextArea>();
    area->resize(480, 740);
    area->show();
    QTest::qWaitForWindowExposed(area.get());
    area->setText(text);
    area->setFocus();
    BracketMatch shown;
    area->setMarks([&] {
        std::vector<PieceTextEdit::Mark> marks;
        QTextCharFormat format;
        format.setBackground(QColor(255, 255, 255, 56));
        shown = BracketMatcher::match(area->text().toString(), area->selectionActivePosition(), notCode);
        if (shown.found()) marks.push_back({shown.bracket, shown.bracket + 1, format});
        if (shown.matched()) marks.push_back({shown.partner, shown.partner + 1, format});
        return marks;
    });

    std::vector<double> search, move;
    QElapsedTimer timer;
    for (const int caret : carets) {
        timer.start();
        const BracketMatch found = BracketMatcher::match(text, caret, notCode);
        search.push_back(double(timer.nsecsElapsed()) / 1e6);
        Q_UNUSED(found);
        timer.restart();
        area->selectRange(caret, caret);
        area->viewport()->repaint();
        move.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    area->setMarks({});
    std::vector<double> bare;
    for (const int caret : carets) {
        timer.restart();
        area->selectRange(caret, caret);
        area->viewport()->repaint();
        bare.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // The longest search: a partner beyond reach, the scan stops at its bound.
    QString far = text;
    far.prepend(u'{');
    const Spans farSpans(far);
    std::vector<double> bounded;
    for (int i = 0; i < 21; ++i) {
        timer.restart();
        const BracketMatch found = BracketMatcher::match(far, 1, {farSpans.strings, farSpans.comments});
        bounded.push_back(double(timer.nsecsElapsed()) / 1e6);
        Q_UNUSED(found);
    }

    // Enter with auto-indent inside a block; the colouring request of the last edit holds the text.
    TypedEdits rules;
    rules.autoIndent = true;
    std::vector<double> enter, plan;
    SharedText held;
    for (int i = 0; i < 41; ++i) {
        const int caret = int(text.indexOf(u'{', qsizetype(10 + i) * 400'000)) + 1;
        area->selectRange(caret, caret);
        area->viewport()->repaint();
        held = area->text();
        timer.restart();
        PlannedEdit edit;
        {
            const QString now = area->text().toString();
            edit = rules.typed(now, caret, caret, QStringLiteral("\r"));
        }
        plan.push_back(double(timer.nsecsElapsed()) / 1e6);
        area->replaceRange(edit.begin, edit.end, edit.text);
        area->selectRange(edit.anchor, edit.caret);
        area->viewport()->repaint();
        enter.push_back(double(timer.nsecsElapsed()) / 1e6);
        Q_UNUSED(held);
    }
    std::vector<double> enterPaint;
    for (int i = 0; i < 21; ++i) {
        const int caret = int(area->text().indexOf(u'{', qsizetype(10 + i) * 700'000)) + 1;
        area->selectRange(caret, caret);
        area->viewport()->repaint();
        held = area->text();
        timer.restart();
        QTest::keyClick(area.get(), Qt::Key_Return); // without the rules: the plain break, for comparison
        area->viewport()->repaint();
        enterPaint.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    const Times s = summary(search), m = summary(move), b = summary(bounded), e = summary(enter),
                p = summary(enterPaint), r = summary(plan), n = summary(bare);
    std::printf("20 MB document, %zu string and %zu comment spans\n", spans.strings.size(), spans.comments.size());
    std::printf("| measure | median | max |\n|---|---|---|\n");
    std::printf("| partner search beside a bracket | %.3f ms | %.3f ms |\n", s.median, s.max);
    std::printf("| caret move with the mark, to its repaint | %.3f ms | %.3f ms |\n", m.median, m.max);
    std::printf("| caret move without the mark, for comparison | %.3f ms | %.3f ms |\n", n.median, n.max);
    std::printf("| partner beyond reach (1 MB scan) | %.3f ms | %.3f ms |\n", b.median, b.max);
    std::printf("| auto-indent rule for an Enter | %.3f ms | %.3f ms |\n", r.median, r.max);
    std::printf("| auto-indented Enter to its repaint | %.3f ms | %.3f ms |\n", e.median, e.max);
    std::printf("| plain Enter key press to its repaint, for comparison | %.3f ms | %.3f ms |\n", p.median, p.max);
    return 0;
}
