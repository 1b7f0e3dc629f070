#pragma once
#include "platform/SharedText.h"

#include <utility>

// Where the caret goes in a text when it steps by one character or one word: a step never
// splits a surrogate pair, and a word is a run of letters, digits, "_" and "$".
namespace TextSteps {
int nextPosition(const SharedText &text, int position);
int previousPosition(const SharedText &text, int position);
// Forward: past the blanks and the word after position; backward: back to the start of the word before it.
int wordEdge(const SharedText &text, int position, bool forward);
// The word that position touches, [begin, end); empty at position when it touches none.
std::pair<int, int> wordAround(const SharedText &text, int position);
}
