// Expressions. Binary operators are read in a loop rather than by recursion per operator, so a
// long chain (a + b + c + …) takes no stack; everything that nests checks the stack it uses.

#include "text/syntax/JsParser.h"

// The end is that of the last token consumed, so this must be called after the construct's final
// token has been eaten.
JsParser::Node JsParser::make(Type type, std::uint32_t start) const
{
    Node node;
    node.type = type;
    node.start = start;
    node.end = m_lastTokEnd;
    return node;
}

// A regular expression that starts with = is first scanned as the assignment operator /=, so that
// token counts as well when its text begins with a slash.
bool JsParser::isSlash() const { return m_type == Tok::Slash || (m_type == Tok::Assign && m_input[m_start] == '/'); }

JsParser::Node JsParser::parseExpression(ForInit forInit, DestructuringErrors *errors)
{
    // mark is taken before the first operand so that a comma sequence can drop the children of all
    // its operands, as its Other node keeps none. A single expression returns before the release
    // and keeps its own.
    const std::uint32_t start = m_start;
    const std::uint32_t mark = markNodes();
    Node expr = parseMaybeAssign(forInit, errors);
    if (m_type != Tok::Comma) return expr;
    while (eat(Tok::Comma)) parseMaybeAssign(forInit, errors);
    releaseNodes(mark);
    return make(Type::Other, start);
}

// Object and array literals may turn out to be patterns, so problems valid in only one reading are
// noted as positions in errors, with -1 for none. A caller that passes errors settles them later;
// with null this call uses its own record and reports what is left before returning.
JsParser::Node JsParser::parseMaybeAssign(ForInit forInit, DestructuringErrors *errors)
{
    guardStack();
    const std::uint32_t mark = markNodes();
    if (isContextual(u"yield") && inGenerator()) return parseYield(forInit);
    DestructuringErrors own;
    const bool ownErrors = errors == nullptr;
    std::int64_t oldParenAssign = -1, oldTrailingComma = -1, oldDoubleProto = -1;
    if (errors) {
        oldParenAssign = errors->parenthesizedAssign;
        oldTrailingComma = errors->trailingComma;
        oldDoubleProto = errors->doubleProto;
        // Cleared so that the operand below is judged on its own positions. The earlier values are
        // put back at the end, which keeps the first position found when several siblings share
        // one record.
        errors->parenthesizedAssign = errors->trailingComma = -1;
    } else {
        errors = &own;
    }
    const std::uint32_t start = m_start;
    if (m_type == Tok::ParenL || m_type == Tok::Name) {
        // parseExprAtom allows an arrow function only at this offset. In `a + (b) => c` the offset
        // stays at a, so (b) is not taken as a parameter list.
        m_potentialArrowAt = m_start;
        m_potentialArrowInForAwait = forInit == ForInit::Await;
    }
    Node left = parseMaybeConditional(forInit, errors);
    if (JsTok::has(m_type, JsTok::IsAssign)) {
        const bool isEq = m_type == Tok::Eq;
        // Plain = accepts a destructuring pattern and converts the literal on its left; compound
        // operators such as += need a simple target.
        if (isEq) left = toAssignable(left, false, errors);
        if (!ownErrors) errors->parenthesizedAssign = errors->trailingComma = errors->doubleProto = -1;
        // Only a default inside this left side is settled by the assignment. In `[{a = 1} = {}]`
        // the position 4 is not below left.start 1, so it is cleared. In `({a = 1}, {b = 2} = c)`
        // it is 4 against 10, so the first object's error stays.
        if (errors->shorthandAssign >= left.start) errors->shorthandAssign = -1;
        if (isEq) checkLValPattern(left);
        else checkLValSimple(left);
        next();
        // The recursion makes assignment group to the right, and passing no errors means the right
        // side settles its own.
        parseMaybeAssign(forInit);
        if (oldDoubleProto > -1) errors->doubleProto = oldDoubleProto;
        if (!isEq) releaseNodes(mark); // a simple target: no children to keep
        Node node = make(Type::Assign, start);
        // 1 marks plain =, which sets it apart from compound assignment.
        node.flags = isEq ? 1 : 0;
        return withChild(node, left);
    }
    // Nobody further out can turn this expression into a pattern, so a leftover such as the
    // default in `{a = 1}` is reported now.
    if (ownErrors) checkExpressionErrors(errors, true);
    if (oldParenAssign > -1) errors->parenthesizedAssign = oldParenAssign;
    if (oldTrailingComma > -1) errors->trailingComma = oldTrailingComma;
    if (!keepsChildren(left.type)) releaseNodes(mark);
    return left;
}

JsParser::Node JsParser::parseMaybeConditional(ForInit forInit, DestructuringErrors *errors)
{
    const std::uint32_t start = m_start;
    const Node expr = parseExprOps(forInit, errors);
    // With a pattern-only form pending, the expression returns untouched so that parseMaybeAssign
    // can look for the = that would settle it.
    if (checkExpressionErrors(errors, false)) return expr;
    if (!eat(Tok::Question)) return expr;
    // The middle branch gets no forInit: between ? and : the `in` operator is allowed even in a
    // for header. The last branch inherits the restriction.
    parseMaybeAssign();
    expect(Tok::Colon);
    parseMaybeAssign(forInit);
    return make(Type::Other, start);
}

