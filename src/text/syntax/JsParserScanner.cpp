// The parser's tokenizer. It reads one token ahead of what the parser consumed, like the
// reference parser it agrees with, but it never guesses between a regular expression and a
// division: a '/' is read as an operator, and the parser reads it again as a regular expression
// where an expression starts. Templates are read the same way: the parser asks for the literal
// part after '`' and after the '}' that closes a substitution.

#include "text/syntax/JsParser.h"
#include "native/tokenizer/JsCharacters.h"
#include "text/syntax/RegexValidator.h"

using namespace JsCharacters;

namespace {

// Splits the source into tokens for the parser and checks the literals on the way. next saves the
// end and start of the token being left, nextToken skips white space and comments, and readToken
// picks a reader that ends in finishToken, which sets m_type, m_end and m_pos. Regular expressions
// and template parts are read only when the parser asks, through readRegexp, readTemplateToken and
// readTemplateEnd. Errors leave as exceptions. Lookahead past the last character counts on a 0
// sentinel behind the input.
inline bool isNewLine(char16_t c) { return isLineTerminator(c); }

// ASCII is answered without the Unicode lookup, since most source characters fall there.
inline bool isIdentifierStart(char32_t c) { return c < 128 ? isAsciiIdStart(c) : isIdStartCodePoint(c); }
inline bool isIdentifierChar(char32_t c) { return c < 128 ? isAsciiIdPart(c) : isIdPartCodePoint(c); }

// JavaScript's \s: white space and line terminators.
inline bool isSpace(char16_t c)
{
    // Masking the lowest bit lets one comparison match both U+2028 and U+2029.
    return c == ' ' || (c >= '\t' && c <= '\r') || (c >= 128 && (isUnicodeBlank(c) || (c & 0xFFFE) == 0x2028));
}

QString fromCodePoint(char32_t cp) { return QString::fromUcs4(&cp, 1); }

} // namespace

// Does not return, and callers depend on that: many continue below the call as if the condition
// were false.
void JsParser::raise(std::uint32_t position, const QString &message) { throw Failure{position, message}; }

// A negative position stands for the start of the current token.
void JsParser::unexpected(std::int64_t position)
{
    raise(position >= 0 ? std::uint32_t(position) : m_start, QStringLiteral("Unexpected token"));
}

// The escape test concerns the token being left, not the one about to be read. A caller that
// accepts keywords as plain names passes true to skip it.
void JsParser::next(bool ignoreEscapedKeyword)
{
    if (!ignoreEscapedKeyword && JsTok::isKeyword(m_type) && m_containsEsc)
        raise(m_start, QStringLiteral("Escape sequence in keyword %1").arg(QString::fromUtf16(JsTok::keywordText(m_type))));
    // These must be saved before nextToken overwrites m_start and m_end; the test for a -->
    // comment reads m_lastTokEnd.
    m_lastTokEnd = m_end;
    m_lastTokStart = m_start;
    nextToken();
}

void JsParser::nextToken()
{
    // Asking the callback once per 4096 tokens keeps its cost out of the ordinary path. The
    // counter is reset before the call, so it never runs below zero.
    if (--m_tokensUntilCancelCheck == 0) {
        m_tokensUntilCancelCheck = 4096;
        if (m_options.cancelled && m_options.cancelled()) throw Cancelled{};
    }
    skipSpace();
    m_start = m_pos;
    if (m_pos >= m_length) return finishToken(Tok::Eof, m_pos);
    readToken();
}

void JsParser::finishToken(Tok type, std::uint32_t end)
{
    m_end = m_pos = end;
    m_type = type;
}

bool JsParser::lineBreakBetween(std::uint32_t from, std::uint32_t to) const
{
    for (std::uint32_t i = from; i < to; ++i)
        if (isNewLine(m_input[i])) return true;
    return false;
}

