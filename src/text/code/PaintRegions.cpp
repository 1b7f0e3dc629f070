/*
 * Keeps track of which parts of the text still need painting and hands them out piece by piece.
 * What is left is a sorted list of disjoint spans: add and follow widen it, while takeVisible and
 * takeNext cut out what they return, so the caller must paint each region it gets. takeNext sizes
 * its region by merging the categories' ranges in text order, which relies on normalize having
 * sorted them.
 */
#include "text/code/PaintRegions.h"

#include <algorithm>

void PaintRegions::normalize(ColourMatch &match)
{
    std::vector<ColourRange> &all = match.ranges;
    // A tokenizer reports each category in text order: then one look is all it costs.
    bool inOrder = true;
    for (int k = 0; k < ColourMatch::categoryCount && inOrder; ++k) {
        const auto list = match.category(k);
        // Finds a neighbour that overlaps, is out of order or is empty. Ranges that only touch,
        // such as [0, 3) and [3, 5), pass. The first range is never the second of a pair, so it is
        // tested for emptiness apart.
        inOrder = std::adjacent_find(list.begin(), list.end(), [](const ColourRange &a, const ColourRange &b) {
                      return a.end > b.begin || b.begin >= b.end;
                  }) == list.end() && (list.empty() || list.front().begin < list.front().end);
    }
    if (inOrder) return;
    // The write position runs through all categories and never passes the read position, so the
    // vector is compacted in place. [5, 9), [0, 3), [8, 12) becomes [0, 3), [5, 12).
    std::size_t out = 0;
    for (int k = 0; k < ColourMatch::categoryCount; ++k) {
        const auto first = all.begin() + qsizetype(match.starts[k]);
        const auto last = all.begin() + qsizetype(match.starts[k + 1]);
        const auto byBegin = [](const ColourRange &a, const ColourRange &b) { return a.begin < b.begin; };
        if (!std::is_sorted(first, last, byBegin)) std::sort(first, last, byBegin);
        // Overwritten only after first was read from it; starts[k + 1] still holds the old bound
        // for the next round.
        match.starts[k] = out;
        for (auto it = first; it != last; ++it) {
            if (it->begin >= it->end) continue;
            // The first test keeps a range from being joined to the last one of the category
            // before.
            if (out > match.starts[k] && all[out - 1].end > it->begin) all[out - 1].end = std::max(all[out - 1].end, it->end);
            else all[out++] = *it;
        }
    }
    match.starts[ColourMatch::categoryCount] = out;
    all.resize(out);
}

void PaintRegions::remove(Span span)
{
    std::vector<Span> kept;
    // The spans are disjoint, so at most one can be cut in two: taking [10, 20) from [0, 30)
    // leaves [0, 10) and [20, 30).
    kept.reserve(m_left.size() + 1);
    for (const Span &s : m_left) {
        if (s.second <= span.first || s.first >= span.second) {
            kept.push_back(s);
            continue;
        }
        if (s.first < span.first) kept.push_back({s.first, span.first});
        if (span.second < s.second) kept.push_back({span.second, s.second});
    }
    m_left = std::move(kept);
}

namespace {
// Where position goes once [begin, oldEnd) became [begin, end); one inside goes to `inside`, the
// window's edge that keeps a span covering it.
int movedPosition(int position, int begin, int oldEnd, int end, int inside)
{
    // textEnd is a marker, not a position: shifting it would overflow or lose its meaning. When
    // [10, 14) becomes [10, 20), 30 goes to 36 and 12 goes to the edge given.
    if (position == PaintRegions::textEnd || position <= begin) return position;
    return position >= oldEnd ? position + (end - oldEnd) : inside;
}
} // namespace

PaintRegions::Span PaintRegions::joinedAfter(std::optional<Span> span, int begin, int oldEnd, int end)
{
    if (!span) return {begin, end};
    // The start falls back to the window's begin and the end goes forward to its end: [12, 30)
    // with 10, 14, 20 gives [10, 36).
    return {std::min(begin, movedPosition(span->first, begin, oldEnd, end, begin)),
            std::max(end, movedPosition(span->second, begin, oldEnd, end, end))};
}

