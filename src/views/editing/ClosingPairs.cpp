/*
 * Plans the edits that a typed bracket, a typed quote or Backspace causes around a pair, and
 * tracks where the closers it inserted now stand. The planning calls are const and change nothing:
 * the caller applies the PlannedEdit, then reports it to edited(), which moves the remembered
 * positions. Stepping over a closer and removing an empty pair both depend on those positions, so
 * a closer the user typed by hand gets neither.
 */
#include "ClosingPairs.h"

#include <algorithm>

namespace {
bool isQuote(QChar c) { return c == u'"' || c == u'\'' || c == u'`'; }
bool isCloser(QChar c) { return c == u')' || c == u']' || c == u'}'; }
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }
} // namespace

bool ClosingPairs::isOpener(QChar c) { return c == u'(' || c == u'[' || c == u'{' || isQuote(c); }

QChar ClosingPairs::closerOf(QChar opener)
{
    switch (opener.unicode()) {
    case u'(': return u')';
    case u'[': return u']';
    case u'{': return u'}';
    default: return isQuote(opener) ? opener : QChar();
    }
}

bool ClosingPairs::broughtAt(const SharedText &text, int position) const
{
    return m_length == text.size() && std::find(m_closers.begin(), m_closers.end(), position) != m_closers.end();
}

std::optional<PlannedEdit> ClosingPairs::typed(const SharedText &text, int anchor, int caret, QChar c) const
{
    const int begin = std::min(anchor, caret);
    const int end = std::max(anchor, caret);
    // Tested before isOpener(), because a quote is its own closer and would otherwise open a new
    // pair here.
    if (begin == end && caret < text.size() && text[caret] == c && (isCloser(c) || isQuote(c)) && broughtAt(text, caret))
        return PlannedEdit{caret, caret, QString(), caret + 1, caret + 1};
    if (!isOpener(c)) return std::nullopt;
    const QChar closer = closerOf(c);
    if (begin != end) {
        // The selection stays on the text it wrapped, the same way round.
        const QString wrapped = c + text.mid(begin, end - begin) + closer;
        return PlannedEdit{begin, end, wrapped, anchor + 1, caret + 1};
    }
    // The end of the text counts as a line end, so an opener typed there still gets its partner.
    const QChar next = caret < text.size() ? text[caret] : QChar(u'\r');
    if (next != u' ' && next != u'\t' && next != u'\r' && next != u'\n' && !isCloser(next)) return std::nullopt;
    // A quote after a word or another quote closes a string typed by hand: no second one.
    if (isQuote(c) && caret > 0 && (isWordCharacter(text[caret - 1]) || isQuote(text[caret - 1]))) return std::nullopt;
    return PlannedEdit{caret, caret, QString(c) + closer, caret + 1, caret + 1};
}

std::optional<PlannedEdit> ClosingPairs::backspace(const SharedText &text, int anchor, int caret) const
{
    if (anchor != caret || caret <= 0 || caret >= text.size()) return std::nullopt;
    if (!isOpener(text[caret - 1]) || closerOf(text[caret - 1]) != text[caret] || !broughtAt(text, caret))
        return std::nullopt;
    return PlannedEdit{caret - 1, caret + 1, QString(), caret - 1, caret - 1};
}

void ClosingPairs::edited(const PlannedEdit &edit, int length, bool brought)
{
    const int removed = edit.end - edit.begin;
    const int shift = int(edit.text.size()) - removed;
    // length - shift is the length before this edit. Remembered length 10 and a two-character
    // insertion give 12 - 2 = 10, so the positions hold; any other result means an edit went
    // unreported.
    if (length - shift != m_length) m_closers.clear();
    m_length = length;
    if (removed == 0 && edit.text.isEmpty()) {
        std::erase(m_closers, edit.begin); // stepped over: used up
        return;
    }
    std::vector<int> kept;
    for (const int closer : m_closers) {
        // A closer at the insertion point moves too: with one at 5, a letter typed at 5 puts it at
        // 6. Closers inside a replaced range match neither test and are dropped.
        if (closer >= edit.end) kept.push_back(closer + shift);
        else if (closer < edit.begin) kept.push_back(closer);
    }
    if (brought && removed == 0 && edit.text.size() == 2) kept.push_back(edit.caret);
    m_closers = std::move(kept);
}
