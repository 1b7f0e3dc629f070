// A recursive-descent reader of regular expression patterns that only checks them. Without the
// u or v flag it reads the web-compatible grammar (lone '{' and ']', octal escapes, \c in
// classes); with them the strict one. Named groups switch \k on, which takes a second pass.
// Unicode property names are checked for their form, not against the property tables. Nesting
// is bounded: a pattern nested deeper than a compiler accepts is refused.

#include "text/syntax/RegexValidator.h"
#include "native/tokenizer/JsCharacters.h"

#include <vector>

namespace {

using JsCharacters::isIdPartCodePoint;
using JsCharacters::isIdStartCodePoint;

// Thrown at the first error and caught in check, so it doesn't leave this file. It holds a bare
// pointer, which is fine for the string literals passed to raise.
struct Invalid
{
    const char *why;
};

// Each grammar rule is a method that returns true after consuming its text, or false with m_pos
// where it was, so callers can try alternatives in turn. The exception is propertyExpression,
// which may stop midway, but its caller then raises. Errors with no other reading throw at once.
// Values come back through m_lastIntValue and m_lastStringValue, which the next rule may
// overwrite.
class PatternReader
{
public:
    PatternReader(std::u16string_view source, bool unicode, bool unicodeSets)
        : m_source(source), m_unicode(unicode), m_sets(unicodeSets), m_named(unicode)
    {
    }

    void validate()
    {
        pattern();
        // Without u, \k is a plain 'k' unless the pattern has a named group, which may come later.
        // In \k<a>(?<a>x) the first pass reads literal text and finds the group; the second reads
        // a reference to it.
        if (!m_named && !m_groupNames.empty()) {
            m_named = true;
            pattern();
        }
    }

private:
    static constexpr int maxDepth = 1000;

    [[noreturn]] void raise(const char *why) { throw Invalid{why}; }

    // The code unit, or the code point with the u flag, at i; -1 past the end.
    std::int32_t at(std::size_t i, bool forceUnicode = false) const
    {
        // The -1 compares unequal to every character, so the rules need no separate end test
        // before looking at the current one.
        if (i >= m_source.size()) return -1;
        const char16_t c = m_source[i];
        // Only a complete surrogate pair is joined; a lone half is returned as it is and counts as
        // one unit.
        if ((m_unicode || forceUnicode) && QChar::isHighSurrogate(c) && i + 1 < m_source.size()
            && QChar::isLowSurrogate(m_source[i + 1]))
            return std::int32_t(QChar::surrogateToUcs4(c, m_source[i + 1]));
        return c;
    }
    std::size_t nextIndex(std::size_t i, bool forceUnicode = false) const
    {
        if (i >= m_source.size()) return m_source.size();
        // A value above 0xFFFF can only come from a joined pair, so it takes two units. The flag
        // must match the one used to read the character, or the position would land inside a pair.
        return i + (at(i, forceUnicode) > 0xFFFF ? 2 : 1);
    }
    std::int32_t current(bool forceUnicode = false) const { return at(m_pos, forceUnicode); }
    std::int32_t lookahead() const { return at(nextIndex(m_pos)); }
    void advance(bool forceUnicode = false) { m_pos = nextIndex(m_pos, forceUnicode); }
    bool eat(std::int32_t ch)
    {
        if (current() != ch) return false;
        advance();
        return true;
    }

    static bool isSyntaxCharacter(std::int32_t ch)
    {
        return ch == '$' || (ch >= '(' && ch <= '+') || ch == '.' || ch == '?' || (ch >= '[' && ch <= '^')
               || (ch >= '{' && ch <= '}');
    }
    static bool isDecimalDigit(std::int32_t ch) { return ch >= '0' && ch <= '9'; }
    static bool isHexDigit(std::int32_t ch)
    {
        return isDecimalDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    }
    // Expects a character that passed isHexDigit. Setting bit 0x20 lowers the letter, so 'F'
    // becomes 'f' and gives 15.
    static int hexValue(std::int32_t ch) { return ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10; }