// skip is the length of the comment opener: 2 for //, 3 for -->, 4 for <!--. The line break itself
// stays unread.
void JsParser::skipLineComment(std::uint32_t skip)
{
    std::uint32_t p = m_pos + skip;
    while (p < m_length && !isNewLine(m_input[p])) ++p;
    m_pos = p;
}

void JsParser::skipBlockComment()
{
    const std::uint32_t start = m_pos;
    for (std::uint32_t p = m_pos + 2; p + 1 < m_length; ++p) {
        if (m_input[p] == '*' && m_input[p + 1] == '/') {
            m_pos = p + 2;
            return;
        }
    }
    raise(start, QStringLiteral("Unterminated comment"));
}

void JsParser::skipSpace()
{
    while (m_pos < m_length) {
        const char16_t c = m_input[m_pos];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            ++m_pos;
        } else if (c == '/') {
            if (m_input[m_pos + 1] == '*') skipBlockComment();
            else if (m_input[m_pos + 1] == '/') skipLineComment(2);
            else return;
        } else if (c >= 128 && (isUnicodeBlank(c) || (c & 0xFFFE) == 0x2028)) {
            ++m_pos;
        } else {
            return;
        }
    }
}

// The end of the white space and comments from `from`: /(?:\s|\/\/.*|\/\*[^]*?\*\/)*/.
std::uint32_t JsParser::skipWhiteSpaceFrom(std::uint32_t p) const
{
    for (;;) {
        if (p < m_length && isSpace(m_input[p])) {
            ++p;
        } else if (p + 1 < m_length && m_input[p] == '/' && m_input[p + 1] == '/') {
            p += 2;
            while (p < m_length && !isNewLine(m_input[p])) ++p;
        } else if (p + 1 < m_length && m_input[p] == '/' && m_input[p + 1] == '*') {
            std::uint32_t q = p + 2;
            while (q + 1 < m_length && !(m_input[q] == '*' && m_input[q + 1] == '/')) ++q;
            if (q + 1 >= m_length) return p; // an unterminated comment is not skipped
            p = q + 2;
        } else {
            return p;
        }
    }
}

// Looks ahead from start through the leading string statements for "use strict", before any of
// them is tokenized. At the end of the input the sentinel is not a quote, which ends the loop.
bool JsParser::strictDirective(std::uint32_t start) const
{
    for (;;) {
        start = skipWhiteSpaceFrom(start);
        const char16_t quote = m_input[start];
        if (quote != '\'' && quote != '"') return false;
        std::uint32_t p = start + 1;
        for (;;) { // '((?:\\.|[^'\\])*?)'
            if (p >= m_length) return false;
            const char16_t c = m_input[p];
            if (c == quote) break;
            if (c == '\\') {
                if (p + 1 >= m_length || isNewLine(m_input[p + 1])) return false;
                p += 2;
            } else {
                ++p;
            }
        }
        const std::uint32_t literalEnd = p + 1;
        // Compares the raw source text, so a spelling with escapes does not count as the
        // directive.
        if (std::u16string_view(m_input + start + 1, p - start - 1) == u"use strict") {
            const std::uint32_t end = skipWhiteSpaceFrom(literalEnd);
            const char16_t next = end < m_length ? m_input[end] : 0;
            if (next == ';' || next == '}') return true;
            // Without a semicolon or brace, the statement can end here only through a line break;
            // "use strict" + x on one line is an ordinary expression.
            if (!lineBreakBetween(literalEnd, end)) return false;
            if (end >= m_length) return true;
            // Even after a line break these characters continue the expression, so "use strict"
            // followed by a line starting with .length is no directive. '!' continues it only as
            // part of !=.
            static constexpr std::u16string_view continuing = u"(`.[+-/*%<>=,?^&";
            return continuing.find(next) == std::u16string_view::npos && !(next == '!' && m_input[end + 1] == '=');
        }
        // Another directive came first, as in "a"; "use strict". Its optional semicolon is stepped
        // over and the next string is tried.
        start = skipWhiteSpaceFrom(literalEnd);
        if (m_input[start] == ';') ++start;
    }
}

