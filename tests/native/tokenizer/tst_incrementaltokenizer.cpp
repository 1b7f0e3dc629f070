/*
 * Checks that tokenizing again after an edit gives exactly what a full lexer run over the edited
 * text gives. A session holds the text, the tokenizer under test and the ranges from before the
 * latest edit. An edit changes the text, the tokenizer returns the window it read again, and that
 * window is spliced into the old ranges and compared with a fresh run. Edits come from seeded
 * random draws, which makes a failure repeatable, or from tables worked out by hand. They build on
 * one another, so a test stops at the first one that fails.
 */
#include "native/tokenizer/IncrementalTokenizer.h"
#include "native/tokenizer/JsLexer.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

TokenRanges freshRanges(const QString &text)
{
    TokenRanges ranges;
    JsLexer::tokenize(text, ranges);
    return ranges;
}

// Code of many kinds, repeated with variations until it is at least length units long.
QString generatedCode(qsizetype length, bool oneLine, quint32 seed)
{
    // %1 takes the piece's running number, so names differ along the text. The pieces put regexes
    // beside divisions, templates inside templates and quotes inside comments, where starting to
    // read in a wrong state would change what follows.
    static const char *const pieces[] = {
        "function f%1(a, b) {\r  if (a / 2 > b) return /re%1[/]+/g.test(b);\r  return a / b / %1;\r}\r",
        "const s%1 = 'it''s' + \"a \\\"quote\\\"\" + `t ${x%1 + `in ${y}`} done`;\r",
        "/* block %1\r   comment */ let c%1 = { a: 1, b: [1, 2, 3], 'k': /x/ };\r",
        "// line comment %1 with ' and \" and ` and /*\r",
        "class K%1 extends Base { static #p = %1; async *gen() { yield* other(); await x; } get v() { return this.#p; "
        "} }\r",
        "var g%1 = async (x) => { for await (const y of x) { await y; } };\rvar h%1 = function* () { yield /re/; };\r",
        "x%1 = y / z / w; if (q) /rx/.exec(s); else { o = { f() {}, }; }\r",
        "switch (v%1) { case 1: label: { break label; } default: ({}).toString(); }\r",
        "arr%1[i]++ \r++j; a = b\r/c/d; while (k--) -->0;\r",
        "el%1.innerHTML = '<div class=\"x\">' + n.toFixed(2) + \"</div>\"; 0x1F + 1e-3 + 07 + 10n;\r",
    };
    QRandomGenerator random(seed);
    QString text;
    for (int n = 0; text.size() < length; ++n) {
        QString piece = QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]).arg(n);
        // Without line ends a "//" would turn all the text after it into one comment, so its
        // slashes are parted before the line breaks go.
        if (oneLine) piece.replace(QStringLiteral("//"), QStringLiteral("/ /")).replace(u'\r', u' ');
        text += piece;
    }
    return text;
}

// Every range of ranges lies in [begin, end) or outside it: none crosses begin or end.
QString crossing(const TokenRanges &ranges, quint32 begin, quint32 end)
{
    // Touching an edge is allowed: with an edge at 8 the ranges 4-8 and 8-10 pass, while 7-9 is
    // reported because it begins before 8 and ends after it.
    for (std::size_t c = 0; c < tokenCategoryCount; ++c)
        for (const TokenRange &r : ranges.byCategory[c])
            for (const quint32 edge : {begin, end})
                if (r.begin < edge && edge < r.end)
                    return QStringLiteral("range %1-%2 crosses %3").arg(r.begin).arg(r.end).arg(edge);
    return {};
}

// The new ranges put together as the window says: the kept ones before it, its own, the kept
// ones after it moved by the shift.
TokenRanges throughWindow(const TokenRanges &kept, const IncrementalTokenizer::Window &window)
{
    // When "var x = 10;" becomes "var x = 100;", a window 8-11 with shift 1 keeps 0-3, brings its
    // own 8-11 and takes kept ranges from 10 on, moved by 1. A kept range crossing an edge would
    // be dropped here without a word, so apply() looks for crossings first.
    TokenRanges joined;
    for (std::size_t c = 0; c < tokenCategoryCount; ++c) {
        std::vector<TokenRange> &list = joined.byCategory[c];
        for (const TokenRange &r : kept.byCategory[c])
            if (r.end <= window.begin) list.push_back(r);
        for (const TokenRange &r : window.ranges.byCategory[c]) list.push_back(r);
        // window.end counts in the new text but kept ranges count in the old one, so the shift is
        // taken off before comparing. Signed 64-bit numbers keep this right for the negative shift
        // of a deletion.
        for (const TokenRange &r : kept.byCategory[c])
            if (qint64(r.begin) >= qint64(window.end) - window.shift)
                list.push_back({quint32(r.begin + window.shift), quint32(r.end + window.shift)});
    }
    return joined;
}

