/*
 * Moves the top row through a text by walking the pieces and asking the callbacks for row counts
 * and heights on the way. A step costs the pieces it crosses, and finding the lowest top measures
 * from the end until one screen is full. Positions are computed, never stored.
 */
#include "RowScroll.h"

#include <algorithm>

RowScroll::RowScroll(int pieceCount, std::function<int(int)> rowCount, std::function<int(int, int)> rowHeight,
                     int screenHeight)
    : m_pieceCount(pieceCount), m_rowCount(std::move(rowCount)), m_rowHeight(std::move(rowHeight)),
      m_screenHeight(screenHeight)
{
}

RowScroll::Top RowScroll::stepRows(Top top, int rows) const
{
    while (rows > 0) {
        const int count = m_rowCount(top.piece);
        if (top.row + rows < count) return {top.piece, top.row + rows};
        if (top.piece + 1 >= m_pieceCount) return {top.piece, count - 1};
        rows -= count - top.row;
        top = {top.piece + 1, 0};
    }
    while (rows < 0) {
        if (top.row + rows >= 0) return {top.piece, top.row + rows};
        if (top.piece == 0) return {0, 0};
        // Leaving the piece upwards takes row + 1 steps: from {2, 1} by -3, two reach the last row
        // of piece 1 and one is left.
        rows += top.row + 1;
        top.piece -= 1;
        top.row = m_rowCount(top.piece) - 1;
    }
    return top;
}

RowScroll::Top RowScroll::lowestTop() const
{
    int room = m_screenHeight;
    for (int piece = m_pieceCount - 1; piece >= 0; --piece) {
        for (int row = m_rowCount(piece) - 1; row >= 0; --row) {
            room -= m_rowHeight(piece, row);
            // This row no longer fits whole, so the top is the one below it.
            if (room < 0) return stepRows({piece, row}, 1);
        }
    }
    return {};
}

RowScroll::Top RowScroll::clamped(Top top) const
{
    top = std::min(top, lowestTop());
    return {std::max(top.piece, 0), std::max(top.row, 0)};
}

RowScroll::Top RowScroll::topShowing(Top row, int y) const
{
    Top top = row;
    int room = y;
    while (room > 0) {
        const Top up = stepRows(top, -1);
        if (up == top) break;
        room -= m_rowHeight(up.piece, up.row);
        if (room < 0) break;
        top = up;
    }
    return top;
}