// Joins a surrogate pair into one code point: D83D DE00 gives 1F600. A lone surrogate is returned
// as it is, and at the end of the input the sentinel makes a high one count as lone.
char32_t JsParser::fullCharCodeAtPos() const
{
    const char16_t code = m_input[m_pos];
    if (code <= 0xD7FF || code >= 0xDC00) return code;
    const char16_t next = m_input[m_pos + 1];
    return next <= 0xDBFF || next >= 0xE000 ? char32_t(code) : QChar::surrogateToUcs4(code, next);
}

void JsParser::readToken()
{
    const char32_t code = fullCharCodeAtPos();
    if (isIdentifierStart(code) || code == '\\') return readWord();
    // Cutting a larger code point to 16 bits could produce an ASCII operator: E0028 would become
    // 0028, an opening parenthesis. FFFF matches no case and ends in the error.
    readPunctuation(char16_t(code > 0xFFFF ? 0xFFFF : code));
}

void JsParser::readPunctuation(char16_t c)
{
    const char16_t next = m_input[m_pos + 1];
    const auto op = [&](Tok type, std::uint32_t size) { finishToken(type, m_pos + size); };
    switch (c) {
    case '.':
        if (next >= '0' && next <= '9') return readNumber(true);
        if (next == '.' && m_input[m_pos + 2] == '.') return op(Tok::Ellipsis, 3);
        return op(Tok::Dot, 1);
    case '(': return op(Tok::ParenL, 1);
    case ')': return op(Tok::ParenR, 1);
    case ';': return op(Tok::Semi, 1);
    case ',': return op(Tok::Comma, 1);
    case '[': return op(Tok::BracketL, 1);
    case ']': return op(Tok::BracketR, 1);
    case '{': return op(Tok::BraceL, 1);
    case '}': return op(Tok::BraceR, 1);
    case ':': return op(Tok::Colon, 1);
    case '`': return op(Tok::BackQuote, 1);
    case '?':
        // In a?.5:1 the dot belongs to the number, so a digit after it keeps '?' a conditional
        // operator.
        if (next == '.' && !(m_input[m_pos + 2] >= '0' && m_input[m_pos + 2] <= '9')) return op(Tok::QuestionDot, 2);
        if (next == '?') return m_input[m_pos + 2] == '=' ? op(Tok::Assign, 3) : op(Tok::Coalesce, 2);
        return op(Tok::Question, 1);
    case '0':
        if (next == 'x' || next == 'X') return readRadixNumber(16);
        if (next == 'o' || next == 'O') return readRadixNumber(8);
        if (next == 'b' || next == 'B') return readRadixNumber(2);
        [[fallthrough]];
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        return readNumber(false);
    case '"': case '\'':
        return readString(c);
    case '/':
        return next == '=' ? op(Tok::Assign, 2) : op(Tok::Slash, 1);
    case '%': case '*': {
        std::uint32_t size = 1;
        Tok type = c == '*' ? Tok::Star : Tok::Modulo;
        char16_t after = next;
        // For **= the size grows to 2 here and after is the '=', so the Assign token is 3 long.
        if (c == '*' && next == '*') {
            ++size;
            type = Tok::StarStar;
            after = m_input[m_pos + 2];
        }
        return after == '=' ? op(Tok::Assign, size + 1) : op(type, size);
    }
    case '|': case '&':
        if (next == c) return m_input[m_pos + 2] == '=' ? op(Tok::Assign, 3) : op(c == '|' ? Tok::LogicalOr : Tok::LogicalAnd, 2);
        if (next == '=') return op(Tok::Assign, 2);
        return op(c == '|' ? Tok::BitwiseOr : Tok::BitwiseAnd, 1);
    case '^':
        return next == '=' ? op(Tok::Assign, 2) : op(Tok::BitwiseXor, 1);
    case '+': case '-':
        if (next == c) {
            // --> opens a comment only where nothing but space or comments precedes it on its
            // line; otherwise a-->b is a decrement and a comparison. Modules don't have this
            // comment form.
            if (c == '-' && !m_inModule && m_input[m_pos + 2] == '>'
                && (m_lastTokEnd == 0 || lineBreakBetween(m_lastTokEnd, m_pos))) {
                skipLineComment(3); // a --> comment
                skipSpace();
                return nextToken();
            }
            return op(Tok::IncDec, 2);
        }
        return next == '=' ? op(Tok::Assign, 2) : op(Tok::PlusMin, 1);
    case '<': case '>': {
        std::uint32_t size = 1;
        if (next == c) {
            // The size covers <<, >> and >>>, and a following '=' adds one, so >>>= is an Assign
            // token of length 4.
            size = c == '>' && m_input[m_pos + 2] == '>' ? 3 : 2;
            return m_input[m_pos + size] == '=' ? op(Tok::Assign, size + 1) : op(Tok::BitShift, size);
        }
        if (c == '<' && next == '!' && !m_inModule && m_input[m_pos + 2] == '-' && m_input[m_pos + 3] == '-') {
            skipLineComment(4); // a <!-- comment
            skipSpace();
            return nextToken();
        }
        return op(Tok::Relational, next == '=' ? 2 : 1);
    }
    case '=': case '!':
        if (next == '=') return op(Tok::Equality, m_input[m_pos + 2] == '=' ? 3 : 2);
        if (c == '=' && next == '>') return op(Tok::Arrow, 2);
        return op(c == '=' ? Tok::Eq : Tok::Prefix, 1);
    case '~':
        return op(Tok::Prefix, 1);
    case '#': {
        // m_start stays on the '#', so the token covers it while m_value holds the name alone. The
        // word skips the keyword lookup, so #if is a valid private name.
        ++m_pos;
        const char32_t code = fullCharCodeAtPos();
        if (isIdentifierStart(code) || code == '\\') {
            m_value = readWord1();
            return finishToken(Tok::PrivateId, m_pos);
        }
        raise(m_pos, QStringLiteral("Unexpected character '%1'").arg(fromCodePoint(code)));
    }
    default:
        break;
    }
    raise(m_pos, QStringLiteral("Unexpected character '%1'").arg(fromCodePoint(fullCharCodeAtPos())));
}