QString firstDifference(const TokenRanges &actual, const TokenRanges &expected)
{
    for (std::size_t c = 0; c < tokenCategoryCount; ++c) {
        const std::vector<TokenRange> &a = actual.byCategory[c], &e = expected.byCategory[c];
        // This form of mismatch stops at the end of the shorter list, so a missing or surplus
        // range shows as "nothing" on one side. Two lists are equal only if both iterators reach
        // their ends.
        const auto [ai, ei] = std::mismatch(a.begin(), a.end(), e.begin(), e.end());
        if (ai == a.end() && ei == e.end()) continue;
        const auto describe = [](auto it, auto end) {
            return it == end ? QStringLiteral("nothing") : QStringLiteral("%1-%2").arg(it->begin).arg(it->end);
        };
        return QStringLiteral("category %1: %2 where a fresh reading has %3")
            .arg(c)
            .arg(describe(ai, a.end()), describe(ei, e.end()));
    }
    return {};
}

struct Edit
{
    qsizetype position;
    qsizetype removed;
    QString inserted;
};

// Keeps a document and its tokenizer, and checks each update against a fresh reading.
class Session
{
public:
    // A failed QVERIFY or QCOMPARE returns from the constructor only: the failure is recorded for
    // the running test, and m_kept stays empty.
    explicit Session(const QString &text) : m_text(text)
    {
        TokenRanges whole;
        QVERIFY(m_tokenizer.tokenizeWhole(m_text, whole));
        QCOMPARE(firstDifference(whole, freshRanges(text)), QString());
        m_kept = std::move(whole);
    }

    // The window's width, or -1 after a failed check.
    qint64 apply(const Edit &edit)
    {
        const qsizetype oldSize = m_text.size();
        m_text.replace(edit.position, edit.removed, edit.inserted);
        const QString now = m_text.toString();
        const TokenRanges expected = freshRanges(now);
        const std::optional<IncrementalTokenizer::Window> window = m_tokenizer.update(m_text);
        if (!window) return fail(QStringLiteral("no window"), edit);
        if (window->shift != now.size() - oldSize) return fail(QStringLiteral("shift %1").arg(window->shift), edit);
        if (window->begin > window->end || window->end > now.size())
            return fail(QStringLiteral("window out of the text"), edit);
        // In the old text the window ends at end minus shift, so a window 8-11 with shift 1 is
        // checked as 8-10 against the old ranges and as 8-11 against the new ones.
        QString fault = crossing(m_kept, window->begin, quint32(window->end - window->shift));
        if (fault.isEmpty()) fault = crossing(expected, window->begin, window->end);
        if (fault.isEmpty()) fault = firstDifference(throughWindow(m_kept, *window), expected);
        // The ranges the tokenizer keeps are a second result beside the window: if they were wrong
        // while the window was right, the error would show only at some later edit.
        if (fault.isEmpty()) fault = firstDifference(m_tokenizer.ranges(), expected);
        if (!fault.isEmpty()) return fail(fault, edit);
        m_kept = expected;
        return qint64(window->end) - window->begin;
    }

    const SharedText &text() const { return m_text; }
    IncrementalTokenizer &tokenizer() { return m_tokenizer; }

private:
    // apply() returns a number, so it can't use QVERIFY, whose plain return needs a void function;
    // callers turn the -1 into a test failure. By then the text has changed but m_kept has not, so
    // the session can't take further edits.
    qint64 fail(const QString &fault, const Edit &edit)
    {
        qWarning().noquote() << fault << "after replacing" << edit.removed << "units at" << edit.position << "by"
                             << edit.inserted;
        return -1;
    }

    SharedText m_text;
    IncrementalTokenizer m_tokenizer;
    TokenRanges m_kept;
};

