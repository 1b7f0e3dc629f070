#include "BracketMatcher.h"


#include <algorithm>

namespace {
// Walks the text one way, jumping over the spans that are not code. Each list keeps a cursor on
// the nearest span ahead, so a walk costs its length plus the spans it passes, never a search
// per character.
class Walk
{
public:
    Walk(const std::vector<BracketMatcher::Spans> &lists, int length, bool forward)
        : m_lists(lists), m_length(length), m_forward(forward), m_at(lists.size())
    {
    }

    // Whether position lies in a span; the cursors move on with position, which only goes one way.
    // When it does, skip is where the walk goes on from.
    bool inSpan(int position, int &skip)
    {
        if (!m_started)
            for (std::size_t l = 0; l < m_lists.size(); ++l) m_at[l] = start(*m_lists[l], position);
        m_started = true;
        for (std::size_t l = 0; l < m_lists.size(); ++l) {
            const ColourList &spans = *m_lists[l];
            ColourList::Cursor &at = m_at[l];
            if (m_forward) {
                while (at != spans.end() && (*at).end <= position) ++at;
                if (at != spans.end() && (*at).begin <= position) {
                    skip = std::min(m_length, int((*at).end));
                    return true;
                }
            } else {
                while (at != spans.begin() && before(at).begin > position) --at;
                if (at != spans.begin() && before(at).end > position) {
                    skip = std::max(-1, int(before(at).begin) - 1);
                    return true;
                }
            }
        }
        return false;
    }

private:
    static ColourRange before(ColourList::Cursor at) { return *--at; }
    ColourList::Cursor start(const ColourList &spans, int position) const
    {
        // Forward: the first span ending after position; backward: one past the last span
        // beginning at or before it.
        if (m_forward) return spans.partitionPoint([position](const ColourRange &r) { return r.end <= position; });
        return spans.partitionPoint([position](const ColourRange &r) { return r.begin <= position; });
    }

    const std::vector<BracketMatcher::Spans> &m_lists;
    int m_length;
    bool m_forward;
    std::vector<ColourList::Cursor> m_at;
    bool m_started = false;
};

bool isCode(const std::vector<BracketMatcher::Spans> &lists, int length, int position)
{
    int skip = 0;
    return !Walk(lists, length, true).inSpan(position, skip);
}

int partnerFrom(const SharedText &text, int bracket, const std::vector<BracketMatcher::Spans> &notCode)
{
    const QChar own = text[bracket];
    const bool forward = BracketMatcher::isOpener(own);
    const int length = int(text.size());
    const int stop = forward ? std::min(length, bracket + 1 + BracketMatcher::scanLimit)
                             : std::max(-1, bracket - 1 - BracketMatcher::scanLimit);
    Walk walk(notCode, length, forward);
    std::vector<QChar> open; // brackets opened (or closed, going back) since the one we match
    const int step = forward ? 1 : -1;
    int i = bracket + step;
    int partner = -1;
    bool done = false;
    // The pieces come in the walk's order; a jump over a span may pass whole pieces.
    const auto read = [&](QStringView piece, qsizetype start) {
        if (done) return true;
        const char16_t *chars = piece.utf16();
        const int begin = int(start);
        const int end = int(start + piece.size());
        int at = i; // a local the loop keeps in a register
        for (; at >= begin && at < end; at += step) {
            const char16_t c = chars[at - begin];
            // Most characters are no bracket: one test passes them.
            if (c > u'}' || !(c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'{' || c == u'}')) continue;
            const bool same = forward ? BracketMatcher::isOpener(c) : BracketMatcher::isCloser(c);
            int skip = 0;
            if (walk.inSpan(at, skip)) {
                at = skip - step; // the loop's step lands on skip
                continue;
            }
            if (same) {
                open.push_back(QChar(c));
            } else if (!open.empty()) {
                if (BracketMatcher::partnerOf(open.back()) == c) {
                    open.pop_back();
                    continue;
                }
                done = true; // crossed: ( [ ) ]
                break;
            } else {
                if (BracketMatcher::partnerOf(own) == c) partner = at;
                done = true;
                break;
            }
        }
        i = at;
        return done;
    };
    if (forward) text.visit(bracket + 1, stop, read);
    else text.visitBackward(stop + 1, bracket, read);
    return partner;
}
} // namespace

QChar BracketMatcher::partnerOf(QChar c)
{
    switch (c.unicode()) {
    case u'(': return u')';
    case u')': return u'(';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    default: return {};
    }
}

BracketMatch BracketMatcher::match(const SharedText &text, int caret, const std::vector<Spans> &notCode)
{
    const int length = int(text.size());
    if (caret < 0 || caret > length) return {};
    for (const int at : {caret - 1, caret}) {
        if (at < 0 || at >= length) continue;
        const QChar c = text[at];
        if ((!isOpener(c) && !isCloser(c)) || !isCode(notCode, length, at)) continue;
        return {at, partnerFrom(text, at, notCode)};
    }
    return {};
}