// Reads digits from m_pos. A negative length takes as many as there are and allows '_' between
// them; otherwise exactly length digits are required. Returns -1 if no digit was read or too few
// were.
std::int64_t JsParser::readInt(int radix, int length, bool maybeLegacyOctal)
{
    const bool allowSeparators = length < 0;
    const bool legacyOctal = maybeLegacyOctal && m_input[m_pos] == '0';
    const std::uint32_t start = m_pos;
    std::int64_t total = 0;
    char16_t lastCode = 0;
    for (std::int64_t i = 0, e = length < 0 ? INT64_MAX : length; i < e; ++i, ++m_pos) {
        const char16_t code = m_input[m_pos];
        if (allowSeparators && code == '_') {
            if (legacyOctal) raise(m_pos, QStringLiteral("Numeric separator is not allowed in legacy octal like literals"));
            if (lastCode == '_') raise(m_pos, QStringLiteral("Numeric separator must be exactly one underscore"));
            if (i == 0) raise(m_pos, QStringLiteral("Numeric separator is not allowed at the first of digits"));
            lastCode = code;
            continue;
        }
        // A letter counts from 10 up, so one beyond the radix ends the number just as the 99 for
        // other characters does. The sentinel ends it the same way.
        int value;
        if (code >= 'a' && code < 128) value = code - 'a' + 10;
        else if (code >= 'A' && code < 128) value = code - 'A' + 10;
        else if (code >= '0' && code <= '9') value = code - '0';
        else value = 99;
        if (value >= radix) break;
        lastCode = code;
        // Below this limit total is under 2^58, so multiplying by at most 16 and adding a digit
        // stays within 64 bits. Larger numbers stop growing but are still read to their end.
        total = total < (INT64_MAX >> 5) ? total * radix + value : total; // only small values are ever used
    }
    if (allowSeparators && lastCode == '_')
        raise(m_pos - 1, QStringLiteral("Numeric separator is not allowed at the last of digits"));
    if (m_pos == start || (length >= 0 && m_pos - start != std::uint32_t(length))) return -1;
    return total;
}

