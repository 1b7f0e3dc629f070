// Regular expression or division?
//
// A '/' that does not start a comment opens a regular expression literal or is a division, and
// only the grammar can tell which. Rather than parse, the lexer remembers what came before:
// - after a value (a name, number, string, template, regex, ']', '++', '--', a ')' ending a call
//   or a group, a '}' ending an object literal) it divides: `a / b / c`, `f(x)/ 2`;
// - where an expression may begin (start of text, any operator, '(', ',', ';', and words such as
//   return, typeof, in, case, new) it opens a regex: `x = /re/g`, `return /re/`.
// Two closing brackets need memory, kept on a stack of open brackets:
// - the ')' that ends the head of if, while, for or with is followed by a statement, so a regex
//   may come next: `if (x) /re/.test(y)`; each '(' records whether such a word opened it;
// - a '}' ends a block (a statement follows) or an object literal (a value); each '{' records
//   which, judged from the token before it. The same stack holds '${' so that '}' resumes the
//   template.
// A name after '.' or '?.' is a property even when it spells a keyword: `a.return / 2`.
// A would-be regex that finds no closing '/' on its line is taken back as a division, and no
// other regex is tried before that line ends, which keeps every input linear.
//
// yield and await are keywords only inside generator and async bodies (await also anywhere in
// a module); elsewhere they are names, and a '/' after them divides. The heads that make such a
// body (function*, async function, async and * methods, async arrows) are noted as they pass,
// and the body's '{' is pushed with its kind. A '++' or '--' after a line break is a prefix:
// an expression follows it. Whether the text is a module is known only once a top-level import
// or export is met: from there on the text is read as a module, and only when something before
// it was read as a script only would (<!-- and --> comments, await as a name) does a second pass
// read it all as a module: at most two passes, still linear.
//
// The reading can pause at a token boundary and go on later, in the same piece of text or from
// the state taken there (JsLexerReading.cpp). What a token's reading looks at beyond its end is
// noted, so that the reading of a piece never returns what the text past the piece could change.

#include "native/tokenizer/JsLexer.h"
#include "native/tokenizer/JsCharacters.h"

#include <QChar>
#include <array>