JsParser::Node JsParser::parseExprOps(ForInit forInit, DestructuringErrors *errors)
{
    const std::uint32_t start = m_start;
    const Node expr = parseMaybeUnary(errors, false, false, forInit);
    if (checkExpressionErrors(errors, false)) return expr;
    // A bare arrow function cannot be an operand. In `(x => x) || y` the node starts at 1 while
    // start is 0, because parentheses return the inner node, so the operator is still read.
    if (expr.start == start && expr.type == Type::Arrow) return expr;
    return parseExprOp(expr, start, -1, forInit);
}

// Precedence climbing: the loop joins operators to the left, and the recursive call takes only
// those that bind tighter than the current one. In `a - b - c` the call for b gets the precedence
// of - as its minimum, stops at the second -, and a - b becomes the new left side.
JsParser::Node JsParser::parseExprOp(Node left, std::uint32_t leftStart, int minPrecedence, ForInit forInit)
{
    for (;;) {
        int precedence = JsTok::binop(m_type);
        // In a for header `in` belongs to the loop, so it ends the expression there.
        if (precedence < 0 || (forInit != ForInit::No && m_type == Tok::In) || precedence <= minPrecedence) return left;
        const bool logical = m_type == Tok::LogicalOr || m_type == Tok::LogicalAnd;
        const bool coalesce = m_type == Tok::Coalesce;
        if (coalesce) precedence = JsTok::binop(Tok::LogicalAnd);
        next();
        const std::uint32_t rightStart = m_start;
        const Node right = parseExprOp(parseMaybeUnary(nullptr, false, false, forInit), rightStart, precedence, forInit);
        // `#x in o` is folded into an Other node when `in` binds tighter than the current
        // operator. A bare private name left here means it did not, as in `1 + #x in o`.
        if (right.type == Type::PrivateName)
            raise(right.start, QStringLiteral("Private identifier can only be left side of binary expression"));
        left = make(Type::Other, leftStart);
        if ((logical && m_type == Tok::Coalesce) || (coalesce && (m_type == Tok::LogicalOr || m_type == Tok::LogicalAnd)))
            raise(m_start, QStringLiteral("Logical expressions and coalesce expressions cannot be mixed. Wrap either by parentheses"));
    }
}

// sawUnary says a prefix operator already applies, which forbids ** after the operand. incDec says
// the operand belongs to ++ or --, and leaves a following ** to the outer call.
JsParser::Node JsParser::parseMaybeUnary(DestructuringErrors *errors, bool sawUnary, bool incDec, ForInit forInit)
{
    guardStack();
    const std::uint32_t start = m_start;
    Node expr;
    if (isContextual(u"await") && canAwait()) {
        expr = parseAwait(forInit);
        sawUnary = true;
    } else if (JsTok::has(m_type, JsTok::IsPrefix)) {
        const bool update = m_type == Tok::IncDec;
        const bool isDelete = m_type == Tok::Delete;
        next();
        const Node argument = parseMaybeUnary(nullptr, true, update, forInit);
        checkExpressionErrors(errors, true);
        // An update needs a simple target and leaves sawUnary alone, so `++a ** 2` is accepted
        // while `-a ** 2` is refused. The delete tests also catch `delete (x)`, since parentheses
        // return the identifier itself, and `delete a?.#x`, since a chain carries the private flag
        // of its last member.
        if (update) checkLValSimple(argument);
        else if (m_strict && isDelete && argument.type == Type::Identifier)
            raise(start, QStringLiteral("Deleting local variable in strict mode"));
        else if (isDelete && (argument.type == Type::Member || argument.type == Type::Chain) && (argument.flags & PrivateProperty))
            raise(start, QStringLiteral("Private fields can not be deleted"));
        else sawUnary = true;
        expr = make(Type::Other, start);
    } else if (!sawUnary && m_type == Tok::PrivateId) {
        // A private name can stand alone only as the left side of `in`, inside a class. A for
        // header excludes that operator, so the name is refused there too.
        if (forInit != ForInit::No || m_privateDepth == 0) unexpected();
        expr = parsePrivateIdent();
        if (m_type != Tok::In) unexpected();
    } else {
        expr = parseExprSubscripts(errors, forInit);
        if (checkExpressionErrors(errors, false)) return expr;
        // A line break before ++ or -- ends the expression, so the operator goes to what follows.
        while (JsTok::has(m_type, JsTok::IsPostfix) && !canInsertSemicolon()) {
            checkLValSimple(expr);
            next();
            expr = make(Type::Other, start);
        }
    }
    // The right side is read by this same method, so ** groups to the right: `2 ** 3 ** 2` reads 3
    // ** 2 first. It starts with sawUnary false, which makes `2 ** -1` valid.
    if (incDec || !eat(Tok::StarStar)) return expr;
    // eat() has moved on, so the last token's start is the position of the ** itself.
    if (sawUnary) unexpected(m_lastTokStart);
    const Node right = parseMaybeUnary(nullptr, false, false, forInit);
    if (right.type == Type::PrivateName)
        raise(right.start, QStringLiteral("Private identifier can only be left side of binary expression"));
    return make(Type::Other, start);
}

