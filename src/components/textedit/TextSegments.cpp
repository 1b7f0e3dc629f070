#include "TextSegments.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {
constexpr int firstReach = 64;
// The longest unit read whole. A longer one (a run of thousands of letters) is read in blocks
// cut every longestUnit units from the start of the text, so that no answer grows with it.
constexpr int longestUnit = 4096;

QTextBoundaryFinder::BoundaryType finderType(TextSegments::Unit unit)
{
    switch (unit) {
    case TextSegments::Unit::Word: return QTextBoundaryFinder::Word;
    case TextSegments::Unit::Sentence: return QTextBoundaryFinder::Sentence;
    default: return QTextBoundaryFinder::Grapheme;
    }
}

// The unit of [from, to) that holds offset, as if the text were only that.
TextSegments::Range unitWithin(const SharedText &text, int from, int to, int offset,
                               QTextBoundaryFinder::BoundaryType type)
{
    const QString window = text.mid(from, to - from);
    QTextBoundaryFinder finder(type, window);
    finder.setPosition(offset - from);
    const int begin = finder.isAtBoundary() ? offset - from : int(finder.toPreviousBoundary());
    return {from + begin, from + int(finder.toNextBoundary())};
}

// A block's edge at position, one earlier where it would split a surrogate pair.
int blockEdge(const SharedText &text, int position)
{
    const bool inPair = position > 0 && text.at(position).isLowSurrogate() && text.at(position - 1).isHighSurrogate();
    return inPair ? position - 1 : position;
}

// The unit holding offset (before the end of the text), read from a window around it that grows
// until the unit ends inside it (a cut at the window's edge is no boundary of the text), or until
// the unit is known to be too long to read whole: it is then read within its block.
TextSegments::Range bounded(const SharedText &text, int offset, QTextBoundaryFinder::BoundaryType type)
{
    const int size = int(text.size());
    for (int reach = firstReach; reach <= longestUnit; reach *= 4) {
        const int from = std::max(0, offset - reach);
        const int to = std::min(size, offset + reach);
        const TextSegments::Range unit = unitWithin(text, from, to, offset, type);
        const bool cut = (unit.first == from && from > 0) || (unit.second == to && to < size);
        if (cut) continue;
        if (unit.second - unit.first <= longestUnit) return unit;
        break;
    }
    const auto edge = [&](qsizetype position) { return blockEdge(text, int(std::min<qsizetype>(size, position))); };
    const qsizetype block = offset / longestUnit;
    int from = edge(block * longestUnit);
    int to = edge((block + 1) * longestUnit);
    if (offset >= to) { // the first half of a pair that the next block starts with
        from = to;
        to = edge((block + 2) * longestUnit);
    }
    return unitWithin(text, from, to, offset, type);
}

TextSegments::Range paragraph(const SharedText &text, int offset)
{
    const int size = int(text.size());
    const int begin = offset == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\r'), offset - 1)) + 1;
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\r'), offset);
    return {begin, lineBreak < 0 ? size : int(lineBreak) + 1};
}
} // namespace

QString TextSegments::readable(const SharedText &text, int begin, int end)
{
    begin = std::clamp(begin, 0, int(text.size()));
    end = std::clamp(end, begin, int(text.size()));
    QString piece = text.mid(begin, end - begin);
    piece.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return piece;
}

TextSegments::Range TextSegments::around(const SharedText &text, int offset, Unit unit)
{
    const int size = int(text.size());
    offset = std::clamp(offset, 0, size);
    if (unit == Unit::Paragraph) return paragraph(text, offset);
    if (offset == size) {
        if (unit == Unit::Character || size == 0) return {size, size};
        return bounded(text, size - 1, finderType(unit));
    }
    return bounded(text, offset, finderType(unit));
}
