// The parser against tables of programs, grouped by the rule each breaks, with where and how it
// must fail; then the inputs that must end with an answer however they are built.
#include "text/syntax/SyntaxCheck.h"

#include <QTest>
#include <limits>

namespace {

// A program in ASCII: «XXXX» stands for the UTF-16 code unit XXXX, «|» for where the error is.
constexpr char16_t errorMark = 0xE000;
// Walks the bytes of the literal and builds UTF-16 text. Notation is needed because a lone
// surrogate such as D800 has no valid UTF-8 form, so a plain literal could not hold it.
QString program(const char *notation)
{
    QString out;
    for (const char *p = notation; *p;) {
        // The mark is tested before the general case because it also starts with «. In the other
        // order "|" would be read as a hexadecimal number, fail to convert and become code unit 0.
        if (std::strncmp(p, "«|»", std::strlen("«|»")) == 0) {
            out += QChar(errorMark);
            p += std::strlen("«|»");
        } else if (std::strncmp(p, "«", std::strlen("«")) == 0) {
            p += std::strlen("«");
            // Each « other than a mark's needs a closing » further on, since the search result is
            // used without a check.
            const char *close = std::strstr(p, "»");
            // The digits between the brackets are read in base 16, so «00e9» gives the one unit
            // U+00E9. A character beyond U+FFFF takes two groups, one for each surrogate.
            out += QChar(char16_t(QByteArray(p, close - p).toUInt(nullptr, 16)));
            p = close + std::strlen("»");
        } else {
            // Each byte becomes one character, so everything outside the brackets has to be ASCII;
            // an é typed directly would come out as two characters.
            out += QLatin1Char(*p++);
        }
    }
    return out;
}

// Unwraps the optional that SyntaxCheck::check returns. It is empty for a cancelled parse, and no
// stop callback is passed here. With module false the kind is left to the parser: "import a from
// 'a'; await a" still comes back as a module.
SyntaxReport checked(const QString &text, bool module = false) { return *SyntaxCheck::check(text, module); }

// Taking a QString lets the tables pass plain literals, and the result can be joined to them with
// +.
QString repeated(const QString &piece, int times) { return piece.repeated(times); }

} // namespace

