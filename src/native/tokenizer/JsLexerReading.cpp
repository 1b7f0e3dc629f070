// The lexer's reading in pieces: where it starts, where it pauses, and the state it reads on from.

#include "native/tokenizer/JsLexer.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::ptrdiff_t cancelCheckInterval = 1 << 16; // units between two polls of cancel
// How far past a token's end the lexer may peek without noting it (escapes, surrogates, '<!--').
constexpr std::ptrdiff_t readMargin = 32;
constexpr quint32 readToEnd = std::numeric_limits<quint32>::max();

} // namespace

// Reads the text as a script first and a second time as a module only when that read asks for it.
// A false return means cancel was raised, and out may then hold part of the tokens.
bool JsLexer::tokenize(const QString &text, TokenRanges &out, const std::atomic<bool> *cancel)
{
    std::array<std::size_t, tokenCategoryCount> sizes;
    for (std::size_t i = 0; i < tokenCategoryCount; ++i) sizes[i] = out.byCategory[i].size();
    JsLexer script(text, true, false, out, cancel);
    if (script.read(readToEnd) == Stop::Cancelled) return false;
    if (!script.needsModuleRead()) return true;
    // Cuts each list back to its length at entry: one that held 3 ranges and grew to 10 returns to
    // 3. Otherwise the module read would add its tokens after the script read's, while the
    // caller's earlier ranges have to stay.
    for (std::size_t i = 0; i < tokenCategoryCount; ++i) out.byCategory[i].resize(sizes[i]);
    return JsLexer(text, true, true, out, cancel).read(readToEnd) != Stop::Cancelled;
}

// utf16() guarantees the terminating 0 that the scanning loops use as a sentinel.
JsLexer::JsLexer(const QString &piece, bool last, bool module, TokenRanges &out, const std::atomic<bool> *cancel)
    : m_begin(reinterpret_cast<const char16_t *>(piece.utf16())), m_end(m_begin + piece.size()), m_base(0),
      m_last(last), m_p(m_begin), m_lastTokenEnd(m_begin), m_regexFailEnd(m_begin), m_readAhead(m_begin),
      m_commentScanEnd(m_end), m_templateScanEnd(m_end), m_out(out), m_cancel(cancel), m_module(module)
{
    // In an empty piece m_p[0] is the terminating 0, so m_p[1] is not read. Only this constructor
    // looks for '#!', as it starts at position 0.
    if (m_p[0] == '#' && m_p[1] == '!') lineComment(m_p + 2);
}

// State holds distances and flags instead of pointers, which would mean nothing in another piece;
// here they become pointers into the new one. With base 1000 and reach 1040, m_readAhead lands 40
// units in.
JsLexer::JsLexer(const QString &piece, quint32 base, bool last, const State &from, quint32 reach, TokenRanges &out,
                 const std::atomic<bool> *cancel)
    : m_begin(reinterpret_cast<const char16_t *>(piece.utf16())), m_end(m_begin + piece.size()), m_base(base),
      m_last(last), m_p(m_begin), m_lastTokenEnd(m_begin), m_regexFailEnd(advanced(m_begin, from.regexFailAhead)),
      m_prev(from.prev), m_stack(from.stack), m_expressionBodyDepth(from.expressionBodyDepth),
      m_functions(from.functions), m_pending(from.pending), m_pendingDepth(from.pendingDepth),
      m_asyncEnd(from.asyncHere ? m_begin : nullptr), m_yieldEnd(from.yieldHere ? m_begin : nullptr),
      m_readAhead(advanced(m_begin, reach > base ? reach - base : 0)), m_commentScanEnd(m_end),
      m_templateScanEnd(m_end), m_out(out),
      m_cancel(cancel), m_module(from.module), m_moduleStatement(from.moduleStatement),
      m_scriptRuleUsed(from.scriptRuleUsed)
{
    // The brace count is not part of State, so it is recounted from the stack. This relies on the
    // order of Open's enumerators.
    for (const Open open : m_stack)
        if (open >= Open::Block) ++m_braces;
}

