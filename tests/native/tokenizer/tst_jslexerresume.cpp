/*
 * Checks that the lexer can be stopped at any token boundary and taken up again without changing
 * its result. Each case text is read one boundary at a time, noting position, reach, state and the
 * number of ranges so far. One test starts a second lexer from each of those notes and compares
 * what it adds with the rest of the full reading. The other reads each prefix of the text as an
 * unfinished piece and requires its boundaries and ranges to match those of the whole.
 */
#include "native/tokenizer/JsLexer.h"

#include <QTest>

namespace {

using Counts = std::array<std::size_t, tokenCategoryCount>;

Counts countsOf(const TokenRanges &ranges)
{
    Counts counts;
    for (std::size_t c = 0; c < tokenCategoryCount; ++c) counts[c] = ranges.byCategory[c].size();
    return counts;
}

// The ranges of from from the given counts on.
TokenRanges rangesAfter(const TokenRanges &from, const Counts &counts)
{
    // The counts must come from an earlier moment of the same reading: lists only grow, so each
    // count is at most the list's size and the tail starts there.
    TokenRanges after;
    for (std::size_t c = 0; c < tokenCategoryCount; ++c)
        after.byCategory[c].assign(from.byCategory[c].begin() + qsizetype(counts[c]), from.byCategory[c].end());
    return after;
}

bool sameRanges(const TokenRanges &a, const TokenRanges &b) { return a.byCategory == b.byCategory; }

// A copy of all that is needed to start again at position; counts tells how many ranges of each
// category were out by then, and so where the remaining ones begin.
struct Boundary
{
    quint32 position;
    quint32 reach;
    JsLexer::State state;
    Counts counts;
};

// Every token boundary a lexer returns, reading piece from its start, one boundary at a time.
std::vector<Boundary> boundaries(JsLexer &lexer, const TokenRanges &out, JsLexer::Stop &last)
{
    std::vector<Boundary> found;
    for (;;) {
        // Asking for just one unit past the current position makes the lexer return at the next
        // boundary, so none is skipped. The stop that ends the loop goes to the caller through
        // last and is not recorded, as it is no boundary to resume from.
        last = lexer.read(lexer.position() + 1);
        if (last != JsLexer::Stop::Boundary) return found;
        found.push_back({lexer.position(), lexer.reach(), lexer.state(), countsOf(out)});
    }
}

} // namespace

// The lexer read on from a state taken at a token boundary reads what it would have read from
// the text's start, and a part of a text read on its own gives what the whole text gives up to
// where the part can tell. Each case is a text that puts something steering the lexer across many
// boundaries.
class TestJsLexerResume : public QObject
{
    Q_OBJECT

