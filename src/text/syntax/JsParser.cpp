/*
 * Drives one parse from source text to SyntaxReport and holds the token helpers the grammar
 * methods share. The report is reset, then run settles strictness, opens the top scope, reads the
 * first token and parses the program. The helpers test the one token read ahead and move on
 * through next. A syntax error is thrown as a Failure from any depth and becomes a position, an
 * end and a message in the report; a cancelled parse returns false instead.
 */
#include "text/syntax/JsParser.h"
#include "native/tokenizer/JsCharacters.h"

#include <algorithm>

bool JsParser::parse(const QString &text, const Options &options, SyntaxReport &report)
{
    report = SyntaxReport();
    report.module = options.module;
    // Declared outside the try block, because the Failure handler still asks it where the token at
    // the error ends.
    JsParser parser(text, options, report);
    try {
        parser.run();
    } catch (const Failure &failure) {
        report.failed = true;
        report.errorPosition = failure.position;
        report.errorEnd = parser.tokenEndAt(failure.position);
        report.message = failure.message;
    } catch (const Cancelled &) {
        return false;
    }
    // Reached after a syntax error too, so the outline read up to there is also in text order;
    // entries at one position keep the order they were added in.
    std::stable_sort(report.outline.begin(), report.outline.end(),
                     [](const OutlineEntry &a, const OutlineEntry &b) { return a.position < b.position; });
    return true;
}

JsParser::JsParser(const QString &text, const Options &options, SyntaxReport &report)
    : m_input(reinterpret_cast<const char16_t *>(text.utf16())), m_length(std::uint32_t(text.size())),
      m_options(options), m_report(report)
{
}

void JsParser::run()
{
    m_stackBase = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    m_inModule = m_options.module;
    m_strict = m_inModule || strictDirective(0);
    if (m_length >= 2 && m_input[0] == '#' && m_input[1] == '!') skipLineComment(2);
    enterScope(ScopeTop);
    nextToken();
    parseTopLevel();
}

// Where the underline of an error at position ends: the end of the token there, or one
// character on.
std::uint32_t JsParser::tokenEndAt(std::uint32_t position) const
{
    if (position == m_start && m_end > position && m_pos == m_end) return m_end;
    if (position == m_lastTokStart && m_lastTokEnd > position) return m_lastTokEnd;
    // Takes identifier characters, with a '#' allowed only in front: "#ab" at 5 ends at 8, while a
    // ")" at 5 takes none and ends at 6.
    std::uint32_t end = position;
    while (end < m_length) {
        int units = 1;
        const char32_t c = JsCharacters::codePointAt(m_input + end, units);
        if (!(c == '#' && end == position) && !JsCharacters::isIdPartCodePoint(c)) break;
        end += std::uint32_t(units);
    }
    return std::max(end, position + 1);
}

void JsParser::guardStack()
{
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    // The stack grows downwards, so the first test keeps the unsigned difference from wrapping
    // when this frame is not below the base.
    if (m_stackBase > here && m_stackBase - here > m_options.stackBudget)
        raise(m_start, QStringLiteral("The code is nested too deeply to be read"));
}

bool JsParser::eat(Tok type)
{
    if (m_type != type) return false;
    next();
    return true;
}

void JsParser::expect(Tok type)
{
    if (!eat(type)) unexpected();
}

// m_value is decoded, so a name spelled with escapes would compare equal; m_containsEsc rules it
// out.
bool JsParser::isContextual(u16 name) const { return m_type == Tok::Name && m_value == name && !m_containsEsc; }

bool JsParser::eatContextual(u16 name)
{
    if (!isContextual(name)) return false;
    next();
    return true;
}

void JsParser::expectContextual(u16 name)
{
    if (!eatContextual(name)) unexpected();
}

bool JsParser::canInsertSemicolon() const
{
    return m_type == Tok::Eof || m_type == Tok::BraceR || lineBreakBetween(m_lastTokEnd, m_start);
}

bool JsParser::insertSemicolon() { return canInsertSemicolon(); }

void JsParser::semicolon()
{
    if (!eat(Tok::Semi) && !insertSemicolon()) unexpected();
}

// With notNext the closing token stays current, for the caller to consume.
bool JsParser::afterTrailingComma(Tok type, bool notNext)
{
    if (m_type != type) return false;
    if (!notNext) next();
    return true;
}

void JsParser::checkPatternErrors(const DestructuringErrors *errors, bool isAssign)
{
    if (!errors) return;
    if (errors->trailingComma > -1)
        raise(std::uint32_t(errors->trailingComma), QStringLiteral("Comma is not permitted after the rest element"));
    const std::int64_t parens = isAssign ? errors->parenthesizedAssign : errors->parenthesizedBind;
    if (parens > -1) raise(std::uint32_t(parens), isAssign ? QStringLiteral("Assigning to rvalue") : QStringLiteral("Parenthesized pattern"));
}

bool JsParser::checkExpressionErrors(const DestructuringErrors *errors, bool andThrow)
{
    if (!errors) return false;
    // Without andThrow the result tells whether an error is pending; with it, a pending error
    // raises, so a return is always false.
    if (!andThrow) return errors->shorthandAssign >= 0 || errors->doubleProto >= 0;
    if (errors->shorthandAssign >= 0)
        raise(std::uint32_t(errors->shorthandAssign), QStringLiteral("Shorthand property assignments are valid only in destructuring patterns"));
    if (errors->doubleProto >= 0) raise(std::uint32_t(errors->doubleProto), QStringLiteral("Redefinition of __proto__ property"));
    return false;
}

void JsParser::checkYieldAwaitInDefaultParams()
{
    // 0 means none seen. The earlier of the two is reported: yield at 12 and await at 9 raise the
    // await error at 9.
    if (m_yieldPos && (!m_awaitPos || m_yieldPos < m_awaitPos))
        raise(m_yieldPos, QStringLiteral("Yield expression cannot be a default value"));
    if (m_awaitPos) raise(m_awaitPos, QStringLiteral("Await expression cannot be a default value"));
}

void JsParser::addOutline(OutlineEntry::Kind kind, const QString &name, std::uint32_t position)
{
    if (!name.isEmpty()) m_report.outline.push_back({kind, name, position});
}
