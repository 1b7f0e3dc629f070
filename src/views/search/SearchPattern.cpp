/*
 * Finds a term in UTF-16 text, as plain text or as a regular expression. One walk, scan, hands
 * each match to a visitor: find stops it at the first, while findAll gathers them and expands the
 * replacement inside the visitor, when the matcher still knows the groups. The constructor
 * prepares one of the two matchers, and a non-empty error text is what marks a term as invalid.
 */
#include "SearchPattern.h"

namespace {
// Has to accept the same characters as isWordCharacter, or whole words would end at different
// places in plain and regular-expression searches.
const QString wordClass = QStringLiteral("[\\p{L}\\p{N}\\p{M}_$]");

// Joins a surrogate pair, so a letter beyond U+FFFF is judged as one character. The 0 at the edge
// of the text is no word character, which lets a whole word begin there; codePointAt does the same
// for its end.
char32_t codePointBefore(const QString &text, int position)
{
    if (position <= 0) return 0;
    const QChar low = text.at(position - 1);
    if (low.isLowSurrogate() && position >= 2 && text.at(position - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(position - 2), low);
    return low.unicode();
}

char32_t codePointAt(const QString &text, int position)
{
    if (position >= text.size()) return 0;
    const QChar high = text.at(position);
    if (high.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(high, text.at(position + 1));
    return high.unicode();
}

// Steps by a whole code point, so the next try does not start inside a surrogate pair. At the end
// of the text it gives size + 1, which ends scan's loop.
qsizetype nextCharacter(const QString &text, qsizetype position)
{
    return position + (codePointAt(text, int(position)) > 0xFFFF ? 2 : 1);
}
}

bool SearchPattern::isWordCharacter(char32_t c)
{
    if (c == '_' || c == '$') return true;
    if (c == 0) return false;
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

SearchPattern::SearchPattern(const QString &term, SearchOptions options) : m_term(term), m_options(options)
{
    if (options.regularExpression) compileExpression();
    else m_matcher = QStringMatcher(term, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void SearchPattern::compileExpression()
{
    const bool caseless = !m_options.matchCase;
    // Checked alone first: the wrapping below must not turn an unbalanced pattern into another.
    const RegularExpression alone = RegularExpression::compile(m_term, caseless, &m_error);
    if (alone.isNull() || !m_options.wholeWord) {
        m_expression = alone;
        return;
    }
    // \E ends a \Q quote left open at the end of the term; alone it means nothing. A comment
    // under (?x) at the end of the term would take in the rest of the wrapping: only then does
    // a line break end it, since anywhere else the break would be a character to find.
    for (const QString &close : {QStringLiteral("\\E)"), QStringLiteral("\n\\E)")}) {
        // The group keeps alternatives together: "a|b" without it would test the character before
        // only for a and the one after only for b.
        m_expression = RegularExpression::compile("(?<!" + wordClass + ")(?:" + m_term + close + "(?!" + wordClass + ")",
                                                  caseless, &m_error);
        // The wrapping adds no capturing group, so another count means that the term and the
        // wrapping ran into each other, and \1 in a replacement could read the wrong group.
        if (!m_expression.isNull() && m_expression.captureCount() == alone.captureCount()) return;
    }
    // isValid looks at the error text alone. An expression refused just for its group count needs
    // one too, or scan would go on with a null expression.
    if (m_error.isEmpty()) m_error = QStringLiteral("groups change as a whole word (0)");
    m_expression = {};
}

bool SearchPattern::wholeWordAt(const QString &text, int begin, int end) const
{
    return !isWordCharacter(codePointBefore(text, begin)) && !isWordCharacter(codePointAt(text, end));
}

// The visitor returns false to stop, which still counts as Complete. It gets a null matcher for a
// plain term.
template<typename Visit>
SearchPattern::End SearchPattern::scan(const QString &text, int from, const Bounds &bounds, Visit visit) const
{
    if (m_term.isEmpty() || !isValid()) return End::Complete;
    if (!m_options.regularExpression) {
        const int length = int(m_term.size());
        for (qsizetype found = m_matcher.indexIn(text, from); found >= 0;) {
            if (m_options.wholeWord && !wholeWordAt(text, int(found), int(found) + length)) {
                // Goes on by one unit, not by the term's length, since a good match can overlap a
                // refused one. For "a a" in "ba a a" the match at 1 follows a letter and is
                // refused; the one at 3 is whole and would be missed from 4.
                found = m_matcher.indexIn(text, found + 1);
                continue;
            }
            if (!visit(Match{int(found), int(found) + length}, nullptr)) return End::Complete;
            if (bounds.cancelled && bounds.cancelled()) return End::Cancelled;
            if (bounds.deadline.hasExpired()) return End::TooCostly;
            found = m_matcher.indexIn(text, found + length);
        }
        return End::Complete;
    }
    RegularExpression::Matcher matcher(m_expression, text, bounds);
    // After an empty match, a longer one is tried at the same place before the next character.
    bool afterEmpty = false;
    // For "x*" in "axb": empty at 0, nothing longer there, so on to 1; "x" from 1 to 2 is visited;
    // then empty at 2 and at 3, and 4 is past the end.
    for (qsizetype at = from; at <= text.size();) {
        switch (matcher.match(at, afterEmpty)) {
        case RegularExpression::Result::Cancelled: return End::Cancelled;
        case RegularExpression::Result::TooCostly: return End::TooCostly;
        case RegularExpression::Result::NotFound:
            // Without a preceding empty match nothing is left in the rest of the text; after one,
            // it only means that nothing longer starts here.
            if (!afterEmpty) return End::Complete;
            afterEmpty = false;
            at = nextCharacter(text, at);
            continue;
        case RegularExpression::Result::Found: break;
        }
        const qsizetype begin = matcher.begin(0), end = matcher.end(0);
        afterEmpty = end <= begin;
        if (!afterEmpty && !visit(Match{int(begin), int(end)}, &matcher)) return End::Complete;
        at = end;
    }
    return End::Complete;
}

// A from outside the text is brought into range first. The result is false as a bool both when
// nothing was found and when the scan was stopped; end tells the two apart.
SearchPattern::Match SearchPattern::find(const QString &text, int from, const Bounds &bounds, End *end) const
{
    Match first;
    const End ended = scan(text, std::clamp(from, 0, int(text.size())), bounds,
                           [&first](Match match, const RegularExpression::Matcher *) {
                               first = match;
                               return false;
                           });
    if (end) *end = ended;
    return ended == End::Complete ? first : Match{};
}

SearchPattern::All SearchPattern::findAll(const QString &text, const Bounds &bounds, const QString &replacement) const
{
    All all;
    // True only for a regular expression, so the visitor can rely on a matcher. The list of ends
    // then grows in step with the matches, one entry for each.
    const bool expands = replacementReadsText(replacement);
    all.end = scan(text, 0, bounds, [&](Match match, const RegularExpression::Matcher *matcher) {
        all.matches.append(match);
        if (expands) {
            expand(text, *matcher, replacement, all.replacements.text);
            all.replacements.ends.append(all.replacements.text.size());
        }
        return true;
    });
    return all;
}

// A backslash that expand will leave as typed counts as well. A template without one gives the
// same text at each match and needs no expansion.
bool SearchPattern::replacementReadsText(const QString &replacement) const
{
    return m_options.regularExpression && replacement.contains(u'\\');
}

// With one group that matched "ab", the template \1\2 gives ab\2. A lone backslash at the end is
// copied too, as its next character is null.
void SearchPattern::expand(const QString &text, const RegularExpression::Matcher &matcher, const QString &replacement,
                           QString &into) const
{
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        const QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        if (c == u'\\' && next == u'\\') {
            into += u'\\';
            ++i;
        } else if (c == u'\\' && next >= u'0' && next <= u'9' && next.digitValue() <= m_expression.captureCount()) {
            // One digit only: \99 is the ninth group followed by "9".
            const int group = next.digitValue();
            // A group that took no part in the match has a negative begin: its reference is used
            // up and adds nothing.
            if (matcher.begin(group) >= 0)
                into += QStringView(text).sliced(matcher.begin(group), matcher.end(group) - matcher.begin(group));
            ++i;
        } else {
            into += c; // a group the pattern does not have stays as it was typed
        }
    }
}
