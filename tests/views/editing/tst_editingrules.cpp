/*
 * Table tests of the rules applied while code is typed: finding a bracket's partner, indenting
 * after a line break, taking a level off before a closer, and bringing or stepping over closing
 * pairs. Rows write the text with its caret and selection as marks; unmark() turns them into
 * positions, the rule plans an edit, and mark() puts the outcome back into a row's form. type()
 * plays a series of keys through one TypedEdits, so that a later key can depend on an earlier one.
 * Padding from spread() moves the chunk boundaries of the shared text through the short samples.
 */
#include "native/tokenizer/JsLexer.h"
#include "views/editing/AutoIndent.h"
#include "views/editing/BracketMatcher.h"
#include "views/editing/ClosingPairs.h"
#include "views/editing/TypedEdits.h"

#include <QTest>

namespace {
// "|" marks the caret, "«" the anchor of a selection; both are taken out of the text.
struct Marked
{
    QString text;
    int anchor = -1;
    int caret = -1;
};
// The text must hold one caret mark. The anchor is located while the caret mark is still in the
// text, so it comes out one too high when the caret lies before it: in "|abc«" the anchor is first
// 4 and drops to 3, its place in "abc". Without an anchor mark both positions are equal, which
// means no selection.
Marked unmark(QString marked)
{
    Marked m;
    m.anchor = int(marked.indexOf(u'«'));
    if (m.anchor >= 0) marked.remove(m.anchor, 1);
    m.caret = int(marked.indexOf(u'|'));
    marked.remove(m.caret, 1);
    if (m.anchor < 0) m.anchor = m.caret;
    else if (m.anchor > m.caret) --m.anchor;
    m.text = marked;
    return m;
}
QString mark(const QString &text, int anchor, int caret)
{
    QString out = text;
    if (anchor != caret) {
        // The later mark goes in first so that the earlier position still holds: for anchor 3 and
        // caret 0, "abc" becomes "abc«" and then "|abc«".
        out.insert(std::max(anchor, caret), anchor > caret ? u'«' : u'|');
        out.insert(std::min(anchor, caret), anchor > caret ? u'|' : u'«');
        return out;
    }
    return out.insert(caret, u'|');
}
QString applied(const QString &text, const PlannedEdit &edit)
{
    QString out = text;
    // begin and end count in the old text, anchor and caret in the text after the replacement.
    out.replace(edit.begin, edit.end - edit.begin, edit.text);
    return mark(out, edit.anchor, edit.caret);
}

// text behind enough blanks that a chunk of the shared text ends just before its unit split.
QString spread(const QString &text, int split)
{
    return QString(SharedText::chunkLength - split, u' ') + text;
}

// What the tokenizer says is not code: strings (regexes and template text too) and comments.
struct NotCode
{
    // spans() hands out pointers to these two lists, so the NotCode must live until the match is
    // done. A temporary in the same expression as the call to match() lives just long enough.
    ColourList strings, comments;
    explicit NotCode(const QString &text)
    {
        TokenRanges ranges;
        JsLexer::tokenize(text, ranges);
        strings = listOf(ranges[TokenCategory::String]);
        comments = listOf(ranges[TokenCategory::Comment]);
    }
    std::vector<BracketMatcher::Spans> spans() const { return {&strings, &comments}; }

private:
    template <class Tokens>
    static ColourList listOf(const Tokens &tokens)
    {
        std::vector<ColourRange> ranges;
        for (const TokenRange &r : tokens) ranges.push_back({qint32(r.begin), qint32(r.end)});
        return ColourList(ranges);
    }
};

// Types each character of keys ("\b" a Backspace) at the selection, as the text area would.
QString type(const QString &marked, const QString &keys, bool autoIndent, bool closePairs)
{
    Marked m = unmark(marked);
    TypedEdits rules;
    rules.autoIndent = autoIndent;
    rules.closePairs = closePairs;
    for (const QChar key : keys) {
        PlannedEdit edit;
        if (key == u'\b') {
            const auto planned = rules.backspace(m.text, m.anchor, m.caret);
            // The plain deletion used when no rule plans one: the selection if there is one,
            // otherwise the unit before the caret. With the caret at 3 that is 2 to 3; at the
            // start of the text it is 0 to 0, which removes nothing.
            const int from = m.anchor != m.caret ? std::min(m.anchor, m.caret) : std::max(0, m.caret - 1);
            edit = planned.value_or(PlannedEdit{from, std::max(m.anchor, m.caret), {}, from, from});
        } else {
            edit = rules.typed(m.text, m.anchor, m.caret, QString(key));
        }
        m.text.replace(edit.begin, edit.end - edit.begin, edit.text);
        m.anchor = edit.anchor;
        m.caret = edit.caret;
        // Told after the text has changed, with its new size, and for the plain deletion too;
        // pairs are forgotten once an edit goes by untold.
        rules.applied(edit, int(m.text.size()));
    }
    return mark(m.text, m.anchor, m.caret);
}
} // namespace

