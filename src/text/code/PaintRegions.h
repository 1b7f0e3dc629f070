#pragma once
#include "text/code/ColourMatch.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

// Paints an answer region by region of the text rather than category by category. A region is
// brought to its final colours in one step (its old formats dropped, then every range meeting it
// applied, clipped to it, in category order), so nothing in it shows a colour in between. The
// regions on screen go first; the rest follows at the budget, a region of about `budget` ranges
// at a time, from the screen on.
class PaintRegions
{
public:
    // [begin, end) of the text; end may stand for the end of the text, however long.
    using Span = std::pair<int, int>;
    static constexpr int textEnd = INT_MAX;

    // Sorts each category by position and joins its ranges that overlap: all of a
    // category have the same format, so the colours shown stay the same. Needed before painting.
    static void normalize(ColourMatch &match);

    // Everything is left to paint.
    void restart() { m_left = {{0, textEnd}}; }
    // The answer took in a delta that replaced [begin, oldEnd) of the text by [begin, end): what
    // was left moves with the text, and the window is left to paint too.
    void follow(int begin, int oldEnd, int end);
    // span is left to paint too.
    void add(Span span);
    // Where span lies once [begin, oldEnd) of the text became [begin, end), joined with that
    // window: all the text an edit or an answer may have moved.
    static Span joinedAfter(std::optional<Span> span, int begin, int oldEnd, int end);
    bool isDone() const { return m_left.empty(); }

    // The parts of visible still to paint, taken out of what is left.
    std::vector<Span> takeVisible(Span visible);
    // The next region off screen holding at most about budget ranges, taken out of what is left:
    // the first one at or after the screen's start, else the first one of all.
    std::optional<Span> takeNext(const HeldColours &match, int screenBegin, quint32 budget);

    // The ranges of category k meeting region, clipped to it.
    template <class Visit>
    static void forEachIn(const HeldColours &match, int k, Span region, Visit visit)
    {
        const ColourList &list = match.category(k);
        // Normalized: ends ascend with begins, so the first range ending after the region's start is found by halving.
        for (auto it = list.partitionPoint([&](const ColourRange &r) { return r.end <= region.first; }); it != list.end(); ++it) {
            const ColourRange r = *it;
            if (r.begin >= region.second) break;
            visit(std::max(r.begin, region.first), std::min(r.end, region.second));
        }
    }

    const std::vector<Span> &left() const { return m_left; }

private:
    void remove(Span span);

    std::vector<Span> m_left; // disjoint, in text order
};
