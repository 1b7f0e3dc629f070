/*
 * Finds the character, word, sentence or paragraph around an offset, and gives stretches of the
 * text with readable line breaks. around() clamps the offset and picks the way: paragraphs are
 * found by searching for "\r" in the text itself, the other units by running Qt's boundary finder
 * over a small copy around the offset.
 */
#include "TextSegments.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {
// Characters read on each side of the offset at first; the window then grows to 256, 1024 and so
// on.
constexpr int firstReach = 64;

QTextBoundaryFinder::BoundaryType finderType(TextSegments::Unit unit)
{
    switch (unit) {
    case TextSegments::Unit::Word: return QTextBoundaryFinder::Word;
    case TextSegments::Unit::Sentence: return QTextBoundaryFinder::Sentence;
    default: return QTextBoundaryFinder::Grapheme;
    }
}

// The unit holding offset (before the end of the text), read from a window around it that grows
// until the unit ends inside it: a cut at the window's edge is no boundary of the text.
TextSegments::Range bounded(const SharedText &text, int offset, QTextBoundaryFinder::BoundaryType type)
{
    const int size = int(text.size());
    // The loop ends at the latest when the window covers the whole text, since neither edge then
    // counts as a cut.
    for (qsizetype reach = firstReach;; reach *= 4) {
        const int from = int(std::max<qsizetype>(0, offset - reach));
        const int to = int(std::min<qsizetype>(size, offset + reach));
        const QString window = text.mid(from, to - from);
        QTextBoundaryFinder finder(type, window);
        finder.setPosition(offset - from);
        const int begin = finder.isAtBoundary() ? offset - from : int(finder.toPreviousBoundary());
        const int end = int(finder.toNextBoundary());
        const bool cutAtStart = begin == 0 && from > 0;
        const bool cutAtEnd = end == window.size() && to < size;
        if (!cutAtStart && !cutAtEnd) return {from + begin, from + end};
    }
}

TextSegments::Range paragraph(const SharedText &text, int offset)
{
    const int size = int(text.size());
    // A break belongs to the paragraph it ends: in "ab\rcd", offset 2 gives {0, 3} and offset 3
    // gives {3, 5}. Offset 0 is handled apart so that no search starts at -1.
    const int begin = offset == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\r'), offset - 1)) + 1;
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\r'), offset);
    return {begin, lineBreak < 0 ? size : int(lineBreak) + 1};
}
} // namespace

QString TextSegments::readable(const SharedText &text, int begin, int end)
{
    // begin is clamped first and end then kept at or above it, so a reversed range gives an empty
    // string.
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
        // At the end of the text there is no character to hold, so the range is empty; a word or
        // sentence is the last one.
        if (unit == Unit::Character || size == 0) return {size, size};
        return bounded(text, size - 1, finderType(unit));
    }
    return bounded(text, offset, finderType(unit));
}
