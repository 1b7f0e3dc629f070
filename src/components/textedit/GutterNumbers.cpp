/*
 * Computes the gutter's width from the line count and turns the pieces on screen into number
 * labels and the caret line's band.
 */
#include "GutterNumbers.h"

#include <algorithm>

namespace GutterNumbers {

int digits(int lineCount)
{
    int count = 1;
    for (int rest = std::max(lineCount, 1); rest >= 10; rest /= 10) ++count;
    return std::max(count, 2);
}

// The half digit is rounded up: 120 lines at 7 pixels give 21 + 7 + 4 = 32.
int width(int lineCount, int digitWidth) { return digits(lineCount) * digitWidth + digitWidth + (digitWidth + 1) / 2; }

Plan plan(const std::vector<Shown> &shown, int caretLine)
{
    Plan result;
    bool caretSeen = false;
    for (const Shown &piece : shown) {
        // A line whose first piece is above the screen gets no label.
        if (piece.index == 0) result.labels.push_back({piece.line + 1, piece.y, piece.firstRowHeight});
        if (piece.line != caretLine) continue;
        if (!caretSeen) result.caretTop = piece.y;
        caretSeen = true;
        result.caretBottom = piece.y + piece.height;
    }
    return result;
}

} // namespace GutterNumbers
