#include "text/code/ColourMatch.h"

#include <algorithm>
#include <cstring>

bool ColourMatch::applyWindow(qint32 begin, qint32 oldEnd, qint32 end, const ColourMatch &window)
{
    for (const ColourRange &r : window.ranges)
        if (r.begin < begin || r.end > end) return false;
    const qint32 shift = end - oldEnd;

    // Each category becomes: its ranges before the window, the window's, its ranges after the
    // window moved. The parts kept are moved in place, so no second copy of a large match is made.
    struct Part
    {
        std::size_t from, to, length;
    };
    std::array<Part, 2 * categoryCount> parts{};
    std::array<std::size_t, categoryCount> windowAt{};
    std::array<std::size_t, categoryCount + 1> newStarts{};
    std::size_t to = 0;
    for (int k = 0; k < categoryCount; ++k) {
        const auto list = category(k);
        const std::size_t before = std::size_t(
            std::partition_point(list.begin(), list.end(), [begin](const ColourRange &r) { return r.end <= begin; })
            - list.begin());
        const std::size_t after = std::size_t(
            std::partition_point(list.begin(), list.end(), [oldEnd](const ColourRange &r) { return r.begin < oldEnd; })
            - list.begin());
        newStarts[k] = to;
        parts[2 * k] = {starts[k], to, before};
        to += before;
        windowAt[k] = to;
        to += window.category(k).size();
        parts[2 * k + 1] = {starts[k] + after, to, list.size() - after};
        to += list.size() - after;
    }
    newStarts[categoryCount] = to;

    // Parts going left are moved from the first, those going right from the last: none
    // overwrites a part not moved yet.
    if (to > ranges.size()) ranges.resize(to);
    const auto move = [this](const Part &part) {
        if (part.length && part.from != part.to)
            std::memmove(ranges.data() + part.to, ranges.data() + part.from, part.length * sizeof(ColourRange));
    };
    for (const Part &part : parts)
        if (part.to < part.from) move(part);
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        if (part->to > part->from) move(*part);
    ranges.resize(to);

    for (int k = 0; k < categoryCount; ++k) {
        const auto added = window.category(k);
        std::copy(added.begin(), added.end(), ranges.begin() + qsizetype(windowAt[k]));
        if (shift == 0) continue;
        const Part &moved = parts[2 * k + 1];
        for (std::size_t i = moved.to; i < moved.to + moved.length; ++i) {
            ranges[i].begin += shift;
            ranges[i].end += shift;
        }
    }
    starts = newStarts;
    return true;
}
