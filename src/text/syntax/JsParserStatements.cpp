// Statements, functions, classes and modules.

#include "text/syntax/JsParser.h"
#include "native/tokenizer/JsCharacters.h"

using namespace JsCharacters;

namespace {
// Looks at one UTF-16 unit at a time, so a character outside the BMP has to be caught separately
// through isHighSurrogate.
bool isIdentifierCharUnit(char16_t c) { return c < 128 ? isAsciiIdPart(c) : isIdPartCodePoint(c); }
bool isHighSurrogate(char16_t c) { return c > 0xD7FF && c < 0xDC00; }
} // namespace

void JsParser::parseTopLevel()
{
    while (m_type != Tok::Eof) parseStatement(NoContext, true);
    // Checked after Eof because an export may stand before the declaration it names.
    if (m_inModule)
        for (const auto &[name, position] : m_undefinedExports)
            if (!name.empty()) raise(position, QStringLiteral("Export '%1' is not defined").arg(toText(name)));
}

// Decides whether `let` opens a declaration by peeking at the raw input after it; the tokenizer
// does not move, so a false result leaves `let` to be parsed as an ordinary identifier.
bool JsParser::isLet(std::uint8_t context)
{
    if (!isContextual(u"let")) return false;
    std::uint32_t next = skipWhiteSpaceFrom(m_pos);
    char16_t nextCh = m_input[next];
    // These two count even in a nested body, so `if (x) let [a] = b` is taken as a declaration and
    // then rejected by parseStatement, rather than read as an index into a variable called let.
    if (nextCh == '[' || nextCh == '\\') return true;
    // As the body of an `if`, loop or label, any other `let` is an identifier, since a declaration
    // is not allowed there.
    if (context) return false;
    if (nextCh == '{' || isHighSurrogate(nextCh)) return true;
    if (nextCh < 128 ? isAsciiIdStart(nextCh) : isIdStartCodePoint(nextCh)) {
        std::uint32_t pos = next + 1;
        while (isIdentifierCharUnit(nextCh = m_input[pos]) && pos < m_length) ++pos;
        // An escape or surrogate pair means the word cannot be a plainly spelled `in` or
        // `instanceof`, so no comparison is needed.
        if (nextCh == '\\' || isHighSurrogate(nextCh)) return true;
        const u16 ident(m_input + next, pos - next);
        // `let in obj` and `let instanceof C` are expressions on a variable named let. The whole
        // word is compared, so `let inner` still counts as a declaration.
        if (ident != u"in" && ident != u"instanceof") return true;
    }
    return false;
}

bool JsParser::isAsyncFunction()
{
    if (!isContextual(u"async")) return false;
    const std::uint32_t next = skipWhiteSpaceFrom(m_pos);
    // A line break after `async` makes it an identifier that ends its own statement. The 8 is the
    // length of "function", and the length test comes before the slice so that it stays within the
    // input.
    if (lineBreakBetween(m_pos, next) || next + 8 > m_length || u16(m_input + next, 8) != u"function") return false;
    const char16_t after = m_input[next + 8];
    // The word must end here: in `async functional` the next unit is `a`, so the result is false.
    // Ending exactly at the end of input also counts as a whole word.
    return next + 8 == m_length || !(isIdentifierCharUnit(after) || isHighSurrogate(after));
}