// What random edits insert: the characters and words that change how the rest reads.
const QStringList &insertions()
{
    static const QStringList list = {
        "'", "\"", "`", "/*", "*/", "//", "/", "{", "}", "(", ")", "[", "]", "${", "\r", "\n", "\\", " ", "x",
        "import ", "import x from 'y';\r", "export ", "async ", "function* ", "yield ", "await ", "<!--", "-->",
        "++", "#!", "=>", "return ", "if (a) ", "\u2028", "0x", "\\u{0000000000061}", "default xml namespace ",
    };
    return list;
}

// The edit returned fits a text of length units: the position may be the very end, and removals
// are cut to what follows it, so a deletion at the end removes nothing. previous has to be the
// edit applied last.
Edit randomEdit(QRandomGenerator &random, qsizetype length, const Edit &previous)
{
    const QStringList &words = insertions();
    const QString word = words[random.bounded(int(words.size()))];
    qsizetype at = random.bounded(int(length + 1));
    switch (random.bounded(4)) {
    case 0: // typing on
        at = qMin(length, previous.position + previous.inserted.size());
        break;
    case 1: // where the states are kept, about every 16 K units: an edit just after one can change what led to it
        // The position is rounded down to a multiple of 16384 and moved by -8 to 47: 40000 gives
        // 32768, and so a place from 32760 to 32815. The bounds are needed below 16384, where the
        // sum can be negative, and near the end of the text.
        at = qBound<qsizetype>(0, (at / 16384) * 16384 + random.bounded(-8, 48), length);
        break;
    default: break;
    }
    switch (random.bounded(4)) {
    case 0: return {at, qMin<qsizetype>(length - at, random.bounded(1, 40)), {}};
    case 1: return {at, qMin<qsizetype>(length - at, random.bounded(1, 8)), word};
    case 2: return {at, qMin<qsizetype>(length - at, random.bounded(2000, 40000)), {}};
    default: return {at, 0, word};
    }
}

// Code after a '`' that leaves it open to the end: every '`' and "${" in it escaped.
QString insideOpenTemplate(qsizetype length, quint32 seed)
{
    return generatedCode(length, false, seed)
        .replace(QStringLiteral("`"), QStringLiteral("\\`"))
        .replace(QStringLiteral("${"), QStringLiteral("\\${"));
}

} // namespace