JsParser::Node JsParser::parseExprSubscripts(DestructuringErrors *errors, ForInit forInit)
{
    const std::uint32_t start = m_start;
    const Node expr = parseExprAtom(errors, forInit);
    // An arrow function takes no subscripts unless the last token is a closing parenthesis. `(a =>
    // a)(1)` is a call, but after the brace in `() => {}` a parenthesis is not read as arguments.
    if (expr.type == Type::Arrow && !(m_lastTokEnd == m_lastTokStart + 1 && m_input[m_lastTokStart] == ')')) return expr;
    const Node result = parseSubscripts(expr, start, false, forInit);
    // A member expression is a valid target whatever its object is, so positions noted inside it
    // no longer matter. In `[(a = 1).b] = c` the parenthesis at 1 is recorded, then cleared
    // because the member also starts at 1.
    if (errors && result.type == Type::Member) {
        if (errors->parenthesizedAssign >= result.start) errors->parenthesizedAssign = -1;
        if (errors->parenthesizedBind >= result.start) errors->parenthesizedBind = -1;
        if (errors->trailingComma >= result.start) errors->trailingComma = -1;
    }
    return result;
}

JsParser::Node JsParser::parseSubscripts(Node base, std::uint32_t start, bool noCalls, ForInit forInit)
{
    // `async (…)` may be a call or the head of an async arrow. The word must be unescaped, which
    // the source length of 5 shows, not in parentheses, which the matching end shows, on the same
    // line as the next token, and where an arrow may start.
    const bool maybeAsyncArrow = base.type == Type::Identifier && base.name == u"async" && m_lastTokEnd == base.end
                                 && !canInsertSemicolon() && base.end - base.start == 5 && m_potentialArrowAt == base.start;
    bool optionalChained = false;
    for (;;) {
        const bool optional = eat(Tok::QuestionDot);
        if (noCalls && optional)
            raise(m_lastTokStart, QStringLiteral("Optional chaining cannot appear in the callee of new expressions"));
        const bool computed = eat(Tok::BracketL);
        Node element;
        // After ?. a name follows without a dot; a parenthesis or a backquote there falls through
        // to the call and template branches.
        if (computed || (optional && m_type != Tok::ParenL && m_type != Tok::BackQuote) || eat(Tok::Dot)) {
            bool privateProperty = false;
            if (computed) {
                parseExpression();
                expect(Tok::BracketR);
            } else if (m_type == Tok::PrivateId && base.type != Type::Super) {
                parsePrivateIdent();
                privateProperty = true;
            } else {
                parseIdent(true);
            }
            element = make(Type::Member, start);
            // Remembered so that parseMaybeUnary can refuse to delete a private member.
            element.flags = privateProperty ? PrivateProperty : 0;
        } else if (!noCalls && eat(Tok::ParenL)) {
            DestructuringErrors errors;
            const std::uint32_t oldYieldPos = m_yieldPos, oldAwaitPos = m_awaitPos, oldAwaitIdentPos = m_awaitIdentPos;
            // Zero means none seen. Clearing these lets the arrow check look only at yield and
            // await inside this list.
            m_yieldPos = m_awaitPos = m_awaitIdentPos = 0;
            const std::size_t arguments = m_scratch.size();
            parseExprList(Tok::ParenR, true, false, &errors);
            // The arguments are already on m_scratch from index `arguments`, so
            // parseArrowExpression can reuse them as parameters without reading the text again.
            if (maybeAsyncArrow && !optional && !canInsertSemicolon() && eat(Tok::Arrow)) {
                checkPatternErrors(&errors, false);
                checkYieldAwaitInDefaultParams();
                if (m_awaitIdentPos > 0)
                    raise(m_awaitIdentPos, QStringLiteral("Cannot use 'await' as identifier inside an async function"));
                m_yieldPos = oldYieldPos;
                m_awaitPos = oldAwaitPos;
                m_awaitIdentPos = oldAwaitIdentPos;
                return parseArrowExpression(start, arguments, true, forInit);
            }
            checkExpressionErrors(&errors, true);
            // For a call, positions found in the arguments count for the enclosing construct as
            // well, with the earlier one winning. The arrow branch above restores the old values
            // alone.
            m_yieldPos = oldYieldPos ? oldYieldPos : m_yieldPos;
            m_awaitPos = oldAwaitPos ? oldAwaitPos : m_awaitPos;
            m_awaitIdentPos = oldAwaitIdentPos ? oldAwaitIdentPos : m_awaitIdentPos;
            m_scratch.resize(arguments);
            element = make(Type::Other, start);
        } else if (m_type == Tok::BackQuote) {
            if (optional || optionalChained)
                raise(m_start, QStringLiteral("Optional chaining cannot appear in the tag of tagged template expressions"));
            parseTemplate(true);
            element = make(Type::Other, start);
        } else {
            // One ?. turns the whole run into a chain, so `a?.b.c` is wrapped once at its end, not
            // at each link.
            if (!optionalChained) return base;
            Node chain = make(Type::Chain, start);
            chain.flags = base.type == Type::Member ? base.flags : 0;
            return chain;
        }
        if (optional) optionalChained = true;
        base = element;
    }
}

