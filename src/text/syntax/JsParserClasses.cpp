// Classes, and the import and export declarations of modules.

#include "text/syntax/JsParser.h"

namespace {

// A high surrogate directly followed by a low one is stepped over as a pair; a surrogate met in
// any other position is lone. D83D DE00 passes because the index skips the second unit, while DE00
// D83D returns true at index 0.
bool hasLoneSurrogate(const QString &value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) ++i;
        else if (c.isSurrogate()) return true;
    }
    return false;
}
} // namespace

// isStatement decides how the name is treated: 0, from parseExprAtom, leaves it optional and skips
// the binding check; 2, from export default, leaves it optional but binds it when present; 1 makes
// it required.
JsParser::Node JsParser::parseClass(std::uint32_t start, int isStatement)
{
    next();
    const bool oldStrict = m_strict;
    // Strict mode covers the class name and the extends expression as well as the body, so it is
    // set before either is parsed.
    m_strict = true;
    if (m_type == Tok::Name) {
        const Node id = parseIdent();
        if (isStatement) checkLValSimple(id, Binding::Lexical);
        addOutline(OutlineEntry::Class, toText(id.name), id.start);
    } else if (isStatement == 1) {
        unexpected();
    }
    const bool hasSuper = eat(Tok::Extends);
    // This reads a subscript-level expression, not a full one: in `class A extends b + c {` it
    // stops at +, and the expect for the brace below rejects the text.
    if (hasSuper) parseExprSubscripts(nullptr, ForInit::No);
    enterClassBody();
    expect(Tok::BraceL);
    bool hadConstructor = false;
    while (m_type != Tok::BraceR) parseClassElement(hasSuper, hadConstructor);
    // The outer strictness is put back before next() moves past the closing brace, so the token
    // after the class is read under the outer mode.
    m_strict = oldStrict;
    next();
    exitClassBody();
    Node node;
    node.type = Type::Class;
    node.start = start;
    node.end = m_lastTokEnd;
    return node;
}

// Used to tell whether a word just eaten (static, async, get, set) modifies a name that follows. A
// star is not counted here: static and async test for it themselves, while `get *` leaves get as a
// name.
bool JsParser::isClassElementNameStart() const
{
    return m_type == Tok::Name || m_type == Tok::PrivateId || m_type == Tok::Num || m_type == Tok::String
           || m_type == Tok::BracketL || JsTok::isKeyword(m_type);
}