class TestEditingRules : public QObject
{
    Q_OBJECT
private slots:
    // bracket and partner: positions in the text without the caret mark; -1 none.
    void partner_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("bracket");
        QTest::addColumn<int>("partner");
        QTest::newRow("after an opener") << "(|a)" << 0 << 2;
        QTest::newRow("before an opener") << "|(a)" << 0 << 2;
        QTest::newRow("after a closer") << "(a)|" << 2 << 0;
        // Both neighbours of the caret are brackets here; the closer at 1 wins over the opener at
        // 2.
        QTest::newRow("the one before the caret first") << "()|()" << 1 << 0;
        QTest::newRow("nested") << "{ [ ( ) ] }|" << 10 << 0;
        QTest::newRow("nested, inner") << "{ [| ( ) ] }" << 2 << 8;
        QTest::newRow("no bracket") << "a|b" << -1 << -1;
        QTest::newRow("empty text") << "|" << -1 << -1;
        QTest::newRow("unmatched opener") << "(|(a)" << 0 << -1;
        QTest::newRow("unmatched closer") << "a)|" << 1 << -1;
        QTest::newRow("crossed pairs") << "(| [ ) ]" << 0 << -1;
        QTest::newRow("wrong kind") << "(|]" << 0 << -1;
        QTest::newRow("string holds no bracket") << "f(|\")\")" << 1 << 5;
        QTest::newRow("single quotes") << "f(|')')" << 1 << 5;
        // The caret touches a bracket, but one inside the string, so there is none to match; the
        // pair further on is not considered.
        QTest::newRow("bracket in a string does not match") << "\"(|\" + ()" << -1 << -1;
        QTest::newRow("line comment") << "{| // }\r}" << 0 << 7;
        QTest::newRow("block comment") << "(| /* ) */ )" << 0 << 10;
        QTest::newRow("regex") << "x = (|/[)]/.test(s))" << 4 << 18;
        // Were the two slashes taken for a regex, " (b) " would not be code and its brackets would
        // not count.
        QTest::newRow("division is code") << "(a / (b)| / c)" << 7 << 5;
        QTest::newRow("template text") << "f(|`(${a}`)" << 1 << 9;
        QTest::newRow("template substitution is code") << "`${ (|x) }`" << 4 << 6;
        QTest::newRow("backward over a string") << "(\")\" )|" << 5 << 0;
        QTest::newRow("backward over a comment") << "[ /* [ */ ]|" << 10 << 0;
        QTest::newRow("first character") << "|(x)" << 0 << 2;
        QTest::newRow("last character") << "(x)|" << 2 << 0;
        QTest::newRow("across a line break") << "(\r|)" << 2 << 0;
        QTest::newRow("across a CRLF") << "{\r\n|}" << 3 << 0;
    }
    void partner()
    {
        QFETCH(QString, marked);
        const Marked m = unmark(marked);
        const NotCode notCode(m.text);
        const BracketMatch found = BracketMatcher::match(m.text, m.caret, notCode.spans());
        QTEST(found.bracket, "bracket");
        QTEST(found.partner, "partner");
        // The same with the text read in pieces split anywhere, spans crossing the split included.
        const auto shifted = [](int at, int by) { return at < 0 ? -1 : at + by; };
        // For "(a)" and split 1 the padding is chunkLength - 1 blanks: the opener is the last unit
        // of one chunk, its partner lies in the next, and the expected match is pad and pad + 2.
        // The tokenizer runs again on the padded text because its ranges move too.
        for (int split = 1; split < m.text.size(); ++split) {
            const QString text = spread(m.text, split);
            const int pad = int(text.size() - m.text.size());
            const BracketMatch across = BracketMatcher::match(text, m.caret + pad, NotCode(text).spans());
            QCOMPARE(across, (BracketMatch{shifted(found.bracket, pad), shifted(found.partner, pad)}));
        }
    }

    // The spans are held in blocks: a walk passes from one to the next both ways.
    void partnerAcrossBlocksOfSpans()
    {
        // Each repeat is one string span around a ")", so a single span overlooked would spoil the
        // result.
        const QString strings = QStringLiteral("')' ").repeated(3 * int(ColourList::blockSize));
        const QString text = "(" + strings + "/* ) */ (" + strings + "))";
        const NotCode notCode(text);
        QCOMPARE(notCode.strings.size(), 6 * ColourList::blockSize);
        const int last = int(text.size()) - 1, inner = int(text.indexOf("*/ (")) + 3;
        QCOMPARE(BracketMatcher::match(text, 0, notCode.spans()), (BracketMatch{0, last}));
        QCOMPARE(BracketMatcher::match(text, last + 1, notCode.spans()), (BracketMatch{last, 0}));
        QCOMPARE(BracketMatcher::match(text, last, notCode.spans()), (BracketMatch{last - 1, inner}));
        QCOMPARE(BracketMatcher::match(text, inner, notCode.spans()), (BracketMatch{inner, last - 1}));
    }

    void partnerBeyondTheScanIsUnmatched()
    {
        // 100 000 openers and nothing else: none matches, and the search stops at its bound.
        const QString openers(100'000, u'(');
        QCOMPARE(BracketMatcher::match(openers, 0, {}), (BracketMatch{0, -1}));
        QCOMPARE(BracketMatcher::match(openers, int(openers.size()), {}), (BracketMatch{int(openers.size()) - 1, -1}));
        // The bound is on the distance: the closer here is scanLimit + 1 from its opener and is
        // not found, while in near it is exactly scanLimit away and is found from both ends.
        const QString far = u'(' + QString(BracketMatcher::scanLimit, u' ') + u')';
        QCOMPARE(BracketMatcher::match(far, 0, {}).partner, -1);
        const QString near = u'(' + QString(BracketMatcher::scanLimit - 1, u' ') + u')';
        QCOMPARE(BracketMatcher::match(near, 0, {}).partner, int(near.size()) - 1);
        QCOMPARE(BracketMatcher::match(near, int(near.size()), {}).partner, 0);
    }

    void spansOutsideTheTextAreHarmless()
    {
        // The first span starts on the ")" at 2 and runs past the end of the three units, so the
        // closer is hidden; the second lies wholly outside.
        const ColourList stale(std::vector<ColourRange>{{2, 9}, {50, 80}});
        QCOMPARE(BracketMatcher::match(QStringLiteral("(a)"), 0, {&stale}), (BracketMatch{0, -1}));
    }

    void lineBreak_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("no indentation") << "a|" << "a\r|";
        QTest::newRow("spaces carried") << "    a|" << "    a\r    |";
        QTest::newRow("tabs carried") << "\t\ta|b" << "\t\ta\r\t\t|b";
        QTest::newRow("after {") << "f() {|" << "f() {\r    |";
        QTest::newRow("after [") << "  x = [|" << "  x = [\r      |";
        QTest::newRow("after (") << "f(|" << "f(\r    |";
        QTest::newRow("blanks after the opener") << "f( |" << "f( \r    |";
        QTest::newRow("tab level") << "\tif (a) {|" << "\tif (a) {\r\t\t|";
        // Two breaks go in: the caret's line gets the two blanks of the old line plus a level of
        // four, and the closer goes on a line of its own with the two blanks.
        QTest::newRow("between { and }") << "  f() {|}" << "  f() {\r      |\r  }";
        QTest::newRow("between ( and ) with blanks") << "f(| )" << "f(\r    |\r)";
        QTest::newRow("mismatched closer stays") << "f(|]" << "f(\r    |]";
        QTest::newRow("selection replaced") << "  a«bc|d" << "  a\r  |d";
        // Only the two blanks before the caret are carried, not the line's whole four.
        QTest::newRow("caret inside the indentation") << "  |  a" << "  \r  |  a";
        QTest::newRow("second line") << "a\r   b|" << "a\r   b\r   |";
        QTest::newRow("document's step of two") << "a\r  b\r    c\r  d|{" << "a\r  b\r    c\r  d\r  |{";
        QTest::newRow("step of two after {") << "a {\r  b {|" << "a {\r  b {\r    |";
        QTest::newRow("CRLF lines") << "a {\r\n  b {|" << "a {\r\n  b {\r    |";
    }
    void lineBreak()
    {
        QFETCH(QString, before);
        QTEST(type(before, "\r", true, false), "after");
        const Marked m = unmark(before);
        // Without the option a break is just a break.
        QCOMPARE(type(before, "\r", false, false), applied(m.text, {std::min(m.anchor, m.caret), std::max(m.anchor, m.caret), "\r", std::min(m.anchor, m.caret) + 1, std::min(m.anchor, m.caret) + 1}));
    }

    // "^" marks where a chunk of the text ends, "|" the caret.
    void lineStartAcrossChunks_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::newRow("break before the split") << "a\r^bc|";
        QTest::newRow("break after the split") << "a^\rbc|";
        QTest::newRow("CRLF across the split") << "a\r^\nbc|";
        QTest::newRow("line feed alone") << "a\n^b|";
        QTest::newRow("caret at the split") << "a\rb|^c";
        QTest::newRow("caret after a break at the split") << "a\r|^b";
        QTest::newRow("no break: the text's start") << "ab^c|";
        QTest::newRow("break three chunks back") << "\r" + QString(3 * SharedText::chunkLength, u'x') + "^x|";
        QTest::newRow("last break of several") << "\r\n\r\na\rb^\r|";
    }
    void lineStartAcrossChunks()
    {
        QFETCH(QString, marked);
        const int split = int(marked.indexOf(u'^'));
        marked.remove(split, 1);
        const Marked m = unmark(marked);
        // The "^" was found with the caret mark still in the text, so its position is one too high
        // if the caret came before it: in "a\rb|^c" 4 becomes 3.
        const int at = m.caret < split ? split - 1 : split;
        // The remainder keeps split within one chunk: the row with 3 * chunkLength letters has its
        // mark at 3 * chunkLength + 1, which leaves 1. The padding then puts that mark on a chunk
        // boundary and the line break at the end of the first chunk.
        const QString text = spread(m.text, at % SharedText::chunkLength);
        const int caret = m.caret + int(text.size() - m.text.size());
        // The flat string is searched as the yardstick. lastIndexOf() gives -1 when there is no
        // break, and adding 1 makes that 0, the start of the text.
        const QStringView before = QStringView(text).left(caret);
        const int expected = int(std::max(before.lastIndexOf(u'\r'), before.lastIndexOf(u'\n'))) + 1;
        QCOMPARE(AutoIndent::lineStart(text, caret), expected);
        // The break typed there carries the blanks the line starts with.
        const PlannedEdit edit = AutoIndent::lineBreak(text, caret, caret);
        int blanks = expected;
        while (text[blanks] == u' ') ++blanks;
        QCOMPARE(edit.text, u'\r' + text.mid(expected, blanks - expected));
    }

    void indentUnit_data()
    {
        QTest::addColumn<QString>("text");
        // The position where the line starts, not its number: 4 in "  a\r \tb" is the start of the
        // second line.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("unit");
        QTest::newRow("nothing to go by") << "a\rb" << 0 << "    ";
        QTest::newRow("tab on the line") << "  a\r \tb" << 4 << "\t";
        QTest::newRow("two spaces") << "a\r  b\r    c" << 0 << "  ";
        // The indentation rises by two once and by three twice, so three wins.
        QTest::newRow("most common step") << "a\r  b\r  c\rd\r   e\rf\r   g" << 0 << "   ";
        QTest::newRow("blank lines skipped") << "a\r\r\r  b" << 0 << "  ";
    }
    void indentUnit()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QTEST(AutoIndent::unit(text, line), "unit");
    }

    void dedent_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("} takes a level of spaces") << "{\r    a\r    |" << "}" << "{\r    a\r}|";
        QTest::newRow("] takes a tab") << "[\r\t\t|" << "]" << "[\r\t]|";
        QTest::newRow(") with fewer spaces") << "(\r  |" << ")" << "(\r)|";
        QTest::newRow("not first on the line") << "  a|" << "}" << "  a}|";
        QTest::newRow("line start") << "a\r|" << "}" << "a\r}|";
        QTest::newRow("opener is not dedented") << "    |" << "{" << "    {|";
        QTest::newRow("step of two") << "a\r  b\r    |" << "}" << "a\r  b\r  }|";
    }
    void dedent()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QTEST(type(before, typed, true, false), "after");
    }

    void pairs_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("( at the end") << "f|" << "(" << "f(|)";
        QTest::newRow("[ before a blank") << "|  x" << "[" << "[|]  x";
        QTest::newRow("{ before a closer") << "(|)" << "{" << "({|})";
        QTest::newRow("\" at a line end") << "x = |\rb" << "\"" << "x = \"|\"\rb";
        QTest::newRow("' in the middle of code") << "|x" << "'" << "'|x";
        QTest::newRow("` at the end") << "|" << "`" << "`|`";
        QTest::newRow("not before a word") << "|abc" << "(" << "(|abc";
        QTest::newRow("quote after a word closes by hand") << "\"abc|" << "\"" << "\"abc\"|";
        QTest::newRow("step over") << "f|" << "()" << "f()|";
        QTest::newRow("step over after typing inside") << "f|" << "(a, b)" << "f(a, b)|";
        QTest::newRow("step over a quote") << "|" << "\"ab\"" << "\"ab\"|";
        QTest::newRow("nested step over") << "|" << "([{}])" << "([{}])|";
        // No earlier key brought this ")", so typing one adds it rather than stepping over.
        QTest::newRow("a closer not brought is typed") << "|)" << ")" << ")|)";
        QTest::newRow("backspace removes both") << "f|" << "(\b" << "f|";
        QTest::newRow("backspace in a pair not brought") << "(|)" << "\b" << "|)";
        // The first Backspace takes the "a" and the second both brackets: the pair is still known
        // after an edit inside it.
        QTest::newRow("backspace after typing inside") << "|" << "(a\b\b" << "|";
        QTest::newRow("wrap") << "«abc|" << "(" << "(«abc|)";
        // The selection stays on the same letters and keeps its direction, so the caret is still
        // at its front.
        QTest::newRow("wrap, selection backwards") << "|abc«" << "[" << "[|abc«]";
        QTest::newRow("wrap in quotes") << "x«yz|" << "'" << "x'«yz|'";
        QTest::newRow("plain letters") << "a|" << "bc" << "abc|";
    }
    void pairs()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QTEST(type(before, keys, false, true), "after");
    }

    void pairsForgetAnEditTheyWereNotToldOf()
    {
        ClosingPairs pairs;
        QString text = QStringLiteral("()");
        pairs.edited({0, 0, "()", 1, 1}, 2, true);
        QVERIFY(pairs.typed(text, 1, 1, u')').has_value());
        // Three units now, where the last edit told of left two; the ")" after the caret may no
        // longer be taken for the one brought.
        text = QStringLiteral("x()"); // typed elsewhere, never told
        QVERIFY(!pairs.typed(text, 2, 2, u')').has_value());
        QVERIFY(!pairs.backspace(text, 2, 2).has_value());
    }

    void bothOptions_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("brace pair then Enter") << "f() |" << "{\r" << "f() {\r    |\r}";
        // Typing "(" brings ")", then Enter splits that new pair: two blanks plus a level of four
        // before the caret, two before the closer.
        QTest::newRow("pair split by Enter") << "  f(|" << "(\r" << "  f((\r      |\r  )";
    }
    void bothOptions()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QTEST(type(before, keys, true, true), "after");
    }

    void hugeIndentationIsCarried()
    {
        // A line of a million blanks before the caret: the break carries them, once.
        const QString blanks(1'000'000, u' ');
        const PlannedEdit edit = AutoIndent::lineBreak(blanks, int(blanks.size()), int(blanks.size()));
        QCOMPARE(edit.text.size(), blanks.size() + 1);
        QCOMPARE(edit.caret, int(2 * blanks.size() + 1));
    }
};

QTEST_APPLESS_MAIN(TestEditingRules)
#include "tst_editingrules.moc"