    void pattern()
    {
        // Everything a pass collects is cleared here, since validate may run a second one; a name
        // left over from the first would be reported as a duplicate.
        m_pos = 0;
        m_numCapturingParens = 0;
        m_maxBackReference = 0;
        m_groupNames.clear();
        m_backReferenceNames.clear();
        disjunction();
        // Terms stop early only at a character that can't begin one. What can be left here is ')',
        // or with the strict grammar also ']' or '}'.
        if (m_pos != m_source.size()) {
            if (eat(')')) raise("Unmatched ')'");
            if (eat(']') || eat('}')) raise("Lone quantifier brackets");
        }
        // Checked at the end because a strict-mode reference may point forward: \2(a)(b) is valid,
        // while \2(a) is not.
        if (m_maxBackReference > m_numCapturingParens) raise("Invalid escape");
        for (const auto &name : m_backReferenceNames) {
            bool found = false;
            for (const auto &group : m_groupNames) found = found || group == name;
            if (!found) raise("Invalid named capture referenced");
        }
    }

    void disjunction()
    {
        // Groups and lookarounds recurse through here, so this count bounds the call stack. It is
        // lowered only on success, as a throw abandons the whole reader.
        if (++m_depth > maxDepth) raise("Nested too deeply");
        alternative();
        while (eat('|')) alternative();
        // A quantifier still unread here has nothing before it, as in a|* or the second star of
        // a**. Passing true keeps an incomplete brace from raising, so that the next line reports
        // it instead.
        if (quantifier(true)) raise("Nothing to repeat");
        if (eat('{')) raise("Lone quantifier brackets");
        --m_depth;
    }

    void alternative()
    {
        while (m_pos < m_source.size() && term()) {
        }
    }

    bool term()
    {
        if (assertion()) {
            // Lookaheads may be repeated in the web grammar, so (?=a)* passes without u and is
            // refused with it. After other assertions the quantifier is left unread, and
            // disjunction reports it.
            if (m_lastAssertionIsQuantifiable && quantifier() && m_unicode) raise("Invalid quantifier");
            return true;
        }
        // Assertions were tried first because the group rules would otherwise take the '(' of a
        // lookaround and refuse it.
        if (m_unicode ? atom() : extendedAtom()) {
            quantifier();
            return true;
        }
        return false;
    }

    bool assertion()
    {
        const std::size_t start = m_pos;
        m_lastAssertionIsQuantifiable = false;
        if (eat('^') || eat('$')) return true;
        if (eat('\\')) {
            if (eat('B') || eat('b')) return true;
            // The backslash may begin an ordinary escape, so it is handed back for the atom rules.
            m_pos = start;
        }
        if (eat('(') && eat('?')) {
            const bool lookbehind = eat('<');
            if (eat('=') || eat('!')) {
                disjunction();
                if (!eat(')')) raise("Unterminated group");
                // Set after the body is read, because assertions nested in it overwrite the flag.
                m_lastAssertionIsQuantifiable = !lookbehind;
                return true;
            }
        }
        // Also reached for (?: and (?<name>, which share their opening with lookarounds and are
        // read by the group rules.
        m_pos = start;
        return false;
    }

    bool quantifier(bool noError = false)
    {
        if (eat('*') || eat('+') || eat('?') || bracedQuantifier(noError)) {
            // A '?' after the quantifier makes it lazy, and it needs no further check.
            eat('?');
            return true;
        }
        return false;
    }

    bool bracedQuantifier(bool noError)
    {
        const std::size_t start = m_pos;
        if (!eat('{')) return false;
        // A max of -1 means no upper bound was read, as in {2} or {2,}, so the order test is
        // skipped. {5,3} fails it.
        std::int64_t min = 0, max = -1;
        if (decimalDigits()) {
            min = m_lastIntValue;
            if (eat(',') && decimalDigits()) max = m_lastIntValue;
            if (eat('}')) {
                if (max != -1 && max < min && !noError) raise("numbers out of order in {} quantifier");
                return true;
            }
        }
        // In the web grammar a brace that forms no quantifier is literal text, so the position
        // goes back and extendedAtom can take it.
        if (m_unicode && !noError) raise("Incomplete quantifier");
        m_pos = start;
        return false;
    }