JsParser::Node JsParser::parseExprAtom(DestructuringErrors *errors, ForInit forInit, bool forNew)
{
    guardStack();
    // The scanner may have read the slash as a division operator; where an operand is expected it
    // must start a regular expression, so the token is read again.
    if (isSlash()) readRegexp();
    const bool canBeArrow = m_potentialArrowAt == m_start;
    const std::uint32_t start = m_start;
    switch (m_type) {
    case Tok::Super:
        if (!allowSuper()) raise(m_start, QStringLiteral("'super' keyword outside a method"));
        next();
        // next() has already passed `super`, so the kind of use is known from the following token,
        // while the error still points at start.
        if (m_type == Tok::ParenL && !allowDirectSuper()) raise(start, QStringLiteral("super() call outside constructor of a subclass"));
        if (m_type != Tok::Dot && m_type != Tok::BracketL && m_type != Tok::ParenL) unexpected();
        return make(Type::Super, start);
    case Tok::This:
        next();
        return make(Type::Other, start);
    case Tok::Name: {
        // Taken before parseIdent, which moves on to the next token and its own escape flag. An
        // escaped async is an ordinary name.
        const bool containsEsc = m_containsEsc;
        Node id = parseIdent(false);
        if (!containsEsc && id.name == u"async" && !canInsertSemicolon() && eat(Tok::Function))
            return parseFunction(start, 0, true, forInit);
        if (canBeArrow && !canInsertSemicolon()) {
            if (eat(Tok::Arrow)) {
                // The single parameter is handed over on m_scratch, the same way a parenthesized
                // list is, with its index marking where the list begins.
                const std::size_t params = m_scratch.size();
                m_scratch.push_back(id);
                return parseArrowExpression(start, params, false, forInit);
            }
            // `async x => …` is recognised here. In a for await header `async of` is left alone,
            // so that `of` can serve the loop.
            if (id.name == u"async" && m_type == Tok::Name && !containsEsc
                && (!m_potentialArrowInForAwait || m_value != u"of" || m_containsEsc)) {
                id = parseIdent(false);
                if (canInsertSemicolon() || !eat(Tok::Arrow)) unexpected();
                const std::size_t params = m_scratch.size();
                m_scratch.push_back(id);
                return parseArrowExpression(start, params, true, forInit);
            }
        }
        return id;
    }
    case Tok::Regexp: case Tok::Num:
        return parseLiteral(Type::Literal);
    case Tok::String:
        return parseLiteral(Type::StringLiteral);
    case Tok::Null: case Tok::True: case Tok::False:
        next();
        return make(Type::Literal, start);
    case Tok::ParenL: {
        const Node expr = parseParenAndDistinguish(canBeArrow, forInit);
        if (errors) {
            // `(a)` and `(a.b)` may still be assigned to, so they record only parenthesizedBind.
            // Something like `({a})` records both positions.
            if (errors->parenthesizedAssign < 0 && expr.type != Type::Identifier && expr.type != Type::Member)
                errors->parenthesizedAssign = start;
            if (errors->parenthesizedBind < 0) errors->parenthesizedBind = start;
        }
        return expr;
    }
    case Tok::BracketL: {
        next();
        const std::size_t from = m_scratch.size();
        // The elements share the caller's errors, since the array may become a pattern; empty
        // slots are allowed.
        parseExprList(Tok::BracketR, true, true, errors);
        return composite(Type::Array, start, from);
    }
    case Tok::BraceL:
        return parseObject(false, errors);
    case Tok::Function:
        next();
        return parseFunction(start, 0, false);
    case Tok::Class:
        return parseClass(start, 0);
    case Tok::New:
        return parseNew();
    case Tok::BackQuote:
        return parseTemplate(false);
    case Tok::Import:
        return parseExprImport(forNew);
    default:
        unexpected();
    }
}

// forNew rules out the call form, so in `new import(x)` a dot is required where the parenthesis
// stands.
JsParser::Node JsParser::parseExprImport(bool forNew)
{
    const std::uint32_t start = m_start;
    if (m_containsEsc) raise(m_start, QStringLiteral("Escape sequence in keyword import"));
    parseIdent(true);
    if (m_type == Tok::ParenL && !forNew) {
        next();
        parseMaybeAssign();
        if (!eat(Tok::ParenR)) {
            // Exactly one argument is accepted. The comma's position is kept before eating it, so
            // `import(a,)` gets its own message and `import(a, b)` is reported at the comma.
            const std::uint32_t errorPos = m_start;
            if (eat(Tok::Comma) && eat(Tok::ParenR)) raise(errorPos, QStringLiteral("Trailing comma is not allowed in import()"));
            unexpected(errorPos);
        }
        return make(Type::Other, start);
    }
    if (m_type != Tok::Dot) unexpected();
    next();
    const bool containsEsc = m_containsEsc;
    const Node property = parseIdent(true);
    if (property.name != u"meta")
        raise(property.start, QStringLiteral("The only valid meta property for import is 'import.meta'"));
    if (containsEsc) raise(start, QStringLiteral("'import.meta' must not contain escaped characters"));
    if (!m_inModule) raise(start, QStringLiteral("Cannot use 'import.meta' outside a module"));
    return make(Type::Other, start);
}