// Parses one statement and keeps no tree for it. A non-zero context means the statement is the
// direct body of an `if`, loop, `with` or label, where most declarations are refused.
void JsParser::parseStatement(std::uint8_t context, bool topLevel)
{
    guardStack();
    // Both marks are restored at the bottom, so nodes live no longer than their statement. Cases
    // must leave the switch with break; a return would skip that cleanup.
    const std::uint32_t mark = markNodes();
    const std::size_t scratch = m_scratch.size();
    const std::uint32_t start = m_start;
    Tok startType = m_type;
    u16 kind;
    // `let` arrives as a name token, so it is mapped to the Var case here and its real kind is
    // carried separately.
    if (isLet(context)) {
        startType = Tok::Var;
        kind = u"let";
    }
    switch (startType) {
    case Tok::Break: case Tok::Continue:
        parseBreakContinue(startType == Tok::Break);
        break;
    case Tok::Debugger:
        next();
        semicolon();
        break;
    case Tok::Do: parseDo(); break;
    case Tok::For: parseFor(); break;
    case Tok::Function:
        // Sloppy mode tolerates a function as the direct body of an `if` or label. The comparison
        // is for equality, so the combined context in `if (x) a: function f() {}` is refused.
        if (context && (m_strict || (context != InIf && context != InLabel))) unexpected();
        next();
        parseFunction(start, FunctionIsStatement | (context ? FunctionHanging : 0), false);
        break;
    case Tok::Class:
        if (context) unexpected();
        parseClass(start, 1);
        break;
    case Tok::If: parseIf(); break;
    case Tok::Return: parseReturn(); break;
    case Tok::Switch: parseSwitch(); break;
    case Tok::Throw: parseThrow(); break;
    case Tok::Try: parseTry(); break;
    case Tok::Const: case Tok::Var:
        if (kind.empty()) kind = m_value;
        // `while (x) var a;` is fine, but `let` and `const` need a block or statement list around
        // them.
        if (context && kind != u"var") unexpected();
        parseVarStatement(kind);
        break;
    case Tok::While: parseWhile(); break;
    case Tok::With: parseWith(); break;
    case Tok::BraceL: parseBlock(); break;
    case Tok::Semi: next(); break;
    case Tok::Export: case Tok::Import: {
        if (startType == Tok::Import) {
            // `import(...)` and `import.meta` are expressions, so they are split off before the
            // checks that apply to module declarations.
            const char16_t nextCh = m_input[skipWhiteSpaceFrom(m_pos)];
            if (nextCh == '(' || nextCh == '.') {
                parseExpression();
                semicolon();
                break;
            }
        }
        // Set before the module check below, so the report notes module syntax even when the
        // source is being parsed as a script.
        if (topLevel) m_report.moduleStatement = true;
        if (!topLevel) raise(m_start, QStringLiteral("'import' and 'export' may only appear at the top level"));
        if (!m_inModule) raise(m_start, QStringLiteral("'import' and 'export' may appear only with 'sourceType: module'"));
        if (startType == Tok::Import) parseImport();
        else parseExport();
        break;
    }
    default: {
        if (isAsyncFunction()) {
            if (context) unexpected();
            // Two steps, one over `async` and one over `function`, leave the parser at the `*` or
            // name that parseFunction expects.
            next();
            next();
            parseFunction(start, FunctionIsStatement, true);
            break;
        }
        // Saved now because parseExpression moves past the token that holds the name.
        const u16 maybeName = m_value;
        const Node expr = parseExpression();
        // Testing the first token as well as the node keeps `(a): x` from being taken as a label,
        // since it starts with a parenthesis.
        if (startType == Tok::Name && expr.type == Type::Identifier && eat(Tok::Colon)) parseLabeled(start, maybeName, expr, context);
        else semicolon();
        break;
    }
    }
    m_scratch.resize(scratch);
    releaseNodes(mark);
}

// Checks that the jump has a target among the labels from m_labelBase up, which hides those of
// enclosing functions. Loops and switches sit in the same list as unnamed entries.
void JsParser::parseBreakContinue(bool isBreak)
{
    const std::uint32_t start = m_start;
    next();
    u16 label;
    bool hasLabel = false;
    if (eat(Tok::Semi) || insertSemicolon()) {
    } else if (m_type != Tok::Name) {
        unexpected();
    } else {
        label = parseIdent().name;
        hasLabel = true;
        semicolon();
    }
    std::size_t i = m_labelBase;
    for (; i < m_labels.size(); ++i) {
        const Label &lab = m_labels[i];
        if (!hasLabel || lab.name == label) {
            // A loop serves both jumps and a switch serves `break`, with or without a name.
            if (lab.kind != LabelKind::None && (isBreak || lab.kind == LabelKind::Loop)) break;
            // A named `break` may also leave a plain labelled statement: `a: { break a; }` is
            // accepted, while `a: { continue a; }` runs off the list and is reported.
            if (hasLabel && isBreak) break;
        }
    }
    if (i == m_labels.size()) raise(start, isBreak ? QStringLiteral("Unsyntactic break") : QStringLiteral("Unsyntactic continue"));
}

