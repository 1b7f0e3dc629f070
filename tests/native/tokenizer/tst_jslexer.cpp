/*
 * Runs the JavaScript lexer on short texts, on huge or broken input, and with a cancel flag set.
 * Most tests are a pair: the data function hands inputs and expected markings to addCases(), and
 * compareMarked() tokenizes the input, checks the spans and compares the marked text. For
 * badInput() just the numbers of string and comment spans are compared, as some of its inputs run
 * to millions of characters. A new case usually needs no more than a line in the list of the
 * matching data function.
 */
#include "SpanMarkup.h"
#include "native/tokenizer/JsLexer.h"

#include <QTest>

// Each case is an input and the same text with its coloured spans marked «category:text».
// Line breaks are "\r" as the editor holds them, unless a case is about other terminators.
class TestJsLexer : public QObject
{
    Q_OBJECT

    static void addCases(std::initializer_list<std::pair<const char16_t *, const char16_t *>> cases)
    {
        // Must run inside a data function, where QTest takes columns and rows; compareMarked()
        // fetches them by these names.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        for (const auto &[input, expected] : cases) {
            const QString text = QString::fromUtf16(input);
            // The row is named after the first 40 characters, with line breaks spelt out so that
            // the name stays on one line in the test log.
            const QString name = text.left(40).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
            QTest::newRow(name.toUtf8()) << text << QString::fromUtf16(expected);
        }
    }

    static void compareMarked()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        TokenRanges ranges;
        QVERIFY(JsLexer::tokenize(input, ranges));
        // Comes before the marking, because markSpans() relies on spans that are in range and
        // don't overlap. A failed check returns from this helper alone, which is enough as the
        // tests that call it do nothing afterwards.
        QCOMPARE(spanFault(ranges, input.size()), QString());
        QCOMPARE(markSpans(input, ranges), expected);
    }