JsParser::Node JsParser::parseLiteral(Type type)
{
    Node node;
    node.type = type;
    node.start = m_start;
    node.end = m_end;
    // The name is the raw source text, with quotes and escapes as written; callers that need the
    // value of a string use decodedString. It is taken before next() changes m_start and m_end.
    node.name = u16(m_input + m_start, m_end - m_start);
    next();
    return node;
}

// One pass serves both a parenthesized expression and an arrow's parameter list. Items gather on
// m_scratch from `from`, doubtful forms are noted in errors, and the token after the closing
// parenthesis decides which checks apply.
JsParser::Node JsParser::parseParenAndDistinguish(bool canBeArrow, ForInit forInit)
{
    const std::uint32_t start = m_start;
    next();
    const std::uint32_t innerStart = m_start;
    const std::size_t from = m_scratch.size();
    bool first = true, lastIsComma = false;
    DestructuringErrors errors;
    const std::uint32_t oldYieldPos = m_yieldPos, oldAwaitPos = m_awaitPos;
    std::int64_t spreadStart = -1;
    m_yieldPos = m_awaitPos = 0;
    while (m_type != Tok::ParenR) {
        if (first) first = false;
        else expect(Tok::Comma);
        // A trailing comma is legal only for parameters, so it is remembered until the arrow is or
        // isn't found.
        if (afterTrailingComma(Tok::ParenR, true)) {
            lastIsComma = true;
            break;
        }
        if (m_type == Tok::Ellipsis) {
            spreadStart = m_start;
            m_scratch.push_back(parseRestBinding());
            if (m_type == Tok::Comma) raise(m_start, QStringLiteral("Comma is not permitted after the rest element"));
            break;
        }
        m_scratch.push_back(parseMaybeAssign(ForInit::No, &errors));
    }
    const std::uint32_t innerEnd = m_lastTokEnd;
    expect(Tok::ParenR);
    if (canBeArrow && !canInsertSemicolon() && eat(Tok::Arrow)) {
        checkPatternErrors(&errors, false);
        checkYieldAwaitInDefaultParams();
        m_yieldPos = oldYieldPos;
        m_awaitPos = oldAwaitPos;
        return parseArrowExpression(start, from, false, forInit);
    }
    // Without an arrow, `()` and `(a,)` have no meaning as expressions. The last token is the
    // closing parenthesis, so the error points there.
    if (m_scratch.size() == from || lastIsComma) unexpected(m_lastTokStart);
    if (spreadStart >= 0) unexpected(spreadStart);
    checkExpressionErrors(&errors, true);
    m_yieldPos = oldYieldPos ? oldYieldPos : m_yieldPos;
    m_awaitPos = oldAwaitPos ? oldAwaitPos : m_awaitPos;
    // A single item keeps its own node and inner start. Several become one childless node over the
    // inner text: for `(a, b)` it runs from 1 to 5.
    Node value = m_scratch[from];
    if (m_scratch.size() - from > 1) {
        value = Node();
        value.start = innerStart;
        value.end = innerEnd;
    }
    m_scratch.resize(from);
    return value;
}

JsParser::Node JsParser::parseNew()
{
    if (m_containsEsc) raise(m_start, QStringLiteral("Escape sequence in keyword new"));
    const std::uint32_t start = m_start;
    parseIdent(true);
    if (eat(Tok::Dot)) {
        const bool containsEsc = m_containsEsc;
        const Node property = parseIdent(true);
        if (property.name != u"target")
            raise(property.start, QStringLiteral("The only valid meta property for new is 'new.target'"));
        if (containsEsc) raise(start, QStringLiteral("'new.target' must not contain escaped characters"));
        if (!allowNewDotTarget())
            raise(start, QStringLiteral("'new.target' can only be used in functions and class static block"));
        return make(Type::Other, start);
    }
    const std::uint32_t calleeStart = m_start;
    // With noCalls set the callee stops before a parenthesis, so in `new a.b(c)` the arguments
    // belong to `new`. They may be missing, as in `new a`.
    parseSubscripts(parseExprAtom(nullptr, ForInit::No, true), calleeStart, true, ForInit::No);
    if (eat(Tok::ParenL)) {
        const std::size_t from = m_scratch.size();
        parseExprList(Tok::ParenR, true, false, nullptr);
        // Nothing keeps the arguments as children, so m_scratch goes back to its former size.
        m_scratch.resize(from);
    }
    return make(Type::Other, start);
}

