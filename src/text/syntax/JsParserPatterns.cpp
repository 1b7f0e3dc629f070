// Patterns (what an expression becomes on the left of '=' or in a parameter list), the names
// they bind, and the scopes those names go into.

#include "text/syntax/JsParser.h"

// Turns parsed expressions into assignment or binding targets, parses bindings straight from
// tokens, and records the names they introduce. toAssignable relabels nodes that were first read
// as expressions, while parseBindingAtom builds pattern nodes directly; checkLValPattern walks a
// finished pattern down to its identifiers and hands bound ones to declareName. Nodes lie flat in
// m_nodes, and lists are gathered on m_scratch until composite copies them over. Scopes and
// private names sit in reusable pools with a separate depth count, so an enter call needs its
// matching exit.
bool JsParser::keepsChildren(Type type)
{
    switch (type) {
    case Type::Object: case Type::Array: case Type::Property: case Type::Spread: case Type::Assign:
    case Type::AssignPattern: case Type::ObjectPattern: case Type::ArrayPattern: case Type::Rest:
        return true;
    default:
        return false;
    }
}

// Moves the nodes pending on m_scratch since index from into one contiguous block of m_nodes.
// m_scratch is a stack shared by nested lists: with 5 outer nodes pending, reading [a, b] gives
// from = 5 and a size of 7, so count is 2 and the stack shrinks back to 5.
JsParser::Node JsParser::composite(Type type, std::uint32_t start, std::size_t from)
{
    Node node = make(type, start);
    node.first = std::uint32_t(m_nodes.size());
    node.count = std::uint32_t(m_scratch.size() - from);
    m_nodes.insert(m_nodes.end(), m_scratch.begin() + std::ptrdiff_t(from), m_scratch.end());
    m_scratch.resize(from);
    return node;
}

// The child is copied into m_nodes, so a later change to it has to be written to m_nodes[first],
// as toAssignable does.
JsParser::Node JsParser::withChild(Node parent, const Node &child)
{
    parent.first = std::uint32_t(m_nodes.size());
    parent.count = 1;
    m_nodes.push_back(child);
    return parent;
}

// Converts by value: the caller stores the returned node, while children are rewritten in the
// m_nodes slots they already have. In [a, b = 1] the Array becomes an ArrayPattern and its Assign
// child an AssignPattern. Types that are already patterns come back unchanged.
JsParser::Node JsParser::toAssignable(Node node, bool isBinding, DestructuringErrors *errors)
{
    switch (node.type) {
    case Type::Identifier:
        if (node.name == u"await" && inAsync())
            raise(node.start, QStringLiteral("Cannot use 'await' as identifier inside an async function"));
        break;
    case Type::ObjectPattern: case Type::ArrayPattern: case Type::AssignPattern: case Type::Rest:
        break;
    case Type::Object:
        node.type = Type::ObjectPattern;
        // The recursive calls leave errors out, so this check runs for the outermost literal and
        // not again for nested ones.
        if (errors) checkPatternErrors(errors, true);
        for (std::uint32_t i = 0; i < node.count; ++i) {
            const Node property = toAssignable(m_nodes[node.first + i], isBinding);
            m_nodes[node.first + i] = property;
            if (property.type == Type::Rest) {
                // An object rest can't hold a nested pattern, so ({...[a]} = b) is refused, though
                // an array accepts [...[a]] = b.
                const Node argument = child(property);
                if (argument.type == Type::ArrayPattern || argument.type == Type::ObjectPattern)
                    raise(argument.start, QStringLiteral("Unexpected token"));
            }
        }
        break;
    case Type::Property:
        if (node.flags & (Getter | Setter)) raise(node.keyStart, QStringLiteral("Object pattern can't contain getter or setter"));
        m_nodes[node.first] = toAssignable(child(node), isBinding);
        break;
    case Type::Array:
        node.type = Type::ArrayPattern;
        if (errors) checkPatternErrors(errors, true);
        for (std::uint32_t i = 0; i < node.count; ++i)
            if (m_nodes[node.first + i].type != Type::Hole) m_nodes[node.first + i] = toAssignable(m_nodes[node.first + i], isBinding);
        break;
    case Type::Spread: {
        node.type = Type::Rest;
        // Converting first turns the Assign of ...a = 1 into an AssignPattern, which the test
        // below then recognises.
        const Node argument = toAssignable(child(node), isBinding);
        m_nodes[node.first] = argument;
        if (argument.type == Type::AssignPattern) raise(argument.start, QStringLiteral("Rest elements cannot have a default value"));
        break;
    }
    case Type::Assign:
        // Bit 1 marks a plain '='; [a += 1] = b arrives without it and is refused.
        if (!(node.flags & 1)) raise(child(node).end, QStringLiteral("Only '=' operator can be used for specifying default value."));
        node.type = Type::AssignPattern;
        m_nodes[node.first] = toAssignable(child(node), isBinding);
        break;
    case Type::Chain:
        raise(node.start, QStringLiteral("Optional chaining cannot appear in left-hand side"));
    case Type::Member:
        // a.b can be assigned to but not bound, so a binding falls through to the error.
        if (!isBinding) break;
        [[fallthrough]];
    default:
        raise(node.start, QStringLiteral("Assigning to rvalue"));
    }
    return node;
}

