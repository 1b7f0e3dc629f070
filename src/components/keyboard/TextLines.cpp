/*
 * Indexes where lines start and which lines are cut into several pieces, so that positions, lines
 * and pieces convert into each other by binary search rather than by scanning the text. A reset
 * reads the whole text; after that each edit must be reported once the text already holds it,
 * because the index works with the text's present size. Line lookups choose the side of the gap,
 * and piece lookups account for the extra pieces of the long lines before.
 */
#include "TextLines.h"

#include <algorithm>

namespace {
constexpr QChar lineBreak = u'\r';
} // namespace

// Stands in until the first reset, so that m_text is never null.
const SharedText TextLines::noText;

void TextLines::reset(const SharedText &text)
{
    m_text = &text;
    m_before.assign(1, 0);
    m_after.clear();
    appendStarts(0, text.size(), m_before);
    countPieces();
}

void TextLines::appendStarts(qsizetype begin, qsizetype end, std::vector<int> &starts) const
{
    m_text->visit(begin, end, [&](QStringView piece, qsizetype start) {
        for (qsizetype at = piece.indexOf(lineBreak); at >= 0; at = piece.indexOf(lineBreak, at + 1))
            starts.push_back(int(start + at + 1));
    });
}

void TextLines::change(int position, int removed, int added)
{
    // The distances from the end after the change are those before it: the gap goes to position.
    const int oldSize = int(m_text->size()) - added + removed;
    // Starts after position change sides as distances from the old end, which the edit leaves as
    // they are. The start 0 is not after any valid position, so m_before never runs empty.
    while (m_before.back() > position) {
        m_after.push_back(oldSize - m_before.back());
        m_before.pop_back();
    }
    while (!m_after.empty() && oldSize - m_after.back() <= position) {
        m_before.push_back(oldSize - m_after.back());
        m_after.pop_back();
    }
    const int firstLine = int(m_before.size()) - 1; // its start stays where it is
    // Removing the first break of "a\rb\rc" (position 1, removed 1) leaves m_before {0} and
    // m_after {1, 3}. The 3, old start 2, is dropped and lastLine becomes 1; the 1 stays and now
    // means start 3 of "ab\rc".
    int lastLine = firstLine;
    // Line starts within the replaced characters go, those of the inserted ones come.
    for (; !m_after.empty() && oldSize - m_after.back() <= position + removed; ++lastLine) m_after.pop_back();
    appendStarts(position, position + added, m_before);
    // The line count before the edit: the starts just added come off, the dropped ones come back.
    const int countBefore = lineCount() - (int(m_before.size()) - 1 - firstLine) + (lastLine - firstLine);

    // Only the lines the change touched are measured again; the long lines after them move.
    const int movedBy = lineCount() - countBefore;
    const auto isBefore = [](const Long &entry, int line) { return entry.line < line; };
    const auto from = std::lower_bound(m_long.begin(), m_long.end(), firstLine, isBefore);
    const auto to = std::lower_bound(from, m_long.end(), lastLine + 1, isBefore);
    for (auto it = to; it != m_long.end(); ++it) it->line += movedBy;
    std::vector<Long> touched;
    // Measured only now, because pieceCount reads line starts that must already fit the new text.
    for (int line = firstLine; line <= lastLine + movedBy; ++line)
        if (pieceCount(line) > 1) touched.push_back({line, 0});
    // Taken before erase and insert make the iterator invalid. Entries before this index keep
    // their extraBefore.
    const std::size_t index = std::size_t(from - m_long.begin());
    m_long.insert(m_long.erase(from, to), touched.begin(), touched.end());
    countExtras(index);
}

int TextLines::lineStart(int line) const
{
    const int before = int(m_before.size());
    // m_after has the last line first, so the first line after the gap is its last entry.
    return line < before ? m_before[line] : int(m_text->size()) - m_after[m_after.size() - 1 - (line - before)];
}

// The one taken off is the line's "\r"; the last line has none and ends with the text.
int TextLines::lineEnd(int line) const { return line + 1 < lineCount() ? lineStart(line + 1) - 1 : int(m_text->size()); }