    bool decimalDigits()
    {
        const std::size_t start = m_pos;
        m_lastIntValue = 0;
        while (isDecimalDigit(current())) {
            // Clamping each step keeps a long run of digits from overflowing; ten times INT32_MAX
            // still fits in 64 bits.
            m_lastIntValue = std::min<std::int64_t>(10 * m_lastIntValue + (current() - '0'), INT32_MAX);
            advance();
        }
        return m_pos != start;
    }

    bool atom()
    {
        // The uncapturing form must come before the capturing one, which would take the '(' and
        // raise at "?:".
        return patternCharacters() || eat('.') || reverseSolidusAtomEscape() || characterClass() || uncapturingGroup()
               || capturingGroup();
    }

    bool extendedAtom()
    {
        if (eat('.') || reverseSolidusAtomEscape() || characterClass() || uncapturingGroup() || capturingGroup())
            return true;
        // A well-formed {1} where an atom is expected is an error, while a brace such as {a falls
        // through as a literal.
        if (bracedQuantifier(true)) raise("Nothing to repeat");
        const std::int32_t ch = current();
        // Lets ']', '{', '}' and a backslash through as literals. The backslash matters when its
        // escape was turned down: \c1 is read as three plain characters.
        if (ch != -1 && ch != '$' && !(ch >= '(' && ch <= '+') && ch != '.' && ch != '?' && ch != '[' && ch != '^'
            && ch != '|') {
            advance();
            return true;
        }
        return false;
    }

    bool patternCharacters()
    {
        const std::size_t start = m_pos;
        // Takes a whole run at once. A quantifier after it would bind only to the last character,
        // but that makes no difference to validity.
        for (std::int32_t ch; (ch = current()) != -1 && !isSyntaxCharacter(ch);) advance();
        return m_pos != start;
    }

    bool reverseSolidusAtomEscape()
    {
        const std::size_t start = m_pos;
        if (!eat('\\')) return false;
        if (atomEscape()) return true;
        m_pos = start;
        return false;
    }

    bool uncapturingGroup()
    {
        const std::size_t start = m_pos;
        if (eat('(')) {
            if (eat('?') && eat(':')) {
                disjunction();
                if (eat(')')) return true;
                raise("Unterminated group");
            }
            m_pos = start;
        }
        return false;
    }

    bool capturingGroup()
    {
        if (!eat('(')) return false;
        groupSpecifier();
        disjunction();
        if (!eat(')')) raise("Unterminated group");
        // Counted when the group closes, so outside strict mode a reference within its own group
        // does not yet see it.
        ++m_numCapturingParens;
        return true;
    }

    void groupSpecifier()
    {
        if (!eat('?')) return;
        // Any '?' that reaches this point must introduce a name, as the other group forms were
        // tried earlier.
        if (!groupName()) raise("Invalid group");
        for (const auto &name : m_groupNames)
            if (name == m_lastStringValue) raise("Duplicate capture group name");
        m_groupNames.push_back(m_lastStringValue);
    }

    bool groupName()
    {
        m_lastStringValue.clear();
        // False means only that there is no '<', and each caller has its own message for that;
        // once '<' is read, a bad name raises here.
        if (!eat('<')) return false;
        if (identifierName() && eat('>')) return true;
        raise("Invalid capture group name");
    }

    bool identifierName()
    {
        m_lastStringValue.clear();
        if (!identifierCharacter(true)) return false;
        m_lastStringValue.push_back(char32_t(m_lastIntValue));
        while (identifierCharacter(false)) m_lastStringValue.push_back(char32_t(m_lastIntValue));
        return true;
    }

    bool identifierCharacter(bool first)
    {
        const std::size_t start = m_pos;
        // Names are read by code point even without the u flag, hence the forced reading here and
        // in the escape.
        std::int32_t ch = current(true);
        advance(true);
        // If no 'u' follows, the backslash itself remains the character, fits no name, and the
        // position is restored.
        if (ch == '\\' && unicodeEscape(true)) ch = std::int32_t(m_lastIntValue);
        const bool fits = ch >= 0
                          && (first ? (isIdStartCodePoint(char32_t(ch)) || ch == '$' || ch == '_')
                                    : (isIdPartCodePoint(char32_t(ch)) || ch == '$' || ch == '_' || ch == 0x200C
                                       || ch == 0x200D));
        if (fits) {
            m_lastIntValue = ch;
            return true;
        }
        m_pos = start;
        return false;
    }

