#include "SearchPattern.h"

#include <QElapsedTimer>

namespace {
// The text area's line break is "\r": ^ and $ are line anchors, and . stops at a line end.
constexpr QLatin1StringView lineBreaks("(*ANYCRLF)");
const QString wordClass = QStringLiteral("[\\p{L}\\p{N}\\p{M}_$]");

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

// A call of the matcher that gives up after its step limit has scanned little: allow a few
// milliseconds, and 20 000 characters a millisecond, far slower than any plain scan.
bool tooCostly(qint64 elapsedMs, qsizetype scanned) { return elapsedMs > 5 + scanned / 20000; }
}

bool SearchPattern::isWordCharacter(char32_t c)
{
    if (c == '_' || c == '$') return true;
    if (c == 0) return false;
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

SearchPattern::SearchPattern(const QString &term, SearchOptions options) : m_term(term), m_options(options)
{
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!options.regularExpression) {
        m_matcher = QStringMatcher(term, cs);
        return;
    }
    QRegularExpression::PatternOptions patternOptions = QRegularExpression::MultilineOption;
    if (!options.matchCase) patternOptions |= QRegularExpression::CaseInsensitiveOption;
    // Checked alone first: the wrapping below must not turn an unbalanced pattern into another.
    const QRegularExpression alone(lineBreaks + term, patternOptions);
    if (!alone.isValid()) {
        m_error = QStringLiteral("%1 (%2)").arg(alone.errorString()).arg(std::max(0, int(alone.patternErrorOffset() - lineBreaks.size())));
        return;
    }
    if (!options.wholeWord) {
        m_expression = alone;
    } else {
        // \E ends a \Q quote left open at the end of the term; alone it means nothing.
        m_expression = QRegularExpression(lineBreaks + "(?<!" + wordClass + ")(?:" + term + "\\E)(?!" + wordClass + ")",
                                          patternOptions);
        if (!m_expression.isValid() || m_expression.captureCount() != alone.captureCount()) {
            m_error = m_expression.errorString();
            m_expression = {};
            return;
        }
    }
    m_expression.optimize();
}

bool SearchPattern::wholeWordAt(const QString &text, int begin, int end) const
{
    return !isWordCharacter(codePointBefore(text, begin)) && !isWordCharacter(codePointAt(text, end));
}

template<typename Visit>
SearchPattern::All::End SearchPattern::scan(const QString &text, int from, const std::function<bool()> &stop,
                                            Visit visit) const
{
    if (m_term.isEmpty() || !isValid()) return All::Complete;
    if (!m_options.regularExpression) {
        const int length = int(m_term.size());
        for (qsizetype found = m_matcher.indexIn(text, from); found >= 0;) {
            if (m_options.wholeWord && !wholeWordAt(text, int(found), int(found) + length)) {
                found = m_matcher.indexIn(text, found + 1);
                continue;
            }
            if (!visit(Match{int(found), int(found) + length})) return All::Complete;
            if (stop && stop()) return All::Stopped;
            found = m_matcher.indexIn(text, found + length);
        }
        return All::Complete;
    }
    // The iterator steps over an empty match by trying again at the same place for a longer one.
    // Each call looks for the match after the one it returns, and may check the text's encoding
    // from where it starts to the end as well as scan it.
    QElapsedTimer clock;
    clock.start();
    QRegularExpressionMatchIterator it = m_expression.globalMatch(text, from);
    qint64 cost = clock.elapsed();
    qsizetype scannedFrom = from;
    for (;;) {
        if (!it.hasNext()) return tooCostly(cost, text.size() - scannedFrom) ? All::TooCostly : All::Complete;
        clock.start();
        const QRegularExpressionMatch match = it.next();
        cost = clock.elapsed();
        scannedFrom = match.capturedEnd();
        if (match.capturedLength() == 0) continue;
        if (!visit(Match{int(match.capturedStart()), int(match.capturedEnd())})) return All::Complete;
        if (stop && stop()) return All::Stopped;
    }
}

SearchPattern::Match SearchPattern::find(const QString &text, int from) const
{
    Match first;
    scan(text, std::clamp(from, 0, int(text.size())), {}, [&first](Match match) {
        first = match;
        return false;
    });
    return first;
}

SearchPattern::All SearchPattern::findAll(const QString &text, const std::function<bool()> &stop) const
{
    All all;
    all.end = scan(text, 0, stop, [&all](Match match) {
        all.matches.append(match);
        return true;
    });
    return all;
}

bool SearchPattern::replacementReadsText(const QString &replacement) const
{
    return m_options.regularExpression && replacement.contains(u'\\');
}

QString SearchPattern::replacement(const QString &text, Match match, const QString &replacement) const
{
    if (!replacementReadsText(replacement)) return replacement;
    QRegularExpressionMatch groups;
    // Checked once by the search: checking it again for each match would cost the rest of the
    // text every time.
    for (QRegularExpressionMatchIterator it = m_expression.globalMatch(
             text, match.begin, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
         it.hasNext();) {
        groups = it.next();
        if (groups.capturedLength() > 0) break;
    }
    if (groups.capturedStart() != match.begin || groups.capturedEnd() != match.end) return replacement;
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        const QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        if (c == u'\\' && next == u'\\') {
            out += u'\\';
            ++i;
        } else if (c == u'\\' && next >= u'0' && next <= u'9' && next.digitValue() <= m_expression.captureCount()) {
            // One digit only: \99 is the ninth group followed by "9".
            out += groups.captured(next.digitValue());
            ++i;
        } else {
            out += c; // a group the pattern does not have stays as it was typed
        }
    }
    return out;
}