void JsParser::parseClassElement(bool constructorAllowsSuper, bool &hadConstructor)
{
    if (eat(Tok::Semi)) return;
    const std::uint32_t start = m_start;
    // Empty means no word has been taken as the name yet. The later modifier tests run only while
    // it is empty, so `static` used as a name ends the search for async, * and get or set.
    u16 keyName;
    bool isGenerator = false, isAsync = false, isStatic = false;
    enum { Method, Get, Set } kind = Method;
    if (eatContextual(u"static")) {
        if (eat(Tok::BraceL)) { // a static initialization block
            // Raising the base to the current size puts the block's own labels above it and the
            // enclosing ones below. Afterwards the list is cut back to that base, which must
            // happen before the old base is restored.
            const std::size_t oldLabelBase = m_labelBase;
            m_labelBase = m_labels.size();
            enterScope(ScopeStaticBlock | ScopeSuper);
            while (m_type != Tok::BraceR) parseStatement(NoContext);
            next();
            exitScope();
            m_labels.resize(m_labelBase);
            m_labelBase = oldLabelBase;
            return;
        }
        // In `static x` the word is a modifier; in `static = 1` or `static() {}` it is the name.
        if (isClassElementNameStart() || m_type == Tok::Star) isStatic = true;
        else keyName = u"static";
    }
    if (keyName.empty() && eatContextual(u"async")) {
        // A line break after async makes it a name, so `async` on one line and `foo() {}` on the
        // next are two elements.
        if ((isClassElementNameStart() || m_type == Tok::Star) && !canInsertSemicolon()) isAsync = true;
        else keyName = u"async";
    }
    if (keyName.empty() && eat(Tok::Star)) isGenerator = true;
    if (keyName.empty() && !isAsync && !isGenerator) {
        // Copied first, because eatContextual moves on and m_value then belongs to the next token.
        const u16 lastValue = m_value;
        if (eatContextual(u"get") || eatContextual(u"set")) {
            if (isClassElementNameStart()) kind = lastValue == u"get" ? Get : Set;
            else keyName = lastValue;
        }
    }

    // The element's name: an identifier or keyword, a string, a number, [computed] or #private.
    std::uint32_t keyStart = m_lastTokStart;
    bool computed = false;
    u16 name;          // the key's name or string value, when it has one
    bool hasName = false;
    bool isPrivate = false;
    QString decoded;
    if (!keyName.empty()) {
        name = keyName;
        hasName = true;
    } else if (m_type == Tok::PrivateId) {
        if (m_value == u"constructor") raise(m_start, QStringLiteral("Classes can't have an element named '#constructor'"));
        keyStart = m_start;
        name = parsePrivateIdent().name;
        isPrivate = true;
    } else {
        keyStart = m_start;
        const Node key = parsePropertyName(keyStart, computed);
        if (!computed && key.type == Type::Identifier) {
            name = key.name;
            hasName = true;
        } else if (!computed && key.type == Type::StringLiteral) {
            // The decoded value is what gets compared, so `'constructor'() {}` counts as the
            // constructor too. decoded is declared outside this block because name is built over
            // its buffer.
            decoded = decodedString(key.start, key.end);
            name = u16(reinterpret_cast<const char16_t *>(decoded.utf16()), std::size_t(decoded.size()));
            hasName = true;
        }
    }
    // False for computed, numeric and private keys, so `['constructor']() {}` is treated as an
    // ordinary method.
    const auto keyIs = [&](std::u16string_view word) { return hasName && name == word; };

    // get, set, async and * rule out a field, so parseMethod is called for them even when no
    // parenthesis follows.
    if (m_type == Tok::ParenL || kind != Method || isGenerator || isAsync) {
        const bool isConstructor = !isStatic && keyIs(u"constructor");
        if (isConstructor && kind != Method) raise(keyStart, QStringLiteral("Constructor can't have get/set modifier"));
        if (isConstructor) {
            if (isGenerator) raise(keyStart, QStringLiteral("Constructor can't be a generator"));
            if (isAsync) raise(keyStart, QStringLiteral("Constructor can't be an async method"));
        } else if (isStatic && keyIs(u"prototype")) {
            raise(keyStart, QStringLiteral("Classes may not have a static property named prototype"));
        }
        if (!computed && (hasName || isPrivate)) addOutline(OutlineEntry::Method, isPrivate ? QLatin1Char('#') + toText(name) : toText(name), keyStart);
        ParamsShape params;
        // super() is let through only for a constructor whose class has an extends clause.
        const Node value = parseMethod(isGenerator, isAsync, isConstructor && constructorAllowsSuper, params);
        if (kind == Get && params.count != 0) raise(value.start, QStringLiteral("getter should have no params"));
        if (kind == Set && params.count != 1) raise(value.start, QStringLiteral("setter should have exactly one param"));
        if (kind == Set && params.firstIsRest) raise(params.firstStart, QStringLiteral("Setter cannot use rest params"));
        // Private methods are declared with code 0, getters with 1 and setters with 2; static
        // accessors add 2, giving 3 and 4. The code lets an instance getter be told from a static
        // one of the same name.
        if (isConstructor) {
            if (hadConstructor) raise(start, QStringLiteral("Duplicate constructor in the same class"));
            hadConstructor = true;
        } else if (isPrivate && privateNameConflicts(name, std::uint8_t(kind == Method ? 0 : (isStatic ? 2 : 0) + kind))) {
            raise(keyStart, QStringLiteral("Identifier '#%1' has already been declared").arg(toText(name)));
        }
        return;
    }
    // A field
    if (keyIs(u"constructor")) raise(keyStart, QStringLiteral("Classes can't have a field named 'constructor'"));
    if (isStatic && keyIs(u"prototype")) raise(keyStart, QStringLiteral("Classes can't have a static field named 'prototype'"));
    if (eat(Tok::Eq)) {
        Scope &scope = currentThisScope(); // scopes stay in place while inner ones come and go
        const bool old = scope.inClassFieldInit;
        // While this is set, checkUnreserved rejects `arguments`. The former value is restored
        // rather than false, since an initializer can itself contain a class with fields.
        scope.inClassFieldInit = true;
        parseMaybeAssign();
        scope.inClassFieldInit = old;
    }
    semicolon();
    if (isPrivate && privateNameConflicts(name, 0))
        raise(keyStart, QStringLiteral("Identifier '#%1' has already been declared").arg(toText(name)));
}

JsParser::Node JsParser::parseMethod(bool isGenerator, bool isAsync, bool allowDirectSuper, ParamsShape &shape)
{
    const FreshPositions positions(*this);
    // Every method may use super.x, but super() needs the separate ScopeDirectSuper bit, which
    // object literal methods don't get.
    enterScope(ScopeFunction | (isAsync ? ScopeAsync : 0) | (isGenerator ? ScopeGenerator : 0) | ScopeSuper
               | (allowDirectSuper ? ScopeDirectSuper : 0));
    return parseParamsAndBody(m_start, true, ForInit::No, nullptr, &shape);
}