// Text chunks and embedded expressions alternate, beginning and ending with a chunk that may be
// empty.
JsParser::Node JsParser::parseTemplate(bool isTagged)
{
    const std::uint32_t start = m_start;
    readTemplateToken();
    bool tail = parseTemplateElement(isTagged);
    while (!tail) {
        expect(Tok::DollarBraceL);
        parseExpression();
        // The brace is tested but not consumed by next(), which would scan the following template
        // text as code; readTemplateToken carries on from it instead.
        if (m_type != Tok::BraceR) unexpected();
        readTemplateToken();
        tail = parseTemplateElement(isTagged);
    }
    next();
    return make(Type::Other, start);
}

// Returns true when the chunk ended at the closing backquote. A tagged template may hold a
// malformed escape, an untagged one may not.
bool JsParser::parseTemplateElement(bool isTagged)
{
    if (m_type == Tok::Eof) raise(m_length, QStringLiteral("Unterminated template literal"));
    if (m_type == Tok::InvalidTemplate && !isTagged)
        raise(m_start, QStringLiteral("Bad escape sequence in untagged template literal"));
    readTemplateEnd();
    return m_type == Tok::BackQuote;
}

JsParser::Node JsParser::parseObject(bool isPattern, DestructuringErrors *errors)
{
    const std::uint32_t start = m_start;
    next();
    const std::size_t from = m_scratch.size();
    bool hadProto = false;
    parseBracedList([&] {
        bool isProto = false;
        const Node property = parseProperty(isPattern, errors, isProto);
        // isProto is set only by the `key: value` form, so shorthand, methods and computed keys
        // don't count as duplicates.
        if (!isPattern && isProto) {
            if (hadProto) {
                // raise does not return, so errors is not null on the next line. With a record the
                // fault is deferred, because a repeated __proto__ is allowed if the object becomes
                // a pattern.
                if (!errors) raise(property.keyStart, QStringLiteral("Redefinition of __proto__ property"));
                if (errors->doubleProto < 0) errors->doubleProto = property.keyStart;
            }
            hadProto = true;
        }
        m_scratch.push_back(property);
    });
    return composite(isPattern ? Type::ObjectPattern : Type::Object, start, from);
}

// Called once `async` has been read as a key. In `{async: 1}`, `{async, b}` and `{async() {}}` the
// next token is not a name start or a star, so async stays the key; a line break has the same
// effect.
bool JsParser::isAsyncProp(const Node &key, bool computed) const
{
    return !computed && key.type == Type::Identifier && key.name == u"async"
           && (m_type == Tok::Name || m_type == Tok::Num || m_type == Tok::String || m_type == Tok::BracketL
               || JsTok::isKeyword(m_type) || m_type == Tok::Star)
           && !lineBreakBetween(m_lastTokEnd, m_start);
}

JsParser::Node JsParser::parseProperty(bool isPattern, DestructuringErrors *errors, bool &isProto)
{
    const std::uint32_t start = m_start;
    if (eat(Tok::Ellipsis)) {
        if (isPattern) {
            // A rest element in a binding pattern takes a plain identifier, while a spread takes
            // an expression.
            const Node argument = parseIdent(false);
            if (m_type == Tok::Comma) raise(m_start, QStringLiteral("Comma is not permitted after the rest element"));
            return withChild(make(Type::Rest, start), argument);
        }
        const Node argument = parseMaybeAssign(ForInit::No, errors);
        // A comma after a spread is fine in a literal but not in a pattern, so only its position
        // is noted.
        if (m_type == Tok::Comma && errors && errors->trailingComma < 0) errors->trailingComma = m_start;
        return withChild(make(Type::Spread, start), argument);
    }
    bool isGenerator = !isPattern && eat(Tok::Star);
    bool isAsync = false;
    // Read before the key is consumed, while the flag still belongs to it; an escaped async, get
    // or set is then no modifier.
    const bool containsEsc = m_containsEsc;
    std::uint32_t keyStart = 0;
    bool computed = false;
    Node key = parsePropertyName(keyStart, computed);
    if (!isPattern && !containsEsc && !isGenerator && isAsyncProp(key, computed)) {
        isAsync = true;
        isGenerator = eat(Tok::Star);
        key = parsePropertyName(keyStart, computed);
    }
    if ((isGenerator || isAsync) && m_type == Tok::Colon) unexpected();
    // finish must run after the value has been parsed, since make takes the property's end from
    // the last token.
    const auto finish = [&](std::uint8_t flags, const Node &value) {
        Node property = make(Type::Property, start);
        property.flags = flags | (computed ? Computed : 0);
        property.keyStart = keyStart;
        return withChild(property, value);
    };
    const auto keyName = [&]() -> QString {
        if (computed) return {};
        if (key.type == Type::StringLiteral) return decodedString(key.start, key.end);
        return toText(key.name); // a name, or a number as written
    };
    if (eat(Tok::Colon)) {
        const Node value = isPattern ? parseMaybeDefault(m_start) : parseMaybeAssign(ForInit::No, errors);
        // The decoded key is compared, so `"__proto__": x` counts as well.
        if (!computed && (key.type == Type::Identifier || key.type == Type::StringLiteral))
            isProto = keyName() == QLatin1String("__proto__");
        if (!computed) noteOutlineFunction(value, OutlineEntry::Method, keyName(), keyStart);
        return finish(0, value);
    }
    if (m_type == Tok::ParenL) {
        if (isPattern) unexpected();
        if (!computed) addOutline(OutlineEntry::Method, keyName(), keyStart);
        ParamsShape params;
        return finish(Method, parseMethod(isGenerator, isAsync, false, params));
    }
    // The colon and parenthesis cases have been handled above, so with a comma, a closing brace or
    // = also excluded, get or set must be followed by an accessor's name.
    if (!isPattern && !containsEsc && !computed && key.type == Type::Identifier && (key.name == u"get" || key.name == u"set")
        && m_type != Tok::Comma && m_type != Tok::BraceR && m_type != Tok::Eq) {
        if (isGenerator || isAsync) unexpected();
        const bool getter = key.name == u"get";
        key = parsePropertyName(keyStart, computed);
        if (!computed) addOutline(OutlineEntry::Method, keyName(), keyStart);
        ParamsShape params;
        const Node value = parseMethod(false, false, false, params);
        if (getter && params.count != 0) raise(value.start, QStringLiteral("getter should have no params"));
        if (!getter && params.count != 1) raise(value.start, QStringLiteral("setter should have exactly one param"));
        if (!getter && params.firstIsRest) raise(params.firstStart, QStringLiteral("Setter cannot use rest params"));
        return finish(getter ? Getter : Setter, value);
    }
    // What remains is shorthand, which needs a plain identifier: `{1}`, `{"a"}` and `{[a]}` fail
    // here.
    if (computed || key.type != Type::Identifier) unexpected();
    if (isGenerator || isAsync) unexpected();
    checkUnreserved(key.name, key.start);
    if (key.name == u"await" && !m_awaitIdentPos) m_awaitIdentPos = start;
    Node value = key;
    if (isPattern) {
        value = parseMaybeDefault(start, &key);
    } else if (m_type == Tok::Eq && errors) {
        // `{a = 1}` is valid only as a pattern, so the first such = is recorded for the caller to
        // settle. Without a record the = is left unread.
        if (errors->shorthandAssign < 0) errors->shorthandAssign = m_start;
        value = parseMaybeDefault(start, &key);
    }
    return finish(Shorthand, value);
}