void JsParser::toAssignableList(std::size_t from, bool isBinding)
{
    for (std::size_t i = from; i < m_scratch.size(); ++i)
        if (m_scratch[i].type != Type::Hole) m_scratch[i] = toAssignable(m_scratch[i], isBinding);
}

// Binding::None means plain assignment, where names are checked but nothing is declared. A null
// clashes set turns off the duplicate check that parameter lists need.
void JsParser::checkLValSimple(const Node &expr, Binding binding, JsNameSet *clashes)
{
    const bool isBind = binding != Binding::None;
    switch (expr.type) {
    case Type::Identifier:
        if (m_strict && isReservedWord(expr.name, true))
            raise(expr.start, QStringLiteral("%1 %2 in strict mode").arg(isBind ? QStringLiteral("Binding") : QStringLiteral("Assigning to"), toText(expr.name)));
        if (isBind) {
            if (binding == Binding::Lexical && expr.name == u"let")
                raise(expr.start, QStringLiteral("let is disallowed as a lexically bound name"));
            if (clashes && clashes->insertNew(expr.name)) raise(expr.start, QStringLiteral("Argument name clash"));
            // Binding::Outside gets the reserved word and clash checks but leaves the scopes
            // alone.
            if (binding != Binding::Outside) declareName(expr.name, binding, expr.start);
        }
        break;
    case Type::Chain:
        raise(expr.start, QStringLiteral("Optional chaining cannot appear in left-hand side"));
    case Type::Member:
        if (isBind) raise(expr.start, QStringLiteral("Binding member expression"));
        break;
    default:
        raise(expr.start, isBind ? QStringLiteral("Binding rvalue") : QStringLiteral("Assigning to rvalue"));
    }
}

// Together with checkLValInnerPattern this descends to the targets. For {a: [b = 1]} the path is
// ObjectPattern, Property, ArrayPattern, AssignPattern, then checkLValSimple on b.
void JsParser::checkLValPattern(const Node &expr, Binding binding, JsNameSet *clashes)
{
    if (expr.type == Type::ObjectPattern || expr.type == Type::ArrayPattern) {
        for (std::uint32_t i = 0; i < expr.count; ++i) {
            const Node element = m_nodes[expr.first + i];
            if (element.type != Type::Hole) checkLValInnerPattern(element, binding, clashes);
        }
        return;
    }
    checkLValSimple(expr, binding, clashes);
}

void JsParser::checkLValInnerPattern(const Node &expr, Binding binding, JsNameSet *clashes)
{
    switch (expr.type) {
    case Type::Property:
        // A property's value may itself carry a default, as in {a: b = 1}, so it goes through the
        // inner check again.
        checkLValInnerPattern(Node(child(expr)), binding, clashes);
        break;
    case Type::AssignPattern: case Type::Rest:
        checkLValPattern(Node(child(expr)), binding, clashes);
        break;
    default:
        checkLValPattern(expr, binding, clashes);
    }
}

// Nested patterns recurse through here, hence the stack guard at the top.
JsParser::Node JsParser::parseBindingAtom()
{
    guardStack();
    if (m_type == Tok::BracketL) {
        const std::uint32_t start = m_start;
        next();
        const std::size_t from = m_scratch.size();
        parseBindingList(Tok::BracketR, true, true);
        return composite(Type::ArrayPattern, start, from);
    }
    if (m_type == Tok::BraceL) return parseObject(true, nullptr);
    return parseIdent();
}

JsParser::Node JsParser::parseRestBinding()
{
    const std::uint32_t start = m_start;
    next();
    const Node argument = parseBindingAtom();
    return withChild(make(Type::Rest, start), argument);
}