void JsParser::parseDo()
{
    next();
    m_labels.push_back({{}, LabelKind::Loop, 0});
    parseStatement(InLoop);
    m_labels.pop_back();
    expect(Tok::While);
    expect(Tok::ParenL);
    parseExpression();
    expect(Tok::ParenR);
    // The semicolon is optional here even without a line break, so `do x(); while (y) z()` is
    // accepted.
    eat(Tok::Semi);
}

// Reads the loop head far enough to tell the forms apart, then hands over to parseForRest or
// parseForInOf. Those two close the label and scope opened here, so each successful path must end
// in exactly one of them.
void JsParser::parseFor()
{
    next();
    // Holds the position of `await`, or -1 without one, so that a form which cannot take it is
    // reported at that word.
    const std::int64_t awaitAt = canAwait() && eatContextual(u"await") ? std::int64_t(m_lastTokStart) : -1;
    m_labels.push_back({{}, LabelKind::Loop, 0});
    enterScope(0);
    expect(Tok::ParenL);
    if (m_type == Tok::Semi) {
        if (awaitAt > -1) unexpected(awaitAt);
        return parseForRest();
    }
    const bool let = isLet();
    if (m_type == Tok::Var || m_type == Tok::Const || let) {
        const std::uint32_t initStart = m_start;
        const u16 kind = let ? u16(u"let") : m_value;
        next();
        const VarResult declared = parseVar(true, kind);
        // With two declarators, as in `for (var a, b of c)`, this fails and parseForRest stops at
        // the missing semicolon.
        if ((m_type == Tok::In || isContextual(u"of")) && declared.count == 1) {
            if (m_type == Tok::In && awaitAt > -1) unexpected(awaitAt);
            return parseForInOf(initStart, true, declared.firstInitialized, declared.firstIsIdentifier, kind == u"var");
        }
        if (awaitAt > -1) unexpected(awaitAt);
        return parseForRest();
    }
    const bool startsWithLet = isContextual(u"let");
    bool isForOf = false;
    // Captured before parsing because the flag describes the current token. An escaped spelling of
    // `async` is exempt from the for-of restriction below.
    const bool containsEsc = m_containsEsc;
    DestructuringErrors errors;
    const std::uint32_t initPos = m_start;
    // Errors are collected rather than raised, since `{a = 1}` is valid if it turns out to be a
    // pattern before `of` or `in` and invalid as an expression.
    Node init = awaitAt > -1 ? parseExprSubscripts(&errors, ForInit::Await) : parseExpression(ForInit::Yes, &errors);
    if (m_type == Tok::In || (isForOf = isContextual(u"of"))) {
        if (awaitAt > -1) {
            if (m_type == Tok::In) unexpected(awaitAt);
        } else if (isForOf) {
            // `for (async of xs)` is refused, but `for ((async) of xs)` passes because the
            // identifier then starts after initPos.
            if (init.start == initPos && !containsEsc && init.type == Type::Identifier && init.name == u"async") unexpected();
        }
        if (startsWithLet && isForOf) raise(init.start, QStringLiteral("The left-hand side of a for-of loop may not start with let."));
        init = toAssignable(init, false, &errors);
        checkLValPattern(init);
        return parseForInOf(init.start, false, false, false, false);
    }
    // No `in` or `of` followed, so the head is a plain expression and the collected errors now
    // apply.
    checkExpressionErrors(&errors, true);
    if (awaitAt > -1) unexpected(awaitAt);
    parseForRest();
}

void JsParser::parseForRest()
{
    expect(Tok::Semi);
    if (m_type != Tok::Semi) parseExpression();
    expect(Tok::Semi);
    if (m_type != Tok::ParenR) parseExpression();
    expect(Tok::ParenR);
    parseStatement(InLoop);
    exitScope();
    m_labels.pop_back();
}

void JsParser::parseForInOf(std::uint32_t initStart, bool declaration, bool initialized, bool initIsIdentifier,
                            bool isVar)
{
    const bool isForIn = m_type == Tok::In;
    next();
    // One initializer is tolerated: a sloppy `var` with a plain name in for-in, such as `for (var
    // i = 0 in obj)`.
    if (declaration && initialized && (!isForIn || m_strict || !isVar || !initIsIdentifier))
        raise(initStart, isForIn ? QStringLiteral("for-in loop variable declaration may not have an initializer")
                                 : QStringLiteral("for-of loop variable declaration may not have an initializer"));
    // for-in takes a full comma expression; for-of takes a single assignment expression, so `for
    // (x of a, b)` fails at the closing parenthesis.
    if (isForIn) parseExpression();
    else parseMaybeAssign();
    expect(Tok::ParenR);
    parseStatement(InLoop);
    exitScope();
    m_labels.pop_back();
}