    static void addCases()
    {
        QTest::addColumn<QString>("text");
        const auto add = [](const char *name, const char16_t *text) {
            QTest::newRow(name) << QString::fromUtf16(text);
        };
        add("regex or division", u"a = b / c; if (x) /re/.test(y); f(x) / 2; x = y\r/re/g; a.return / 2; ++\r/r/");
        add("a regex that finds no closing slash", u"x = / not closed here; y = a / b / c;\r z = /ok/;");
        add("blocks and objects", u"{ a: 1 } / 2; x = { a: 1 } / 2; return {\r} ; ({ f() {} }) / 3; l: { } /r/");
        add("function bodies", u"f = function () {} / 2; function g() {} /re/; x = () => {} \r/re/; async () => {}");
        add("generators and async",
            u"function* g() { yield /re/; yield\r/x/; } async function h() { await /re/; } await / 2; yield / 3;"
            u" ({ async *m() { yield* /r/; await /s/ } }); async\r function k() { await /t/ }");
        add("heads pending",
            u"async   (x) => { await /r/ }; async x => await /s/; async function* q() { yield await /u/ }");
        add("templates", u"t = `a ${ b + `c ${ d } e` } f` / 2; `${ { a: 1 } }` / 3; `open ${ x");
        add("comments", u"/* a */ x /* b */ / 2; // c\r y = 1 /* d\r e */ /re/; <!-- html\r --> also\r x-->y");
        add("phrases", u"default   xml   namespace = n; use   namespace   n; for each (x in y) {} default xml");
        add("module statements", u"x = await / 2;\rimport\r\r  x from 'y';\rawait /re/; export default 1;");
        add("a module from its start", u"import x from 'y';\rawait /re/; <!-- not a comment\r");
        add("escapes", u"a\\u{0000000000000062} = \\u0061wait; \\u{00000000000000000000000000000041}; x\\u{62 / 2");
        add("unbalanced", u"f(a, [b, (c }; ) ] ) x = { ( [ } / 2; ]]]) )}}} /re/; if (x { } /r/");
        add("hashbang", u"#!/usr/bin/env node\rx = /r/; y = a / b; z = `t` + f(1);");
        add("numbers", u"1e+ 2e- 3.5e7 0x1F 0b101n 089 07.5 .5 1_000 x.1");
        add("a regex refused up to its line's end", u"x = /[ not closed; y = /a/ + 2; w = b / c / d;\r z = /ok/;");
        add("yield before a star", u"async function* g() { yield *(b) { await /r/ } yield* /s/ }");
        // Looking on past the margin the lexer peeks without noting it.
        const QString blanks(40, u' '), breaks(40, u'\r');
        // Each '_' becomes 40 spaces and each '^' 40 line breaks, so "async" and the "(" that
        // decides its meaning stand 40 units apart.
        QTest::newRow("long lookaheads")
            << QString::fromUtf16(u"async_(x) => { await /r/ }; default_xml_namespace = n; import^(m); x = a / 2;"
                                  u" import^x from 'y'; await /t/")
                   .replace(u'_', blanks)
                   .replace(u'^', breaks);
    }

private slots:
    void resumedFromAnyBoundary_data() { addCases(); }
    void resumedFromAnyBoundary()
    {
        QFETCH(QString, text);
        // Each text is read both as a script and as a module, whatever it contains, since a state
        // has to carry either reading on.
        for (const bool module : {false, true}) {
            TokenRanges whole;
            JsLexer lexer(text, true, module, whole, nullptr);
            JsLexer::Stop last;
            const std::vector<Boundary> found = boundaries(lexer, whole, last);
            QCOMPARE(last, JsLexer::Stop::End);
            // Guards against a case that passes because it offers hardly any boundary to resume
            // from.
            QVERIFY(found.size() > 10);
            for (const Boundary &boundary : found) {
                const QString rest = text.mid(boundary.position);
                TokenRanges resumed;
                // The text handed over starts at the boundary, while the position passed beside it
                // keeps the new ranges in the whole text's coordinates. They can then be compared
                // with the tail of whole without any shift.
                JsLexer resumedLexer(rest, boundary.position, true, boundary.state, boundary.reach, resumed, nullptr);
                QCOMPARE(resumedLexer.read(std::numeric_limits<quint32>::max()), JsLexer::Stop::End);
                QCOMPARE(resumedLexer.needsModuleRead(), lexer.needsModuleRead());
                QVERIFY2(sameRanges(resumed, rangesAfter(whole, boundary.counts)),
                         qPrintable(QStringLiteral("resumed at %1, module %2").arg(boundary.position).arg(module)));
            }
        }
    }

    // A piece ends where the text goes on: whatever the reading of the piece returns must not
    // depend on that end.
    void pieceAgreesWithTheWholeText_data() { addCases(); }
    void pieceAgreesWithTheWholeText()
    {
        QFETCH(QString, text);
        TokenRanges whole;
        JsLexer lexer(text, true, false, whole, nullptr);
        JsLexer::Stop last;
        const std::vector<Boundary> wholeBoundaries = boundaries(lexer, whole, last);
        for (qsizetype length = 0; length <= text.size(); ++length) {
            const QString piece = text.left(length);
            TokenRanges partial;
            // The second argument says whether the piece's end is the text's end. For shorter
            // pieces it is false, so the lexer must stop as exhausted where the next units could
            // still change the reading.
            JsLexer pieceLexer(piece, length == text.size(), false, partial, nullptr);
            Counts before{};
            for (const Boundary &boundary : boundaries(pieceLexer, partial, last)) {
                const auto same = std::find_if(wholeBoundaries.begin(), wholeBoundaries.end(),
                                               [&](const Boundary &b) { return b.position == boundary.position; });
                const QString where = QStringLiteral("boundary %1 in a piece of %2").arg(boundary.position).arg(length);
                QVERIFY2(same != wholeBoundaries.end(), qPrintable(where));
                // A boundary of an unfinished piece may rest only on units the piece has, so its
                // reach can't pass the piece's length.
                QVERIFY2(boundary.reach <= length || length == text.size(), qPrintable(where));
                QVERIFY2(same->reach == boundary.reach && same->state == boundary.state, qPrintable(where));
                QVERIFY2(same->counts == boundary.counts, qPrintable(where));
                // After the loop this holds the counts at the last boundary. Ranges beyond them
                // may rest on the cut and are left out of the comparison; with no boundary found
                // the counts stay zero and nothing is compared.
                before = boundary.counts;
            }
            QVERIFY(last == (length == text.size() ? JsLexer::Stop::End : JsLexer::Stop::Exhausted));
            for (std::size_t c = 0; c < tokenCategoryCount; ++c) // what came before the last boundary
                QVERIFY(std::equal(partial.byCategory[c].begin(), partial.byCategory[c].begin() + qsizetype(before[c]),
                                   whole.byCategory[c].begin()));
        }
    }
};

QTEST_GUILESS_MAIN(TestJsLexerResume)
#include "tst_jslexerresume.moc"