// Pushes the elements onto m_scratch and leaves them there, so the caller must note the stack size
// beforehand and collect them afterwards. The opening token is already consumed.
void JsParser::parseBindingList(Tok close, bool allowEmpty, bool allowTrailingComma)
{
    bool first = true;
    while (!eat(close)) {
        if (first) first = false;
        else expect(Tok::Comma);
        if (allowEmpty && m_type == Tok::Comma) {
            // The comma is not consumed here; the next turn expects it. [,a] thus gives a Hole,
            // then a.
            m_scratch.push_back(make(Type::Hole, m_start));
        } else if (allowTrailingComma && afterTrailingComma(close)) {
            break;
        } else if (m_type == Tok::Ellipsis) {
            m_scratch.push_back(parseRestBinding());
            if (m_type == Tok::Comma) raise(m_start, QStringLiteral("Comma is not permitted after the rest element"));
            // The break skips the eat in the loop condition, so the closing token is consumed
            // here.
            expect(close);
            break;
        } else {
            m_scratch.push_back(parseMaybeDefault(m_start));
        }
    }
}

// left is given when the target has already been read. The default value is parsed for its errors
// and effects, but the AssignPattern keeps only the target as its child.
JsParser::Node JsParser::parseMaybeDefault(std::uint32_t start, const Node *left)
{
    const Node target = left ? *left : parseBindingAtom();
    if (!eat(Tok::Eq)) return target;
    parseMaybeAssign();
    return withChild(make(Type::AssignPattern, start), target);
}

// Takes the next slot of the pool, which may hold an earlier scope's data, so the name sets and
// flags are reset. firstLexical needs no reset, as hasFirstLexical guards it.
void JsParser::enterScope(std::uint16_t flags)
{
    if (m_scopeCount == m_scopes.size()) m_scopes.emplace_back();
    Scope &scope = m_scopes[m_scopeCount++];
    scope.flags = flags;
    scope.inClassFieldInit = false;
    scope.var.clear();
    scope.lexical.clear();
    scope.functions.clear();
    scope.hasFirstLexical = false;
}

void JsParser::exitScope() { --m_scopeCount; }

JsParser::Scope &JsParser::currentVarScope()
{
    for (std::size_t i = m_scopeCount; i-- > 0;)
        if (m_scopes[i].flags & ScopeVar) return m_scopes[i];
    return m_scopes[0];
}

// Arrow functions are passed over because they have no this, super or new.target of their own.
JsParser::Scope &JsParser::currentThisScope()
{
    for (std::size_t i = m_scopeCount; i-- > 0;)
        if ((m_scopes[i].flags & ScopeVar) && !(m_scopes[i].flags & ScopeArrow)) return m_scopes[i];
    return m_scopes[0];
}

bool JsParser::inFunction() { return currentVarScope().flags & ScopeFunction; }

bool JsParser::inGenerator()
{
    const Scope &scope = currentVarScope();
    return (scope.flags & ScopeGenerator) && !scope.inClassFieldInit;
}

bool JsParser::inAsync()
{
    const Scope &scope = currentVarScope();
    return (scope.flags & ScopeAsync) && !scope.inClassFieldInit;
}

// Unlike inAsync, this looks at every enclosing scope in turn until one decides: a field
// initializer or static block forbids await, and the nearest function allows it only if async.
// With neither around, only a module allows it.
bool JsParser::canAwait()
{
    for (std::size_t i = m_scopeCount; i-- > 0;) {
        const Scope &scope = m_scopes[i];
        if (scope.inClassFieldInit || (scope.flags & ScopeStaticBlock)) return false;
        if (scope.flags & ScopeFunction) return scope.flags & ScopeAsync;
    }
    return m_inModule;
}

bool JsParser::allowSuper()
{
    const Scope &scope = currentThisScope();
    return (scope.flags & ScopeSuper) || scope.inClassFieldInit;
}

bool JsParser::allowDirectSuper() { return currentThisScope().flags & ScopeDirectSuper; }

bool JsParser::allowNewDotTarget()
{
    const Scope &scope = currentThisScope();
    return (scope.flags & (ScopeFunction | ScopeStaticBlock)) || scope.inClassFieldInit;
}

bool JsParser::inClassStaticBlock() { return currentVarScope().flags & ScopeStaticBlock; }

// In function bodies and at the top of a script, functions share var's rules and may repeat; in
// blocks and at the top of a module they conflict with var.
bool JsParser::treatFunctionsAsVarInScope(const Scope &scope) const
{
    return (scope.flags & ScopeFunction) || (!m_inModule && (scope.flags & ScopeTop));
}

// Blanks the name but keeps the entry, so the list is not reshuffled.
void JsParser::removeUndefinedExport(u16 name)
{
    for (auto &entry : m_undefinedExports)
        if (entry.first == name) entry.first = {};
}