// For a computed key keyStart lies after the bracket, at the expression; otherwise it is the key's
// own first character.
JsParser::Node JsParser::parsePropertyName(std::uint32_t &keyStart, bool &computed)
{
    if (eat(Tok::BracketL)) {
        computed = true;
        keyStart = m_start;
        const Node key = parseMaybeAssign();
        expect(Tok::BracketR);
        return key;
    }
    computed = false;
    keyStart = m_start;
    if (m_type == Tok::Num) return parseLiteral(Type::Literal);
    if (m_type == Tok::String) return parseLiteral(Type::StringLiteral);
    return parseIdent(true);
}

// Expects the arrow to have been eaten and the parameters to lie on m_scratch from index params
// on. They are converted to binding patterns before the body is parsed, and the stack is then cut
// back to that index.
JsParser::Node JsParser::parseArrowExpression(std::uint32_t start, std::size_t params, bool isAsync, ForInit forInit)
{
    const FreshPositions positions(*this);
    enterScope(ScopeFunction | ScopeArrow | (isAsync ? ScopeAsync : 0));
    toAssignableList(params, true);
    parseFunctionBody(start, params, true, false, forInit, nullptr);
    m_scratch.resize(params);
    return make(Type::Arrow, start);
}

// Eats the closing token and leaves the items on m_scratch; the caller notes the size beforehand
// and removes or packs them.
void JsParser::parseExprList(Tok close, bool allowTrailingComma, bool allowEmpty, DestructuringErrors *errors)
{
    bool first = true;
    while (!eat(close)) {
        if (!first) {
            expect(Tok::Comma);
            if (allowTrailingComma && afterTrailingComma(close)) break;
        } else {
            first = false;
        }
        // The comma is not eaten here but by the expect on the next round, so `[a,,b]` gives a, a
        // hole and b.
        if (allowEmpty && m_type == Tok::Comma) {
            m_scratch.push_back(make(Type::Hole, m_start));
        } else if (m_type == Tok::Ellipsis) {
            m_scratch.push_back(parseSpread(errors));
            if (errors && m_type == Tok::Comma && errors->trailingComma < 0) errors->trailingComma = m_start;
        } else {
            m_scratch.push_back(parseMaybeAssign(ForInit::No, errors));
        }
    }
}

JsParser::Node JsParser::parseSpread(DestructuringErrors *errors)
{
    const std::uint32_t start = m_start;
    next();
    const Node argument = parseMaybeAssign(ForInit::No, errors);
    return withChild(make(Type::Spread, start), argument);
}