    bool atomEscape()
    {
        // References come before characterEscape, which would read \1 as an octal escape. For \k
        // to reach kGroupName, identityEscape has to refuse 'k' while m_named is set.
        if (backReference() || characterClassEscape() || characterEscape() || (m_named && kGroupName())) return true;
        if (m_unicode) {
            if (current() == 'c') raise("Invalid unicode escape");
            raise("Invalid escape");
        }
        return false;
    }

    bool backReference()
    {
        const std::size_t start = m_pos;
        if (!decimalEscape()) return false;
        if (m_unicode) {
            m_maxBackReference = std::max(m_maxBackReference, m_lastIntValue);
            return true;
        }
        // Without u, a number above the groups closed so far is not a reference. In \1(a) it is
        // handed back and read as octal 1.
        if (m_lastIntValue <= m_numCapturingParens) return true;
        m_pos = start;
        return false;
    }

    bool decimalEscape()
    {
        m_lastIntValue = 0;
        if (current() < '1' || current() > '9') return false;
        while (isDecimalDigit(current())) {
            m_lastIntValue = std::min<std::int64_t>(10 * m_lastIntValue + (current() - '0'), INT32_MAX);
            advance();
        }
        return true;
    }

    bool kGroupName()
    {
        if (!eat('k')) return false;
        if (groupName()) {
            m_backReferenceNames.push_back(m_lastStringValue);
            return true;
        }
        raise("Invalid named reference");
    }

    bool characterClassEscape()
    {
        const std::int32_t ch = current();
        if (ch == 'd' || ch == 'D' || ch == 's' || ch == 'S' || ch == 'w' || ch == 'W') {
            // The -1 marks a set instead of a single character, which classRanges needs to know
            // when such an escape stands at the end of a range.
            m_lastIntValue = -1;
            advance();
            return true;
        }
        if (m_unicode && (ch == 'P' || ch == 'p')) {
            m_lastIntValue = -1;
            advance();
            if (eat('{') && propertyExpression() && eat('}')) return true;
            raise("Invalid property name");
        }
        return false;
    }

    // Name=Value or a lone name or value: letters, digits and '_'.
    bool propertyExpression()
    {
        const auto word = [&] {
            const std::size_t start = m_pos;
            // Setting bit 0x20 folds the case, and the bounds then admit ASCII letters only; the
            // -1 at the end of the pattern fails all three tests.
            for (std::int32_t ch; (ch = current()) == '_' || isDecimalDigit(ch) || ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z');)
                advance();
            return m_pos != start;
        };
        if (!word()) return false;
        if (eat('=') && !word()) return false;
        return true;
    }

    bool characterEscape()
    {
        // The order matters: identityEscape accepts nearly anything without u, so it comes last.
        // There \xg first fails as a hex escape and then passes as a plain 'x'.
        return controlEscape() || cControlLetter() || zero() || hexEscape() || unicodeEscape(false)
               || (!m_unicode && legacyOctalEscape()) || identityEscape();
    }

    bool controlEscape()
    {
        const std::int32_t ch = current();
        if (ch != 't' && ch != 'n' && ch != 'v' && ch != 'f' && ch != 'r') return false;
        m_lastIntValue = ch;
        advance();
        return true;
    }

    bool cControlLetter()
    {
        const std::size_t start = m_pos;
        if (!eat('c')) return false;
        const std::int32_t ch = current();
        if ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z') {
            // The remainder gives the same control code for both cases: 'J' is 0x4A and 'j' is
            // 0x6A, and both give 10.
            m_lastIntValue = ch % 0x20;
            advance();
            return true;
        }
        m_pos = start;
        return false;
    }

    bool zero()
    {
        // A digit after the 0 makes this an octal escape without u and an error with it.
        if (current() != '0' || isDecimalDigit(lookahead())) return false;
        m_lastIntValue = 0;
        advance();
        return true;
    }

    bool fixedHexDigits(int length)
    {
        const std::size_t start = m_pos;
        m_lastIntValue = 0;
        for (int i = 0; i < length; ++i) {
            if (!isHexDigit(current())) {
                m_pos = start;
                return false;
            }
            m_lastIntValue = 16 * m_lastIntValue + hexValue(current());
            advance();
        }
        return true;
    }

