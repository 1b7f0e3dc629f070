#pragma once
#include "platform/SharedText.h"

#include <optional>
#include <utility>

// The pieces of a text that a screen reader asks for, found by reading the text around the
// offset only: no answer reads the whole of a huge text, except a paragraph asked for, which is
// its own line. A character, word or sentence longer than 4096 units is read in blocks of at
// most that many, cut at fixed places, so that no answer grows with it. The text holds each line break as "\r"; a reader is given "\n" in its place, one
// unit for one, so offsets stay the same.
namespace TextSegments {
using Range = std::pair<int, int>; // [begin, end)

enum class Unit {
    Character, // a grapheme: a surrogate pair, or a letter with its marks, stays whole
    Word,      // a word, a run of blanks or a sign, as Unicode bounds words
    Sentence,
    Paragraph, // a line with its line break
};

// [begin, end) of text (clamped to it) as a reader gets it.
QString readable(const SharedText &text, int begin, int end);

// The unit that holds offset (clamped to the text). At the end of the text a character is the
// empty range there, a paragraph is the last line (empty after a final break), and a word or a
// sentence is the last one.
Range around(const SharedText &text, int offset, Unit unit);

// The unit after or before at, where unitAround(offset) gives the unit that holds offset (as
// around does, or the like for another kind of unit) and at is one it gave: none past either
// end. An empty unit follows only as the last line of lineLike units.
template<typename UnitAround>
std::optional<Range> after(Range at, bool lineLike, UnitAround unitAround)
{
    const Range next = unitAround(at.second);
    if (next == at || next.first < at.second || (next.first == next.second && !lineLike)) return std::nullopt;
    return next;
}
template<typename UnitAround>
std::optional<Range> before(Range at, UnitAround unitAround)
{
    if (at.first <= 0) return std::nullopt;
    return unitAround(at.first - 1);
}
} // namespace TextSegments