void JsParser::parseIf()
{
    next();
    expect(Tok::ParenL);
    parseExpression();
    expect(Tok::ParenR);
    parseStatement(InIf);
    // The innermost `if` tests for `else` first and so claims it; an `else if` chain is simply
    // another nested statement.
    if (eat(Tok::Else)) parseStatement(InIf);
}

void JsParser::parseReturn()
{
    if (!inFunction()) raise(m_start, QStringLiteral("'return' outside of function"));
    next();
    if (eat(Tok::Semi) || insertSemicolon()) return;
    parseExpression();
    semicolon();
}

void JsParser::parseSwitch()
{
    next();
    expect(Tok::ParenL);
    parseExpression();
    expect(Tok::ParenR);
    expect(Tok::BraceL);
    m_labels.push_back({{}, LabelKind::Switch, 0});
    // One scope covers all clauses, so `let a` in two cases of the same switch lands in the same
    // scope.
    enterScope(0);
    bool sawCase = false, sawDefault = false;
    while (m_type != Tok::BraceR) {
        if (m_type == Tok::Case || m_type == Tok::Default) {
            const bool isCase = m_type == Tok::Case;
            sawCase = true;
            next();
            if (isCase) {
                parseExpression();
            } else {
                if (sawDefault) raise(m_lastTokStart, QStringLiteral("Multiple default clauses"));
                sawDefault = true;
            }
            expect(Tok::Colon);
        } else {
            // Statements before the first `case` or `default` have no clause to belong to.
            if (!sawCase) unexpected();
            parseStatement(NoContext);
        }
    }
    exitScope();
    next();
    m_labels.pop_back();
}

void JsParser::parseThrow()
{
    next();
    // Unlike `return`, `throw` needs its operand, so a line break here is an error instead of an
    // implied semicolon.
    if (lineBreakBetween(m_lastTokEnd, m_start)) raise(m_lastTokEnd, QStringLiteral("Illegal newline after throw"));
    parseExpression();
    semicolon();
}

void JsParser::parseTry()
{
    const std::uint32_t start = m_start;
    next();
    parseBlock();
    bool handler = false;
    if (m_type == Tok::Catch) {
        handler = true;
        next();
        if (eat(Tok::ParenL)) {
            const Node param = parseBindingAtom();
            const bool simple = param.type == Type::Identifier;
            // The scope is entered before the name is declared, and a plain name is marked
            // separately from a destructuring pattern because JavaScript lets `var e` in the body
            // repeat a simple catch parameter.
            enterScope(simple ? ScopeSimpleCatch : 0);
            checkLValPattern(param, simple ? Binding::SimpleCatch : Binding::Lexical);
            expect(Tok::ParenR);
        } else {
            enterScope(0);
        }
        // No new scope, so the body shares the parameter's scope and `catch (e) { let e; }` can be
        // seen as a clash.
        parseBlock(false);
        exitScope();
    }
    const bool finalizer = eat(Tok::Finally);
    if (finalizer) parseBlock();
    if (!handler && !finalizer) raise(start, QStringLiteral("Missing catch or finally clause"));
}

void JsParser::parseVarStatement(u16 kind)
{
    next();
    parseVar(false, kind);
    semicolon();
}