void JsParser::readRadixNumber(int radix)
{
    m_pos += 2;
    if (readInt(radix, -1) < 0) raise(m_start + 2, QStringLiteral("Expected number in radix %1").arg(radix));
    // The 'n' suffix of a BigInt is part of the number token.
    if (m_input[m_pos] == 'n') ++m_pos;
    else if (isIdentifierStart(fullCharCodeAtPos())) raise(m_pos, QStringLiteral("Identifier directly after number"));
    finishToken(Tok::Num, m_pos);
}

// With startsWithDot the number begins at the '.', so the integer part is skipped and the fraction
// branch below consumes the dot.
void JsParser::readNumber(bool startsWithDot)
{
    const std::uint32_t start = m_pos;
    if (!startsWithDot && readInt(10, -1, true) < 0) raise(start, QStringLiteral("Invalid number"));
    // Two or more digits with a leading 0, such as 010 or 08, are the legacy forms that strict
    // mode refuses. A lone 0 is too short to qualify.
    bool octal = m_pos - start >= 2 && m_input[start] == '0';
    if (octal && m_strict) raise(start, QStringLiteral("Invalid number"));
    char16_t next = m_input[m_pos];
    if (!octal && !startsWithDot && next == 'n') {
        ++m_pos;
        if (isIdentifierStart(fullCharCodeAtPos())) raise(m_pos, QStringLiteral("Identifier directly after number"));
        return finishToken(Tok::Num, m_pos);
    }
    // 08 is decimal after all and may go on as 08.5, whereas 010 stops before a dot. This comes
    // after the strict and BigInt tests, so both still treat 08 as a legacy form.
    if (octal)
        for (std::uint32_t i = start; i < m_pos; ++i)
            if (m_input[i] == '8' || m_input[i] == '9') octal = false;
    if (next == '.' && !octal) {
        ++m_pos;
        // The result is ignored because 1. needs no digits after the dot. The exponent below does
        // need one, so 1e is an error.
        readInt(10, -1);
        next = m_input[m_pos];
    }
    if ((next == 'e' || next == 'E') && !octal) {
        next = m_input[++m_pos];
        if (next == '+' || next == '-') ++m_pos;
        if (readInt(10, -1) < 0) raise(start, QStringLiteral("Invalid number"));
    }
    // Rejects text such as 3in, where a word touches the number.
    if (isIdentifierStart(fullCharCodeAtPos())) raise(m_pos, QStringLiteral("Identifier directly after number"));
    finishToken(Tok::Num, m_pos);
}

void JsParser::readString(char16_t quote)
{
    ++m_pos;
    for (;;) {
        if (m_pos >= m_length) raise(m_start, QStringLiteral("Unterminated string constant"));
        const char16_t c = m_input[m_pos];
        if (c == quote) break;
        if (c == '\\') {
            readEscapedChar(false);
        } else {
            // Only these two break a string; U+2028 and U+2029 are allowed inside one.
            if (c == '\n' || c == '\r') raise(m_start, QStringLiteral("Unterminated string constant"));
            ++m_pos;
        }
    }
    ++m_pos;
    // The value is the raw source with its quotes; decodedString works out the actual characters.
    m_value = u16(m_input + m_start, m_pos - m_start);
    finishToken(Tok::String, m_pos);
}