void JsParser::parseExport()
{
    next();
    if (eat(Tok::Star)) { // export * [as name] from "…"
        // A plain `export *` registers no name; only the `as` form goes through checkExport.
        if (eatContextual(u"as")) {
            const Node exported = parseModuleExportName();
            checkExport(exported.name, m_lastTokStart);
        }
        expectContextual(u"from");
        if (m_type != Tok::String) unexpected();
        next();
        semicolon();
        return;
    }
    if (eat(Tok::Default)) {
        // The default export shares the table of named ones, under the name `default`, so `export
        // { x as default }` is checked against it.
        checkExport(u"default", m_lastTokStart);
        return parseExportDefault();
    }
    if (shouldParseExportStatement()) {
        const std::size_t exportsBefore = m_declaredAtTop.size();
        // While the flag is set, the statement's declared names are collected in m_declaredAtTop.
        // For `export const a = 1, b = 2` the entries from exportsBefore on are a and b; each is
        // checked as an export, then the list is cut back.
        m_collectTopDeclarations = true;
        parseStatement(NoContext);
        m_collectTopDeclarations = false;
        for (std::size_t i = exportsBefore; i < m_declaredAtTop.size(); ++i)
            checkExport(m_declaredAtTop[i].first, m_declaredAtTop[i].second);
        m_declaredAtTop.resize(exportsBefore);
        return;
    }
    // export { x, y as z } [from "…"]
    struct Specifier
    {
        Node local;
    };
    // The local names wait here because their checks depend on whether `from` follows the closing
    // brace.
    std::vector<Specifier> specifiers;
    expect(Tok::BraceL);
    parseBracedList([&] {
        const Node local = parseModuleExportName();
        const Node exported = eatContextual(u"as") ? parseModuleExportName() : local;
        checkExport(exported.name, exported.start);
        specifiers.push_back({local});
    });
    if (eatContextual(u"from")) {
        if (m_type != Tok::String) unexpected();
        next();
    } else {
        // Without `from` the names must be bindings of this module, so reserved words and strings
        // are refused. With it they belong to the other module, and `export { default } from "m"`
        // is accepted.
        for (const Specifier &specifier : specifiers) {
            const bool isString = specifier.local.type == Type::StringLiteral;
            if (!isString) checkUnreserved(specifier.local.name, specifier.local.start);
            checkLocalExport(specifier.local);
            if (isString)
                raise(specifier.local.start, QStringLiteral("A string literal cannot be used as an exported binding without `from`."));
        }
    }
    semicolon();
}

void JsParser::parseExportDefault()
{
    const std::uint32_t start = m_start;
    const bool isAsync = m_type != Tok::Function && isAsyncFunction();
    if (m_type == Tok::Function || isAsync) {
        // The first next() passes `function`, or `async` when there is one; the second then passes
        // `function`. start still points at the first word.
        next();
        if (isAsync) next();
        parseFunction(start, FunctionIsStatement | FunctionNullableId, isAsync);
    } else if (m_type == Tok::Class) {
        parseClass(start, 2);
    } else {
        // Only the expression form needs a terminating semicolon; the function and class forms
        // above end with their body.
        parseMaybeAssign();
        semicolon();
    }
}

void JsParser::checkExport(u16 name, std::uint32_t position)
{
    if (m_exports.insertNew(name)) raise(position, QStringLiteral("Duplicate export '%1'").arg(toText(name)));
}

bool JsParser::shouldParseExportStatement()
{
    return m_type == Tok::Var || m_type == Tok::Const || m_type == Tok::Class || m_type == Tok::Function || isLet()
           || isAsyncFunction();
}

void JsParser::parseImport()
{
    next();
    if (m_type == Tok::String) { // import "…"
        next();
        semicolon();
        return;
    }
    const auto bindLocal = [&] {
        const Node local = parseIdent();
        checkLValSimple(local, Binding::Lexical);
    };
    // Says whether a namespace or a braced list must still come: true when there is no default
    // binding, and otherwise only if a comma follows it. `import a from` clears it, `import a, { b
    // } from` keeps it.
    bool named = true;
    if (m_type == Tok::Name) {
        bindLocal();
        named = eat(Tok::Comma);
    }
    if (named && m_type == Tok::Star) {
        next();
        expectContextual(u"as");
        bindLocal();
    } else if (named) {
        expect(Tok::BraceL);
        parseBracedList([&] {
            const Node imported = parseModuleExportName();
            if (eatContextual(u"as")) {
                bindLocal();
            } else {
                // Without `as` the imported name is also the local one, so it must be usable as a
                // binding: `{ default as x }` passes, `{ default }` does not.
                if (imported.type != Type::StringLiteral) checkUnreserved(imported.name, imported.start);
                checkLValSimple(imported, Binding::Lexical); // a string cannot be bound
            }
        });
    }
    expectContextual(u"from");
    if (m_type != Tok::String) unexpected();
    next();
    semicolon();
}

// A name in an import or export list: an identifier (keywords allowed) or a string.
JsParser::Node JsParser::parseModuleExportName()
{
    if (m_type == Tok::String) {
        // Decoded before parseLiteral, which advances and so changes m_start and m_end.
        const QString value = decodedString(m_start, m_end);
        Node node = parseLiteral(Type::StringLiteral);
        if (hasLoneSurrogate(value)) raise(node.start, QStringLiteral("An export name cannot include a lone surrogate."));
        // value ends with this call, so the node's name refers to a copy held by the parser. Being
        // decoded, it compares equal to the same name spelled without escapes.
        m_decodedNames.push_back(std::u16string(reinterpret_cast<const char16_t *>(value.utf16()), std::size_t(value.size())));
        node.name = m_decodedNames.back();
        return node;
    }
    return parseIdent(true);
}