void PaintRegions::add(Span span)
{
    if (span.first >= span.second) return;
    std::vector<Span> spans;
    spans.reserve(m_left.size() + 1);
    for (const Span &s : m_left) {
        // Strict comparisons let touching spans join too. The span grows as it absorbs others, so
        // [5, 10) added to [0, 5) and [10, 12) leaves [0, 12).
        if (s.second < span.first || s.first > span.second) {
            spans.push_back(s);
            continue;
        }
        span = {std::min(s.first, span.first), std::max(s.second, span.second)};
    }
    spans.insert(std::upper_bound(spans.begin(), spans.end(), span), span);
    m_left = std::move(spans);
}

void PaintRegions::follow(int begin, int oldEnd, int end)
{
    const auto moved = [&](int position, int inside) { return movedPosition(position, begin, oldEnd, end, inside); };
    std::vector<Span> spans;
    spans.reserve(m_left.size() + 1);
    const auto add = [&spans](Span span) {
        if (span.first >= span.second) return;
        // Moving can make spans touch or overlap, above all at the window's edges; joining them
        // here keeps m_left disjoint.
        if (!spans.empty() && spans.back().second >= span.first) spans.back().second = std::max(spans.back().second, span.second);
        else spans.push_back(span);
    };
    bool windowAdded = false;
    for (const Span &s : m_left) {
        const Span span{moved(s.first, begin), moved(s.second, end)};
        // The window goes in ahead of the first span at or after its begin, which keeps the order
        // the joining above depends on.
        if (!windowAdded && span.first >= begin) {
            add({begin, end});
            windowAdded = true;
        }
        add(span);
    }
    if (!windowAdded) add({begin, end});
    m_left = std::move(spans);
}

std::vector<PaintRegions::Span> PaintRegions::takeVisible(Span visible)
{
    std::vector<Span> parts;
    if (visible.first >= visible.second) return parts;
    for (const Span &s : m_left) {
        const Span part{std::max(s.first, visible.first), std::min(s.second, visible.second)};
        if (part.first < part.second) parts.push_back(part);
    }
    // One cut takes out all the parts, as they are exactly what was left within visible.
    if (!parts.empty()) remove(visible);
    return parts;
}

std::optional<PaintRegions::Span> PaintRegions::takeNext(const HeldColours &match, int screenBegin, quint32 budget)
{
    if (m_left.empty()) return std::nullopt;
    // The span found may start before the screen, and is then taken from its own start. With none
    // ending past screenBegin, the search wraps to the first.
    auto from = std::find_if(m_left.begin(), m_left.end(), [&](const Span &s) { return s.second > screenBegin; });
    if (from == m_left.end()) from = m_left.begin();
    const Span space = *from;

    // The budget-th range starting in the space, across categories in text order: the region
    // ends where the next one starts.
    std::array<ColourList::Cursor, ColourMatch::categoryCount> next{};
    std::array<int, ColourMatch::categoryCount> begins{}; // of the ranges at next, textEnd past the last
    const auto read = [&](int k) { begins[k] = next[k] != match.category(k).end() ? (*next[k]).begin : textEnd; };
    for (int k = 0; k < ColourMatch::categoryCount; ++k) {
        // Ranges that began before the space are not counted against the budget, though they may
        // reach into it.
        next[k] = match.category(k).partitionPoint([&](const ColourRange &r) { return r.begin < space.first; });
        read(k);
    }
    int end = space.second;
    for (quint32 taken = 0;; ++taken) {
        int k = 0;
        for (int c = 1; c < ColourMatch::categoryCount; ++c)
            if (begins[c] < begins[k]) k = c;
        const int begin = begins[k];
        // A used-up category reads as textEnd, which is never below space.second, so the loop also
        // ends when every list has run out.
        if (begin >= space.second) break;
        if (taken == budget) {
            // With a budget of 2 and ranges starting at 0, 4 and 9, the region is [0, 9). If three
            // categories start at 0, it is [0, 1): at least one position is taken, or the caller
            // would get empty regions without end.
            end = std::max(begin, space.first + 1);
            break;
        }
        ++next[k];
        read(k);
    }
    const Span region{space.first, end};
    remove(region);
    return region;
}
