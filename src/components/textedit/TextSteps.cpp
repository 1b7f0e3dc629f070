/*
 * Finds caret stops by looking at the characters next to a position, keeping no state; results are
 * positions in UTF-16 units.
 */
#include "TextSteps.h"

namespace {
// Half of a surrogate pair does not count as one, so wordEdge never stops between the two halves.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
}

int TextSteps::nextPosition(const SharedText &text, int position)
{
    if (position >= text.size()) return int(text.size());
    const bool pair = text[position].isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate();
    return position + (pair ? 2 : 1);
}

int TextSteps::previousPosition(const SharedText &text, int position)
{
    if (position <= 0) return 0;
    const bool pair = position >= 2 && text[position - 1].isLowSurrogate() && text[position - 2].isHighSurrogate();
    return position - (pair ? 2 : 1);
}

// Both directions skip what is no word first, then the word. With two blanks between "ab" and
// "cd", forward from 2 gives 6 and backward from 4 gives 0.
int TextSteps::wordEdge(const SharedText &text, int position, bool forward)
{
    const int length = int(text.size());
    if (forward) {
        while (position < length && !isWordCharacter(text[position])) ++position;
        while (position < length && isWordCharacter(text[position])) ++position;
    } else {
        while (position > 0 && !isWordCharacter(text[position - 1])) --position;
        while (position > 0 && isWordCharacter(text[position - 1])) --position;
    }
    return position;
}

// Looks both ways, so a position just after a word still finds it: in "ab cd", 2 gives [0, 2) and
// 3 gives [3, 5).
std::pair<int, int> TextSteps::wordAround(const SharedText &text, int position)
{
    int begin = position;
    int end = position;
    while (begin > 0 && isWordCharacter(text[begin - 1])) --begin;
    while (end < text.size() && isWordCharacter(text[end])) ++end;
    return {begin, end};
}