private slots:
    void vocabulary_data()
    {
        // A multi-word entry must match to the end of its last word. "default xml namespace" is
        // one span, but in "default xml namespaces" the longer entry fails and default is marked
        // by itself, under its other category.
        addCases({
            {u"public x; private y; protected z; internal w", u"«acc:public» x; «acc:private» y; «acc:protected» z; «acc:internal» w"},
            {u"class A extends B { static get x() {} set y(v) {} }",
             u"«class:class» A «class:extends» B { «class:static» «class:get» x() {} «class:set» y(v) {} }"},
            {u"const f = function () { return new F(); }",
             u"«class:const» f = «class:function» () { «flow:return» «class:new» F(); }"},
            {u"final dynamic native implements interface", u"«class:final» «class:dynamic» «class:native» «class:implements» «class:interface»"},
            {u"for (;;) { if (a) break; else continue; }", u"«flow:for» (;;) { «flow:if» (a) «flow:break»; «flow:else» «flow:continue»; }"},
            {u"switch (typeof x) { case 1: default: }", u"«flow:switch» («flow:typeof» x) { «flow:case» «num:1»: «flow:default»: }"},
            {u"do {} while (k in o); x is y; label", u"«flow:do» {} «flow:while» (k «flow:in» o); x «flow:is» y; «flow:label»"},
            {u"try { throw e } catch (e) {} finally {}", u"«error:try» { «error:throw» e } «error:catch» (e) {} «error:finally» {}"},
            {u"import x; package p", u"«pack:import» x; «pack:package» p"},
            {u"var s = super.x + this.y", u"«var:var» s = «var:super».x + «var:this».y"},
            {u"void 0", u"«ret:void» «num:0»"},
            {u"namespace n", u"«ns:namespace» n"},
            {u"x = null || true && false", u"x = «lit:null» || «lit:true» && «lit:false»"},
            {u"Boolean(int(Number(String(uint))))", u"«prim:Boolean»(«prim:int»(«prim:Number»(«prim:String»(«prim:uint»))))"},
            {u"Math.max(a.length, parseInt(b))", u"«fn:Math».«fn:max»(a.«fn:length», parseInt(b))"},
            {u"document.getElementById('x')", u"«fn:document».«fn:getElementById»(«str:'x'»)"},
            // Keywords only as whole words, never as property names; built-ins everywhere.
            {u"promise.catch(e); a.default; a?.if; a . for", u"promise.catch(e); a.default; a?.if; a . for"},
            {u"$default default1 _if if_ thisIs", u"$default default1 _if if_ thisIs"},
            {u"x.\\u0061lert(); \\u0076ar", u"x.«fn:\\u0061lert»(); \\u0076ar"},
            {u"var été = ünïcode; var 𝑥", u"«var:var» été = ünïcode; «var:var» 𝑥"},
            {u"var\u00A0x", u"«var:var»\u00A0x"},
            // Multi-word entries: any blanks between their words, not line breaks.
            {u"default xml namespace = ns;", u"«ns:default xml namespace» = ns;"},
            {u"default \t xml  namespace", u"«ns:default \t xml  namespace»"},
            {u"use namespace ns; use x", u"«ns:use namespace» ns; use x"},
            {u"for each (x in y)", u"«flow:for each» (x «flow:in» y)"},
            {u"for\reach", u"«flow:for»\reach"},
            {u"default xml namespaces", u"«flow:default» xml namespaces"},
            {u"#x = this.#default", u"#x = «var:this».#default"},
        });
    }
    void vocabulary() { compareMarked(); }

    // A number ends where its own form does. 07 is octal and takes no fraction, so 07.5 becomes 07
    // and .5, while the 8 in 08.5 makes it a decimal that does. In 1..toString() the first dot
    // belongs to the number and the second reaches the method. The digit in x?.5:1 makes this a
    // conditional with .5, not an optional chain. An exponent needs digits: 1e is the number 1
    // followed by a name.
    void numbers_data()
    {
        addCases({
            {u"0 42 3.14 .5 5. 1e10 1E+3 2.5e-3", u"«num:0» «num:42» «num:3.14» «num:.5» «num:5.» «num:1e10» «num:1E+3» «num:2.5e-3»"},
            {u"0x1F 0XaB 0o17 0O7 0b101 0B1", u"«num:0x1F» «num:0XaB» «num:0o17» «num:0O7» «num:0b101» «num:0B1»"},
            {u"017 089 08.5 07.5", u"«num:017» «num:089» «num:08.5» «num:07»«num:.5»"},
            {u"10n 0x1Fn 0b1n 1_000_000 0x_FF_FF 1_0.0_1e1_0", u"«num:10n» «num:0x1Fn» «num:0b1n» «num:1_000_000» «num:0x_FF_FF» «num:1_0.0_1e1_0»"},
            {u"1..toString() 1.5.x a.b5", u"«num:1.».«fn:toString»() «num:1.5».x a.b5"},
            {u"x?.5:1 a?.b", u"x?«num:.5»:«num:1» a?.b"},
            {u"1e 1e+", u"«num:1»e «num:1»e+"},
        });
    }
    void numbers() { compareMarked(); }

    // A backslash takes the next character with it, so an escaped quote doesn't close the string,
    // and an escaped line break, "\r\n" included, carries it on to the next line. A bare "\r" or
    // "\n" ends the span just before the break, and the next line is read afresh: var is a keyword
    // again. U+2028 may stand inside a string. When the text runs out first, the span reaches to
    // its end.
    void strings_data()
    {
        addCases({
            {u"'a' \"b\" 'it\\'s' \"q\\\"\" '\\\\'", u"«str:'a'» «str:\"b\"» «str:'it\\'s'» «str:\"q\\\"\"» «str:'\\\\'»"},
            {u"'a\"b' \"c'd\"", u"«str:'a\"b'» «str:\"c'd\"»"},
            {u"'line\\\rnext' x", u"«str:'line\\\rnext'» x"},
            {u"'line\\\r\nnext' x", u"«str:'line\\\r\nnext'» x"},
            {u"'open\rvar x", u"«str:'open»\r«var:var» x"},
            {u"\"open\nvar", u"«str:\"open»\n«var:var»"},
            {u"'a\u2028b' x", u"«str:'a\u2028b'» x"},
            {u"'unterminated", u"«str:'unterminated»"},
            {u"'ends in a backslash\\", u"«str:'ends in a backslash\\»"},
        });
    }
    void strings() { compareMarked(); }

    // A template is marked in pieces, with "${", the expression and "}" left out of the string
    // spans: `a${b}c` gives "`a" and "c`". An empty piece, as between the two substitutions of
    // `${a}${b}`, gives no span. Braces are matched, so the object in ${ {a: 1}.a } doesn't end
    // the substitution, whereas an open parenthesis doesn't stop "}" from ending it. A "/" divides
    // after a finished template but opens a regex at the start of a substitution.
    void templates_data()
    {
        addCases({
            {u"`plain`", u"«str:`plain`»"},
            {u"`a${b}c`", u"«str:`a»${b}«str:c`»"},
            {u"`${a}${b}`", u"«str:`»${a}${b}«str:`»"},
            {u"`a${ `b${ `c${d}` }` }e`", u"«str:`a»${ «str:`b»${ «str:`c»${d}«str:`» }«str:`» }«str:e`»"},
            {u"`${ {a: 1}.a } ${f({})}`", u"«str:`»${ {a: «num:1»}.a }«str: »${f({})}«str:`»"},
            {u"`\\${not} \\` $x $`", u"«str:`\\${not} \\` $x $`»"},
            {u"`multi\rline`", u"«str:`multi\rline`»"},
            {u"tag`x${1}` / 2", u"tag«str:`x»${«num:1»}«str:`» / «num:2»"},
            {u"`${ a / b } / c`", u"«str:`»${ a / b }«str: / c`»"},
            {u"`${ /re/.test(x) }`", u"«str:`»${ «str:/re/».«fn:test»(x) }«str:`»"},
            {u"`${ f( }` + 'x'", u"«str:`»${ f( }«str:`» + «str:'x'»"},
            {u"`unterminated ${a} and\rmore", u"«str:`unterminated »${a}«str: and\rmore»"},
        });
    }
    void templates() { compareMarked(); }

    // What stands before a "/" decides its meaning. After a value such as a name, a number or "]"
    // it divides; after an operator, an opening bracket or return it starts a regex, which is
    // marked as a string. A ")" goes by what opened it: f(a)/ 2 divides, but after if (x) a
    // statement may start with a regex. A "}" does too: a regex may follow a block, while a
    // division follows an object literal or a function expression.
    void regexOrDivision_data()
    {
        // The state of yield and await belongs to each function and must come back when an inner
        // one ends. In g() the nested f() divides in yield / 2 / x, and after its "}" the outer
        // yield takes a regex again. A line break between async and function leaves an ordinary
        // function. Inside a class a slash doesn't close the regex, so /[/]/ is whole, but in "/ [
        // / b" no closing slash is found and the first one divides.
        addCases({
            {u"a / b / c", u"a / b / c"},
            {u"x = /re/g", u"x = «str:/re/g»"},
            {u"if (x) /re/.test(y)", u"«flow:if» (x) «str:/re/».«fn:test»(y)"},
            {u"while (f(x)) /a/g.exec(s)", u"«flow:while» (f(x)) «str:/a/g».«fn:exec»(s)"},
            {u"return /re/", u"«flow:return» «str:/re/»"},
            {u"f(a)/ 2", u"f(a)/ «num:2»"},
            {u"(a + b) / 2 / c", u"(a + b) / «num:2» / c"},
            {u"a[0] / b", u"a[«num:0»] / b"},
            {u"x++ / 2; y-- / 3", u"x++ / «num:2»; y-- / «num:3»"},
            {u"a.return / 2; a.if / b", u"a.return / «num:2»; a.if / b"},
            {u"this / 2; true / x", u"«var:this» / «num:2»; «lit:true» / x"},
            {u"typeof /x/; void /x/; x in /y/", u"«flow:typeof» «str:/x/»; «ret:void» «str:/x/»; x «flow:in» «str:/y/»"},
            {u"[/a/, /b/]; f(/c/); x ? /d/ : /e/", u"[«str:/a/», «str:/b/»]; f(«str:/c/»); x ? «str:/d/» : «str:/e/»"},
            {u"x = a\r/re/g.test(b)", u"x = a\r/re/g.«fn:test»(b)"},
            {u"{}\r/re/.test(x)", u"{}\r«str:/re/».«fn:test»(x)"},
            {u"x = {} / 2", u"x = {} / «num:2»"},
            {u"f(function () {} / 2, /re/)", u"f(«class:function» () {} / «num:2», «str:/re/»)"},
            {u"x = function () { if (a) {} }\r/re/", u"x = «class:function» () { «flow:if» (a) {} }\r/re/"},
            {u"function f() {}\r/re/.exec(s)", u"«class:function» f() {}\r«str:/re/».«fn:exec»(s)"},
            {u"/[/]/.test(s) / 2", u"«str:/[/]/».«fn:test»(s) / «num:2»"},
            {u"/a\\/b/i", u"«str:/a\\/b/i»"},
            {u"x = /=/; y /= 2", u"x = «str:/=/»; y /= «num:2»"},
            {u"for (x of /a/g) {}", u"«flow:for» (x of «str:/a/g») {}"},
            {u"of / 2", u"of / «num:2»"},
            // A regex must close on its line; otherwise the '/' divides.
            {u"x = / 2\ry = 3 / 4", u"x = / «num:2»\ry = «num:3» / «num:4»"},
            {u"if (a) / [ / b", u"«flow:if» (a) / [ / b"},
            {u"x = /re\u2028/", u"x = /re\u2028/"},
            // yield and await are names outside generator and async bodies of a script.
            {u"yield / 2 / x; await / 2 / x", u"yield / «num:2» / x; await / «num:2» / x"},
            {u"function* g() { yield /re/g }", u"«class:function»* g() { yield «str:/re/g» }"},
            {u"function* g() { function f() { yield / 2 / x } yield /a/ }",
             u"«class:function»* g() { «class:function» f() { yield / «num:2» / x } yield «str:/a/» }"},
            {u"async function f() { await /re/ } await / 2 / x",
             u"async «class:function» f() { await «str:/re/» } await / «num:2» / x"},
            {u"async\rfunction f() { await / 2 / x }", u"async\r«class:function» f() { await / «num:2» / x }"},
            {u"o = { *g() { yield /a/ }, async m() { await /b/ }, async: 1, n() { await / 2 / x } }",
             u"o = { *g() { yield «str:/a/» }, async m() { await «str:/b/» }, async: «num:1», n() { await / «num:2» / x } }"},
            {u"class C { async *g() { yield /a/; await /b/ } }",
             u"«class:class» C { async *g() { yield «str:/a/»; await «str:/b/» } }"},
            {u"f = async (a) => { await /a/ }; h = async x => { await /b/ }",
             u"f = async (a) => { await «str:/a/» }; h = async x => { await «str:/b/» }"},
            {u"function* g() { yield* /a/g; x = a ** /b/ }", u"«class:function»* g() { yield* «str:/a/g»; x = a ** «str:/b/» }"},
            {u"a * /re/.source; b = a * c / d", u"a * «str:/re/».source; b = a * c / d"},
            // A catch without a binding opens a block, after which a statement may start.
            {u"try {} catch {} /re/.test(s)", u"«error:try» {} «error:catch» {} «str:/re/».«fn:test»(s)"},
            {u"try {} catch (e) {}\r/re/.test(s)", u"«error:try» {} «error:catch» (e) {}\r«str:/re/».«fn:test»(s)"},
            // After a line break, ++ and -- belong to what follows.
            {u"a\r++/re/.lastIndex", u"a\r++«str:/re/».lastIndex"},
            {u"a\r--/re/.lastIndex; b /* x\r */ ++ /c/.y", u"a\r--«str:/re/».lastIndex; b «comm:/* x\r */» ++ «str:/c/».y"},
            {u"x = ++/re/.lastIndex; y = a++ / 2", u"x = ++«str:/re/».lastIndex; y = a++ / «num:2»"},
        });
    }
    void regexOrDivision() { compareMarked(); }

    void comments_data()
    {
        // Being a module holds for the whole text, even for what comes before the import or export
        // that shows it. In the case that starts with "--> a" the export on the second line turns
        // the first into plain code, and a late import makes the earlier await take a regex.
        // import(...), import.meta and an export inside a function don't make a module.
        addCases({
            {u"a // note\rb", u"a «comm:// note»\rb"},
            {u"a /* one\rtwo */ b", u"a «comm:/* one\rtwo */» b"},
            {u"/**/ /***/ x", u"«comm:/**/» «comm:/***/» x"},
            {u"// a\u2028b", u"«comm:// a»\u2028b"},
            {u"x = 1 // a\r\n/re/", u"x = «num:1» «comm:// a»\r\n/re/"},
            {u"#!/usr/bin/env node\rvar x", u"«comm:#!/usr/bin/env node»\r«var:var» x"},
            {u" #!no", u" #!no"},
            {u"x <!-- old browsers\ry", u"x «comm:<!-- old browsers»\ry"},
            {u"--> at the start\r  --> after blanks\ry --> z", u"«comm:--> at the start»\r  «comm:--> after blanks»\ry --> z"},
            {u"x /* a\r */ --> after a comment", u"x «comm:/* a\r */» «comm:--> after a comment»"},
            // A top-level import or export makes a module: no such comments, and await is a keyword.
            {u"import x from 'm'\rx <!-- y\r--> z", u"«pack:import» x from «str:'m'»\rx <!-- y\r--> z"},
            {u"--> a\rexport const x = await /re/", u"--> a\rexport «class:const» x = await «str:/re/»"},
            {u"<!-- a\rif (x) { import('m') }; import.meta", u"«comm:<!-- a»\r«flow:if» (x) { «pack:import»(«str:'m'») }; «pack:import».meta"},
            {u"<!-- a\rfunction f() { export x }", u"«comm:<!-- a»\r«class:function» f() { export x }"},
            {u"await / 2 / x; import {a} from 'b'", u"await «str:/ 2 /» x; «pack:import» {a} from «str:'b'»"},
            {u"/* unterminated\rvar x", u"«comm:/* unterminated\rvar x»"},
            {u"'/* not a comment */'", u"«str:'/* not a comment */'»"},
        });
    }
    void comments() { compareMarked(); }

    // Any text gets spans that fit it, in time and memory linear in its length.
    void badInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("strings");  // expected number of string spans, -1: any
        QTest::addColumn<int>("comments"); // expected number of comment spans, -1: any
        // Deep enough that a lexer calling itself once for each level would be likely to run out
        // of stack.
        const int deep = 100000;
        // Each level has two string pieces, the opening and the closing backtick, which makes 200
        // 000.
        QTest::newRow("templates nested 100 000 deep") << QStringLiteral("`${").repeated(deep) + QStringLiteral("}`").repeated(deep)
                                                       << 2 * deep << 0;
        // One piece, "`a", for each level; the text ends inside the innermost substitution, so no
        // more follow.
        QTest::newRow("templates left open 100 000 deep") << QStringLiteral("`a${").repeated(deep) << deep << 0;
        QTest::newRow("brackets nested 100 000 deep")
            << QStringLiteral("([{").repeated(deep) + QStringLiteral("'s'") + QStringLiteral("}])").repeated(deep) << 1 << 0;
        // Closing brackets with nothing open must be harmless. The regex after the last "}" is the
        // one string span.
        QTest::newRow("closers without openers") << QStringLiteral(")]}").repeated(deep) + QStringLiteral("/re/") << 1 << 0;
        // The 27 characters hold one string and one regex, so 400 000 copies give 800 000 spans.
        QTest::newRow("10 MB on one line") << QStringLiteral("a = b / c + 'str' + /re/g; ").repeated(400000) << 800000 << 0;
        // The first "[" opens a class that never closes, so no slash ends a regex. Searching to
        // the end of the text again from each of the 5 000 000 slashes would take quadratic time.
        QTest::newRow("10 MB of would-be regexes") << QStringLiteral("/[").repeated(5000000) << 0 << 0;
        QTest::newRow("a 10 MB comment left open") << QStringLiteral("/*") + QString(10000000, u'x') << 0 << 1;
        QTest::newRow("a 10 MB template left open") << QStringLiteral("`") + QString(10000000, u'$') << 1 << 0;
        QTest::newRow("a 10 MB string left open") << QStringLiteral("'") + QString(10000000, u'\\') << 1 << 0;
        // The blanks could lead on to "xml namespace", so the lexer may have to look past all of
        // them before "x" rules that out.
        QTest::newRow("10 MB of blanks after default") << QStringLiteral("default") + QString(10000000, u' ') + QStringLiteral("x") << 0 << 0;
        const char16_t lone[] = {0xD800, u'a', 0xDC00, u'\'', 0xDBFF, u'\'', u'`', 0xDFFF, u'`', 0xD800};
        // The length is passed because the array has no terminating zero. The quotes and backticks
        // still pair up around the stray halves, giving two strings.
        QTest::newRow("unpaired surrogates") << QString::fromUtf16(lone, std::size(lone)) << 2 << 0;
        // "@" holds the place of NUL in the literal and is replaced afterwards.
        QTest::newRow("NUL characters") << QStringLiteral("var@x = '@'@/*@*/@").replace(u'@', QChar(0)) << 1 << 1;
        QTest::newRow("only NUL") << QString(3, QChar(0)) << 0 << 0;
        QTest::newRow("empty") << QString() << 0 << 0;
        // One past the last code point 10FFFF, a brace left open, two digits where four are
        // needed, and a backslash at the very end.
        QTest::newRow("escapes cut short") << QStringLiteral("\\u{110000} \\u{ \\u12 \\") << 0 << 0;
    }

    void badInput()
    {
        QFETCH(QString, input);
        QFETCH(int, strings);
        QFETCH(int, comments);
        TokenRanges ranges;
        QVERIFY(JsLexer::tokenize(input, ranges));
        QCOMPARE(spanFault(ranges, input.size()), QString());
        if (strings >= 0) QCOMPARE(int(ranges[TokenCategory::String].size()), strings);
        if (comments >= 0) QCOMPARE(int(ranges[TokenCategory::Comment].size()), comments);
    }

    void cancelStopsEarly()
    {
        const QString text = QStringLiteral("var x = 'y'; ").repeated(100000);
        // Set before the call, so the result doesn't depend on timing. The text has 100 000 var
        // keywords, and finding fewer proves that the lexer stopped before the end without
        // demanding that it stop at once.
        const std::atomic<bool> cancel{true};
        TokenRanges ranges;
        QVERIFY(!JsLexer::tokenize(text, ranges, &cancel));
        QVERIFY(ranges[TokenCategory::VariableKeyword].size() < 100000);
    }
};

QTEST_GUILESS_MAIN(TestJsLexer)
#include "tst_jslexer.moc"
