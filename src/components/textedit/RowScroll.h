#pragma once
#include <functional>

// Scrolling by rows across the display pieces of a text: which row is at the top of the screen,
// how it steps, and how far down it may go. It knows the pieces only by their number and their
// rows by count and height, so whoever lays them out answers for it.
class RowScroll
{
public:
    struct Top // the first row on screen: a piece and a row of its layout
    {
        int piece = 0;
        int row = 0;
        friend bool operator==(const Top &, const Top &) = default;
        friend bool operator<(const Top &a, const Top &b) { return a.piece < b.piece || (a.piece == b.piece && a.row < b.row); }
    };

    // rowCount(piece) is at least 1; rowHeight(piece, row) in pixels.
    RowScroll(int pieceCount, std::function<int(int piece)> rowCount, std::function<int(int piece, int row)> rowHeight,
              int screenHeight);

    // rows down (up when negative) from top, stopping at the first and the last row of the text.
    Top stepRows(Top top, int rows) const;
    // The top at which the last row of the text is at the bottom of the screen; the first row
    // when the whole text fits.
    Top lowestTop() const;
    // top, not below the lowest top and not before the first row.
    Top clamped(Top top) const;
    // The top that puts row y pixels below the top of the screen, or as near as the rows above allow.
    Top topShowing(Top row, int y) const;

private:
    int m_pieceCount;
    std::function<int(int)> m_rowCount;
    std::function<int(int, int)> m_rowHeight;
    int m_screenHeight;
};
