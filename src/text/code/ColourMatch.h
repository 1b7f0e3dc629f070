#pragma once
#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

// One coloured range of an answer, in UTF-16 code units of the text that was sent: [begin, end).
struct ColourRange
{
    qint32 begin = 0;
    qint32 end = 0;
    friend bool operator==(const ColourRange &, const ColourRange &) = default;
};

// The 14 range lists of a decoded answer, one per token category, kept in one flat vector
// (category after category) so that decoding a large answer allocates once.
struct ColourMatch
{
    static constexpr int categoryCount = 14;

    std::vector<ColourRange> ranges;
    std::array<std::size_t, categoryCount + 1> starts{}; // category k: ranges[starts[k], starts[k + 1])

    std::span<const ColourRange> category(int k) const
    {
        return std::span<const ColourRange>(ranges).subspan(starts[k], starts[k + 1] - starts[k]);
    }
    // Takes in a delta: the ranges meeting [begin, oldEnd) give way to window's, which must lie
    // within [begin, end) (else false, and nothing changes), and those at or after oldEnd move by
    // end - oldEnd. Both matches are normalized (see PaintRegions). It costs moving the ranges
    // after the window, and, when a category's count changes, those of the later categories:
    // memory speed: about 0.7 ms per million ranges held, for an edit in the middle.
    bool applyWindow(qint32 begin, qint32 oldEnd, qint32 end, const ColourMatch &window);

    std::array<quint32, categoryCount> sizes() const
    {
        std::array<quint32, categoryCount> sizes{};
        for (int k = 0; k < categoryCount; ++k) sizes[k] = quint32(starts[k + 1] - starts[k]);
        return sizes;
    }
};