    bool hexEscape()
    {
        const std::size_t start = m_pos;
        if (!eat('x')) return false;
        if (fixedHexDigits(2)) return true;
        if (m_unicode) raise("Invalid escape");
        m_pos = start;
        return false;
    }

    bool unicodeEscape(bool forceUnicode)
    {
        const std::size_t start = m_pos;
        const bool unicode = forceUnicode || m_unicode;
        if (!eat('u')) return false;
        if (fixedHexDigits(4)) {
            const std::int64_t lead = m_lastIntValue;
            if (unicode && lead >= 0xD800 && lead <= 0xDBFF) {
                const std::size_t leadEnd = m_pos;
                if (eat('\\') && eat('u') && fixedHexDigits(4)) {
                    const std::int64_t trail = m_lastIntValue;
                    if (trail >= 0xDC00 && trail <= 0xDFFF) {
                        m_lastIntValue = (lead - 0xD800) * 0x400 + (trail - 0xDC00) + 0x10000;
                        return true;
                    }
                }
                // What follows is not a trail half, so it is left to be read on its own. The
                // attempt may have overwritten the value, so the lead is put back.
                m_pos = leadEnd;
                m_lastIntValue = lead;
            }
            return true;
        }
        if (unicode && eat('{')) {
            const std::size_t digits = m_pos;
            m_lastIntValue = 0;
            while (isHexDigit(current())) {
                // The clamp lies above 0x10FFFF, so an overlong number stays out of range instead
                // of wrapping into it.
                m_lastIntValue = std::min<std::int64_t>(16 * m_lastIntValue + hexValue(current()), 0x7FFFFFFF);
                advance();
            }
            if (m_pos != digits && eat('}') && m_lastIntValue <= 0x10FFFF) return true;
        }
        if (unicode) raise("Invalid unicode escape");
        m_pos = start;
        return false;
    }

    bool legacyOctalEscape()
    {
        const auto octal = [&] {
            const std::int32_t ch = current();
            if (ch < '0' || ch > '7') return false;
            m_lastIntValue = ch - '0';
            advance();
            return true;
        };
        if (!octal()) return false;
        const std::int64_t n1 = m_lastIntValue;
        if (octal()) {
            const std::int64_t n2 = m_lastIntValue;
            // A third digit is taken only after a first digit up to 3, which keeps the value
            // within a byte: \377 is 192 + 56 + 7 = 255, while \400 is octal 40 followed by a
            // literal 0.
            if (n1 <= 3 && octal()) m_lastIntValue = n1 * 64 + n2 * 8 + m_lastIntValue;
            else m_lastIntValue = n1 * 8 + n2;
        } else {
            m_lastIntValue = n1;
        }
        return true;
    }

    bool identityEscape()
    {
        const std::int32_t ch = current();
        if (m_unicode) {
            if ((ch != -1 && isSyntaxCharacter(ch)) || ch == '/') {
                m_lastIntValue = ch;
                advance();
                return true;
            }
            return false;
        }
        // A refused 'c' makes the caller rewind and treat the backslash as a literal.
        if (ch != 'c' && (!m_named || ch != 'k')) {
            m_lastIntValue = ch;
            advance();
            return true;
        }
        return false;
    }

    bool characterClass()
    {
        if (!eat('[')) return false;
        eat('^');
        // An empty class, [] or [^], is accepted in either mode.
        if (m_sets) classSetContents();
        else if (current() != ']') classRanges();
        if (!eat(']')) raise("Unterminated character class");
        return true;
    }

    // With the v flag: nested classes, operators and string literals, read for their brackets
    // and escapes only.
    void classSetContents()
    {
        for (std::int32_t ch; (ch = current()) != ']';) {
            // The missing bracket is reported by the caller, whose eat(']') fails at the end of
            // the pattern.
            if (ch == -1) return;
            if (ch == '[') {
                // Nested classes share the depth count with groups, since both use the same call
                // stack.
                if (++m_depth > maxDepth) raise("Nested too deeply");
                advance();
                eat('^');
                classSetContents();
                if (!eat(']')) raise("Unterminated character class");
                --m_depth;
            } else if (ch == '\\') {
                advance();
                if (current() == -1) raise("\\ at end of pattern");
                // Skipping the escaped character keeps \] from closing the class. Property escapes
                // still go through their own check.
                if (!characterClassEscape()) advance();
            } else {
                advance();
            }
        }
    }