class TestIncrementalTokenizer : public QObject
{
    Q_OBJECT

private slots:
    void randomEdits_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("lines, seed 1") << 1u << false;
        QTest::newRow("lines, seed 2") << 2u << false;
        QTest::newRow("lines, seed 3") << 3u << false;
        QTest::newRow("one line, seed 4") << 4u << true;
        QTest::newRow("one line, seed 5") << 5u << true;
    }
    void randomEdits()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, oneLine);
        Session session(generatedCode(150'000, oneLine, seed));
        QRandomGenerator random(seed);
        Edit edit{0, 0, {}};
        for (int n = 0; n < 300; ++n) {
            edit = randomEdit(random, session.text().size(), edit);
            // Long deletions wear the text down. Below 50000 units the drawn edit gives way to an
            // insertion of at least 20000, and as one deletion takes at most 39999, the text never
            // falls below 10001 units.
            if (session.text().size() < 50'000)
                edit = {random.bounded(int(session.text().size() + 1)), 0, generatedCode(20'000, oneLine, seed + n)};
            QVERIFY2(session.apply(edit) >= 0, qPrintable(QStringLiteral("edit %1").arg(n)));
        }
    }

    // Hand cases: a document of generated code around a marked place, edits at that place.
    void handCases_data()
    {
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QList<int>>("positions"); // in middle; -1: the text's start, -2 - n: n before its end
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<qint64>("widest"); // the widest window any edit may give; 0: any
        // 65536 units, in documents of at least 200000: an edit whose effect ends close by must
        // not make the tokenizer read all the rest again.
        const qint64 near = 4 * 16 * 1024;
        QTest::newRow("typing inside a string")
            << "s = 'abc';" << QList<int>{7, 8, 9} << QList<int>{0, 0, 0} << QStringList{"x", "y", "z"} << near;
        QTest::newRow("block comment to the end, closed again")
            << "a = b;\rc = d;" << QList<int>{0, 9} << QList<int>{0, 0} << QStringList{"/*", "*/"} << qint64(0);
        QTest::newRow("typing in a block comment left open, then closing it")
            << "a = 1;" << QList<int>{0, 2, 3, 4, 5, 0} << QList<int>{0, 0, 0, 0, 0, 6}
            << QStringList{"/*", "n", "o", "*", "/", ""} << qint64(0);
        QTest::newRow("a comment closed at the very end, opened, typed in")
            << "" << QList<int>{-2, -5, -3, -4, -3} << QList<int>{0, 0, 1, 0, 0}
            << QStringList{"\r/* x */", "y", "", "q", "/"} << qint64(0);
        QTest::newRow("a star typed before a slash in a comment left open")
            << "" << QList<int>{-2, -5, -2} << QList<int>{0, 0, 0} << QStringList{"\r/* x / y", "*", "z"} << qint64(0);
        QTest::newRow("a comment left open, its opening deleted, typed after, opened again")
            << "" << QList<int>{-2, -6, -2, -5} << QList<int>{0, 2, 0, 0} << QStringList{"\r/* x", "", "y", "/*"}
            << qint64(0);
        QTest::newRow("a quote left open, closed")
            << "s = 'abc';" << QList<int>{5, 5} << QList<int>{0, 1} << QStringList{"'", ""} << near;
        QTest::newRow("a template opened")
            << "t = 1;" << QList<int>{4} << QList<int>{0} << QStringList{"`"} << qint64(0);
        QTest::newRow("edits at the start")
            << "" << QList<int>{-1, -1, -1} << QList<int>{0, 0, 2} << QStringList{"x", "#!", ""} << qint64(0);
        QTest::newRow("edits at the end")
            << "" << QList<int>{-2, -2} << QList<int>{0, 0} << QStringList{"\r// c", "\r/* d"} << qint64(0);
        // 18 is just after the comment's line break, so the import gets a line of its own, and
        // removing its 19 units restores the text. "<!--" starts a comment in a script but not in
        // a module, so text before the edit changes its reading too.
        QTest::newRow("becomes a module and a script again")
            << "\r<!-- old comment\r" << QList<int>{18, 18} << QList<int>{0, 19}
            << QStringList{"import x from 'y';\r", ""} << qint64(0);
        // The states kept along a line that a would-be regex read to its end depend on that end,
        // also once an edit before them has moved them.
        QTest::newRow("a regex's line end, after a shift")
            << QStringLiteral("x = /[ ") + QStringLiteral("a + b ").repeated(7000) + u'\r'
            << QList<int>{-1, 10 + 7 + 42000 - 6} << QList<int>{0, 0} << QStringList{"var q = 1;", "]/"} << qint64(0);
        // The first insertion has 15 units, so 37 + 15 = 52 is the line after it. The "x" then
        // moves the import on by one, and the 19 units removed from 18 are the line break before
        // it and the statement; its own line break now ends the comment.
        QTest::newRow("edits after and before the import of a text read as a module")
            << "\r<!-- old comment\rimport x from 'y';\r" << QList<int>{37, 52, 5, 18} << QList<int>{0, 0, 0, 19}
            << QStringList{"a = await /r/;\r", "\r<!-- c\r", "x", ""} << qint64(0);
        QTest::newRow("an import where nothing read as a script")
            << "\r" << QList<int>{1, 1} << QList<int>{0, 7} << QStringList{"export const e = 1;\r", ""} << qint64(0);
    }
    void handCases()
    {
        QFETCH(QString, middle);
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, removed);
        QFETCH(QStringList, inserted);
        QFETCH(qint64, widest);
        const QString before = generatedCode(100'000, false, 7), after = generatedCode(100'000, false, 8);
        Session session(before + middle + after);
        for (qsizetype i = 0; i < positions.size(); ++i) {
            // before.size() is not adjusted for what earlier edits put at the text's start, so a
            // row has to count that in: the regex row adds 10 for the ten units of "var q = 1;"
            // before it points at the last "a + b ".
            const qsizetype at = positions[i] == -1 ? 0
                                 : positions[i] < 0 ? session.text().size() + positions[i] + 2
                                                    : before.size() + positions[i];
            const qint64 width = session.apply({at, removed[i], inserted[i]});
            QVERIFY2(width >= 0, qPrintable(QStringLiteral("edit %1").arg(i)));
            if (widest)
                QVERIFY2(width <= widest, qPrintable(QStringLiteral("edit %1 read %2 units").arg(i).arg(width)));
        }
    }

    // Typing inside a template left open to the end, and now and then closing it.
    void randomEditsInOpenTemplate_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 21") << 21u;
        QTest::newRow("seed 22") << 22u;
        QTest::newRow("seed 23") << 23u;
    }
    void randomEditsInOpenTemplate()
    {
        QFETCH(quint32, seed);
        const QString before = generatedCode(40'000, false, seed);
        Session session(before + u'`' + insideOpenTemplate(60'000, seed + 1));
        // The backslash is listed twice to come up twice as often, since it decides whether a
        // backtick or "${" after it counts. A plain backtick is one key in 13.
        static const QStringList keys = {"a", " ", "\r", "\n", "\\", "\\", "$", "{", "}", "${", "\\`", "\\$", "`"};
        QRandomGenerator random(seed);
        qsizetype at = before.size() + 1;
        for (int n = 0; n < 400; ++n) {
            const qsizetype length = session.text().size();
            Edit edit;
            switch (random.bounded(10)) {
            case 0: { // elsewhere in the template, often just before an escape
                // The draw runs from just after the opening backtick to the text's end, both
                // included. Half of the time the place moves on to the next backslash, where one
                // more would change what that one escapes.
                at = before.size() + 1 + random.bounded(int(length - before.size()));
                const qsizetype escape = session.text().toString().indexOf(u'\\', at);
                if (escape >= 0 && random.bounded(2)) at = escape;
                edit = {at, 0, keys[random.bounded(int(keys.size()))]};
                break;
            }
            case 1:
            case 2: // deleting back
                // Takes the unit before at, as a backspace does, but never the opening backtick:
                // when at is already right behind it, the unit after goes instead, or nothing at
                // the text's end.
                at = qMax<qsizetype>(before.size() + 1, at - 1);
                edit = {at, qMin<qsizetype>(1, length - at), {}};
                break;
            default: edit = {at, 0, keys[random.bounded(int(keys.size()))]};
            }
            at += edit.inserted.size();
            QVERIFY2(session.apply(edit) >= 0, qPrintable(QStringLiteral("edit %1").arg(n)));
        }
    }

    // Hand cases in a template left open to the end: positions from its '`'.
    void editsInOpenTemplate_data()
    {
        QTest::addColumn<QString>("opened"); // the template's start, after its '`'
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QStringList>("inserted");
        QTest::newRow("a backtick typed escaped, the backslash deleted and typed again")
            << "abc" << QList<int>{4, 5, 6, 4, 4} << QList<int>{0, 0, 0, 1, 0}
            << QStringList{"\\", "`", "d", "", "\\"};
        QTest::newRow("a backslash before the closing backtick, typed later")
            << "abc` + 1;\r" << QList<int>{4, 6, 4, 5} << QList<int>{0, 0, 1, 0} << QStringList{"\\", "x", "", "y"};
        // The longest form is "ab ${x} c". With the x and then the "{" gone, "$}" is plain
        // template text, and the last edit removes both of its units.
        QTest::newRow("\"${\" typed, then closed, then deleted")
            << "ab " << QList<int>{4, 5, 6, 7, 8, 6, 5, 4} << QList<int>{0, 0, 0, 0, 0, 1, 1, 2}
            << QStringList{"$", "{", "x", "}", " c", "", "", ""};
        QTest::newRow("a backslash typed before \"$\" and deleted")
            << "a ${b} c" << QList<int>{3, 11, 3, 10} << QList<int>{0, 0, 1, 0} << QStringList{"\\", "d", "", "e"};
        // The run of four backslashes is two escaped pairs. It grows to five, where the last one
        // escapes the "c", then to six, and shrinks to five and to four, so each change to the run
        // shifts the pairing.
        QTest::newRow("backslashes typed before a run of them")
            << "ab\\\\\\\\c" << QList<int>{3, 4, 3, 1, 8} << QList<int>{0, 0, 1, 0, 1}
            << QStringList{"\\", "\\", "", "\\", ""};
        // A second backslash escapes the first, so the backtick closes the template. Typing "x\"
        // has the same effect, until the "y" at 5 parts the two backslashes and the backtick is
        // escaped again.
        QTest::newRow("a backslash typed before an escaped backtick, then deleted")
            << "ab\\`cd" << QList<int>{3, 3, 3, 5} << QList<int>{0, 1, 0, 0} << QStringList{"\\", "", "x\\", "y"};
        QTest::newRow("a backslash typed before the escaped code that follows")
            << "" << QList<int>{1, 1, 1, 2} << QList<int>{0, 0, 2, 0} << QStringList{"\\", "\\", "", "$"};
        QTest::newRow("line breaks, a dollar and a brace apart, deletions")
            << "x" << QList<int>{2, 3, 4, 5, 6, 3} << QList<int>{0, 0, 0, 0, 0, 4}
            << QStringList{"\r", "\n", "$", " ", "{", ""};
        QTest::newRow("the opening backtick deleted and typed again")
            << "ab" << QList<int>{3, 0, 0, 1} << QList<int>{0, 1, 0, 0} << QStringList{"c", "", "`", "d"};
        QTest::newRow("closed at the end of the text, then typed before")
            << "ab" << QList<int>{-1, 2, -2} << QList<int>{0, 0, 1} << QStringList{"`", "x", ""};
    }
    void editsInOpenTemplate()
    {
        QFETCH(QString, opened);
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, removed);
        QFETCH(QStringList, inserted);
        const QString before = generatedCode(60'000, false, 13);
        Session session(before + u'`' + opened + insideOpenTemplate(60'000, 14));
        for (qsizetype i = 0; i < positions.size(); ++i) {
            // -1: the text's end, -2: one before it
            const qsizetype at =
                positions[i] < 0 ? session.text().size() + positions[i] + 1 : before.size() + positions[i];
            QVERIFY2(session.apply({at, removed[i], inserted[i]}) >= 0, qPrintable(QStringLiteral("edit %1").arg(i)));
        }
    }

    // The first part of a text read as a module, read again after its import: still as a module.
    void moduleReadAgainFromTheStart()
    {
        // The two opening lines take 26 units, so a line break found from 60 on lies in the
        // generated code. In a module await is an operator and /r/ a regex, while in a script,
        // outside async functions, await is a name and the slash divides: reading the window as a
        // script would give other ranges.
        Session session(QStringLiteral("<!-- c\rimport x from 'y';\r") + generatedCode(60'000, false, 12));
        const qsizetype lineAfterImport = session.text().indexOf(u'\r', 60) + 1;
        QVERIFY(session.apply({lineAfterImport, 0, "a = await /r/;\r"}) >= 0);
    }

    void deletingEverything()
    {
        Session session(generatedCode(60'000, false, 9));
        QVERIFY(session.apply({0, session.text().size(), {}}) >= 0);
        QVERIFY(session.tokenizer().ranges().byCategory[std::size_t(TokenCategory::String)].empty());
        QVERIFY(session.apply({0, 0, "var s = 'back';"}) >= 0);
    }

    void sameTextGivesAnEmptyWindow()
    {
        const QString text = generatedCode(40'000, false, 10);
        Session session(text);
        // An equal text held in another object counts as no change: the window brings no ranges
        // and those kept stay valid.
        const std::optional<IncrementalTokenizer::Window> window =
            session.tokenizer().update(SharedText(QString(text)));
        QVERIFY(window);
        QCOMPARE(window->begin, window->end);
        QCOMPARE(firstDifference(window->ranges, TokenRanges()), QString());
        QCOMPARE(firstDifference(session.tokenizer().ranges(), freshRanges(text)), QString());
    }

    void cancelledKeepsNothing()
    {
        // The flag is set before the call, so the outcome doesn't depend on timing. With no text
        // held, update() has nothing to compare with and gives no window. A cancelled update()
        // further down drops the held text as well, so tokenizeWhole() has to come first again.
        const std::atomic<bool> cancel{true};
        IncrementalTokenizer tokenizer;
        TokenRanges ranges;
        QVERIFY(!tokenizer.tokenizeWhole(generatedCode(10'000, false, 11), ranges, &cancel));
        QVERIFY(!tokenizer.holdsText());
        QVERIFY(!tokenizer.update(SharedText("x = 1")));

        QVERIFY(tokenizer.tokenizeWhole(generatedCode(10'000, false, 11), ranges));
        QVERIFY(tokenizer.holdsText());
        QVERIFY(!tokenizer.update(SharedText("x = 1"), &cancel));
        QVERIFY(!tokenizer.holdsText());
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output has to be included
// below.
QTEST_GUILESS_MAIN(TestIncrementalTokenizer)
#include "tst_incrementaltokenizer.moc"