// With base 100, m_p at 10 and m_readAhead at 20, this gives 142: the margin covers peeks that
// were not noted.
quint32 JsLexer::reach() const { return m_base + quint32(std::max(m_readAhead - m_begin, m_p - m_begin + readMargin)); }

JsLexer::State JsLexer::state() const
{
    State taken;
    taken.prev = m_prev;
    taken.pending = m_pending;
    taken.asyncHere = m_asyncEnd == m_p;
    taken.yieldHere = m_yieldEnd == m_p;
    taken.module = m_module;
    taken.moduleStatement = m_moduleStatement;
    taken.scriptRuleUsed = m_scriptRuleUsed;
    taken.regexFailAhead = m_regexFailEnd > m_p ? quint32(m_regexFailEnd - m_p) : 0;
    taken.pendingDepth = m_pending ? m_pendingDepth : 0; // unused while no head is pending
    taken.expressionBodyDepth = m_expressionBodyDepth;
    taken.stack = m_stack;
    taken.functions = m_functions;
    return taken;
}

// Pointers stay within the piece and the one past its sentinel.
const char16_t *JsLexer::advanced(const char16_t *from, std::ptrdiff_t by) const
{
    // Compares distances before adding, so no pointer past the limit is ever formed. In a piece of
    // 10 units, going 100 on from offset 4 ends at offset 11.
    return from + std::min(by, m_end + 1 - from);
}

const char16_t *JsLexer::pointerAt(quint32 position) const
{
    // A position before the piece maps to its start; without the test the unsigned subtraction
    // would wrap.
    return advanced(m_begin, position >= m_base ? std::ptrdiff_t(position - m_base) : 0);
}

void JsLexer::noCommentEndFrom(quint32 position, quint32 length)
{
    m_commentScanEnd = std::min(pointerAt(position), m_end);
    m_textLength = length;
}

void JsLexer::noTemplateEndFrom(quint32 position, quint32 length)
{
    m_templateScanEnd = std::min(pointerAt(position), m_end);
    m_textLength = length;
}

// The token's end is the whole text's length, set by noCommentEndFrom or noTemplateEndFrom, so it
// can lie beyond this piece. The next pause then returns End.
void JsLexer::runToTextEnd(TokenCategory category, const char16_t *from)
{
    m_out.add(category, m_base + quint32(from - m_begin), m_textLength);
    m_ranToTextEnd = true;
    m_p = m_end;
}

std::optional<JsLexer::Stop> JsLexer::pause()
{
    if (m_ranToTextEnd) return Stop::End;
    if (m_p >= m_nextCancelCheck) {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed)) return Stop::Cancelled;
        m_nextCancelCheck = advanced(m_p, cancelCheckInterval);
    }
    // What the lexer reads near the piece's end may lie beyond it: it reads on in a longer one.
    const char16_t *exhaustedFrom = m_last                         ? m_end + 1
                                    : m_end - m_begin < readMargin ? m_begin
                                                                   : m_end - readMargin + 1;
    // In a piece of 100 units that is not the last, reading stops from offset 69, where fewer than
    // readMargin units remain; one shorter than the margin is exhausted at once. In the last piece
    // the limit lies past m_end.
    if (!m_last && (m_p >= exhaustedFrom || m_readAhead > m_end)) return Stop::Exhausted;
    if (m_p >= m_stopAt && m_p == m_lastTokenEnd) return Stop::Boundary;
    // Sets where the next pause is due. Past m_stopAt but not at a token's end, that is one unit
    // on, so the boundary is not missed.
    m_nextStop = std::min({m_nextCancelCheck, m_p < m_stopAt ? m_stopAt : m_p + 1, exhaustedFrom});
    return std::nullopt;
}
