#pragma once
#include <vector>

// The line numbers beside the text: how wide their column is and where the pieces on screen put
// them. Lines are those of the text, split at "\r", counted from 1; a line shown as several
// pieces or wrapped on several rows carries one number, on its first row.
namespace GutterNumbers {

// Digits of the highest number, never fewer than two: a new text does not reflow at its tenth line.
int digits(int lineCount);
// The column for that many digits of digitWidth: half a digit before them, one after.
int width(int lineCount, int digitWidth);

struct Shown // a piece on screen
{
    int line = 0;  // from 0
    int index = 0; // within its line
    int y = 0;     // the top of its first row
    int firstRowHeight = 0;
    int height = 0; // all its rows
};
struct Label
{
    int number = 0; // from 1
    int y = 0;
    int height = 0;
};
struct Plan
{
    std::vector<Label> labels;
    // The rows of the caret's line on screen, [caretTop, caretBottom); empty when it is off screen.
    int caretTop = 0;
    int caretBottom = 0;
};
// shown is in screen order.
Plan plan(const std::vector<Shown> &shown, int caretLine);

} // namespace GutterNumbers