// Leaves by an exception either way. Inside a template the special type lets readTemplateToken go
// on, since a tagged template may contain invalid escapes.
void JsParser::invalidStringToken(std::uint32_t position, const QString &message)
{
    if (m_inTemplateElement) throw InvalidTemplateEscape{}; // caught by readTemplateToken
    raise(position, message);
}

// Reads the escape at m_pos ('\\'); only its validity matters here.
void JsParser::readEscapedChar(bool inTemplate)
{
    // From here on m_pos is one past the character after the backslash, so the octal code below
    // finds its first digit at m_pos - 1.
    char16_t c = m_input[++m_pos];
    ++m_pos;
    switch (c) {
    case 'x':
        readHexChar(2);
        return;
    case 'u':
        readCodePoint();
        return;
    case '\r':
        if (m_input[m_pos] == '\n') ++m_pos;
        return;
    case '8': case '9':
        if (m_strict) invalidStringToken(m_pos - 1, QStringLiteral("Invalid escape sequence"));
        if (inTemplate) invalidStringToken(m_pos - 1, QStringLiteral("Invalid escape sequence in template string"));
        return;
    default:
        if (c >= '0' && c <= '7') {
            std::uint32_t length = 1;
            int value = c - '0';
            // Takes up to three octal digits while the value fits in 255: \400 stops after \40,
            // since 32 * 8 is 256, and leaves the last 0 as a plain character.
            while (length < 3 && m_input[m_pos - 1 + length] >= '0' && m_input[m_pos - 1 + length] <= '7') {
                const int wider = value * 8 + (m_input[m_pos - 1 + length] - '0');
                if (wider > 255) break;
                value = wider;
                ++length;
            }
            m_pos += length - 1;
            c = m_input[m_pos];
            // \0 alone is the null character and allowed everywhere, but not directly before 8 or
            // 9 in strict mode or a template.
            const bool isZero = length == 1 && m_input[m_pos - 1] == '0';
            if ((!isZero || c == '8' || c == '9') && (m_strict || inTemplate))
                invalidStringToken(m_pos - 1 - length, inTemplate ? QStringLiteral("Octal literal in template string")
                                                                  : QStringLiteral("Octal literal in strict mode"));
        }
        if (m_pos > m_length) m_pos = m_length; // a backslash at the very end
        return;
    }
}

std::int64_t JsParser::readHexChar(int length)
{
    const std::uint32_t codePos = m_pos;
    const std::int64_t n = readInt(16, length);
    if (n < 0) invalidStringToken(codePos, QStringLiteral("Bad character escape sequence"));
    return n;
}

std::int64_t JsParser::readCodePoint()
{
    if (m_input[m_pos] != '{') return readHexChar(4);
    const std::uint32_t codePos = ++m_pos;
    std::uint32_t close = m_pos;
    while (close < m_length && m_input[close] != '}') ++close;
    if (close >= m_length) invalidStringToken(codePos, QStringLiteral("Bad character escape sequence"));
    const std::int64_t code = readHexChar(int(std::min<std::uint32_t>(close - m_pos, 1 << 20)));
    ++m_pos;
    if (code > 0x10FFFF) invalidStringToken(codePos, QStringLiteral("Code point out of bounds"));
    return code;
}

void JsParser::readWord()
{
    const u16 word = readWord1();
    const Tok keyword = JsTok::keyword(word.data(), word.size());
    m_value = word;
    finishToken(keyword, m_pos);
}