namespace {

enum CharFlag : quint8 {
    IdStart = 1 << 0,
    IdPart = 1 << 1,
    Digit = 1 << 2,
    HexDigit = 1 << 3,
    StringStop = 1 << 4,   // ends the plain run of a quoted string
    RegexStop = 1 << 5,    // ends the plain run of a regex body
    TemplateStop = 1 << 6, // ends the plain run of a template
    Blank = 1 << 7,
};

constexpr std::array<quint8, 128> makeCharFlags()
{
    std::array<quint8, 128> flags{};
    for (int c = 'a'; c <= 'z'; ++c) flags[c] |= IdStart | IdPart;
    for (int c = 'A'; c <= 'Z'; ++c) flags[c] |= IdStart | IdPart;
    flags['$'] |= IdStart | IdPart;
    flags['_'] |= IdStart | IdPart;
    for (int c = '0'; c <= '9'; ++c) flags[c] |= IdPart | Digit | HexDigit;
    for (int c = 'a'; c <= 'f'; ++c) flags[c] |= HexDigit;
    for (int c = 'A'; c <= 'F'; ++c) flags[c] |= HexDigit;
    for (char c : {'\'', '"', '\\', '\n', '\r', '\0'}) flags[size_t(c)] |= StringStop;
    for (char c : {'/', '[', ']', '\\', '\n', '\r', '\0'}) flags[size_t(c)] |= RegexStop;
    for (char c : {'`', '$', '\\', '\0'}) flags[size_t(c)] |= TemplateStop;
    for (char c : {' ', '\t', '\v', '\f'}) flags[size_t(c)] |= Blank;
    return flags;
}
constexpr std::array<quint8, 128> charFlags = makeCharFlags();

constexpr bool has(char16_t c, quint8 flag) { return c < 128 && (charFlags[c] & flag); }

using JsCharacters::codePointAt;
using JsCharacters::isIdPartCodePoint;
using JsCharacters::isIdStartCodePoint;
using JsCharacters::isLineTerminator;
using JsCharacters::isUnicodeBlank;
using JsCharacters::skipAsciiIdentifier;

inline bool isBlank(char16_t c) { return has(c, Blank) || (c >= 128 && isUnicodeBlank(c)); }

inline int hexValue(char16_t c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The length of the escape \uXXXX or \u{X…} at p (p[0] is '\\') and its code point; 0 if none.
// looked is the last unit read, which leading zeros may put far on.
int identifierEscape(const char16_t *p, char32_t &cp, const char16_t *&looked)
{
    looked = p; // \uXXXX reads a few units on, within the margin
    if (p[1] != 'u') return 0;
    cp = 0;
    if (p[2] == '{') {
        const char16_t *q = p + 3;
        for (; has(*q, HexDigit); ++q) {
            cp = cp * 16 + hexValue(*q);
            if (cp > 0x10FFFF) break;
        }
        looked = q;
        return (*q == '}' && q > p + 3 && cp <= 0x10FFFF) ? int(q + 1 - p) : 0;
    }
    for (int i = 2; i < 6; ++i) {
        if (!has(p[i], HexDigit)) return 0;
        cp = cp * 16 + hexValue(p[i]);
    }
    return 6;
}

constexpr const char16_t *skipDigits(const char16_t *q, quint8 flag = Digit)
{
    while (has(*q, flag) || *q == '_') ++q;
    return q;
}

// The built-in named by an identifier spelled with escapes (`\u0061lert`). Keywords spelled so
// are plain names in JavaScript, so only built-ins count.
const JsWords::Word *escapedBuiltIn(const char16_t *from, const char16_t *to)
{
    char16_t spelled[JsWords::longestWord];
    std::size_t length = 0;
    for (const char16_t *q = from; q < to; ++length) {
        if (length == JsWords::longestWord) return nullptr;
        char32_t cp = *q;
        const char16_t *looked = q;
        q += *q == '\\' ? identifierEscape(q, cp, looked) : 1;
        if (cp >= 128) return nullptr;
        spelled[length] = char16_t(cp);
    }
    const JsWords::Word *word = JsWords::find(spelled, length);
    return word && (word->flags & JsWords::Coloured) && word->category == TokenCategory::BuiltIn ? word : nullptr;
}

} // namespace

JsLexer::Stop JsLexer::read(quint32 position)
{
    m_stopAt = pointerAt(position);
    const char16_t *nextStop = m_p; // pause at once: it sets the next stops
    for (;;) {
        if (m_p >= nextStop) {
            if (const std::optional<Stop> stop = pause()) return *stop;
            nextStop = m_nextStop;
        }
        const char16_t c = *m_p;
        if (has(c, IdStart)) {
            word();
            m_lastTokenEnd = m_p;
            continue;
        }
        switch (c) {
        case 0:
            if (m_p >= m_end) return m_last || m_ranToTextEnd ? Stop::End : Stop::Exhausted;
            ++m_p;
            continue;
        case ' ': case '\t': case '\v': case '\f': case '\n': case '\r':
            do ++m_p; while (*m_p == ' '); // indentation comes in runs
            continue;
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
            number();
            break;
        case '"': case '\'':
            stringLiteral();
            break;
        case '`':
            templateChunk(m_p, m_p + 1);
            break;
        case '/':
            if (m_p[1] == '/') {
                lineComment(m_p + 2);
                continue;
            }
            if (m_p[1] == '*') {
                blockComment();
                continue;
            }
            if (exprAllowed() && regex()) break;
            ++m_p;
            m_prev = Prev::Operator;
            break;
        case '.':
            if (has(m_p[1], Digit)) {
                number();
            } else if (m_p[1] == '.' && m_p[2] == '.') {
                m_p += 3;
                m_prev = Prev::Operator;
            } else {
                ++m_p;
                m_prev = Prev::Dot;
            }
            break;
        case '?':
            if (m_p[1] == '.' && !has(m_p[2], Digit)) {
                m_p += 2;
                m_prev = Prev::Dot;
            } else {
                ++m_p;
                m_prev = Prev::Operator;
            }
            break;
        case '(':
            push(m_prev == Prev::ControlWord ? Open::HeadParen : Open::Paren);
            ++m_p;
            m_prev = Prev::Operator;
            break;
        case ')':
            closeParen();
            break;
        case '[':
            push(Open::Bracket);
            ++m_p;
            m_prev = Prev::Operator;
            break;
        case ']':
            closeBracket();
            break;
        case '{':
            openBrace();
            break;
        case '}':
            closeBrace();
            break;
        case ';':
            ++m_p;
            m_prev = Prev::Semicolon;
            if (m_pending && m_stack.size() <= m_pendingDepth) m_pending = Plain;
            break;
        case ':':
            ++m_p;
            m_prev = Prev::Colon;
            break;
        case '=':
            if (m_p[1] == '>') {
                m_p += 2;
                m_prev = Prev::Arrow;
            } else {
                ++m_p;
                m_prev = Prev::Operator;
            }
            break;
        case '+': case '-':
            if (m_p[1] != c) {
                ++m_p;
                m_prev = Prev::Operator;
            } else if (c == '-' && m_p[2] == '>' && !m_module && atLineStart()) {
                m_scriptRuleUsed = true;
                lineComment(m_p + 3); // --> at the start of a line, as browsers read scripts
                continue;
            } else {
                incrementOrDecrement();
            }
            break;
        case '<':
            if (m_p[1] == '!' && m_p[2] == '-' && m_p[3] == '-' && !m_module) {
                m_scriptRuleUsed = true;
                lineComment(m_p + 4); // <!-- as browsers read scripts
                continue;
            }
            ++m_p;
            m_prev = Prev::Operator;
            break;
        case '*':
            star();
            break;
        case '>': case '!': case '&': case '|': case '^': case '%': case '~': case '@': case ',':
            ++m_p;
            m_prev = Prev::Operator;
            break;
        case '#': { // a private name, #field
            bool plain = true;
            if (!isIdentifierStartAt(m_p + 1)) {
                ++m_p;
                continue;
            }
            m_p = identifierEnd(m_p + 1, plain);
            m_prev = Prev::Value;
            break;
        }
        default:
            if (isIdentifierStartAt(m_p)) {
                word();
                break;
            }
            if (c >= 128 && !isLineTerminator(c) && !isUnicodeBlank(c)) {
                int units = 1;
                codePointAt(m_p, units);
                m_p += units; // a character JavaScript has no use for: skipped
            } else {
                ++m_p;
            }
            continue;
        }
        m_lastTokenEnd = m_p;
    }
}

bool JsLexer::exprAllowed() const
{
    return m_prev != Prev::Value && m_prev != Prev::CloseParen && m_prev != Prev::Dot;
}

bool JsLexer::inBlock() const
{
    return m_stack.empty() || m_stack.back() == Open::Block || m_stack.back() == Open::ExpressionBody;
}

bool JsLexer::atLineStart() const { return m_prev == Prev::Start || lineBreakBetween(m_lastTokenEnd, m_p); }

bool JsLexer::lineBreakBetween(const char16_t *from, const char16_t *to) const
{
    for (const char16_t *q = from; q < to; ++q)
        if (isLineTerminator(*q)) return true;
    return false;
}

Q_ALWAYS_INLINE void JsLexer::add(TokenCategory category, const char16_t *from, const char16_t *to)
{
    if (to > from) m_out.add(category, m_base + quint32(from - m_begin), m_base + quint32(to - m_begin));
}

bool JsLexer::isIdentifierStartAt(const char16_t *at) const
{
    char32_t cp = *at;
    if (cp == '\\') {
        const char16_t *looked = at;
        const int units = identifierEscape(at, cp, looked);
        noteRead(looked);
        if (!units) return false;
    } else if (cp >= 128) {
        int units = 1;
        cp = codePointAt(at, units);
    }
    return isIdStartCodePoint(cp);
}

const char16_t *JsLexer::identifierEnd(const char16_t *from, bool &plain) const
{
    const char16_t *q = from;
    for (;;) {
        while (has(*q, IdPart)) ++q;
        const char16_t c = *q;
        if (c == '\\') {
            char32_t cp = 0;
            const char16_t *looked = q;
            const int units = identifierEscape(q, cp, looked);
            noteRead(looked);
            if (!units || !isIdPartCodePoint(cp)) return q;
            plain = false;
            q += units;
        } else if (c >= 128) {
            int units = 1;
            if (!isIdPartCodePoint(codePointAt(q, units))) return q;
            plain = false;
            q += units;
        } else {
            return q;
        }
    }
}

// Where the multi-word entry whose first word ends at from ends, or nullptr: each further word
// must follow blanks (not line breaks) and stand whole.
const char16_t *JsLexer::phraseEnd(const char16_t *from, std::initializer_list<std::u16string_view> words) const
{
    const char16_t *q = from;
    const auto fail = [&] {
        noteRead(q + 1); // the unit after too, for a surrogate pair
        return nullptr;
    };
    for (const auto word : words) {
        if (!isBlank(*q)) return fail();
        while (isBlank(*q)) ++q;
        for (const char16_t letter : word) { // the sentinel differs from every letter
            if (*q != letter) return fail();
            ++q;
        }
        int units = 1;
        if (*q == '\\' || isIdPartCodePoint(codePointAt(q, units))) return fail();
    }
    return q;
}

Q_ALWAYS_INLINE void JsLexer::word()
{
    const char16_t *start = m_p;
    bool plain = true;
    if (has(*start, IdStart)) { // the common case: ASCII all through
        m_p = skipAsciiIdentifier(start + 1, m_end);
        if (*m_p == '\\' || *m_p >= 128) m_p = identifierEnd(m_p, plain);
    } else {
        m_p = identifierEnd(start, plain);
    }
    const JsWords::Word *found = plain ? JsWords::find(start, std::size_t(m_p - start)) : escapedBuiltIn(start, m_p);
    if (!found || !plain || m_prev == Prev::Dot) { // a name, perhaps a property
        if (found && (found->flags & JsWords::Coloured) && found->category == TokenCategory::BuiltIn)
            add(TokenCategory::BuiltIn, start, m_p);
        m_prev = Prev::Value;
        return;
    }
    const quint8 flags = found->flags;
    if (flags & (JsWords::PhraseHead | JsWords::Function | JsWords::Contextual)) {
        wordInContext(*found, start);
        return;
    }
    if (flags & JsWords::Coloured) add(found->category, start, m_p);
    static constexpr auto prevAfter = [] {
        std::array<Prev, 256> after{};
        for (int f = 0; f < 256; ++f)
            after[f] = (f & JsWords::ControlHead)        ? Prev::ControlWord
                       : (f & JsWords::BeforeBlock)      ? Prev::BlockWord
                       : (f & JsWords::ReturnLike)       ? Prev::ReturnWord
                       : (f & JsWords::StartsExpression) ? Prev::Operator
                                                         : Prev::Value;
        return after;
    }();
    m_prev = prevAfter[flags];
}

// The words whose span or meaning depends on what surrounds them: the first words of
// multi-word entries, function, and the contextual keywords of and await.
void JsLexer::wordInContext(const JsWords::Word &word, const char16_t *start)
{
    TokenCategory category = word.category;
    bool coloured = word.flags & JsWords::Coloured;
    if (word.flags & JsWords::PhraseHead) {
        const char16_t *end = nullptr;
        if (word.text == u"default") {
            end = phraseEnd(m_p, {u"xml", u"namespace"});
            if (end) category = TokenCategory::Namespace;
        } else if (word.text == u"use") {
            end = phraseEnd(m_p, {u"namespace"});
            category = TokenCategory::Namespace;
            coloured = end != nullptr;
        } else {
            end = phraseEnd(m_p, {u"each"});
        }
        if (end) m_p = end;
    }
    if (coloured) add(category, start, m_p);

    if (word.text == u"function") {
        const bool declaration = !exprAllowed() || m_prev == Prev::Start || m_prev == Prev::Semicolon
                                 || m_prev == Prev::CloseBlock || m_prev == Prev::CloseHead
                                 || m_prev == Prev::BlockWord
                                 || ((m_prev == Prev::OpenBrace || m_prev == Prev::Colon) && inBlock());
        if (!declaration) m_expressionBodyDepth = m_stack.size() + 1; // its body will end a value
        const bool async = (m_pending & Async) && m_asyncEnd == m_lastTokenEnd && !lineBreakBetween(m_asyncEnd, start);
        startFunctionHead(async ? Async : Plain);
        m_prev = Prev::Operator;
    } else if (word.text == u"of") {
        m_prev = exprAllowed() ? Prev::Value : Prev::Operator; // a keyword after a binding, else a name
    } else if (word.text == u"await") {
        if (m_prev == Prev::ControlWord) return; // for await (…)
        const bool keyword = m_module || (functionKind() & Async);
        if (!keyword) m_scriptRuleUsed = true;
        m_prev = keyword ? Prev::Operator : Prev::Value;
    } else if (word.text == u"yield") {
        m_prev = (functionKind() & Generator) ? Prev::Operator : Prev::Value;
        if (m_prev == Prev::Operator) m_yieldEnd = m_p;
    } else if (word.text == u"async") {
        // async x =>, async (…) =>, async function, async m() {}, async *m() {}
        const char16_t *q = m_p;
        while (isBlank(*q)) ++q;
        noteRead(q);
        if (*q == '(' || *q == '*' || *q == '[' || *q == '#' || *q == '\\' || *q >= 128 || has(*q, IdStart)) {
            startFunctionHead(Async);
            m_asyncEnd = m_p;
        }
        m_prev = Prev::Value;
    } else if (word.text == u"import" || word.text == u"export") {
        if (m_stack.empty()) {
            const char16_t *q = m_p;
            while (isBlank(*q) || isLineTerminator(*q)) ++q;
            noteRead(q);
            // import(…) and import.meta are expressions, found in scripts too
            if (word.text == u"export" || (*q != '(' && *q != '.')) {
                if (!m_moduleStatement) m_firstModuleStatementReach = reach();
                m_moduleStatement = true;
                if (!m_scriptRuleUsed) m_module = true; // what came before reads the same either way
            }
        }
        m_prev = Prev::Operator;
    } else if (word.flags & JsWords::ControlHead) {
        m_prev = Prev::ControlWord;
    } else {
        m_prev = (word.flags & JsWords::StartsExpression) ? Prev::Operator : Prev::Value;
    }
}

void JsLexer::number()
{
    const char16_t *q = m_p;
    const char16_t second = char16_t(q[1] | 0x20);
    if (q[0] == '0' && (second == 'x' || second == 'o' || second == 'b')) {
        q += 2;
        if (second == 'x') {
            q = skipDigits(q, HexDigit);
        } else {
            const char16_t last = second == 'o' ? '7' : '1';
            while ((*q >= '0' && *q <= last) || *q == '_') ++q;
        }
        if (*q == 'n') ++q;
    } else {
        bool legacyOctal = q[0] == '0' && has(q[1], Digit);
        if (legacyOctal) {
            for (++q; has(*q, Digit) || *q == '_'; ++q)
                if (*q >= '8') legacyOctal = false; // 089 is decimal
        } else {
            q = skipDigits(q);
        }
        if (*q == 'n' && !legacyOctal) {
            ++q;
        } else if (!legacyOctal) {
            if (*q == '.') q = skipDigits(q + 1);
            if ((*q | 0x20) == 'e') {
                const char16_t *exponent = q + 1;
                if (*exponent == '+' || *exponent == '-') ++exponent;
                if (has(*exponent, Digit)) q = skipDigits(exponent);
            }
        }
    }
    add(TokenCategory::Number, m_p, q);
    m_p = q;
    m_prev = Prev::Value;
}

void JsLexer::stringLiteral()
{
    const char16_t quote = *m_p;
    const char16_t *q = m_p + 1;
    for (;;) {
        while (!has(*q, StringStop)) ++q;
        const char16_t c = *q;
        if (c == quote) {
            ++q;
            break;
        }
        if (c == '\\') {
            if (q[1] == '\r' && q[2] == '\n') q += 3; // a line continuation
            else if (q + 1 < m_end) q += 2;
            else ++q;
            continue;
        }
        if (c == '\n' || c == '\r' || q >= m_end) break; // unterminated: it ends with its line
        ++q; // the other quote, or a NUL inside the text
    }
    add(TokenCategory::String, m_p, q);
    m_p = q;
    m_prev = Prev::Value;
}

// A literal part of a template, from just after '`' or '}' to the closing '`' or a '${'. The
// coloured span runs from rangeStart, which includes the opening '`'.
void JsLexer::templateChunk(const char16_t *rangeStart, const char16_t *from)
{
    const char16_t *q = from;
    // Past m_templateScanEnd, when it lies in the piece, nothing ends the literal part: the scan
    // cannot step over it (the unit before it is no backslash), so it stops there.
    const bool endKnown = m_templateScanEnd < m_end;
    for (;;) {
        if (endKnown) {
            while (q < m_templateScanEnd && !has(*q, TemplateStop)) ++q;
            if (q >= m_templateScanEnd) {
                m_openTemplateFrom = m_base + quint32(from - m_begin);
                runToTextEnd(TokenCategory::String, rangeStart);
                m_prev = Prev::Value;
                return;
            }
        } else {
            while (!has(*q, TemplateStop)) ++q;
        }
        const char16_t c = *q;
        if (c == '`') {
            ++q;
            break;
        }
        if (c == '\\') {
            q += q + 1 < m_end ? 2 : 1;
            continue;
        }
        if (c == '$') {
            if (q[1] != '{') {
                ++q;
                continue;
            }
            add(TokenCategory::String, rangeStart, q);
            push(Open::Substitution);
            m_p = q + 2;
            m_prev = Prev::Operator;
            return;
        }
        if (q >= m_end) { // unterminated: it runs to the end
            m_openTemplateFrom = m_base + quint32(from - m_begin);
            break;
        }
        ++q;
    }
    add(TokenCategory::String, rangeStart, q);
    m_p = q;
    m_prev = Prev::Value;
}

bool JsLexer::regex()
{
    if (m_p < m_regexFailEnd) return false;
    const char16_t *q = m_p + 1;
    bool inClass = false;
    for (;;) {
        const char16_t c = *q;
        if (c < 128 ? !(charFlags[c] & RegexStop) : (c & 0xFFFE) != 0x2028) {
            ++q;
            continue;
        }
        if (c == '\\') {
            if (isLineTerminator(q[1]) || q + 1 >= m_end) {
                m_regexFailEnd = q + 1;
                noteRead(m_regexFailEnd);
                return false;
            }
            q += 2;
        } else if (c == '/') {
            if (!inClass) break;
            ++q;
        } else if (c == '[' || c == ']') {
            inClass = c == '[';
            ++q;
        } else if (c == 0 && q < m_end) {
            ++q;
        } else {
            m_regexFailEnd = q;
            noteRead(q);
            return false;
        }
    }
    ++q;
    while (has(*q, IdPart)) ++q; // flags
    add(TokenCategory::String, m_p, q);
    m_p = q;
    m_prev = Prev::Value;
    return true;
}

void JsLexer::lineComment(const char16_t *from)
{
    const char16_t *q = from;
    for (;; ++q) {
        const char16_t c = *q;
        if (c > '\r') {
            if ((c & 0xFFFE) == 0x2028) break;
        } else if (c == '\n' || c == '\r' || q >= m_end) {
            break;
        }
    }
    add(TokenCategory::Comment, m_p, q);
    m_p = q;
}

void JsLexer::blockComment()
{
    const char16_t *q = m_p + 2;
    for (;; ++q) {
        if (*q == '*' && q[1] == '/') {
            add(TokenCategory::Comment, m_p, q + 2);
            m_p = q + 2;
            return;
        }
        if (q >= m_commentScanEnd) break; // unterminated: it runs to the end
    }
    m_openCommentFrom = position() + 2;
    if (m_commentScanEnd == m_end) {
        add(TokenCategory::Comment, m_p, q);
        m_p = m_end;
    } else { // no "*/" follows, in the piece or past it
        runToTextEnd(TokenCategory::Comment, m_p);
    }
}

void JsLexer::startFunctionHead(quint8 kind)
{
    m_pending = Pending | kind;
    m_pendingDepth = m_stack.size();
}

void JsLexer::incrementOrDecrement()
{
    // After a value on the same line it is a postfix; otherwise it belongs to what follows.
    const bool postfix = !exprAllowed() && !lineBreakBetween(m_lastTokenEnd, m_p);
    m_p += 2;
    m_prev = postfix ? Prev::Value : Prev::Operator;
}

void JsLexer::star()
{
    if (m_p[1] == '*') { // ** and **=
        m_p += 2;
        m_prev = Prev::Operator;
        return;
    }
    // Where no value comes before it (function*, *m() in a class or an object), or right after
    // async, '*' marks a generator's head; yield* delegates and a '*' after a value multiplies.
    const bool afterAsync = (m_pending & Async) && m_asyncEnd == m_lastTokenEnd;
    if (afterAsync || (exprAllowed() && m_yieldEnd != m_lastTokenEnd)) {
        if ((m_pending & Pending) && m_pendingDepth == m_stack.size()) m_pending |= Generator;
        else startFunctionHead(Generator);
    }
    ++m_p;
    m_prev = Prev::Operator;
}

Q_ALWAYS_INLINE void JsLexer::push(Open open)
{
    m_stack.push_back(open);
    if (open >= Open::Block) ++m_braces;
}

Q_ALWAYS_INLINE void JsLexer::pop()
{
    const Open open = m_stack.back();
    m_stack.pop_back();
    if (open >= Open::Block) --m_braces;
}

void JsLexer::openBrace()
{
    bool block = false;
    switch (m_prev) {
    case Prev::Start: case Prev::Semicolon: case Prev::CloseBlock: case Prev::CloseParen: case Prev::CloseHead:
    case Prev::Arrow: case Prev::BlockWord: case Prev::Value:
        block = true;
        break;
    case Prev::OpenBrace: case Prev::Colon: // nested in a block (a label, a case) or in an object
        block = inBlock();
        break;
    case Prev::ReturnWord: // return {…} gives an object; a line break ends the return
        block = lineBreakBetween(m_lastTokenEnd, m_p);
        break;
    default:
        break;
    }
    Open open = block ? Open::Block : Open::Object;
    if (m_expressionBodyDepth == m_stack.size() + 1) {
        if (m_prev == Prev::CloseParen) open = Open::ExpressionBody;
        m_expressionBodyDepth = 0;
    }
    bool body = false;
    if (m_pending && m_pendingDepth == m_stack.size()) {
        body = m_prev == Prev::CloseParen || m_prev == Prev::Arrow;
        if (body && open == Open::Object) open = Open::Block; // an arrow's or a method's body
    }
    push(open);
    if (body) m_functions.push_back({m_stack.size(), quint8(m_pending & (Generator | Async))});
    if (m_pending && m_pendingDepth + 1 == m_stack.size()) m_pending = Plain;
    ++m_p;
    m_prev = Prev::OpenBrace;
}

void JsLexer::closeBrace()
{
    // '}' is the strong closer: brackets left open inside the braces it closes are dropped with
    // them, so that half-typed code does not shift the stack for the rest of the text.
    Open closed = Open::Block;
    if (m_braces > 0) {
        while (m_stack.back() == Open::Paren || m_stack.back() == Open::HeadParen || m_stack.back() == Open::Bracket)
            pop();
        closed = m_stack.back();
        pop();
    }
    while (!m_functions.empty() && m_functions.back().depth > m_stack.size()) m_functions.pop_back();
    if (m_pending && m_pendingDepth > m_stack.size()) m_pending = Plain;
    if (closed == Open::Substitution) {
        templateChunk(m_p + 1, m_p + 1);
        return;
    }
    ++m_p;
    m_prev = closed == Open::Object || closed == Open::ExpressionBody ? Prev::Value : Prev::CloseBlock;
}

void JsLexer::closeParen()
{
    bool head = false;
    if (!m_stack.empty() && (m_stack.back() == Open::Paren || m_stack.back() == Open::HeadParen)) {
        head = m_stack.back() == Open::HeadParen;
        pop();
    }
    ++m_p;
    m_prev = head ? Prev::CloseHead : Prev::CloseParen;
}

void JsLexer::closeBracket()
{
    if (!m_stack.empty() && m_stack.back() == Open::Bracket) pop();
    ++m_p;
    m_prev = Prev::Value;
}