// Adds the name to the scopes its kind reaches and raises on a conflict. Lookups must come before
// the insertion, or a name would clash with itself.
void JsParser::declareName(u16 name, Binding binding, std::uint32_t position)
{
    bool redeclared = false;
    Scope &scope = currentScope();
    const auto addLexical = [&] {
        if (!scope.hasFirstLexical) {
            scope.firstLexical = name;
            scope.hasFirstLexical = true;
        }
        scope.lexical.insert(name);
    };
    if (binding == Binding::Lexical) {
        redeclared = scope.lexical.contains(name) || scope.functions.contains(name) || scope.var.contains(name);
        addLexical();
        if (m_inModule && (scope.flags & ScopeTop) && !m_undefinedExports.empty()) removeUndefinedExport(name);
    } else if (binding == Binding::SimpleCatch) {
        // No conflict test is made for a plain catch parameter.
        addLexical();
    } else if (binding == Binding::Function) {
        redeclared = treatFunctionsAsVarInScope(scope) ? scope.lexical.contains(name)
                                                       : scope.lexical.contains(name) || scope.var.contains(name);
        scope.functions.insert(name);
    } else {
        // A var is hoisted, so it is checked against and recorded in each scope out to the nearest
        // var scope. The record in the inner blocks is what makes { var x; let x; } fail.
        for (std::size_t i = m_scopeCount; i-- > 0;) {
            Scope &outer = m_scopes[i];
            // The exception allows catch (e) { var e; }, where the var may reuse the simple catch
            // parameter.
            if ((outer.lexical.contains(name) && !((outer.flags & ScopeSimpleCatch) && outer.firstLexical == name))
                || (!treatFunctionsAsVarInScope(outer) && outer.functions.contains(name))) {
                redeclared = true;
                break;
            }
            outer.var.insert(name);
            if (m_inModule && (outer.flags & ScopeTop) && !m_undefinedExports.empty()) removeUndefinedExport(name);
            if (outer.flags & ScopeVar) break;
        }
    }
    if (redeclared) raise(position, QStringLiteral("Identifier '%1' has already been declared").arg(toText(name)));
    if (m_collectTopDeclarations && m_scopeCount == 1) m_declaredAtTop.push_back({name, position});
}

// An export may precede its declaration, so an unknown name is only noted; declareName blanks it
// once declared. Repeats update the position instead of adding an entry.
void JsParser::checkLocalExport(const Node &id)
{
    const Scope &top = m_scopes[0];
    if (top.lexical.contains(id.name) || top.var.contains(id.name)) return;
    for (auto &entry : m_undefinedExports)
        if (entry.first == id.name) {
            entry.second = id.start;
            return;
        }
    m_undefinedExports.push_back({id.name, id.start});
}

void JsParser::enterClassBody()
{
    if (m_privateDepth == m_privateNames.size()) m_privateNames.emplace_back();
    PrivateNames &names = m_privateNames[m_privateDepth++];
    names.declared.clear();
    names.used.clear();
}

// A private name may be used before its declaration, so uses are settled when the class ends. In
// class A { #x; m() { class B { f(o) { o.#x; } } } }, B does not declare #x and passes the use on
// to A, which does.
void JsParser::exitClassBody()
{
    PrivateNames &names = m_privateNames[--m_privateDepth];
    for (const auto &[name, position] : names.used) {
        bool declared = false;
        for (const auto &entry : names.declared) declared = declared || entry.first == name;
        if (declared) continue;
        if (m_privateDepth == 0)
            raise(position, QStringLiteral("Private field '#%1' must be declared in an enclosing class").arg(toText(name)));
        m_privateNames[m_privateDepth - 1].used.push_back({name, position});
    }
}

// Declares a private name of the class being read; kind is 0 for a field or method, 1 and 2
// for an instance getter and setter, 3 and 4 for static ones. A getter and a setter may pair.
bool JsParser::privateNameConflicts(u16 name, std::uint8_t kind)
{
    auto &declared = m_privateNames[m_privateDepth - 1].declared;
    for (auto &entry : declared) {
        if (entry.first != name) continue;
        const std::uint8_t current = entry.second;
        if ((current == 1 && kind == 2) || (current == 2 && kind == 1) || (current == 3 && kind == 4) || (current == 4 && kind == 3)) {
            // Kind 0 pairs with nothing, so a third accessor of the same name conflicts.
            entry.second = 0;
            return false;
        }
        return true;
    }
    declared.push_back({name, kind});
    return false;
}