    void classRanges()
    {
        while (classAtom()) {
            // Copied because reading the right end overwrites the value. In [z-a] the comparison
            // is 122 > 97, which raises; in [a-] no right end follows and the '-' is a literal.
            const std::int64_t left = m_lastIntValue;
            if (eat('-') && classAtom()) {
                const std::int64_t right = m_lastIntValue;
                // A set can't be a range end in strict mode; without u, [\d-z] passes and the
                // order test is skipped.
                if (m_unicode && (left == -1 || right == -1)) raise("Invalid character class");
                if (left != -1 && right != -1 && left > right) raise("Range out of order in character class");
            }
        }
    }

    bool classAtom()
    {
        const std::size_t start = m_pos;
        if (eat('\\')) {
            if (classEscape()) return true;
            if (m_unicode) {
                const std::int32_t ch = current();
                if (ch == 'c' || (ch >= '0' && ch <= '7')) raise("Invalid class escape");
                raise("Invalid escape");
            }
            // The backslash then counts as a literal, so [\c] holds a backslash and a 'c'.
            m_pos = start;
        }
        const std::int32_t ch = current();
        if (ch == ']' || ch == -1) return false;
        m_lastIntValue = ch;
        advance();
        return true;
    }

    bool classEscape()
    {
        const std::size_t start = m_pos;
        if (eat('b')) {
            // Within a class \b is the backspace character, not a word boundary.
            m_lastIntValue = 8;
            return true;
        }
        if (m_unicode && eat('-')) {
            m_lastIntValue = '-';
            return true;
        }
        if (!m_unicode && eat('c')) {
            const std::int32_t ch = current();
            // The web grammar also allows a digit or '_' after \c in a class: '1' is 0x31 and
            // gives 17. Letters are handed back for cControlLetter.
            if (isDecimalDigit(ch) || ch == '_') {
                m_lastIntValue = ch % 0x20;
                advance();
                return true;
            }
            m_pos = start;
        }
        return characterClassEscape() || characterEscape();
    }

    // A view, so the pattern's text must outlive the reader.
    std::u16string_view m_source;
    // m_sets is set only together with m_unicode, since v implies the strict grammar. m_named
    // starts on in that grammar, so one pass is enough there.
    bool m_unicode, m_sets, m_named;
    std::size_t m_pos = 0;
    int m_depth = 0;
    std::int64_t m_lastIntValue = 0;
    std::u32string m_lastStringValue;
    bool m_lastAssertionIsQuantifiable = false;
    std::int64_t m_numCapturingParens = 0, m_maxBackReference = 0;
    std::vector<std::u32string> m_groupNames, m_backReferenceNames;
};

} // namespace

namespace RegexValidator {

// Returns an empty string for a valid pattern and otherwise the error message. The flags are
// checked first, as they choose the grammar.
QString check(std::u16string_view pattern, std::u16string_view flags)
{
    bool unicode = false, unicodeSets = false;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const char16_t f = flags[i];
        if (std::u16string_view(u"dgimsuyv").find(f) == std::u16string_view::npos)
            return QStringLiteral("Invalid regular expression flag");
        if (flags.find(f, i + 1) != std::u16string_view::npos) return QStringLiteral("Duplicate regular expression flag");
        unicode = unicode || f == 'u';
        unicodeSets = unicodeSets || f == 'v';
    }
    // u and v each pass alone but exclude one another.
    if (unicode && unicodeSets) return QStringLiteral("Invalid regular expression flag");
    try {
        PatternReader(pattern, unicode || unicodeSets, unicodeSets).validate();
    } catch (const Invalid &invalid) {
        // Both values go into a single arg call, so a "%2" within the pattern's own text is not
        // replaced.
        return QStringLiteral("Invalid regular expression: /%1/: %2")
            .arg(QString::fromUtf16(pattern.data(), qsizetype(pattern.size())), QString::fromLatin1(invalid.why));
    }
    return {};
}

} // namespace RegexValidator