// Parses a declarator list and returns just what parseFor needs: the number of declarators and two
// facts about the first, which matter when it is the sole one.
JsParser::VarResult JsParser::parseVar(bool isFor, u16 kind)
{
    VarResult result;
    for (;;) {
        // Functions assigned to variables are noted for the outline only while a single scope is
        // open, so locals stay out of it.
        const bool outlined = m_scopeCount == 1;
        const std::uint32_t mark = markNodes();
        const Node id = parseBindingAtom();
        checkLValPattern(id, kind == u"var" ? Binding::Var : Binding::Lexical);
        bool initialized = false;
        if (eat(Tok::Eq)) {
            // In a loop head the initializer must stop before `in`, which otherwise would be read
            // as an operator.
            const Node init = parseMaybeAssign(isFor ? ForInit::Yes : ForInit::No);
            initialized = true;
            if (outlined && id.type == Type::Identifier) noteOutlineFunction(init, OutlineEntry::Variable, toText(id.name), id.start);
        } else if (kind == u"const" && !(m_type == Tok::In || isContextual(u"of"))) {
            unexpected();
        } else if (id.type != Type::Identifier && !(isFor && (m_type == Tok::In || isContextual(u"of")))) {
            raise(m_lastTokEnd, QStringLiteral("Complex binding patterns require an initialization value"));
        }
        if (result.count++ == 0) {
            result.firstInitialized = initialized;
            result.firstIsIdentifier = id.type == Type::Identifier;
        }
        // Safe to drop per declarator because the result holds flags and a count, not nodes.
        releaseNodes(mark);
        if (!eat(Tok::Comma)) break;
    }
    return result;
}

void JsParser::parseWhile()
{
    next();
    expect(Tok::ParenL);
    parseExpression();
    expect(Tok::ParenR);
    m_labels.push_back({{}, LabelKind::Loop, 0});
    parseStatement(InLoop);
    m_labels.pop_back();
}

void JsParser::parseWith()
{
    if (m_strict) raise(m_start, QStringLiteral("'with' in strict mode"));
    next();
    expect(Tok::ParenL);
    parseExpression();
    expect(Tok::ParenR);
    parseStatement(InWith);
}

// Registers a label for the statement that follows. The kind is taken from the token after the
// colon, which decides whether `continue` may use it.
void JsParser::parseLabeled(std::uint32_t start, u16 name, const Node &expr, std::uint8_t context)
{
    for (std::size_t i = m_labelBase; i < m_labels.size(); ++i)
        if (m_labels[i].name == name && !m_labels[i].name.empty())
            raise(expr.start, QStringLiteral("Label '%1' is already declared").arg(toText(name)));
    const LabelKind kind = JsTok::has(m_type, JsTok::IsLoop) ? LabelKind::Loop
                           : m_type == Tok::Switch              ? LabelKind::Switch
                                                                : LabelKind::None;
    // Labels in a chain must all take the final statement's kind. In `a: b: while (x) {}`, `a` is
    // first stored with no kind and start 3; when `b` is handled, start is 3 too, so `a` becomes a
    // loop label at 6 and `continue a` works.
    for (std::size_t i = m_labels.size(); i-- > m_labelBase;) {
        Label &label = m_labels[i];
        if (label.statementStart != start) break;
        label.statementStart = m_start;
        label.kind = kind;
    }
    m_labels.push_back({name, kind, m_start});
    // The outer context is kept alongside InLabel so that a label cannot hide a restriction set by
    // an `if` or loop.
    parseStatement(context ? (context | InLabel) : InLabel);
    m_labels.pop_back();
}

void JsParser::parseBlock(bool newScope, bool exitStrict)
{
    expect(Tok::BraceL);
    if (newScope) enterScope(0);
    while (m_type != Tok::BraceR) parseStatement(NoContext);
    // Reset before next(), because that call reads the token after the brace, which belongs to the
    // enclosing code.
    if (exitStrict) m_strict = false;
    next();
    if (newScope) exitScope();
}

JsParser::Node JsParser::parseFunction(std::uint32_t start, std::uint8_t statement, bool isAsync, ForInit forInit)
{
    if (m_type == Tok::Star && (statement & FunctionHanging)) unexpected();
    const bool generator = eat(Tok::Star);
    Node id;
    bool hasId = false;
    if (statement & FunctionIsStatement) {
        if (!((statement & FunctionNullableId) && m_type != Tok::Name)) {
            id = parseIdent();
            hasId = true;
            // A hanging function's name is not declared. Otherwise plain sloppy functions use
            // their own binding kind, while strict, generator and async ones bind like `var` or
            // lexically, depending on the scope.
            if (!(statement & FunctionHanging))
                checkLValSimple(id, (m_strict || generator || isAsync) ? (treatFunctionsAsVarInScope(currentScope()) ? Binding::Var : Binding::Lexical)
                                                                       : Binding::Function);
        }
    }
    const FreshPositions positions(*this);
    enterScope(ScopeFunction | (isAsync ? ScopeAsync : 0) | (generator ? ScopeGenerator : 0));
    // An expression's name is read inside the new scope, so `(function* yield() {})` is judged by
    // generator rules; a declaration's name was read above under the surrounding rules.
    if (!(statement & FunctionIsStatement) && m_type == Tok::Name) {
        id = parseIdent();
        hasId = true;
    }
    if (hasId) addOutline(OutlineEntry::Function, toText(id.name), id.start);
    return parseParamsAndBody(start, false, forInit, hasId ? &id : nullptr);
}

