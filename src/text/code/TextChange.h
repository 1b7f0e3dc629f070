#pragma once
#include "text/code/ColourMatch.h"

#include <optional>

// An edit of a text: `removed` characters at `position` replaced by `added` new ones.
struct TextChange
{
    int position = 0;
    int removed = 0;
    int added = 0;
};

// Where a coloured range of the text before the change lies after it, so that colours keep to
// their characters until the next answer repaints. Text typed inside a range takes its colour,
// text typed at either edge does not; nullopt when nothing of the range is left.
inline std::optional<ColourRange> rangeAfterChange(ColourRange range, TextChange change)
{
    const int removedEnd = change.position + change.removed;
    const int shift = change.added - change.removed;
    const int begin = range.begin < change.position ? range.begin
                      : range.begin < removedEnd    ? change.position + change.added
                                                    : range.begin + shift;
    const int end = range.end <= change.position ? range.end
                    : range.end < removedEnd     ? change.position
                                                 : range.end + shift;
    if (begin >= end) return std::nullopt;
    return ColourRange{begin, end};
}
