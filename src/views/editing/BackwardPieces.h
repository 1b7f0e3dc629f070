#pragma once
#include "platform/SharedText.h"

#include <algorithm>
#include <utility>
#include <vector>

// Calls read(piece, start) for the pieces of [begin, end) of text from the last to the first,
// until it returns true. The text is looked up a chunk's length at a time, so a search that ends
// near end costs what it reads, not the length of the range.
template<typename Read>
void visitBackward(const SharedText &text, qsizetype begin, qsizetype end, Read read)
{
    begin = std::max<qsizetype>(begin, 0);
    end = std::min(end, text.size());
    std::vector<std::pair<QStringView, qsizetype>> pieces;
    while (end > begin) {
        const qsizetype from = std::max(begin, end - SharedText::chunkLength);
        pieces.clear();
        text.visit(from, end, [&](QStringView piece, qsizetype start) { pieces.emplace_back(piece, start); });
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            if (read(it->first, it->second)) return;
        end = from;
    }
}