// Leaves the parameters on m_scratch from `params` up while the body is parsed, then removes them.
// Statements in the body restore the stack to their own starting size, so the entries stay in
// place.
JsParser::Node JsParser::parseParamsAndBody(std::uint32_t start, bool isMethod, ForInit forInit, const Node *id,
                                            ParamsShape *shape)
{
    const std::size_t params = m_scratch.size();
    expect(Tok::ParenL);
    parseBindingList(Tok::ParenR, false, true);
    checkYieldAwaitInDefaultParams();
    // For `(a, ...b)` this gives a count of 2 and firstIsRest false. An empty list leaves the
    // caller's shape untouched.
    if (shape && m_scratch.size() > params) {
        shape->count = int(m_scratch.size() - params);
        shape->firstIsRest = m_scratch[params].type == Type::Rest;
        shape->firstStart = m_scratch[params].start;
    }
    parseFunctionBody(start, params, false, isMethod, forInit, id);
    m_scratch.resize(params);
    return make(Type::Function, start);
}

bool JsParser::isSimpleParamList(std::size_t from) const
{
    for (std::size_t i = from; i < m_scratch.size(); ++i)
        if (m_scratch[i].type != Type::Identifier) return false;
    return true;
}

// Declares every name in the parameters. One set spans the whole list, so `(a, {a})` is a
// duplicate; a null set turns that test off.
void JsParser::checkParams(std::size_t from, bool allowDuplicates)
{
    JsNameSet names;
    for (std::size_t i = from; i < m_scratch.size(); ++i) {
        const Node param = m_scratch[i];
        checkLValInnerPattern(param, Binding::Var, allowDuplicates ? nullptr : &names);
    }
}

// The body of a function whose parameters are m_scratch[params…]; its scope is entered.
void JsParser::parseFunctionBody(std::uint32_t start, std::size_t params, bool isArrow, bool isMethod, ForInit forInit,
                                 const Node *id)
{
    const bool isExpression = isArrow && m_type != Tok::BraceL;
    const bool oldStrict = m_strict;
    if (isExpression) {
        parseMaybeAssign(forInit);
        // An expression body has no directive that could change strictness, and arrows do not
        // allow duplicate parameters.
        checkParams(params, false);
    } else {
        const bool nonSimple = !isSimpleParamList(params);
        bool useStrict = false;
        if (!oldStrict || nonSimple) {
            // Peeks past the opening brace for the directive, since 'use strict' also governs the
            // parameters and name already read. The lookup is skipped when strict code has a
            // simple list, where it could change nothing.
            useStrict = strictDirective(m_end);
            if (useStrict && nonSimple)
                raise(start, QStringLiteral("Illegal 'use strict' directive in function with non-simple parameter list"));
        }
        const std::size_t oldLabelBase = m_labelBase;
        // Raising the base hides the outer labels, so `break` cannot jump out of the function; the
        // old base is put back afterwards.
        m_labelBase = m_labels.size();
        if (useStrict) m_strict = true;
        // Duplicates are accepted just for sloppy ordinary functions with simple lists: `function
        // f(a, a) {}` passes, but adding 'use strict' or a default value makes it an error.
        checkParams(params, !oldStrict && !useStrict && !isArrow && !isMethod && !nonSimple);
        // The name was read before the directive was known, so it is checked again: `function
        // eval() { 'use strict' }` must fail.
        if (m_strict && id) checkLValSimple(*id, Binding::Outside);
        // The caller already entered the function scope, so no block scope is added. Strictness is
        // undone only if this body switched it on.
        parseBlock(false, useStrict && !oldStrict);
        m_labels.resize(m_labelBase);
        m_labelBase = oldLabelBase;
    }
    // Closes the scope the caller opened, for both body forms.
    exitScope();
}