JsParser::u16 JsParser::readWord1()
{
    m_containsEsc = false;
    const std::uint32_t start = m_pos;
    std::u16string decoded;
    std::uint32_t chunkStart = m_pos;
    bool first = true;
    while (m_pos < m_length) {
        const std::uint32_t asciiEnd = std::uint32_t(skipAsciiIdentifier(m_input + m_pos, m_input + m_length) - m_input);
        if (asciiEnd != m_pos) { // the common case: the 0 sentinel ends it
            m_pos = asciiEnd;
            first = false;
        }
        if (m_pos >= m_length) break;
        const char32_t c = fullCharCodeAtPos();
        if (isIdentifierChar(c)) {
            m_pos += c <= 0xFFFF ? 1 : 2;
        } else if (c == '\\') {
            m_containsEsc = true;
            decoded.append(m_input + chunkStart, m_pos - chunkStart);
            const std::uint32_t escStart = m_pos;
            if (m_input[++m_pos] != 'u') invalidStringToken(m_pos, QStringLiteral("Expecting Unicode escape sequence \\uXXXX"));
            ++m_pos;
            const std::int64_t escaped = readCodePoint();
            if (!(first ? isIdentifierStart(char32_t(escaped)) : isIdentifierChar(char32_t(escaped))))
                invalidStringToken(escStart, QStringLiteral("Invalid Unicode escape"));
            const QString spelled = fromCodePoint(char32_t(escaped));
            decoded.append(reinterpret_cast<const char16_t *>(spelled.utf16()), std::size_t(spelled.size()));
            chunkStart = m_pos;
        } else {
            break;
        }
        first = false;
    }
    if (!m_containsEsc) return u16(m_input + start, m_pos - start);
    decoded.append(m_input + chunkStart, m_pos - chunkStart);
    // The source holds no run of text equal to the decoded name, so its characters are kept here
    // for the result.
    m_decodedNames.push_back(std::move(decoded));
    return m_decodedNames.back();
}

// Reads the current '/' or '/=' token again as a regular expression.
void JsParser::readRegexp()
{
    // Starting from m_start and not m_pos makes this work for both tokens, as '/=' has already
    // moved m_pos past a character of the pattern.
    const std::uint32_t start = m_start + 1;
    m_pos = start;
    bool escaped = false, inClass = false;
    for (;;) {
        if (m_pos >= m_length) raise(start, QStringLiteral("Unterminated regular expression"));
        const char16_t c = m_input[m_pos];
        if (isNewLine(c)) raise(start, QStringLiteral("Unterminated regular expression"));
        if (!escaped) {
            // A slash inside a class does not end the pattern, so /[/]/ is read whole. A backslash
            // shields just the next character.
            if (c == '[') inClass = true;
            else if (c == ']' && inClass) inClass = false;
            else if (c == '/' && !inClass) break;
            escaped = c == '\\';
        } else {
            escaped = false;
        }
        ++m_pos;
    }
    const u16 pattern(m_input + start, m_pos - start);
    ++m_pos;
    const std::uint32_t flagsStart = m_pos;
    // Any identifier characters are taken as flags; RegexValidator decides which of them are
    // valid. It reports a problem as text, and an empty string means none.
    const u16 flags = readWord1();
    if (m_containsEsc) unexpected(flagsStart);
    const QString problem = RegexValidator::check(pattern, flags);
    if (!problem.isEmpty()) raise(start, problem);
    finishToken(Tok::Regexp, m_pos);
}

// Reads the literal part of a template from m_pos: a Template or InvalidTemplate token.
void JsParser::readTemplateToken()
{
    // Does the bookkeeping of next but skips no space, because white space here is template
    // content.
    m_lastTokEnd = m_end;
    m_lastTokStart = m_start;
    m_start = m_pos;
    if (m_pos >= m_length) return finishToken(Tok::Eof, m_pos); // the parser says where the template ended
    m_inTemplateElement = true;
    try {
        for (;;) {
            if (m_pos >= m_length) raise(m_start, QStringLiteral("Unterminated template"));
            const char16_t c = m_input[m_pos];
            // The token ends before the delimiter, which readTemplateEnd reads, and may be empty,
            // as between } and ${ in `${a}${b}`. A '$' without a brace is plain text.
            if (c == '`' || (c == '$' && m_input[m_pos + 1] == '{')) {
                m_inTemplateElement = false;
                return finishToken(Tok::Template, m_pos);
            }
            if (c == '\\') readEscapedChar(true);
            else ++m_pos;
        }
    } catch (const InvalidTemplateEscape &) {
        // The flag must be cleared on every way out, or a bad escape in later code would throw
        // InvalidTemplateEscape with nobody to catch it. The rescan goes on from where the escape
        // failed.
        m_inTemplateElement = false;
        readInvalidTemplateToken();
    } catch (...) {
        m_inTemplateElement = false;
        throw;
    }
}