class TestJsParser : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds one program with a single mark at the expected error position. The message
    // goes through program() too, so that it can name an unprintable unit. In "let «|»let = 1" the
    // mark has index 4, so the error is expected at 4, the second let.
    void rejects_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("module");
        QTest::addColumn<QString>("message");
        // tokens
        QTest::newRow("tokens: unterminated string") << program("x = «|»'abc\n") << false << program("Unterminated string constant");
        QTest::newRow("tokens: unterminated comment") << program("a; «|»/* never closed") << false << program("Unterminated comment");
        // Unterminated templates and regular expressions are reported just after their opening
        // delimiter, here at 5, while an unterminated string is reported at its opening quote.
        QTest::newRow("tokens: unterminated template") << program("x = `«|»abc") << false << program("Unterminated template");
        // After a closed substitution the error moves to where the template text resumes, and the
        // message changes. Here that is position 13, which is also the end of the text.
        QTest::newRow("tokens: template ends after a substitution") << program("x = `abc ${1}«|»") << false << program("Unterminated template literal");
        QTest::newRow("tokens: unterminated regex") << program("x = /«|»abc\n/") << false << program("Unterminated regular expression");
        // \x needs two hexadecimal digits and finds only the 4 before the quote. The error sits on
        // the first digit, position 3, not on the backslash.
        QTest::newRow("tokens: bad hex escape") << program("'\\x«|»4'") << false << program("Bad character escape sequence");
        // 110000 is one more than 10FFFF, the highest Unicode code point.
        QTest::newRow("tokens: code point out of range") << program("'\\u{«|»110000}'") << false << program("Code point out of bounds");
        QTest::newRow("tokens: separator at the end") << program("1_000«|»_") << false << program("Numeric separator is not allowed at the last of digits");
        QTest::newRow("tokens: double separator") << program("1_«|»_0") << false << program("Numeric separator must be exactly one underscore");
        QTest::newRow("tokens: identifier after number") << program("3«|»in []") << false << program("Identifier directly after number");
        // After a fraction the n is no bigint suffix, so it is read as a name that touches the
        // number.
        QTest::newRow("tokens: bigint with a fraction") << program("1.5«|»n") << false << program("Identifier directly after number");
        QTest::newRow("tokens: unexpected character") << program("a «|»@ b") << false << program("Unexpected character '@'");
        QTest::newRow("tokens: escaped keyword") << program("«|»v\\u0061r x = 1") << false << program("Escape sequence in keyword var");
        QTest::newRow("tokens: private name without class") << program("«|»#x in y") << false << program("Unexpected token");
        // The same unit stands in both the program and the message: the parser has to quote the
        // lone surrogate unchanged, not replace it.
        QTest::newRow("tokens: lone surrogate in an identifier") << program("var a«|»«d800»b;") << false << program("Unexpected character '«d800»'");
        // strict
        QTest::newRow("strict: octal literal") << program("'use strict'; x = «|»017") << false << program("Invalid number");
        QTest::newRow("strict: octal escape") << program("'use strict'; x = '«|»\\012'") << false << program("Octal literal in strict mode");
        QTest::newRow("strict: with") << program("'use strict'; «|»with (a) {}") << false << program("'with' in strict mode");
        QTest::newRow("strict: delete a name") << program("'use strict'; «|»delete x") << false << program("Deleting local variable in strict mode");
        QTest::newRow("strict: assign to eval") << program("'use strict'; «|»eval = 1") << false << program("Assigning to eval in strict mode");
        // Repeated parameters are legal in sloppy code, and the directive that forbids them comes
        // only after the list. The clash still has to be reported at the second a, position 14.
        QTest::newRow("strict: duplicate parameters") << program("function f(a, «|»a) { 'use strict' }") << false << program("Argument name clash");
        QTest::newRow("strict: reserved word") << program("'use strict'; var «|»static;") << false << program("The keyword 'static' is reserved");
        // A function may carry its own directive only if its parameters are plain names. The
        // default value breaks that, and the error is put on the function keyword, not on the
        // directive.
        QTest::newRow("strict: directive after non-simple parameters") << program("«|»function f(a = 1) { 'use strict' }") << false << program("Illegal 'use strict' directive in function with non-simple parameter list");
        QTest::newRow("strict: class bodies are strict") << program("class A { m() { «|»with (a) {} } }") << false << program("'with' in strict mode");
        // bindings
        QTest::newRow("bindings: let let") << program("let «|»let = 1") << false << program("let is disallowed as a lexically bound name");
        QTest::newRow("bindings: let redeclared") << program("let a; let «|»a;") << false << program("Identifier 'a' has already been declared");
        // A var belongs to the enclosing function or program, so it passes through the block and
        // meets the let outside.
        QTest::newRow("bindings: var over let") << program("let a; { var «|»a; }") << false << program("Identifier 'a' has already been declared");
        QTest::newRow("bindings: const without value") << program("const a«|»;") << false << program("Unexpected token");
        QTest::newRow("bindings: catch parameter redeclared") << program("try {} catch (e) { let «|»e; }") << false << program("Identifier 'e' has already been declared");
        QTest::newRow("bindings: parameter redeclared by let") << program("function f(a) { let «|»a; }") << false << program("Identifier 'a' has already been declared");
        QTest::newRow("bindings: arrow parameters clash") << program("(a, «|»a) => 1") << false << program("Argument name clash");
        QTest::newRow("bindings: pattern without value") << program("var [a]«|»;") << false << program("Complex binding patterns require an initialization value");
        QTest::newRow("bindings: for-of with initializer") << program("for («|»let a = 1 of b) {}") << false << program("for-of loop variable declaration may not have an initializer");
        // control
        QTest::newRow("control: break without target") << program("«|»break;") << false << program("Unsyntactic break");
        // The function body cuts the statement off from the loop around it; loops and labels
        // outside a function do not count inside it.
        QTest::newRow("control: continue outside a loop") << program("while (1) { function f() { «|»continue; } }") << false << program("Unsyntactic continue");
        // A label is a target for continue only when it names a loop. This one names a block,
        // which break could leave but continue cannot repeat.
        QTest::newRow("control: continue to a block label") << program("a: { «|»continue a; }") << false << program("Unsyntactic continue");
        QTest::newRow("control: return outside a function") << program("«|»return 1") << false << program("'return' outside of function");
        QTest::newRow("control: duplicate label") << program("a: «|»a: ;") << false << program("Label 'a' is already declared");
        QTest::newRow("control: two defaults") << program("switch (x) { default: «|»default: }") << false << program("Multiple default clauses");
        QTest::newRow("control: try alone") << program("«|»try {}") << false << program("Missing catch or finally clause");
        // The error is at the end of throw, position 5, not at the x on the next line: no line
        // break may stand between throw and its value.
        QTest::newRow("control: newline after throw") << program("throw«|»\nx") << false << program("Illegal newline after throw");
        // "let [" cannot begin an expression statement, even with a line break between the two. It
        // therefore counts as a declaration, which may not be the body of an if.
        QTest::newRow("control: lexical declaration as a body") << program("if (a) «|»let\n[b] = c") << false << program("Unexpected token");
        // targets
        QTest::newRow("targets: literal") << program("«|»1 = 2") << false << program("Assigning to rvalue");
        QTest::newRow("targets: sum") << program("«|»a + b = c") << false << program("Assigning to rvalue");
        // Without the parentheses around the pattern, as in ({a} = 1), the assignment would be
        // valid.
        QTest::newRow("targets: parenthesized pattern") << program("«|»({a}) = 1") << false << program("Assigning to rvalue");
        QTest::newRow("targets: rest not last") << program("[...a«|», b] = c") << false << program("Comma is not permitted after the rest element");
        QTest::newRow("targets: optional chain") << program("«|»a?.b = 1") << false << program("Optional chaining cannot appear in left-hand side");
        QTest::newRow("targets: increment of a call") << program("«|»f()++") << false << program("Assigning to rvalue");
        QTest::newRow("targets: getter in a pattern") << program("({get «|»a() {}} = 1)") << false << program("Object pattern can't contain getter or setter");
        // "{a = 1}" is right in a pattern and wrong in an object, and only what follows the
        // closing brace tells which it is. The error goes back to the = sign, position 4.
        QTest::newRow("targets: shorthand default outside a pattern") << program("({a «|»= 1})") << false << program("Shorthand property assignments are valid only in destructuring patterns");
        QTest::newRow("targets: compound assignment to a pattern") << program("«|»[a] += 1") << false << program("Assigning to rvalue");
        QTest::newRow("targets: rest with default") << program("[...«|»a = 1] = b") << false << program("Rest elements cannot have a default value");
        QTest::newRow("targets: for-in over a call") << program("for («|»f() in x) {}") << false << program("Assigning to rvalue");
        // functions
        QTest::newRow("functions: await outside async in a module") << program("await«|»: 1") << true << program("Unexpected token");
        QTest::newRow("functions: await name in async") << program("async function f() { var «|»await; }") << false << program("Cannot use 'await' as identifier inside an async function");
        QTest::newRow("functions: yield in generator parameters") << program("function* g(a = «|»yield) {}") << false << program("Yield expression cannot be a default value");
        // The inner arrow function stands where await is an operator, yet its parameters may not
        // use it.
        QTest::newRow("functions: await in async arrow parameters") << program("async function f() { async (a = «|»await 1) => a }") << false << program("Await expression cannot be a default value");
        QTest::newRow("functions: getter with a parameter") << program("({ get a«|»(b) {} })") << false << program("getter should have no params");
        QTest::newRow("functions: setter without parameter") << program("({ set a«|»() {} })") << false << program("setter should have exactly one param");
        QTest::newRow("functions: super outside a method") << program("function f() { «|»super.x }") << false << program("'super' keyword outside a method");
        // The class does have a superclass, but m is an ordinary method, and super() is allowed
        // only in the constructor.
        QTest::newRow("functions: super call outside a constructor") << program("class A extends B { m() { «|»super() } }") << false << program("super() call outside constructor of a subclass");
        QTest::newRow("functions: new.target outside a function") << program("«|»new.target") << false << program("'new.target' can only be used in functions and class static block");
        // The name of a generator expression is bound inside the generator, so the generator's ban
        // on yield as a name covers it.
        QTest::newRow("functions: yield as a generator's name") << program("(function* «|»yield() {})") << false << program("Cannot use 'yield' as identifier inside a generator");
        // Sloppy code allows a plain function as the body of an if, as a row of accepts_data
        // shows. The star makes it an error, so the star is the marked token.
        QTest::newRow("functions: generator in an if") << program("if (a) function«|»* g() {}") << false << program("Unexpected token");
        QTest::newRow("functions: exponent after unary") << program("-a «|»** 2") << false << program("Unexpected token");
        // Neither operator binds tighter than the other in the grammar, so the error comes at ||,
        // position 7, where the mixing begins.
        QTest::newRow("functions: mixed coalesce") << program("a ?? b «|»|| c") << false << program("Logical expressions and coalesce expressions cannot be mixed. Wrap either by parentheses");
        // classes
        QTest::newRow("classes: duplicate __proto__") << program("({ __proto__: 1, «|»__proto__: 2 })") << false << program("Redefinition of __proto__ property");
        QTest::newRow("classes: duplicate constructor") << program("class A { constructor() {} «|»constructor() {} }") << false << program("Duplicate constructor in the same class");
        // A private name may be used above its declaration, so it can be judged undeclared only
        // when the enclosing classes have been read. The position must still be that of the use.
        QTest::newRow("classes: undeclared private name") << program("class A { m() { this.«|»#x } }") << false << program("Private field '#x' must be declared in an enclosing class");
        QTest::newRow("classes: #constructor") << program("class A { «|»#constructor() {} }") << false << program("Classes can't have an element named '#constructor'");
        QTest::newRow("classes: static prototype method") << program("class A { static «|»prototype() {} }") << false << program("Classes may not have a static property named prototype");
        QTest::newRow("classes: constructor getter") << program("class A { get «|»constructor() {} }") << false << program("Constructor can't have get/set modifier");
        QTest::newRow("classes: duplicate private name") << program("class A { #a; «|»#a; }") << false << program("Identifier '#a' has already been declared");
        QTest::newRow("classes: field named constructor") << program("class A { «|»constructor = 1 }") << false << program("Classes can't have a field named 'constructor'");
        QTest::newRow("classes: arguments in a field") << program("class A { a = «|»arguments }") << false << program("Cannot use 'arguments' in class field initializer");
        QTest::newRow("classes: class without a name") << program("class «|»{}") << false << program("Unexpected token");
        // The private field itself is declared and valid. The error is on delete, where the
        // expression starts, not on the name.
        QTest::newRow("classes: deleting a private field") << program("class A { #a; m() { «|»delete this.#a } }") << false << program("Private fields can not be deleted");
        // modules
        QTest::newRow("modules: import below the top") << program("{ «|»import a from 'a' }") << true << program("'import' and 'export' may only appear at the top level");
        QTest::newRow("modules: undefined export") << program("export { «|»a }") << true << program("Export 'a' is not defined");
        // The clash is between exported names, not local ones: the mark is on the a after "as",
        // position 28.
        QTest::newRow("modules: duplicate export") << program("export var a; export { a as «|»a }") << true << program("Duplicate export 'a'");
        // import.meta is an expression and does not make the program a module, as an import
        // declaration would, so the text stays a script and fails.
        QTest::newRow("modules: import.meta in a script") << program("«|»import.meta") << false << program("Cannot use 'import.meta' outside a module");
        // The program is plain ASCII here: the surrogate comes from a JavaScript escape in the
        // string, so the check has to look at the string's value and not at its spelling.
        QTest::newRow("modules: export name with a lone surrogate") << program("export { a as «|»'\\ud800' } from 'm'") << true << program("An export name cannot include a lone surrogate.");
        QTest::newRow("modules: duplicate import") << program("import a from 'a'; import «|»a from 'b'") << true << program("Identifier 'a' has already been declared");
        // regex
        QTest::newRow("regex: unknown flag") << program("x = /«|»a/gq") << false << program("Invalid regular expression flag");
        // Errors in a regular expression are placed at the start of its pattern, whatever part is
        // wrong. Here that is 5, though the second g is at 8.
        QTest::newRow("regex: duplicate flag") << program("x = /«|»a/gg") << false << program("Duplicate regular expression flag");
        QTest::newRow("regex: nothing to repeat") << program("x = /«|»+a/") << false << program("Invalid regular expression: /+a/: Nothing to repeat");
        QTest::newRow("regex: unterminated group") << program("x = /«|»(a/") << false << program("Invalid regular expression: /(a/: Unterminated group");
        // With the u flag a backreference needs an existing group, and this pattern has none. The
        // message quotes the pattern between slashes and leaves the flag out.
        QTest::newRow("regex: invalid escape with u") << program("x = /«|»\\1/u") << false << program("Invalid regular expression: /\\1/: Invalid escape");
        // Only the u flag makes this an error; without it a lone } matches itself.
        QTest::newRow("regex: lone quantifier bracket") << program("x = /«|»}?/u") << false << program("Invalid regular expression: /}?/: Lone quantifier brackets");
        QTest::newRow("regex: range out of order") << program("x = /«|»[z-a]/") << false << program("Invalid regular expression: /[z-a]/: Range out of order in character class");
        QTest::newRow("regex: duplicate group name") << program("x = /«|»(?<a>.)(?<a>.)/") << false << program("Invalid regular expression: /(?<a>.)(?<a>.)/: Duplicate capture group name");
    }
    // Takes the expected position from the mark, then parses the program without it. Everything
    // before the mark keeps its index, so the two positions can be compared directly.
    void rejects()
    {
        QFETCH(QString, marked);
        QFETCH(bool, module);
        QFETCH(QString, message);
        const qsizetype at = marked.indexOf(QChar(errorMark));
        // Catches a row written without a mark, where indexOf gives -1.
        QVERIFY(at >= 0);
        // The mark is removed from a copy, because remove() changes the string it is called on.
        const SyntaxReport report = checked(QString(marked).remove(at, 1), module);
        QVERIFY(report.failed);
        QCOMPARE(report.errorPosition, std::uint32_t(at));
        QCOMPARE(report.message, message);
    }

    // These programs lie close to the rejected ones or depend on context, so that a parser made
    // too strict fails here.
    void accepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("module");
        QTest::newRow("empty") << program("") << false;
        QTest::newRow("hashbang") << program("#!/usr/bin/env node\nx") << false;
        // The } closes a block, so the slash starts a regular expression. In the next row it
        // follows a name and divides.
        QTest::newRow("regex after a block") << program("{}\n/re/g.test(x)") << false;
        QTest::newRow("division after a name") << program("a = b / c / d") << false;
        // The braces of the object {e} lie inside a substitution and must not end it, so the
        // reader has to match braces at each level.
        QTest::newRow("template nesting") << program("`a${`b${c}`}d${{e}.e}`") << false;
        QTest::newRow("tagged bad escape") << program("tag`\\unicode`") << false;
        QTest::newRow("destructuring") << program("var {a, b: [c, ...d] = [], ...e} = f; [g.h, i = 1] = j") << false;
        QTest::newRow("arrow kinds") << program("x => x; async x => x; (a, {b}, [c], ...d) => 1; async (a) => await a") << false;
        // A getter and a setter may share the private name #c, unlike the two fields in the
        // duplicate private name row.
        QTest::newRow("class features") << program("class A extends B { #a = 1; static #b; static { this.#b } get #c() { return this.#a } set #c(v) {} constructor() { super(); #a in this } }") << false;
        QTest::newRow("sloppy names") << program("var yield, let, static, async, await, of; async = 1") << false;
        QTest::newRow("function in sloppy if") << program("if (a) function f() {}") << false;
        // Both labels belong to the same loop, so continue a is valid although b stands between a
        // and the for.
        QTest::newRow("labels") << program("a: b: for (;;) { continue a; break b; }") << false;
        QTest::newRow("optional chaining") << program("a?.b?.[c]?.(d)") << false;
        // The line break ends the bare yield, and the slash after it has to start a regular
        // expression, not a division.
        QTest::newRow("generators") << program("function* g() { yield; yield* g(); yield\n/re/ }") << false;
        QTest::newRow("for await") << program("async function f() { for await (const x of y) {} }") << false;
        // In a script <!-- starts a comment that runs to the end of its line, and so does --> at
        // the start of a line. Only x is left as code.
        QTest::newRow("html comments in a script") << program("x <!-- y\n--> z") << false;
        QTest::newRow("unicode identifiers") << program("var «00e9»t«00e9» = 1, \\u0061b = 2, «d835»«dc9c» = 3") << false;
        QTest::newRow("getters and setters") << program("({ get a() {}, set a(v) {}, async *b() {}, [c]: 1, 'd'() {} })") << false;
        // The v flag brings the set subtraction written with --. Without u or v, the braces in
        // /a{,}/ and the \c in the last pattern stand for themselves.
        QTest::newRow("regex features") << program("/(?<y>\\d{4})-\\k<y>/u; /[\\p{L}--\\p{N}]/v; /a{,}/; /\\c/") << false;
        QTest::newRow("top-level await in a module") << program("await x") << true;
        // Modules have no such comments, so the text is read as operators: x < !(--y).
        QTest::newRow("html comment markers in a module") << program("x <!-- y") << true;
        QTest::newRow("numeric forms") << program("0x1F_FF; 0o17; 0b1; 1e-3; .5; 10n; 1_000") << false;
    }
    void accepts()
    {
        QFETCH(QString, text);
        QFETCH(bool, module);
        const SyntaxReport report = checked(text, module);
        QVERIFY2(!report.failed, qPrintable(report.message));
    }

    // Scopes holding thousands of names, searched before, while and after they grow: a clash
    // with any of them is found, a new name is none.
    void redeclarationsInLargeScopes_data()
    {
        QTest::addColumn<QString>("marked"); // empty: accepted
        QTest::addColumn<QString>("text");
        // Writes count declarations, one per line. The two-argument arg() fills in the keyword and
        // the prefix, then the number goes to both places marked %3: for "var", "v" and 0 the line
        // is "var v0 = 0;".
        const auto declared = [](const char *keyword, const char *prefix, int count) {
            QString text;
            for (int i = 0; i < count; ++i) text += QStringLiteral("%1 %2%3 = %3;\n").arg(keyword, prefix).arg(i);
            return text;
        };
        // The names run from v0 to v4999 and from l0 to l4999, so the rows below can hit the
        // first, the last and one in the middle.
        const QString vars = declared("var", "v", 5000), lets = declared("let", "l", 5000);
        QTest::newRow("let over the first of many vars") << program("«|»v0") << vars + "let v0;";
        QTest::newRow("let over the last of many vars") << program("«|»v4999") << vars + "let v4999;";
        QTest::newRow("let over the last of many lets") << program("«|»l4999") << lets + "let l4999;";
        QTest::newRow("var over one of many lets, in a block") << program("«|»l2500") << lets + "{ var l2500; }";
        QTest::newRow("let over one of many vars, in a function") << program("«|»v17") << "function f() { " + vars + "let v17; }";
        // v50000 begins like declared names but is a new one. Repeating a var, or declaring a
        // top-level function over one, is legal in a script, so v1 and v2 are no clashes.
        QTest::newRow("new names after many vars") << QString() << vars + "let w0; let v50000; var v1; function v2() {}";
        QTest::newRow("new names after many lets") << QString() << lets + "let l5000; { var m1; }";
    }
    void redeclarationsInLargeScopes()
    {
        QFETCH(QString, marked);
        QFETCH(QString, text);
        const SyntaxReport report = checked(text);
        // A row without a marked name is one that must be accepted.
        if (marked.isEmpty()) {
            QVERIFY2(!report.failed, qPrintable(report.message));
            return;
        }
        // The clash is the last place its name is written.
        const QString name = marked.mid(1);
        QVERIFY(report.failed);
        QCOMPARE(report.message, QStringLiteral("Identifier '%1' has already been declared").arg(name));
        // Searching from the end skips the first declaration. A row may therefore not write the
        // name again after the clash, not even as the beginning of a longer name.
        QCOMPARE(report.errorPosition, std::uint32_t(text.lastIndexOf(name)));
    }

    // Without being told, a program is a module when it has a top-level import or export, even
    // one that comes after code a script could not read.
    void readsAsModuleByItsStatements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("module");
        QTest::addColumn<bool>("failed");
        QTest::newRow("script") << "var await = 1" << false << false;
        QTest::newRow("import first") << "import a from 'a'; await a" << true << false;
        // await x is not valid in a script, so the parser must not settle on an error before it
        // has met the export.
        QTest::newRow("export after module-only code") << "await x;\nexport {}" << true << false;
        // The declaration of await proves the reading: it would be an error in a module.
        QTest::newRow("import() is an expression") << "import('a'); var await" << false << false;
        // An import inside a block is not at the top level, so it fails without turning the
        // program into a module.
        QTest::newRow("nested import stays a script error") << "{ import a from 'a' }" << false << true;
    }
    void readsAsModuleByItsStatements()
    {
        QFETCH(QString, text);
        QFETCH(bool, module);
        QFETCH(bool, failed);
        const SyntaxReport report = checked(text);
        QCOMPARE(report.failed, failed);
        QCOMPARE(report.module, module);
    }

    // The underline runs to the end of the offending token, or over one character.
    void underlinesTheToken_data()
    {
        // begin and end are UTF-16 offsets, with end just past the last underlined unit: the
        // second abc of "let abc; let abc;" covers 13 to 16.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::newRow("current token") << "let a = (1 2)" << 11 << 12;
        QTest::newRow("a name declared twice") << "let abc; let abc;" << 13 << 16;
        QTest::newRow("keyword") << "var if = 1" << 4 << 6;
        // At the end of the text there is no token to cover, so the range is one unit wide and
        // ends at 3, one past the length of 2. Code that uses errorEnd has to allow for that.
        QTest::newRow("end of text") << "f(" << 2 << 3;
        // An error within a token underlines one unit, not the rest of the string.
        QTest::newRow("inside a token") << "'\\x4'" << 3 << 4;
    }
    void underlinesTheToken()
    {
        QFETCH(QString, text);
        QFETCH(int, begin);
        QFETCH(int, end);
        const SyntaxReport report = checked(text);
        QVERIFY(report.failed);
        QCOMPARE(int(report.errorPosition), begin);
        QCOMPARE(int(report.errorEnd), end);
    }

    // Each entry is the numeric kind, the name and the offset of the name. In these rows 0 is a
    // function, 1 a class, 2 a method and 3 a variable holding a function or class; renumbering
    // the OutlineKind values behind entry.kind would break them.
    void outline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries"); // kind name position
        QTest::newRow("declarations") << "function f() { function g() {} }\nclass A { m() {} #p() {} static get s() {} }"
                                      << QStringList{"0 f 9", "0 g 24", "1 A 39", "2 m 43", "2 #p 50", "2 s 69"};
        // b is left out because it holds a number, and e because its var stands inside a block,
        // even though it holds a function.
        QTest::newRow("top-level variables holding functions")
            << "var a = function () {}, b = 1;\nlet c = () => 1; const D = class {};\n{ var e = () => 1 }"
            << QStringList{"3 a 4", "3 c 35", "3 D 54"};
        // A property whose value is a function gets the same kind as a method.
        QTest::newRow("object methods") << "x = { m() {}, get g() { return 1 }, f: function () {} }"
                                        << QStringList{"2 m 6", "2 g 18", "2 f 36"};
        // What was read before the error is kept, including g, whose name is read before its
        // parameter list fails.
        QTest::newRow("up to a syntax error") << "function f() {}\nfunction g( {}" << QStringList{"0 f 9", "0 g 25"};
    }
    void outline()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QStringList found;
        for (const OutlineEntry &entry : checked(text).outline)
            found << QStringLiteral("%1 %2 %3").arg(int(entry.kind)).arg(entry.name).arg(entry.position);
        // The lists are compared in order, and the entries are expected by rising position, so an
        // outer function comes before the one inside it.
        QCOMPARE(found, entries);
    }

    // Deep nesting ends in an error at a fixed depth, never in a stack overflow; huge flat input
    // and half-typed documents end with an answer too.
    void endsWithAnAnswer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("failed");
        // Far more levels than the parser may descend, so each nested row has to be stopped by its
        // depth limit.
        constexpr int deep = 100000;
        QTest::newRow("parentheses") << repeated("(", deep) + "a" + repeated(")", deep) << true;
        QTest::newRow("brackets") << repeated("[", deep) + repeated("]", deep) << true;
        QTest::newRow("braces") << repeated("{", deep) + repeated("}", deep) << true;
        QTest::newRow("objects") << "x = " + repeated("{a:", deep) + repeated("}", deep) << true;
        QTest::newRow("template substitutions") << repeated("`${", deep) + repeated("}`", deep) << true;
        // Arrow bodies and unary operands nest without brackets, so a limit that counted only
        // brackets would miss this row and the next.
        QTest::newRow("arrow functions") << repeated("a => ", deep) + "a" << true;
        QTest::newRow("unary operators") << repeated("!", deep) + "a" << true;
        QTest::newRow("regex groups") << "/" + repeated("(", deep) + repeated(")", deep) + "/" << true;
        QTest::newRow("unclosed parentheses") << repeated("(", deep) << true;
        // Ten million additions make 20,000,005 units with no nesting. The row must be accepted,
        // so a long chain of operators may not use up depth for each operator.
        QTest::newRow("20 MB expression") << "x = " + repeated("a+", 10'000'000) + "a" << false;
        QTest::newRow("one unterminated string") << "'" + repeated("a", 100000) << true;
        QTest::newRow("one unterminated comment") << "/*" + repeated("a", 100000) << true;
        // The substitutions follow one another and each is closed; only the template itself never
        // ends.
        QTest::newRow("one unterminated template") << "`" + repeated("a${b}", 100000) << true;
        QTest::newRow("one unterminated regex") << "x = /" + repeated("a", 100000) << true;
        // Strings and templates may hold unpaired surrogates, while the next row has one outside
        // them, where it can belong to no name.
        QTest::newRow("lone surrogates in strings") << program("'«d800»' + \"«dc00»\" + `«dbff»`") << false;
        QTest::newRow("lone surrogate at the end") << program("x«d800»") << true;
    }
    void endsWithAnAnswer()
    {
        QFETCH(QString, text);
        QFETCH(bool, failed);
        const SyntaxReport report = checked(text);
        QCOMPARE(report.failed, failed);
        // Checked for accepted programs too. Equality is allowed, because an error at the end of
        // the text has the text's length as its position.
        QVERIFY(report.errorPosition <= std::uint32_t(text.size()));
    }

    // The row in endsWithAnAnswer only asks for a failure, which some other syntax error would
    // satisfy too. The message shows that the depth limit is what stopped the parse.
    void nestingBeyondTheStackBudgetIsAnError()
    {
        const SyntaxReport report = checked(repeated("(", 100000) + "a" + repeated(")", 100000));
        QCOMPARE(report.message, QStringLiteral("The code is nested too deeply to be read"));
    }

    // The parse asks whether to stop as it goes (200 000 tokens: a few dozen asks), and gives no
    // report once told yes.
    void stopsWhenCancelled_data()
    {
        // Counts the noes given before the first yes: 0 stops at the first ask, 5 at the sixth.
        QTest::addColumn<int>("answersBeforeYes");
        QTest::addColumn<bool>("read");
        QTest::newRow("yes at the first ask") << 0 << false;
        QTest::newRow("yes part way") << 5 << false;
        QTest::newRow("never yes") << std::numeric_limits<int>::max() << true;
    }
    void stopsWhenCancelled()
    {
        QFETCH(int, answersBeforeYes);
        int asked = 0;
        // The callback compares first and counts afterwards. With 5, the asks numbered 0 to 4 get
        // false and the next gets true, which leaves asked at 6.
        const auto report =
            SyntaxCheck::check(repeated("a;", 100000), false, [&] { return asked++ >= answersBeforeYes; });
        QTEST(report.has_value(), "read");
        // Matters most in the row that is never cancelled, which would otherwise pass with a
        // parser that does not ask at all.
        QVERIFY(asked > 0);
        // The count must stop one past the noes: asking again after a yes would mean the parse had
        // gone on.
        if (!report) QCOMPARE(asked, answersBeforeYes + 1);
    }

    void linesAndColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("first line") << "abc" << 2 << 1 << 3;
        QTest::newRow("\\n") << "a\nbc" << 3 << 2 << 2;
        QTest::newRow("\\r\\n is one break") << "a\r\n\r\nb" << 5 << 3 << 1;
        QTest::newRow("\\r and U+2028") << QString("a\rb") + QChar(0x2028) + "c" << 4 << 3 << 1;
        // The emoji is one character but two units, so the x after it is in column 3.
        QTest::newRow("columns count UTF-16 units") << program("«d83d»«de00»x") << 2 << 1 << 3;
    }
    void linesAndColumns()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, line);
        QFETCH(int, column);
        const SyntaxCheck::LineColumn at = SyntaxCheck::lineColumn(text, std::uint32_t(position));
        QCOMPARE(at.line, line);
        QCOMPARE(at.column, column);
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestJsParser)
#include "tst_jsparser.moc"
