#include "TextLines.h"

#include <algorithm>

namespace {
constexpr QChar lineBreak = u'\r';
} // namespace

const SharedText TextLines::noText;

void TextLines::reset(const SharedText &text)
{
    m_text = &text;
    m_starts.assign(1, 0);
    appendStarts(0, text.size(), m_starts);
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
    const int firstLine = lineOf(position); // its start stays where it is
    const int lastLine = lineOf(position + removed);
    const int countBefore = lineCount();
    // Line starts within the replaced characters go; those after them move by the change.
    const auto first = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    const auto last = std::upper_bound(first, m_starts.end(), position + removed);
    const auto at = m_starts.erase(first, last);
    const int shift = added - removed;
    for (auto it = at; it != m_starts.end(); ++it) *it += shift;
    std::vector<int> fresh;
    appendStarts(position, position + added, fresh);
    m_starts.insert(at, fresh.begin(), fresh.end());

    // Only the lines the change touched are measured again; the long lines after them move.
    const int movedBy = lineCount() - countBefore;
    const auto isBefore = [](const Long &entry, int line) { return entry.line < line; };
    const auto from = std::lower_bound(m_long.begin(), m_long.end(), firstLine, isBefore);
    const auto to = std::lower_bound(from, m_long.end(), lastLine + 1, isBefore);
    for (auto it = to; it != m_long.end(); ++it) it->line += movedBy;
    std::vector<Long> touched;
    for (int line = firstLine; line <= lastLine + movedBy; ++line)
        if (pieceCount(line) > 1) touched.push_back({line, 0});
    const std::size_t index = std::size_t(from - m_long.begin());
    m_long.insert(m_long.erase(from, to), touched.begin(), touched.end());
    countExtras(index);
}

int TextLines::lineEnd(int line) const
{
    return line + 1 < lineCount() ? m_starts[line + 1] - 1 : int(m_text->size());
}

int TextLines::lineOf(int position) const
{
    return int(std::upper_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin()) - 1;
}

int TextLines::pieceCount(int line) const
{
    const int length = lineEnd(line) - lineStart(line);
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
    int index = std::min((position - lineStart(line)) / pieceLength, count - 1);
    Piece found = piece(line, index);
    if (position < found.begin) found = piece(line, index - 1); // cut one earlier for a surrogate pair
    else if (position >= found.end && index + 1 < count) found = piece(line, index + 1);
    return found;
}