// liberal accepts words that are reserved elsewhere, as after a dot or as a property key.
// Otherwise the name is checked, and the first `await` used as an identifier is recorded, since an
// async arrow may be recognised later.
JsParser::Node JsParser::parseIdent(bool liberal)
{
    if (m_type != Tok::Name && !JsTok::isKeyword(m_type)) unexpected();
    Node id;
    id.type = Type::Identifier;
    id.start = m_start;
    id.name = m_value;
    m_type = Tok::Name; // a keyword read as a name: no escape check
    next(liberal);
    id.end = m_lastTokEnd;
    if (!liberal) {
        checkUnreserved(id.name, id.start);
        if (id.name == u"await" && !m_awaitIdentPos) m_awaitIdentPos = id.start;
    }
    return id;
}

// The checks that depend on the surrounding scope come first, so yield, await and arguments get
// their specific messages before the general ones. Keywords must be tested too, because parseIdent
// takes keyword tokens.
void JsParser::checkUnreserved(u16 name, std::uint32_t start)
{
    // Only names of 2 to 10 lowercase letters can be restricted: most are let go at once.
    if (name.size() < 2 || name.size() > 10 || name[0] < 'a' || name[0] > 'y') return;
    if (name == u"yield" && inGenerator()) raise(start, QStringLiteral("Cannot use 'yield' as identifier inside a generator"));
    if (name == u"await" && inAsync()) raise(start, QStringLiteral("Cannot use 'await' as identifier inside an async function"));
    if (name == u"arguments" && currentThisScope().inClassFieldInit)
        raise(start, QStringLiteral("Cannot use 'arguments' in class field initializer"));
    if ((name == u"arguments" || name == u"await") && inClassStaticBlock())
        raise(start, QStringLiteral("Cannot use %1 in class static initialization block").arg(toText(name)));
    if (JsTok::keyword(name.data(), name.size()) != Tok::Name) raise(start, QStringLiteral("Unexpected keyword '%1'").arg(toText(name)));
    if (isReservedWord(name, false)) {
        if (!inAsync() && name == u"await") raise(start, QStringLiteral("Cannot use keyword 'await' outside an async function"));
        raise(start, QStringLiteral("The keyword '%1' is reserved").arg(toText(name)));
    }
}

// enum, await in a module, and in strict code the words kept for later editions; for a binding
// in strict code, eval and arguments too.
bool JsParser::isReservedWord(u16 name, bool binding) const
{
    // The bounds are the lengths of `let` and `implements`; they also make reading name[0] below
    // valid for an empty name.
    if (name.size() < 3 || name.size() > 10) return false;
    switch (name[0]) {
    case 'e':
        return name == u"enum" || (binding && m_strict && name == u"eval");
    case 'a':
        return (m_inModule && name == u"await") || (binding && m_strict && name == u"arguments");
    case 'i':
        return m_strict && (name == u"implements" || name == u"interface");
    case 'l':
        return m_strict && name == u"let";
    case 'p':
        return m_strict && (name == u"package" || name == u"private" || name == u"protected" || name == u"public");
    case 's':
        return m_strict && name == u"static";
    case 'y':
        return m_strict && name == u"yield";
    default:
        return false;
    }
}

JsParser::Node JsParser::parsePrivateIdent()
{
    if (m_type != Tok::PrivateId) unexpected();
    Node id;
    id.type = Type::PrivateName;
    id.start = m_start;
    id.name = m_value;
    next();
    id.end = m_lastTokEnd;
    // A depth of at least 1 is needed for the index below.
    if (m_privateDepth == 0)
        raise(id.start, QStringLiteral("Private field '#%1' must be declared in an enclosing class").arg(toText(id.name)));
    // The use is only recorded, not looked up, because a member may be declared further down the
    // class. Declarations pass through here as well, since parseClassElement reads their names
    // with this method.
    m_privateNames[m_privateDepth - 1].used.push_back({id.name, id.start});
    return id;
}

JsParser::Node JsParser::parseYield(ForInit forInit)
{
    // Only the first position is kept, with 0 meaning none; it is there for the check on default
    // parameters once an arrow is found.
    if (!m_yieldPos) m_yieldPos = m_start;
    const std::uint32_t start = m_start;
    next();
    // yield stands alone before a semicolon, a line break, or a token that can neither start an
    // expression nor be a star. The slash is tested separately, as in `yield /x/`, because it may
    // have been scanned as an operator.
    if (!(m_type == Tok::Semi || canInsertSemicolon() || (m_type != Tok::Star && !JsTok::has(m_type, JsTok::StartsExpr) && !isSlash()))) {
        eat(Tok::Star);
        parseMaybeAssign(forInit);
    }
    return make(Type::Other, start);
}

JsParser::Node JsParser::parseAwait(ForInit forInit)
{
    if (!m_awaitPos) m_awaitPos = m_start;
    const std::uint32_t start = m_start;
    next();
    // Passing sawUnary as true makes `await a ** b` an error, as for other prefix operators.
    parseMaybeUnary(nullptr, true, false, forInit);
    return make(Type::Other, start);
}

void JsParser::noteOutlineFunction(const Node &value, OutlineEntry::Kind kind, const QString &name, std::uint32_t position)
{
    // Only values that are themselves functions or classes are listed: `{a: () => 1}` adds an
    // entry for a, `{a: 1}` adds none.
    if (value.type == Type::Function || value.type == Type::Arrow || value.type == Type::Class) addOutline(kind, name, position);
}