void JsParser::readInvalidTemplateToken()
{
    for (; m_pos < m_length; ++m_pos) {
        const char16_t c = m_input[m_pos];
        // Steps over the escaped character too, so an escaped backtick does not end the template.
        if (c == '\\') ++m_pos;
        else if (c == '`' || (c == '$' && m_input[m_pos + 1] == '{')) return finishToken(Tok::InvalidTemplate, m_pos);
    }
    raise(m_start, QStringLiteral("Unterminated template"));
}

// After a literal part: the '${' or '`' that ends it.
void JsParser::readTemplateEnd()
{
    m_lastTokEnd = m_end;
    m_lastTokStart = m_start;
    m_start = m_pos;
    // Must follow a Template or InvalidTemplate token: anything other than a backtick is taken for
    // '${' without a test.
    if (m_input[m_pos] == '`') finishToken(Tok::BackQuote, m_pos + 1);
    else finishToken(Tok::DollarBraceL, m_pos + 2);
}

// The value of the string literal [start, end), quotes included.
QString JsParser::decodedString(std::uint32_t start, std::uint32_t end) const
{
    QString out;
    // The literal must already have passed readString, since the escapes are decoded here without
    // checking digits or the closing brace again. Plain characters are copied as UTF-16 units, so
    // surrogate pairs pass through whole.
    for (std::uint32_t p = start + 1; p + 1 < end; ++p) {
        const char16_t c = m_input[p];
        if (c != '\\') {
            out += QChar(c);
            continue;
        }
        const char16_t e = m_input[++p];
        const auto hex = [&](std::uint32_t from, std::uint32_t count) {
            char32_t v = 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                const char16_t h = m_input[from + i];
                // Setting bit 0x20 maps capital letters to small ones: for \x4A the digits are 4
                // and 10, giving 74, the letter J.
                v = v * 16 + char32_t(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
            }
            return v;
        };
        switch (e) {
        case 'n': out += QChar('\n'); break;
        case 'r': out += QChar('\r'); break;
        case 't': out += QChar('\t'); break;
        case 'b': out += QChar('\b'); break;
        case 'v': out += QChar('\v'); break;
        case 'f': out += QChar('\f'); break;
        case 'x': out += QChar(char16_t(hex(p + 1, 2))); p += 2; break;
        case 'u':
            if (m_input[p + 1] == '{') {
                std::uint32_t close = p + 2;
                while (m_input[close] != '}') ++close;
                out += fromCodePoint(hex(p + 2, close - p - 2));
                // p is left on the last character of the escape, and the loop's own step moves
                // past it.
                p = close;
            } else {
                out += QChar(char16_t(hex(p + 1, 4)));
                p += 4;
            }
            break;
        case '\r':
            if (m_input[p + 1] == '\n') ++p;
            break;
        // A backslash before a line break continues the string and adds nothing; the case above
        // takes CR LF as one break.
        case '\n': case 0x2028: case 0x2029:
            break;
        default:
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                // Uses the same limit of 255 as readEscapedChar, so both agree where the escape
                // ends: \101 gives 65, the letter A, and \400 gives a space followed by 0.
                for (int i = 0; i < 2 && m_input[p + 1] >= '0' && m_input[p + 1] <= '7' && value * 8 + (m_input[p + 1] - '0') <= 255; ++i)
                    value = value * 8 + (m_input[++p] - '0');
                out += QChar(char16_t(value));
            } else {
                out += QChar(e);
            }
        }
    }
    return out;
}