int TextLines::lineOf(int position) const
{
    const int size = int(m_text->size());
    if (m_after.empty() || position < size - m_after.back())
        return int(std::upper_bound(m_before.begin(), m_before.end(), position) - m_before.begin()) - 1;
    // The nearest start at or before position is the smallest distance from the end at least this.
    const auto at = std::lower_bound(m_after.begin(), m_after.end(), size - position);
    return int(m_before.size() + m_after.size()) - 1 - int(at - m_after.begin());
}

int TextLines::pieceCount(int line) const
{
    const int length = lineEnd(line) - lineStart(line);
    // Rounded up: 1024 characters make one piece, 1025 make two. An empty line still has one, so
    // each line has a place to be shown.
    return length <= pieceLength ? 1 : (length + pieceLength - 1) / pieceLength;
}

void TextLines::countPieces()
{
    m_long.clear();
    for (int line = 0; line < lineCount(); ++line)
        if (pieceCount(line) > 1) m_long.push_back({line, 0});
    countExtras(0);
}

void TextLines::countExtras(std::size_t from)
{
    // The entries before from are still right, so the sum goes on from the last of them.
    int extra = from == 0 ? 0 : m_long[from - 1].extraBefore + pieceCount(m_long[from - 1].line) - 1;
    for (std::size_t i = from; i < m_long.size(); ++i) {
        m_long[i].extraBefore = extra;
        extra += pieceCount(m_long[i].line) - 1;
    }
    m_pieceCount = lineCount() + extra;
}

int TextLines::firstPiece(int line) const
{
    // The long lines before this one add their extra pieces.
    const auto after = std::upper_bound(m_long.begin(), m_long.end(), line,
                                        [](int l, const Long &entry) { return l <= entry.line; });
    // The search stops at line itself when it is long, so only the long lines strictly before it
    // add pieces.
    if (after == m_long.begin()) return line;
    const Long &before = *(after - 1);
    return line + before.extraBefore + pieceCount(before.line) - 1;
}

TextLines::Piece TextLines::piece(int global) const
{
    global = std::clamp(global, 0, m_pieceCount - 1);
    // The last long line whose first piece is not after global.
    const auto after = std::upper_bound(m_long.begin(), m_long.end(), global,
                                        [](int g, const Long &entry) { return g < entry.line + entry.extraBefore; });
    if (after == m_long.begin()) return piece(global, 0);
    const Long &entry = *(after - 1);
    const int first = entry.line + entry.extraBefore;
    const int count = pieceCount(entry.line);
    if (global < first + count) return piece(entry.line, global - first);
    return piece(global - (entry.extraBefore + count - 1), 0);
}

TextLines::Piece TextLines::piece(int line, int index) const
{
    const int start = lineStart(line);
    const int end = lineEnd(line);
    const int count = pieceCount(line);
    index = std::clamp(index, 0, count - 1);
    const auto bound = [&](int k) {
        if (k <= 0) return start;
        if (k >= count) return end;
        // As k is below count, this lies before the line's end, so both characters read next are
        // within the line.
        int at = start + k * pieceLength;
        if (m_text->at(at - 1).isHighSurrogate() && m_text->at(at).isLowSurrogate()) --at;
        return at;
    };
    return {line, index, bound(index), bound(index + 1)};
}

TextLines::Piece TextLines::pieceOf(int position) const
{
    const int line = lineOf(std::clamp(position, 0, int(m_text->size())));
    const int count = pieceCount(line);
    // The end of a line of 2048 characters divides to 2, hence the limit to its last piece, 1. The
    // division knows nothing of cuts moved for surrogate pairs: with a cut at 1023, position 1023
    // gives piece 0 and is passed on to piece 1 below.
    int index = std::min((position - lineStart(line)) / pieceLength, count - 1);
    Piece found = piece(line, index);
    if (position < found.begin) found = piece(line, index - 1); // cut one earlier for a surrogate pair
    else if (position >= found.end && index + 1 < count) found = piece(line, index + 1);
    return found;
}
